#pragma once

#include <QString>
#include <memory>

namespace velmora {

// A criterion the filter frame fixes in a row: the field and the value both editors hold,
// which the user cannot change.
class TFixFilterCriteria {
public:
    static std::unique_ptr<TFixFilterCriteria> CreateCriteria(const QString& AFieldName, const QString& AValue)
    {
        auto criteria = std::make_unique<TFixFilterCriteria>();
        criteria->FFieldName = AFieldName;
        criteria->FValue = AValue;
        return criteria;
    }

    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& value) { FFieldName = value; }
    const QString& Value() const { return FValue; }
    void SetValue(const QString& value) { FValue = value; }

private:
    QString FFieldName;
    QString FValue;
};

} // namespace velmora
