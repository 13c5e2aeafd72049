#pragma once

#include <QString>

namespace velmora {

class AppError;
class DataSet;
class TVelmoraDB;

// A failed save of a list row, told to the user: a primary-key clash on a counter key offers
// to repair the counter (its SAYACLAR row goes on db and the row takes the next number); a
// missing value or a repair is a message, anything else the error dialog with the database's
// message (translated when a translation exists). The row stays in edit or insert.
class ListPostError {
public:
    // Always true: the post is abandoned once the user was told.
    static bool report(DataSet& dataSet, const AppError& error, TVelmoraDB* db);
    // The error dialog of a save: text, or its translation when translation is active and
    // has one.
    static void showSaveError(const QString& text);
};

} // namespace velmora
