/*
 * Moves one call, picked by the operator, onto a guest's folio. run reads the call, refuses one
 * already posted, asks for the room and checks its guest, and only then enters the atomic block
 * that inserts the charge and marks the call. The messages and the prompt stay outside that block,
 * so its transaction does not wait for the operator. Since the call may be posted elsewhere while
 * the prompt is open, the conditional update at the end of the block decides, not the first read.
 */
#include "exchange/folio/ManualTransfer.h"

#include "core/data/PlainMessage.h"
#include "core/data/TVelmoraDB.h"
#include "core/data/AtomicWork.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/i18n/Translate.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "exchange/data/ExchangeQueries.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

namespace velmora {

using namespace ExchangeQueries;

namespace {

// The call as the transfer reads it.
struct CallRow {
    QDate date;
    // Kept as a QVariant so that SAAT passes to the charge just as it was read, a null included.
    QVariant time;
    QString extension;
    QString dialledNumber;
    QString duration;
    QString pulses;
    double price = 0;
    bool posted = false;
};

std::optional<CallRow> readCall(TVelmoraDB& db, const QVariant& number)
{
    // The fields below are picked by position, so this column order and the indexes 0 to 7 belong
    // together.
    const std::optional<QVariantList> row =
        firstRow(db, QStringLiteral("SELECT TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,AKTARILDI FROM SANTRAL WHERE NO = ?"),
                 {number});
    if (!row)
        return std::nullopt;
    CallRow call;
    call.date = row->value(0).toDate();
    call.time = row->value(1);
    call.extension = row->value(2).toString();
    call.dialledNumber = row->value(3).toString();
    call.duration = row->value(4).toString();
    call.pulses = row->value(5).toString();
    call.price = row->value(6).toDouble();
    // A NULL AKTARILDI reads as false here, which agrees with the update in run, where NULL also
    // counts as not transferred.
    call.posted = row->value(7).toBool();
    return call;
}

} // namespace

ManualTransfer::ManualTransfer(TVelmoraDB& db, const FolioSettings& settings)
    : m_db(db)
    , m_settings(settings)
{
}

QString ManualTransfer::note(const QString& dialledNumber, const QString& pulses, const QString& duration)
{
    // Number "5551234", pulses "12" and duration "00:03:20" give "5551234(K:12 S:00:03:20)", 24
    // characters. A number of 14 digits makes it 31, and the closing bracket is cut off.
    return (dialledNumber.trimmed() + QStringLiteral("(K:") + pulses.trimmed() + QStringLiteral(" S:")
            + duration.trimmed() + QLatin1Char(')'))
        .left(30);
}

ManualTransfer::Outcome ManualTransfer::run(const QVariant& callNumber, const TransferContext& context)
{
    const std::optional<CallRow> call = readCall(m_db, callNumber);
    if (!call)
        throw AppError(QStringLiteral("Görüşme bulunamadı: %1").arg(callNumber.toString()));
    showPlainMessage(formatShortDate(call->date) + QStringLiteral(" Tarihli ") + call->dialledNumber
                     + Translate(QStringLiteral(" Nolu Telefon Görüşmesi Odaya Aktarılcak"), true));
    // This early test spares the operator the prompt; a posting that happens after it is caught by
    // the update's row count.
    if (call->posted)
        throw AppError(AlreadyTransferred);

    // The extension has to be known even if the operator goes on to type a different room, because
    // its room is what a blank answer means.
    const std::optional<QString> ownRoom = roomOfExtension(m_db, m_settings.extensionTable, call->extension);
    if (!ownRoom) {
        showPlainMessage(call->extension
                         + Translate(QStringLiteral(" Nolu İçhat Tanımsız, Önce İç hatlar Listesinde Tanımlayınız."), true));
        return Outcome::UnknownExtension;
    }

    const std::optional<QString> answer = Prompter::instance().askText(
        QStringLiteral("Velmora 2000 Santral"), QStringLiteral("Aktarılacak Oda Numarasını Yazınız"), QString());
    // No value means Cancel, whereas an empty text is a valid answer, so the two must be told
    // apart.
    if (!answer)
        return Outcome::Cancelled;
    // A blank answer takes the extension's own room; " 205 " becomes "205".
    const QString room = answer->trimmed().isEmpty() ? *ownRoom : answer->trimmed();

    const std::optional<QVariantList> guest =
        firstRow(m_db, QStringLiteral("SELECT KNO,EK3 FROM CIN WHERE ODANO = ?"), {room});
    if (!guest)
        showPlainMessage(Translate(QStringLiteral("Oda Bulunamadi : "), true) + room);
    // A room without a guest comes here after its own message and so shows two. The test for a
    // missing row must stay first, as the EK3 test reads from it.
    if (!guest || guest->value(1).toString() == QLatin1String("TEL")) {
        showPlainMessage(QStringLiteral("aktar false"));
        return Outcome::NotAllowed;
    }
    const QVariant folio = guest->value(0);

    // The charge is inserted before the call is claimed, which works only because an exception
    // leaving this block rolls the insert back.
    runAtomically(m_db, QStringLiteral("MANUELAKTARIM"), [&] {
        const std::optional<QVariantList> depart = firstRow(
            m_db, QStringLiteral("SELECT STDGELIRGRUBU FROM DEPART WHERE KODU = ?"), {context.telephoneDepartment});
        const QString documentNumber = m_settings.incrementingDocumentNumbers
            ? QString::number(NextCounter(QStringLiteral("EVRAKNO"), m_db))
            : QString();
        insertRow(m_db, QStringLiteral("FOLYOISL"),
                  {{QStringLiteral("FOLYONO"), folio},
                   {QStringLiteral("KISINO"), QStringLiteral("1")},
                   {QStringLiteral("TARIH"), context.programDate},
                   {QStringLiteral("SAAT"), call->time},
                   {QStringLiteral("GELIRGRUBU"), fitted(depart ? depart->value(0).toString() : QString(), 5)},
                   {QStringLiteral("DEPT"), fitted(context.telephoneDepartment, 5)},
                   {QStringLiteral("DOVIZKODU"), Currency},
                   {QStringLiteral("ENO"), fitted(documentNumber, 15)},
                   {QStringLiteral("NOTE"), fitted(note(call->dialledNumber, call->pulses, call->duration), 30)},
                   {QStringLiteral("YIYECEK"), 0.0},
                   {QStringLiteral("ICECEK"), 0.0},
                   {QStringLiteral("BORC"), call->price},
                   {QStringLiteral("YETKILI"), fitted(PostedBy, 5)},
                   // Left to the dataset's defaults: numbers 0, texts NULL.
                   {QStringLiteral("ADISYON"), 0.0},
                   {QStringLiteral("DOVIZTUTAR"), 0.0},
                   {QStringLiteral("INDTUTAR"), 0.0}});
        // The WHERE clause makes test and mark one statement: the count is 1 when the call was
        // still free, and 0 when it was posted in the meantime or its row is gone.
        const int taken = m_db.executeStatement(
            QStringLiteral("UPDATE SANTRAL SET SACIKLAMA = ?, AKTARILDI = ? WHERE NO = ? "
                           "AND (AKTARILDI IS NULL OR AKTARILDI = ?)"),
            {QStringLiteral("Manuel Aktarım. Aktarılan Kno:") + folio.toString(), true, callNumber, false});
        // It has to throw and not return: a normal return would let the block complete and keep
        // the charge.
        if (taken != 1)
            throw AppError(AlreadyTransferred);
    });
    // Shown once the block has ended without an exception, so success is not announced for a
    // charge that was rolled back.
    ShowMsg(QStringLiteral("Aktarma Başarı İle Gerçekleşti"));
    return Outcome::Transferred;
}

} // namespace velmora
