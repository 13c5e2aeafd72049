#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

namespace velmora {

// The display format of a text object's expression values.
struct DisplayFormat {
    enum class Kind { Text, Numeric, DateTime, Boolean };
    Kind kind = Kind::Text;
    // Numeric: a Format-style spec ("%2.2n", "%2.0f", "%d", text around it kept) or a
    // FormatFloat pattern ("#,##0.00", "###,###"; sections "positive;negative;zero").
    // DateTime: a FormatDateTime pattern ("dd.mm.yyyy", "HH:MM"). Boolean: "false text,true text".
    QString format;
    QChar decimalSeparator;  // null: the regional separator
    QChar thousandSeparator; // null: the regional separator
    bool hideZeros = false;

    QString apply(const QVariant& value) const;
};

// A FormatFloat pattern in the regional separators: "#,##0.00" and 1234.5 give "1.234,50".
QString formatFloatPattern(double value, const QString& pattern);

} // namespace velmora
