#include "exchange/frontoffice/BindFailure.h"

namespace velmora {

namespace {

QString failureText(const QString& what, int port, const QString& reason)
{
    return QStringLiteral("%1 %2 portunda açılamadı: %3").arg(what).arg(port).arg(reason);
}

} // namespace

QString bindFailureMessage(const QString& what, int port, QAbstractSocket::SocketError error,
                           const QString& detail)
{
    switch (error) {
    case QAbstractSocket::AddressInUseError:
        return failureText(what, port, QStringLiteral("port başka bir program tarafından kullanılıyor."));
    case QAbstractSocket::SocketAccessError:
        return failureText(what, port, QStringLiteral("bu porta erişim izni yok."));
    default:
        // Qt's own text is all there is for the rarer causes.
        return failureText(what, port, detail);
    }
}

QString invalidPortMessage(const QString& what, int port)
{
    return failureText(what, port, QStringLiteral("geçersiz port numarası."));
}

} // namespace velmora
