/*
 * Tests one row against a list of wanted values, field by field, and stops at the first that
 * differs; with no fields, any row that holds values matches.
 */
#include "platform/dataset/RowMatch.h"

#include "platform/dataset/DataField.h"
#include "platform/dataset/ValueCompare.h"

namespace velmora {

bool rowMatches(const DataRow& row, const std::vector<const DataField*>& fields, const QVariantList& values,
                int options)
{
    const Qt::CaseSensitivity cs = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (row.values.isEmpty())
        return false;
    // Fields and values pair up by position, so there must be at least as many values as fields.
    for (size_t i = 0; i < fields.size(); ++i) {
        const QVariant& have = row.values[fields[i]->index()];
        const QVariant& want = values.at(static_cast<qsizetype>(i));
        bool match;
        if (want.isNull() || have.isNull()) {
            match = want.isNull() && have.isNull();
        } else if (FieldKinds::isText(fields[i]->kind()) || FieldKinds::isMemo(fields[i]->kind())) {
            const QString h = have.toString();
            const QString w = want.toString();
            // With LocatePartialKey the row's text must begin with the wanted text: "Ankara"
            // matches "Ank", but not the reverse.
            match = (options & LocatePartialKey) ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
        } else {
            match = sameValue(have, DataField::convert(want, fields[i]->kind()));
        }
        if (!match)
            return false;
    }
    return true;
}

} // namespace velmora
