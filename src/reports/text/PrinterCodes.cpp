/*
 * Turns bracketed decimal codes in a layout line into control characters, working left to right on
 * a copy until no complete pair of angle brackets is left.
 */
#include "reports/text/PrinterCodes.h"

#include "reports/ReportServices.h"

namespace velmora {

QString PrinterCodes::decode(const QString& line, ReportServices& services)
{
    QString out = line;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = out.indexOf(QLatin1Char('<'), from);
        if (open < 0)
            break;
        const qsizetype close = out.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;
        QString digits = out.mid(open + 1, close - open - 1);
        digits.remove(QLatin1Char(' '));
        const qsizetype width = close - open + 1;
        out.replace(open, width, QString(width, QLatin1Char(' ')));

        QString codes;
        for (qsizetype at = 0; at < digits.size(); at += 3) {
            bool ok = false;
            const int code = digits.mid(at, 3).toInt(&ok);
            if (!ok || code < 0) {
                services.ShowMsg(QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı"));
                // Codes read before the bad group are still inserted, and the rest of the line is
                // decoded too.
                break;
            }
            codes += QChar(code);
        }
        out.insert(open, codes);
        // Steps past the inserted characters as well, so a code 060, itself "<", is not taken for
        // the start of another code.
        from = open + codes.size() + width;
    }
    return out;
}

} // namespace velmora
