#pragma once

#include "platform/soap/ClassInfo.h"
#include "platform/soap/Registries.h"

#include <QSet>
#include <QStringList>

namespace velmora::test {

// What one registration run put into fresh registries, counted from the call log and the
// registered classes.
struct BindingCensus {
    QStringList calls;
    int classRegistrations = 0;
    int typeInfoRegistrations = 0;
    int externalNames = 0;
    int serializeOptions = 0;
    int optionalMembers = 0; // own IS_OPTN members of the registered classes, each class once

    explicit BindingCensus(const soap::Registries& r) : calls(r.log().calls())
    {
        for (const QString& call : calls) {
            classRegistrations += call.startsWith(QLatin1String("RegisterXSClass("));
            typeInfoRegistrations += call.startsWith(QLatin1String("RegisterXSInfo("));
            externalNames += call.startsWith(QLatin1String("RegisterExternalPropName("));
            serializeOptions += call.startsWith(QLatin1String("RegisterSerializeOptions("));
        }
        QSet<const soap::ClassInfo*> seen;
        for (const soap::TypeRegistration& e : r.types().entries()) {
            const soap::ClassInfo* cls = e.type->classInfo;
            if (e.type->kind != soap::TypeKind::Class || !cls || seen.contains(cls))
                continue;
            seen.insert(cls);
            for (const soap::MemberInfo& m : cls->ownMembers())
                optionalMembers += m.optional();
        }
    }

    // The calls from the first one that starts with the text on.
    QStringList from(const QString& start) const
    {
        for (qsizetype i = 0; i < calls.size(); ++i)
            if (calls[i].startsWith(start))
                return calls.mid(i);
        return {};
    }
};

} // namespace velmora::test
