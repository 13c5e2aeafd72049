/*
 * Builds a SELECT from the object's properties when it is opened without a command text, then uses
 * the insert, post and delete hooks to fill ids, branch and user fields and to pass posted and
 * deleted rows to the audit log. The before hooks capture what is gone once the row is written,
 * such as the bookmark, the insert state and the deleted row's first value, and the after hooks
 * turn it into the transaction's change lists. TableNameFind gives the table name to the counter,
 * the audit log and the column upkeep. Opening, deleting and posting fall back on the default
 * connection when none is set.
 */
#include "core/data/TDDSet.h"

#include "core/data/CounterProcedure.h"
#include "core/data/DefaultConnection.h"
#include "core/data/PlainMessage.h"
#include "core/data/RowAuditLog.h"
#include "core/data/SelectText.h"
#include "core/data/TDDTransaction.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Clock.h"
#include "platform/Errors.h"

#include <QStringList>

namespace velmora {

TDDSet::TDDSet(TVelmoraDB* connection)
{
    if (connection)
        setConnection(connection);
}

TDDSet::~TDDSet()
{
    // The transaction must not keep a pointer to a destroyed dataset, and it must itself still
    // exist here whenever m_transaction is set.
    if (m_transaction)
        m_transaction->removeDataSet(this);
}

void TDDSet::setETransaction(TDDTransaction* transaction)
{
    // Setting the same transaction again must not register the dataset twice.
    if (transaction == m_transaction)
        return;
    if (m_transaction)
        m_transaction->removeDataSet(this);
    m_transaction = transaction;
    if (m_transaction)
        m_transaction->AddDataSet(this);
}

TVelmoraDB* TDDSet::db() const
{
    // A connection of another class also gives null, so callers test the result even when
    // connection() is set.
    return dynamic_cast<TVelmoraDB*>(connection());
}

void TDDSet::setDB(TVelmoraDB* connection)
{
    setConnection(connection);
}

// A failure to get the default connection is shown and not passed on, so db() can still be null
// afterwards.
void TDDSet::ensureConnection()
{
    if (connection())
        return;
    try {
        setConnection(&defaultConnection());
    } catch (const AppError& error) {
        showPlainMessage(error.message());
    }
}

QString TDDSet::TableNameFind() const
{
    if (!eTableName.isEmpty())
        return eTableName;
    const QString text = commandText();
    const qsizetype from = text.indexOf(QLatin1String("FROM "), 0, Qt::CaseInsensitive);
    if (from < 0)
        return QString();
    // For "SELECT * FROM [STOK] WHERE ..." the rest starts at "[STOK]" and is cut at the next
    // blank. The brackets stay in the result, whereas eTableName is returned as it was set.
    const QString rest = text.mid(from + 5, 1000);
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return blank < 0 ? rest : rest.left(blank);
}

QString TDDSet::buildSelect(const SqlDialect& dialect) const
{
    SelectParts parts;
    parts.distinct = eDistinct;
    parts.top = eTop;
    parts.columns = eColumns;
    parts.table = eTableName.size() <= 30 ? QLatin1Char('[') + eTableName + QLatin1Char(']') : eTableName;
    parts.readHint = !eNotUseWithNoLock;
    // The master-detail condition goes in whatever eFilterOptions says; the flags below hold back
    // only the other three filters.
    parts.conditions.append(eMasterDetayFilter);
    if (!eFilterOptions.testFlag(foNotUseFilter))
        parts.conditions.append(eFilter);
    if (!eFilterOptions.testFlag(foNotUseUserFilter))
        parts.conditions.append(eFilterUser);
    if (!eFilterOptions.testFlag(foNotUseSubeFilter))
        parts.conditions.append(eFilterSube);
    parts.order = eOrder;
    return SelectText(parts, dialect);
}

void TDDSet::doBeforeOpen()
{
    // Read before the open, because opening can create fields and the count would then no longer
    // tell whether they existed beforehand.
    designtimefieldexists = fieldCount() > 0;
    DataSet::doBeforeOpen();
    ensureConnection();
    // A command text that is already set wins over the properties; changes to eFilter or eOrder
    // then have no effect on this open.
    if (!commandText().isEmpty())
        return;
    const TVelmoraDB* connection = db();
    setCommandText(buildSelect(connection ? connection->dialect() : SqlDialect(true)));
}

void TDDSet::doAfterOpen()
{
    DataSet::doAfterOpen();
    InitDefaultValues();
}

void TDDSet::doAfterClose()
{
    // With the text emptied, the next open builds the SELECT again from the properties as they are
    // then.
    if (!eNotClrCT)
        setCommandText(QString());
    clearChangeLists();
    DataSet::doAfterClose();
}

void TDDSet::doAfterCancel()
{
    DataSet::doAfterCancel();
    m_lastPostBookmark.clear();
}

void TDDSet::doBeforeEdit()
{
    if (!eAllowedUpdateKinds.testFlag(ukModify))
        abortSilently();
    DataSet::doBeforeEdit();
}

void TDDSet::doBeforeInsert()
{
    DataSet* owner = master();
    if (owner && owner->isBrowsing() && owner->isEmpty())
        owner->insert();
    if (!eAllowedUpdateKinds.testFlag(ukInsert))
        abortSilently();
    // The master row is saved before the detail row starts, so that the detail can refer to a
    // stored master.
    if (owner && owner->isInserting())
        owner->post();
    DataSet::doBeforeInsert();
}

void TDDSet::doBeforeDelete()
{
    if (!eAllowedUpdateKinds.testFlag(ukDelete))
        abortSilently();
    DataSet::doBeforeDelete();
    // Taken while the row is still the current one; deleteBookkeeping needs both values after the
    // row has gone.
    m_deletedFirstValue = fieldCount() > 0 ? field(0).value() : QVariant();
    m_deletedBookmark = bookmark();
    ensureConnection();
    RowAuditLog(*this, db()).deleted(TableNameFind());
}

void TDDSet::doAfterDelete()
{
    DataSet::doAfterDelete();
    if (m_transaction)
        deleteBookkeeping();
}

void TDDSet::doAfterPost()
{
    DataSet::doAfterPost();
    if (m_transaction)
        postBookkeeping();
}

// Holds for an Integer first field whose name has its first "ID" at the very end. In "CARIID" it
// is found at 4, which is 6 - 2, so the field qualifies; in "KIDID" it is found at 1 instead of 3,
// so it does not.
bool TDDSet::firstFieldTakesCounterId() const
{
    if (fieldCount() == 0)
        return false;
    const DataField& first = field(0);
    if (first.kind() != FieldKind::Integer)
        return false;
    const QString name = first.fieldName().toUpper();
    const qsizetype at = name.indexOf(QLatin1String("ID"));
    return at >= 0 && at == name.size() - 2;
}

void TDDSet::doOnNewRecord()
{
    DataSet::doOnNewRecord();
    if (m_transaction)
        applyDefaultExpressions();
    if (firstFieldTakesCounterId())
        field(0).setValue(SayacBul());
    // The branch is written over whatever the default expressions put there; doBeforePost fills it
    // only when it is NULL.
    const TVelmoraDB* connection = db();
    DataField* sube = findField(QStringLiteral("SUBEID"));
    if (eSubeZorunlu && sube && connection && !connection->eSUBEID.isEmpty())
        sube->setValue(connection->eSUBEID);
}

void TDDSet::applyDefaultExpressions()
{
    for (int i = 0; i < fieldCount(); ++i) {
        DataField& f = field(i);
        if (f.defaultExpression().isEmpty())
            continue;
        // Caught for each field separately, so one default that does not fit its field leaves the
        // others to be applied.
        try {
            QString expression = f.defaultExpression();
            // Server defaults come wrapped in parentheses: "((0))" becomes "0", and "(getdate())"
            // becomes "getdate", which is answered from the clock. The stripped text is stored
            // back in the field.
            expression.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            f.setDefaultExpression(expression);
            if (expression.toLower().contains(QLatin1String("getdate")))
                f.setValue(Clock::instance().now());
            else
                f.setValue(expression);
        } catch (const AppError& error) {
            showPlainMessage(error.message());
        }
    }
}

void TDDSet::doBeforePost()
{
    const QString table = TableNameFind();

    // The detail key from the master-detail condition "DETAY=:MASTER".
    DataSet* owner = master();
    // Reads the condition as one equality. "(CARIID = :ID)" is stripped to "CARIID=:ID", split at
    // position 6 into "CARIID" and ":ID", and the colon is dropped; the detail's CARIID then takes
    // the master's ID. If either field is not found, nothing is copied.
    if (!eMasterDetayFilter.trimmed().isEmpty() && owner) {
        QString condition = eMasterDetayFilter;
        condition.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
        const qsizetype eq = condition.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            const QString detailName = condition.left(eq);
            QString masterName = condition.mid(eq + 1);
            if (masterName.startsWith(QLatin1Char(':')))
                masterName = masterName.mid(1);
            DataField* detailField = findField(detailName);
            DataField* masterField = owner->findField(masterName);
            if (!detailName.trimmed().isEmpty() && !masterName.trimmed().isEmpty() && detailField && masterField)
                detailField->setValue(masterField->value());
        }
    }

