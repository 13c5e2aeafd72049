#include "forms/directory/DesktopLinks.h"

#include <QRegularExpression>
#include <QUrl>

namespace velmora::DesktopLinks {

namespace {

// Letters and digits of any script, and the few marks real addresses carry. Everything else
// ("?", "&", "%", "#", ",", ";", blanks, control characters) could add a recipient, a header
// or a body to the "mailto:" link.
bool addressCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-' || c == u'+' || c == u'\'';
}

bool hasControlOrBlank(const QString& text)
{
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

// The text as a message shows it: a line break or another control character written out
// ("\\r\\n"), so the address reads as the one line it was meant to be.
QString shown(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

QString mailAddressFault(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return QString();
    const auto refused = [&text](const QString& why) {
        return QStringLiteral("\"%1\" bir e-posta adresi olarak kullanılamaz: %2").arg(shown(text), why);
    };
    if (hasControlOrBlank(text))
        return refused(QStringLiteral("boşluk veya satır sonu içeriyor."));
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != text.lastIndexOf(QLatin1Char('@')) || at == text.size() - 1)
        return refused(QStringLiteral("tek bir adres (ad@alan) olmalıdır."));
    for (const QChar c : text) {
        if (c != u'@' && !addressCharacter(c))
            return refused(QStringLiteral("\"%1\" işareti adreste bulunamaz.").arg(c));
    }
    const QString domain = text.mid(at + 1);
    if (domain.startsWith(QLatin1Char('.')) || domain.endsWith(QLatin1Char('.')) || domain.contains(QStringLiteral("..")))
        return refused(QStringLiteral("alan adı geçersiz."));
    return QString();
}

QString webLink(const QString& text, QString* fault)
{
    const QString written = text.trimmed();
    const auto refuse = [&](const QString& why) {
        if (fault)
            *fault = QStringLiteral("\"%1\" açılmadı: %2").arg(shown(written), why);
        return QString();
    };
    if (fault)
        fault->clear();
    if (written.isEmpty() || hasControlOrBlank(written))
        return refuse(QStringLiteral("web adresi boşluk veya satır sonu içeremez."));
    QString candidate = written;
    if (!written.contains(QStringLiteral("://"))) {
        // A bare host name, with a port and a path at most; "file:", "javascript:" and the
        // like are no host name.
        static const QRegularExpression host(QStringLiteral("^[\\p{L}\\p{N}][\\p{L}\\p{N}.-]*(:[0-9]{1,5})?([/?#].*)?$"));
        if (!host.match(written).hasMatch())
            return refuse(QStringLiteral("yalnız http ve https adresleri açılır."));
        candidate = QStringLiteral("http://") + written;
    }
    const QUrl url(candidate, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https"))
        return refuse(QStringLiteral("yalnız http ve https adresleri açılır."));
    if (url.host().isEmpty())
        return refuse(QStringLiteral("adreste sunucu adı yok."));
    return url.toString(QUrl::FullyEncoded);
}

} // namespace velmora::DesktopLinks
