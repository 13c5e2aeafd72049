#pragma once

#include "platform/dataset/FieldKind.h"
#include "platform/grid/FilterCriteria.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace velmora {

class DataSet;

// What the translation needs of the list dataset's field behind a column.
struct FilterFieldInfo {
    QString name;
    FieldKind kind = FieldKind::WideString;
    QString displayFormat;
    // A lookup field: the row's key fields, the key fields of the lookup dataset, that
    // dataset's table and its result field.
    bool lookup = false;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupTable;
    QString lookupResultField;
};

// The inputs of one translation.
struct GridFilterContext {
    // The field of a criterion; an unknown name gives a text field of that name.
    std::function<FilterFieldInfo(const QString& fieldName)> field;
    // [Rezervasyon] "Misafir adi filtresinde otomatik iceren aramasi kullan" is "1": LIKE on
    // MADI1 and VNO also matches inside the text.
    bool guestNameContains = true;
    QChar wildcard = QLatin1Char('%');
    // A time of 00:00 on a column shown as "hh:mm" compares as any other time; else it gives
    // no condition.
    bool midnightIsATime = false;
    // Told of each criterion that gives no condition; it may raise, so that the filter is not
    // applied without it.
    std::function<void(const FilterCriterion& criterion)> unbuilt;
};

// The fields of data (null: none known), lookups with their dataset's table.
GridFilterContext GridFilterContextOf(const DataSet* data, bool guestNameContains);

// Whether text is not empty and ends with the wildcard.
bool WildcardIleBitiyor(const QString& text, QChar wildcard = QLatin1Char('%'));
// A text value that is not empty and lacks the trailing wildcard gets it; any other value is
// returned as it is.
QVariant KriterDegeri(const QVariant& value, QChar wildcard = QLatin1Char('%'));
// The SQL operator of a criterion: " LIKE " when it is "=" or LIKE and its (first) value is
// text that ends with the wildcard once KriterDegeri is applied, else its operator text.
QString KriterOperatoru(const FilterCriterion& criterion, QChar wildcard = QLatin1Char('%'));

// One criteria list as a WHERE text. Each criterion gives a bracketed condition (or nothing
// when it cannot be a condition: a time of 00:00, a number that does not read as one); the
// conditions are joined by the list's word, AND or OR; a nested list stands in brackets, with
// NOT before a not-list. Every condition starts with a blank. A criterion whose field is no
// column name or whose operator is none of the grid's comparisons raises AppError
// (UserCondition): a saved view's text cannot widen the list.
QString FiltreSQLOlustur(const FilterCriteriaList& list, const GridFilterContext& context);

// The check FiltreSQLOlustur makes of each criterion's field and operator, on the list as it
// was stored, so that a saved view is refused before anything of it is applied.
void CheckFilterCriteria(const FilterCriteriaList& list);

// The grid's whole filter as the form's FGridFilter: the root list, with NOT for a root
// "and not"/"or not"; empty when the filter is inactive or has no criteria.
QString GridFilterText(const FilterCriteria& criteria, const GridFilterContext& context);

} // namespace velmora
