/*
 * Turns a failed bind or an invalid port number into a full and a short Turkish text. The two
 * public functions only choose the reason, and a shared helper puts it into both sentences.
 */
#include "exchange/frontoffice/BindFailure.h"

namespace velmora {

namespace {

PortFailure failure(const QString& what, int port, const QString& reason, const QString& shortReason)
{
    return {QStringLiteral("%1 %2 portunda açılamadı: %3").arg(what).arg(port).arg(reason),
            QStringLiteral("%1 %2 açılamadı: %3").arg(what).arg(port).arg(shortReason)};
}

} // namespace

PortFailure bindFailure(const QString& what, int port, QAbstractSocket::SocketError error, const QString& detail)
{
    switch (error) {
    case QAbstractSocket::AddressInUseError:
        return failure(what, port, QStringLiteral("port başka bir program tarafından kullanılıyor."),
                       QStringLiteral("port kullanımda"));
    case QAbstractSocket::SocketAccessError:
        return failure(what, port, QStringLiteral("bu porta erişim izni yok."), QStringLiteral("erişim izni yok"));
    default:
        break;
    }
    QString reason = detail.trimmed();
    // A detail of nothing but blanks counts as missing; Qt's unknown socket error, -1, then reads
    // "bilinmeyen hata (-1)".
    if (reason.isEmpty())
        reason = QStringLiteral("bilinmeyen hata (%1)").arg(int(error));
    // These causes have no short wording, so both texts carry the same reason.
    return failure(what, port, reason, reason);
}

PortFailure invalidPort(const QString& what, int port)
{
    return failure(what, port, QStringLiteral("geçersiz port numarası."), QStringLiteral("geçersiz port"));
}

} // namespace velmora
