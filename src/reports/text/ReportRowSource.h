#pragma once

#include <QString>
#include <QVariant>

namespace velmora {

// Field kinds as the report engine tells them apart: the detail section totals floating-point,
// integer and currency fields; headings format floating-point and currency fields only.
enum class ReportFieldKind { Text, Integer, LargeInt, Float, Currency, Bcd, Boolean, Date, Time, DateTime, Other };

// The rows a text report reads: named, typed fields and a cursor over the rows. The report
// engine only reads; it moves the cursor to the first row, walks to the end, and moves it
// to the first row again. An adapter over any dataset is a few lines.
class ReportRowSource {
public:
    virtual ~ReportRowSource() = default;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    virtual ReportFieldKind fieldKind(int index) const = 0;
    // The currency display property of a numeric field.
    virtual bool fieldIsCurrency(int index) const;
    // False for a field the list hides: exports leave it out.
    virtual bool fieldVisible(int index) const;
    // The value of the current row; a null variant for NULL or when there is no row.
    virtual QVariant value(int index) const = 0;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    // The current position, to return to after a walk over the rows; an empty variant when
    // the source keeps none (gotoBookmark then does nothing).
    virtual QVariant bookmark() const;
    virtual void gotoBookmark(const QVariant& bookmark);

    // Index of the field of that name, compared case-insensitively; -1 when none.
    virtual int fieldIndex(const QString& name) const;
    // The field's text as the dataset shows it: numbers in the current decimal format,
    // dates in the short date format, empty for NULL.
    QString fieldText(int index) const;
};

} // namespace velmora
