#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace velmora {

// The form classes the form opener can create, by class name ("TFYetkiTDev"), and the open
// forms it finds again by name. A form opened by class is named after it: the class name
// in upper case without its first letter ("FYETKITDEV").
class FormRegistry {
public:
    using Factory = std::function<QDialog*()>;

    static void registerClass(const QString& className, Factory factory);
    template <class Form>
    static void registerClass(const QString& className)
    {
        registerClass(className, [] { return new Form; });
    }
    static void unregisterClass(const QString& className);
    static bool isRegistered(const QString& className);

    // A new top-level form of the class; throws AppError for a class never registered.
    static QDialog* create(const QString& className);

    static QString formName(const QString& className);

    // The open top-level form of that name (compared without regard to case), leaving out
    // forms already on their way out; nullptr when there is none.
    static QDialog* findForm(const QString& name);

    // Marks a form on its way out (freed at the next turn of the event loop).
    static void markFreed(QWidget* form);
    static bool isFreed(const QWidget* form);
};

} // namespace velmora
