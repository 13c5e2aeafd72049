/*
 * Books a new call as a charge on the folio of the guest staying in the extension's room. The
 * look-ups and refusals come first and write nothing; after them post takes a document number,
 * inserts the charge and marks the call. It begins no transaction of its own, so the caller must
 * have one open on the same connection for charge and mark to stand or fall together.
 */
#include "exchange/folio/CallPosting.h"

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/SqlHelpers.h"
#include "exchange/data/ExchangeQueries.h"
#include "platform/FormatSettings.h"

namespace velmora {

using namespace ExchangeQueries;

namespace {

// A room number as a number, when it is one.
std::optional<qlonglong> roomNumber(const QString& room)
{
    // Empty text or any letter makes the conversion fail, so "12A" gives no number, while "0101"
    // gives 101.
    bool ok = false;
    const qlonglong value = room.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(value) : std::nullopt;
}

} // namespace

CallPosting::CallPosting(TVelmoraDB& db, const FolioSettings& settings)
    : m_db(db)
    , m_settings(settings)
{
}

QString CallPosting::department(const QString& room, const FolioSettings& settings, const QString& telephoneDepartment)
{
    if (!settings.secondTelephoneDepartment)
        return telephoneDepartment;
    const std::optional<qlonglong> number = roomNumber(room);
    const std::optional<qlonglong> start = roomNumber(settings.secondDepartmentStartRoom);
    // With start room "2000", room "300" stays below it as a number, though as text it would sort
    // after it. A room such as "A12" is compared as text and, since "A" sorts after "2", gets the
    // second department.
    const bool fromStart = number && start ? *number >= *start
                                           : QString::compare(room, settings.secondDepartmentStartRoom) >= 0;
    return fromStart ? settings.secondDepartmentCode : telephoneDepartment;
}

QString CallPosting::note(const StoredCall& call, const QDate& today)
{
    // Extension "101", number "5551234" and duration "00:03:20" already fill 21 characters, which
    // leaves 9 for the date and the closing bracket. The cut therefore falls on the end of the
    // date first, never on a short extension or number.
    const QString text = call.extension.trimmed() + QLatin1Char('/') + call.dialledNumber.trimmed() + QLatin1Char('[')
        + call.duration.trimmed() + QLatin1Char(']') + formatShortDate(today) + QLatin1Char(')');
    return text.left(30);
}

bool CallPosting::post(const StoredCall& call, const PostingContext& context)
{
    const std::optional<QString> room = roomOfExtension(m_db, m_settings.extensionTable, call.extension);
    if (!room)
        return false;
    if (!firstRow(m_db, QStringLiteral("SELECT ODANO FROM ODALAR WHERE ODANO = ?"), {*room}))
        return false;
    const std::optional<QVariantList> guest = firstRow(
        m_db, QStringLiteral("SELECT KNO,KONAKLAMA,EK3,ODANO FROM RES WHERE DURUM='I' AND ODANO = ?"), {*room});
    // Values are taken by their place in the SELECT: 0 is KNO, 2 is EK3. A change to the column
    // list must keep these indexes in step.
    if (!guest || guest->value(2).toString() == QLatin1String("TEL"))
        return false;
    if (call.price == 0 && !context.postZeroPrice)
        return false;
    // A charge is never a credit: a price below 0 comes from odd data and waits for the operator.
    if (call.price < 0)
        return false;

    const QVariant folio = guest->value(0);
    const QString dept = department(*room, m_settings, context.telephoneDepartment);
    const std::optional<QVariantList> depart =
        firstRow(m_db, QStringLiteral("SELECT STDGELIRGRUBU FROM DEPART WHERE KODU = ?"), {dept});
    // A department without a DEPART row does not stop the posting; the charge just gets an empty
    // revenue group.
    const QString revenueGroup = depart ? depart->value(0).toString() : QString();
    // Drawn after the last refusal, so a call that is not posted uses up no number.
    const QString documentNumber = m_settings.incrementingDocumentNumbers
        ? QString::number(NextCounter(QStringLiteral("EVRAKNO"), m_db))
        : QString();

    insertRow(m_db, QStringLiteral("FOLYOISL"),
              {{QStringLiteral("FOLYONO"), folio},
               {QStringLiteral("ILKKNO"), folio},
               {QStringLiteral("KISINO"), QStringLiteral("1")},
               {QStringLiteral("TARIH"), context.programDate},
               {QStringLiteral("SAAT"), call.time},
               {QStringLiteral("DEPT"), fitted(dept, 5)},
               {QStringLiteral("GELIRGRUBU"), fitted(revenueGroup, 5)},
               {QStringLiteral("ENO"), fitted(documentNumber, 15)},
               {QStringLiteral("NOTE"), fitted(note(call, context.today), 30)},
               {QStringLiteral("YIYECEK"), 0.0},
               {QStringLiteral("ICECEK"), 0.0},
               {QStringLiteral("BORC"), call.price},
               {QStringLiteral("DOVIZKODU"), fitted(context.currency, 5)},
               {QStringLiteral("YETKILI"), fitted(PostedBy, 5)},
               // Left to the dataset's defaults: numbers 0, texts and RECID NULL.
               {QStringLiteral("ADISYON"), 0.0},
               {QStringLiteral("DOVIZTUTAR"), 0.0},
               {QStringLiteral("INDTUTAR"), 0.0}});

    // The update is keyed on NO alone and does not look at the old AKTARILDI, so callers must pass
    // a call that has not been posted yet.
    RowChange mark;
    mark.kind = RowChange::Kind::Update;
    mark.table = QStringLiteral("SANTRAL");
    mark.columns = {QStringLiteral("AKTARILDI")};
    mark.values = {true};
    mark.keyColumns = {QStringLiteral("NO")};
    mark.keyValues = {call.number};
    m_db.writeRow(mark);
    return true;
}

} // namespace velmora
