#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

namespace velmora {

// The "Windows" regional formats the system relies on, in one object. The defaults are the
// Turkish ones; nothing reads the Linux locale. Tests may change current() and reset() it.
struct FormatSettings {
    QString shortDateFormat = QStringLiteral("dd.MM.yyyy"); // Qt pattern
    QString longTimeFormat = QStringLiteral("HH:mm:ss");    // Qt pattern
    QChar dateSeparator = QLatin1Char('.');
    QChar timeSeparator = QLatin1Char(':');
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString shortTimeFormat = QStringLiteral("HH:mm"); // Qt pattern

    static FormatSettings& current();
    static void reset();
};

// Date, time, and "date time" as the short date and long time formats write them.
QString formatShortDate(const QDate& date);
QString formatLongTime(const QTime& time);
QString formatDateTime(const QDateTime& value); // short date, a blank, long time

// A value in a stored date-time display pattern: d dd m mm mmm? yy yyyy h hh n nn s ss z zzz,
// "/" and ":" as the date and time separators, text in '..' or ".." copied as it is,
// "ddddd" the short date, "t" the short time, "tt" the long time; ddd/dddd and mmm/mmmm
// the Turkish day and month names. Letters are case-insensitive ("mm" right after an h/hh
// is minutes).
QString formatDateTimeText(const QString& pattern, const QDateTime& value);

// A number with thousands separators and a fixed number of decimals: 1234.5, 2 -> "1.234,50".
QString formatNumber(double value, int decimals);
// formatNumber's text through the general decimal digits formatFixed uses: slower, kept as the
// reference the fast path is checked against.
QString formatNumberByDecimalDigits(double value, int decimals);
// A fixed number of decimals without thousands separators: 1234.5, 2 -> "1234,50".
QString formatFixed(double value, int decimals);
// The general form: shortest text with up to 15 significant digits: 2.5 -> "2,5", 3 -> "3".
QString formatGeneral(double value);

// Reads a decimal number in the current format ("1.234,5" and "1234,5" are accepted;
// surrounding blanks are ignored). Returns false on anything else.
bool tryParseNumber(const QString& text, double* value);
// Reads a decimal number as the Windows number conversion does: the current decimal
// separator and no thousands separator ("0,250" reads; "0.250" and "1.000" do not).
bool tryParseFloat(const QString& text, double* value);
// Reads a date in the short date format. Returns an invalid date when the text does not fit.
QDate parseShortDate(const QString& text);

} // namespace velmora
