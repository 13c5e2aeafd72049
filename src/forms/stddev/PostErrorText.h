#pragma once

#include <QString>

namespace velmora {

class AppError;
class DataSet;

// Reading the database's message of a failed save of a list row.
class PostErrorText {
public:
    // The message tells of a clash on the primary key.
    static bool isKeyClash(const QString& message);
    // The same, or the local file's own number for a primary-key clash (its message names
    // only the column).
    static bool isKeyClash(const AppError& error);
    // The dataset's first field is an integer counter: its name in upper case ends with its
    // first "ID".
    static bool hasCounterKey(const DataSet& dataSet);
    // The message tells of a required value that is missing (" must have a value").
    static bool isMissingValue(const QString& message);
    // The text shown to the user (before translation): for a missing value the field part of
    // the message followed by " alanını doldurmak zorundasınız!"; otherwise the message,
    // followed by " Hatası Düzeltildi" only when the counter was repaired.
    static QString userText(const QString& message, bool counterRepaired);
};

} // namespace velmora