    if (const TVelmoraDB* connection = db()) {
        DataField* sube = findField(QStringLiteral("SUBEID"));
        if (eSubeZorunlu && sube && !connection->eSUBEID.isEmpty() && sube->isNull())
            sube->setValue(connection->eSUBEID);
        // A user id of 0 means no user is known, and neither the user nor the date field is
        // stamped.
        if (connection->eUserID != 0) {
            const bool inserting = isInserting();
            DataField* user = findField(inserting ? QStringLiteral("ADD_USERID") : QStringLiteral("EDIT_USERID"));
            DataField* date = findField(inserting ? QStringLiteral("ADD_DATE") : QStringLiteral("EDIT_DATE"));
            if (user && user->isNull())
                user->setValue(connection->eUserID);
            if (date)
                date->setValue(Clock::instance().now());
        }
    }

    // Kept from before the save, since postBookkeeping identifies an edited row by this bookmark.
    m_lastPostBookmark = bookmark();
    if (!eNotSetNumFZero)
        prepareFieldsForPost();
    ensureConnection();
    DataSet::doBeforePost();
    // Noted now because the insert state is over by the time doAfterPost runs.
    m_postIsNew = isInserting();
    // Must come before the save, while the old values still differ from the new ones.
    if (m_transaction)
        collectPendingFieldNames();
    RowAuditLog(*this, db()).edited(table);
}

