/*
 * Answers two yes-or-no questions about components and forms, one from Qt's meta-object data and
 * one from the class name alone.
 */
#include "core/util/ComponentUtilities.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>

namespace velmora {

bool HasPublishedProperty(const QObject* component, const QString& name)
{
    if (!component)
        return false;
    const QMetaObject* meta = component->metaObject();
    // Counting from 0 takes in the properties inherited from base classes, so "OBJECTNAME" matches
    // on a plain QObject too.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool FormUsesSkin(const QString& formClassName)
{
    return formClassName != QLatin1String("TFVlmBloke") && formClassName != QLatin1String("TFGirisCikis")
        && !formClassName.startsWith(QLatin1String("Tfrx"));
}

} // namespace velmora
