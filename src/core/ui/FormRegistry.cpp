/*
 * Keeps one table from class name to factory and finds open dialogs again by their object name.
 * Class names are upper-cased on the way into the table and at each lookup, so callers may differ
 * in case. That a dialog is on its way out is noted on the widget itself as a dynamic property,
 * which findForm reads to pass it over.
 */
#include "core/ui/FormRegistry.h"

#include "platform/Errors.h"

#include <QApplication>
#include <QDialog>
#include <QHash>

namespace velmora {

namespace {

const char* const FreedProperty = "velmoraFreed";

QHash<QString, FormRegistry::Factory>& factories()
{
    // Built at the first call, so a class may register during static initialisation, whatever the
    // order of the files.
    static QHash<QString, FormRegistry::Factory> registered;
    return registered;
}

} // namespace

void FormRegistry::registerClass(const QString& className, Factory factory)
{
    factories().insert(className.toUpper(), std::move(factory));
}

void FormRegistry::unregisterClass(const QString& className)
{
    factories().remove(className.toUpper());
}

bool FormRegistry::isRegistered(const QString& className)
{
    return factories().contains(className.toUpper());
}

QDialog* FormRegistry::create(const QString& className)
{
    const auto found = factories().constFind(className.toUpper());
    if (found == factories().constEnd())
        throw AppError(QStringLiteral("Form sınıfı bulunamadı : ") + className);
    return (*found)();
}

QString FormRegistry::formName(const QString& className)
{
    // "TFLangDict" becomes "FLANGDICT".
    return className.mid(1).toUpper();
}

QDialog* FormRegistry::findForm(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<QDialog*>(widget);
        if (form && !isFreed(form) && form->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return form;
    }
    return nullptr;
}

void FormRegistry::markFreed(QWidget* form)
{
    form->setProperty(FreedProperty, true);
}

bool FormRegistry::isFreed(const QWidget* form)
{
    return form->property(FreedProperty).toBool();
}

} // namespace velmora