// The catch encloses the whole loop: an AppError leaves the remaining fields as they are, and the
// post goes on after the message.
void TDDSet::prepareFieldsForPost()
{
    try {
        for (int i = 0; i < fieldCount(); ++i) {
            DataField& f = field(i);
            switch (f.kind()) {
            case FieldKind::String:
            case FieldKind::WideString:
            case FieldKind::Guid:
                // An empty text entered is saved as NULL; one read from the table as it is stays
                // there, so that an edit of another field leaves it as it was.
                if (eEmptyStringsToNull && !f.isNull() && f.value().toString().isEmpty()
                    && !(isEditing() && !f.oldValue().isNull() && f.oldValue().toString().isEmpty()))
                    f.clear();
                break;
            case FieldKind::SmallInt:
            case FieldKind::Integer:
            case FieldKind::Word:
            case FieldKind::LargeInt:
            case FieldKind::Boolean:
            case FieldKind::Float:
            case FieldKind::Currency:
            case FieldKind::Bcd:
                // A NULL number becomes 0 unless its name contains "ID" in capitals, so that a
                // missing reference stays NULL: an empty TUTAR is saved as 0, an empty STOKID as
                // NULL.
                if (f.isNull() && !f.fieldName().contains(QLatin1String("ID")) && isEditingOrInserting())
                    f.setValue(0);
                break;
            default:
                break;
            }
        }
    } catch (const AppError& error) {
        showPlainMessage(QStringLiteral("Null to Zero ") + error.message());
    }
}

int TDDSet::SayacBul()
{
    TVelmoraDB* connection = db();
    if (!connection)
        throw AppError(QStringLiteral("%1: Numara alınamadı; veri kümesinin bağlantısı yok.").arg(name()));
    return CounterProcedure::nextId(*connection, TableNameFind(), fieldCount() > 0 ? field(0).fieldName() : QString());
}

