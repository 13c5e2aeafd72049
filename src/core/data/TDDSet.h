#pragma once

#include "core/data/SqlDialect.h"
#include "platform/dataset/DataSet.h"

#include <QFlags>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora {

class TDDTransaction;
class TVelmoraDB;

// Members of eFilterOptions: each leaves the matching filter out of the generated WHERE.
enum TEFilterOptions { foNotUseFilter = 0x1, foNotUseUserFilter = 0x2, foNotUseSubeFilter = 0x4 };
Q_DECLARE_FLAGS(TeFilterOption, TEFilterOptions)

// Kinds of change a dataset accepts.
enum TUpdateKind { ukModify = 0x1, ukInsert = 0x2, ukDelete = 0x4 };
Q_DECLARE_FLAGS(TUpdateKinds, TUpdateKind)

// The framework's dataset on a TVelmoraDB. It builds its SELECT from the published
// properties at every open (unless a command text is set), fills identity, branch and audit
// fields before a row is saved, hands out new ids from SAYACLAR (SayacBul), refuses the kinds
// of change it does not allow with the silent abort, and writes a LOG row for every changed
// or deleted row while its connection carries a user code.
//
// The hooks run in this order around the base step (where the form's handlers run):
//   before open:   designtimefieldexists; base; default connection; SELECT
//   before insert: master insert when it has no rows; refusal; master post; base
//   before edit:   refusal; base
//   before delete: refusal; base; remember first field; default connection; audit row
//   before post:   detail key, branch, ADD_/EDIT_ fields, bookmark, empty/NULL preparation,
//                  default connection; base; new-row flag; changed fields; audit row
//   on new record: base; default expressions (in a transaction); new id; branch
//   after open:    base; InitDefaultValues
//   after close:   command text emptied (unless eNotClrCT); change lists cleared; base
//   after post / after delete: base; transaction bookkeeping (in a transaction)
//   after cancel:  base; the remembered post bookmark is dropped
// Filtering is refused while the dataset belongs to a transaction.
class TDDSet : public DataSet {
public:
    explicit TDDSet(TVelmoraDB* connection = nullptr);
    ~TDDSet() override;

    // Table the generated SELECT reads; up to 30 characters it is written in brackets,
    // a longer text (a join, a derived table) stands as it is.
    QString eTableName;
    QString eColumns;                 // empty: every column
    QString eTop;                     // row limit
    bool eDistinct = false;
    QString eOrder;                   // ORDER BY list
    // "DETAYFIELD=:MASTERFIELD": first part of the WHERE; before post the detail field takes
    // the master field's value.
    QString eMasterDetayFilter;
    QString eFilter;                  // "1=0" opens a dataset only to add rows
    QString eFilterUser;
    QString eFilterSube;
    TeFilterOption eFilterOptions;
    bool eNotClrCT = false;           // the command text survives a close
    bool eNotUseWithNoLock = false;   // no read hint
    bool eSubeZorunlu = false;        // SUBEID is filled from the connection's eSUBEID
    bool eNotSetNumFZero = false;     // no empty-text and NULL-number preparation before post
    bool eEmptyStringsToNull = true;  // an empty text entered is saved as NULL
    bool eInitDefaultValues = false;  // column defaults read from the server after the first open
    TUpdateKinds eAllowedUpdateKinds = TUpdateKinds(ukModify | ukInsert | ukDelete);

    // The cached-update transaction the dataset belongs to; none by default.
    TDDTransaction* eTransaction() const { return m_transaction; }
    void setETransaction(TDDTransaction* transaction);

    // Set at the start of every open: whether the dataset had fields already (persistent
    // fields of its form).
    bool designtimefieldexists = false;

    // The connection as the framework's connection class; null when none is set.
    TVelmoraDB* db() const;
    void setDB(TVelmoraDB* connection);

    // eTableName, else the word after the first "FROM " of the command text (up to the next
    // blank, at most 1000 characters); empty when there is none.
    QString TableNameFind() const;
    // The next id for the table's first field (SPREADID2). Errors pass to the caller.
    int SayacBul();
    // Closes, drops the command text when eFilter and eTableName are set (and eNotClrCT is
    // off), opens again; whether it is open.
    bool CloseOpen();
    // A copy of the current row as a new row in insert state, not posted; true.
    bool Clone();
    // Reads the current row again from the server.
    void RefreshRecord();
    // Closes and opens with the controls detached meanwhile.
    void RefreshWithoutBlink();
    // The message translated through LANGSENT/LANGSENTD for the connection's eUserLang
    // (unchanged for Turkish); unknown texts are added to the tables.
    QString DDSetExcStr(const QString& message);

    // The SELECT the current properties give, in the dialect's form.
    QString buildSelect(const SqlDialect& dialect) const;

    QString updateTableName() const override { return TableNameFind(); }

    // Table upkeep from the dataset's fields. OpenFix: false at once when open; otherwise opens
    // and widens (true), and when either fails adds the missing columns and opens (false; an
    // error of that passes on). ModifyTable widens text columns narrower than their fields,
    // then opens. AlterTable adds the columns the table lacks, then opens; a field kind
    // without a column type is reported and skipped. Names go into the DDL quoted.
    bool OpenFix();
    bool ModifyTable();
    bool AlterTable();
    // Column defaults of the server into the fields' default expressions (once per
    // eInitDefaultValues); called after every open.
    void InitDefaultValues();
    // Pending changes of a cached-update transaction.
    bool HasChanges() const;
    bool HasUncommittedChanges() const;
    // The row key of the current row, from its bookmark bytes.
    qint64 GetBookmarkValue() const;

    void setFiltered(bool filtered) override;
    void setFilterText(const QString& text) override;

protected:
    void doBeforeOpen() override;
    void doAfterOpen() override;
    void doAfterClose() override;
    void doBeforeInsert() override;
    void doBeforeEdit() override;
    void doBeforeDelete() override;
    void doAfterDelete() override;
    void doBeforePost() override;
    void doAfterPost() override;
    void doAfterCancel() override;
    void doOnNewRecord() override;

    // The change tracking of a cached-update transaction, kept while eTransaction is set.
    struct ChangeTracking {
        QList<qint32> deletedIds;
        QList<QByteArray> insertedRows;
        QList<QByteArray> updatedRows;
        QList<qint32> writtenDeletes;
        QList<QByteArray> writtenInserts;
        QList<QByteArray> writtenUpdates;
        QMap<qint64, QString> modifiedFields; // row key -> comma-joined changed field names
        QStringList pendingFieldNames;
    };
    ChangeTracking m_changes;
    QByteArray m_lastPostBookmark;
    bool m_postIsNew = false;
    QVariant m_deletedFirstValue;
    QByteArray m_deletedBookmark;

private:
    friend class TDDTransaction;

    bool firstFieldTakesCounterId() const;
    void ensureConnection();
    TVelmoraDB& upkeepConnection();
    void applyDefaultExpressions();
    void prepareFieldsForPost();
    // Change tracking of a cached-update transaction.
    void collectPendingFieldNames();
    void postBookkeeping();
    void deleteBookkeeping();
    void clearChangeLists();

    TDDTransaction* m_transaction = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TeFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TUpdateKinds)

} // namespace velmora
