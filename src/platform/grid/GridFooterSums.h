#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

namespace velmora {

class DataSet;
class GridColumnSet;

// A grid's footer summaries: one SQL aggregate over every row of the dataset's statement, on
// the background reader where the list counts there (the values come later), else at once.
class GridFooterSums {
public:
    // `changed` runs when the values change, `failed` with the message of a failed read.
    GridFooterSums(const GridColumnSet& columns, std::function<void()> changed,
                   std::function<void(const QString&)> failed);
    ~GridFooterSums();
    GridFooterSums(const GridFooterSums&) = delete;
    GridFooterSums& operator=(const GridFooterSums&) = delete;

    // A pending read of the former dataset is dropped.
    void setDataSet(DataSet* dataSet);
    void refresh();
    // Invalid until read.
    QVariant value(const QString& fieldName) const;
    // The value as its column shows it (its footer format, else its field's).
    QString text(const QString& fieldName) const;
    // "Caption: text" of every summed column, apart by three blanks.
    QString line() const;

private:
    QString slot() const;
    void cancel();

    const GridColumnSet& m_columns;
    std::function<void()> m_changed;
    std::function<void(const QString&)> m_failed;
    DataSet* m_dataSet = nullptr;
    QHash<QString, QVariant> m_values; // by upper-cased field name
};

} // namespace velmora