bool TDDSet::CloseOpen()
{
    close();
    // Makes doBeforeOpen build the SELECT with the current eFilter. With eNotClrCT set, the old
    // text is run again.
    if (!eFilter.isEmpty() && !eTableName.isEmpty() && !eNotClrCT)
        setCommandText(QString());
    open();
    return isActive();
}

bool TDDSet::Clone()
{
    // The values are copied first because insert() moves the dataset to the new row, where they
    // can no longer be read.
    QVector<QVariant> saved;
    for (int i = 0; i < fieldCount(); ++i)
        saved.append(field(i).value());
    insert();
    if (firstFieldTakesCounterId())
        field(0).setValue(SayacBul());
    for (int i = 0; i < fieldCount(); ++i) {
        DataField& f = field(i);
        const QString upper = f.fieldName().toUpper();
        // Leaves out what identifies the row. A first field CARIID keeps its new number, while a
        // later STOKID is copied as a plain reference. NULLs are skipped too, so values filled in
        // for the new record survive.
        if (!f.isData() || saved.at(i).isNull() || upper == QLatin1String("ID")
            || upper.contains(QLatin1String("OTOID")) || f.isAutoIncrement()
            || (i == 0 && upper.contains(QLatin1String("ID"))))
            continue;
        f.setValue(saved.at(i));
    }
    return true;
}

void TDDSet::RefreshRecord()
{
    refreshCurrentRow();
}

void TDDSet::RefreshWithoutBlink()
{
    disableControls();
    try {
        close();
        open();
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

void TDDSet::setFiltered(bool filtered)
{
    // The refusal is only shown, not raised; the caller goes on with the previous filter setting.
    if (m_transaction) {
        showPlainMessage(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
        return;
    }
    DataSet::setFiltered(filtered);
}

void TDDSet::setFilterText(const QString& text)
{
    if (m_transaction) {
        showPlainMessage(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
        return;
    }
    DataSet::setFilterText(text);
}

// Texts are looked up in upper case. The first request for an unknown text stores it as its own
// translation and returns it in upper case; later requests return whatever TRANSLATION then holds.
QString TDDSet::DDSetExcStr(const QString& message)
{
    TVelmoraDB* connection = db();
    const QString language = connection ? connection->eUserLang : QString();
    if (language.isEmpty() || language.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0)
        return message;
    const QString upper = message.toUpper();

    TDDSet sentence(connection);
    // With a command text set, doBeforeOpen builds no SELECT, and TableNameFind reads LANGSENT
    // from this text.
    sentence.setCommandText(QStringLiteral("SELECT *  FROM LANGSENT WHERE LANGSENT=:LANGSENT"));
    sentence.setParam(QStringLiteral("LANGSENT"), upper);
    sentence.open();
    if (sentence.isEmpty()) {
        sentence.append();
        sentence.fieldByName(QStringLiteral("FORMNAME")).setValue(QString());
        sentence.fieldByName(QStringLiteral("COMPNAME")).setValue(QString());
        sentence.fieldByName(QStringLiteral("LANGSENT")).setValue(upper);
        sentence.post();
    }
    // Read after the post, so it serves a sentence found and one just added alike.
    const QVariant sentenceId = sentence.fieldByName(QStringLiteral("LANGSENTID")).value();

    TDDSet translation(connection);
    translation.setCommandText(
        QStringLiteral("SELECT * FROM LANGSENTD WHERE LANGCODE=:LANGCODE AND LANGSENTID=:LANGSENTID"));
    translation.setParam(QStringLiteral("LANGCODE"), language);
    translation.setParam(QStringLiteral("LANGSENTID"), sentenceId);
    translation.open();
    if (translation.isEmpty()) {
        translation.append();
        translation.fieldByName(QStringLiteral("LANGSENTID")).setValue(sentenceId);
        translation.fieldByName(QStringLiteral("LANGCODE")).setValue(language);
        translation.fieldByName(QStringLiteral("TRANSLATION")).setValue(upper);
        translation.post();
        return upper;
    }
    return translation.fieldByName(QStringLiteral("TRANSLATION")).asString();
}

} // namespace velmora
