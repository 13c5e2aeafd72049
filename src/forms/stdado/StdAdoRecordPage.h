#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <set>

namespace velmora {

class DataSet;
class TDDSet;

// What the older form's record actions do to the data: the list's rows (deleted in one
// transaction, the row being edited saved or dropped with the record grid's rows under it)
// and the detail grid's rows. It holds no widget: the form picks the rows, asks, shows its
// pages and its messages.
class StdAdoRecordPage {
public:
    explicit StdAdoRecordPage(TDDSet& list) : m_list(list) {}
    StdAdoRecordPage(const StdAdoRecordPage&) = delete;
    StdAdoRecordPage& operator=(const StdAdoRecordPage&) = delete;

    // The list takes no insert, edit or delete; it is posted as one batch.
    bool listReadOnly() const;
    bool listInBatch() const;

    // Deletes the list's rows at positions (0-based) in one transaction; when one is refused
    // none goes, the list shows every row again and the refusal is raised.
    void deleteRows(const std::set<int>& positions);
    // The first of fields that is empty (NULL or empty text) on the list's row.
    std::optional<QString> emptyRequiredField(const QStringList& fields) const;
    // Saves the list's row and the record grid's held rows (with the list's batch when it
    // is one); the message of a refusal, nothing when saved.
    std::optional<QString> save(DataSet* recordGrid);
    // Drops the pending row and held changes of the record grid (then closes it when
    // closeRecordGrid) and of the list.
    void drop(DataSet* recordGrid, bool closeRecordGrid);

    // The detail grid: its rows at positions deleted, and a new row with the current one's
    // values (but its counter and NULLs).
    static void deleteDetailRows(DataSet& detail, const std::set<int>& positions);
    static void cloneDetailRow(DataSet& detail);

private:
    TDDSet& m_list;
};

} // namespace velmora
