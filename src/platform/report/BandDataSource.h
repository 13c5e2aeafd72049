#pragma once

#include <QString>
#include <QVariant>

namespace velmora::report {

enum class BandFieldKind { Text, Integer, Float, Currency, Boolean, Date, Time, DateTime, Other };

// What a data band runs over: rows of named fields and a cursor. Adapters over the
// framework's datasets and over report row sources implement it.
class BandDataSource {
public:
    virtual ~BandDataSource() = default;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    virtual BandFieldKind fieldKind(int index) const = 0;
    // The current row's value and display text; a null QVariant for NULL.
    virtual QVariant value(int index) const = 0;
    virtual QString displayText(int index) const;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual int count() const = 0;

    // The field's index by name, without case; -1 when there is none.
    int fieldIndex(const QString& name) const;
};

} // namespace velmora::report
