/*
 * Fills one line from left to right: each placeholder is cut out, its marks and option character
 * are read and blanked, and the rest is cleaned into a name. The name is tried as a keyword first,
 * then as a field of the master's current record. Float and currency fields become a formatted
 * number, other values stay text, and the result is written over the placeholder. The currency
 * mark in the shared state is updated along the way and outlives the line, so the order of filling
 * matters to whoever reads it next.
 */
#include "reports/text/HeadingFiller.h"

#include "core/util/AmountInWords.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/text/LayoutFillState.h"
#include "reports/text/MillionScale.h"
#include "reports/text/PlaceholderText.h"
#include "reports/text/ReportRowSource.h"

#include <QDateTime>

namespace velmora {

namespace {

const QString kUndefined = QStringLiteral("UNDEFINED");

// Other kinds don't reach the number formatting, so decimals and million marks have no effect on
// them.
bool isHeadingNumeric(ReportFieldKind kind)
{
    return kind == ReportFieldKind::Float || kind == ReportFieldKind::Currency;
}

bool isTimeName(const QString& name)
{
    // A substring match in upper case, so "saat2" and "StartTime" both count.
    const QString upper = name.toUpper();
    return upper.contains(QLatin1String("SAAT")) || upper.contains(QLatin1String("TIME"));
}

} // namespace

bool HeadingFiller::keywordValue(const QString& name, QString* value)
{
    ReportServices& services = m_state.services;
    if (name == QLatin1String("PYETKILI")) {
        *value = services.UserCode();
    } else if (name == QLatin1String("GTARIH")) {
        *value = formatShortDate(Clock::instance().now().date());
    } else if (name == QLatin1String("BUGUN")) {
        *value = formatShortDate(services.ProgramDate());
    } else if (name.startsWith(QLatin1String("BUGUN+"))) {
        // "BUGUN+7" is seven days after the program date and "BUGUN+-3" three days before it. A
        // rest that is no integer returns false, and the name is then looked up as a field.
        bool ok = false;
        const int days = name.mid(6).toInt(&ok);
        if (!ok)
            return false;
        *value = formatShortDate(services.ProgramDate().addDays(days));
    } else if (name == QLatin1String("FILITRE")) {
        *value = QString();
    } else if (name.compare(QLatin1String("UNVAN1"), Qt::CaseInsensitive) == 0) {
        *value = m_state.context.CompanyTitle;
    } else if (name == QLatin1String("UNVAN2")) {
        *value = m_state.context.SecondTitle;
    } else if (name == QLatin1String("BUSAAT")) {
        *value = formatLongTime(Clock::instance().now().time());
    } else if (name.compare(QLatin1String("VELMORA"), Qt::CaseInsensitive) == 0) {
        const QString database = services.ConnectionDatabaseName();
        *value = services.GetConfig(QStringLiteral("Rapor Baslik"), database, database);
    } else {
        return false;
    }
    return true;
}

QString HeadingFiller::fill(const QString& line, ReportRowSource* master)
{
    using PlaceholderText::Alignment;
    QString out = line;
    qsizetype open = 0;
    qsizetype close = 0;
    qsizetype from = 0;
    while (PlaceholderText::find(out, from, &open, &close)) {
        // The text keeps both delimiters, and the width counts them: a bare name of four letters
        // has six places for its value.
        QString text = out.mid(open, close - open + 1);
        const int width = int(text.size());
        text[0] = QLatin1Char(' ');
        text[width - 1] = QLatin1Char(' ');
        const MillionScale scale = MillionScale::take(&text);

        Alignment alignment = Alignment::Left;
        int decimals = 0;
        bool words = false;
        const QChar option = width > 1 ? text.at(1) : QChar(' ');
        if (option == QLatin1Char('%')) {
            words = true;
            text[1] = QLatin1Char(' ');
        } else if (option == QLatin1Char('>') || option == QLatin1Char('~') || option == QLatin1Char('$')
                   || option == QChar(0x20AC)) {
            alignment = Alignment::Right;
            text[1] = QLatin1Char(' ');
            // "~3" asks for three decimals; "~" before a non-digit gives two.
            if (option == QLatin1Char('~') && width > 2) {
                const QChar digit = text.at(2);
                decimals = digit.isDigit() ? digit.digitValue() : 2;
                text[2] = QLatin1Char(' ');
            } else if (option != QLatin1Char('>') && option != QLatin1Char('~')) {
                decimals = 2;
            }
        } else if (option == QLatin1Char(':')) {
            alignment = Alignment::Centre;
            text[1] = QLatin1Char(' ');
        }
        const QString name = PlaceholderText::cleanName(text);

        QString value;
        bool numeric = false;
        double number = 0;
        if (!keywordValue(name, &value)) {
            int index = -1;
            // A dot anywhere marks a zero-based field index: "3." and ".3" both read the fourth
            // field. Anything else than an integer raises AppError, with or without a master.
            const bool byIndex = name.contains(QLatin1Char('.'));
            if (byIndex) {
                QString digits = name;
                digits.remove(QLatin1Char('.'));
                bool ok = false;
                index = digits.toInt(&ok);
                if (!ok)
                    throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
                if (master && index >= master->fieldCount())
                    index = -1;
            } else if (master) {
                index = master->fieldIndex(name);
            }
            if (!master || index < 0) {
                value = kUndefined;
            } else {
                const ReportFieldKind kind = master->fieldKind(index);
                if (isHeadingNumeric(kind)) {
                    numeric = true;
                    m_state.currencyMark = master->fieldIsCurrency(index);
                }
                if (PlaceholderText::namesCurrency(name))
                    m_state.currencyMark = true;
                const QVariant raw = master->value(index);
                if (numeric && !raw.isNull())
                    number = raw.toDouble();
                if (!byIndex && isTimeName(name)) {
                    if (!raw.isNull() && (kind == ReportFieldKind::DateTime || kind == ReportFieldKind::Date))
                        value = raw.toDateTime().toString(QStringLiteral("HH:mm"));
                    else if (!raw.isNull() && kind == ReportFieldKind::Time)
                        value = raw.toTime().toString(QStringLiteral("HH:mm"));
                    else
                        value = master->fieldText(index);
                    // Keeps five characters from two before the first colon: "14:35:10" becomes
                    // "14:35". Without a colon the first five characters remain.
                    const qsizetype colon = value.indexOf(QLatin1Char(':'));
                    value = value.mid(std::max<qsizetype>(colon - 2, 0), 5);
                } else if (!byIndex && words) {
                    // A NULL counts as 0 here, and clearing numeric keeps the words out of the
                    // number formatting below.
                    value = AmountInWords(raw.toDouble(),
                                          [this](double whole) { return m_state.services.SayiyiYaziyaCevir(whole); });
                    numeric = false;
                    m_state.currencyMark = false;
                } else {
                    value = master->fieldText(index);
                }
            }
        }

        if (numeric) {
            // Empty field text leaves the place blank, unless a million mark turns the missing
            // number into 0.
            bool present = !value.isEmpty();
            scale.apply(&number, &present);
            // A currency amount prints with two decimals unless a non-zero count was asked for:
            // "~3" stays at three, "~0" becomes two.
            if (m_state.currencyMark && decimals == 0)
                decimals = 2;
            if (present)
                value = PlaceholderText::fitNumber(formatNumber(number, decimals), width);
        }
        PlaceholderText::write(out, open, width, value, alignment);
        // Resuming behind the written width keeps a value that looks like a placeholder from being
        // filled in turn.
        from = open + width;
    }
    return out;
}

} // namespace velmora
