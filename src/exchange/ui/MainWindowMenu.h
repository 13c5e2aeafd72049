#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;

namespace velmora {

// The main window's menu "Sistem": the settings editor behind the system password, the
// exchange's lists and the exit behind the exchange password ([Sistem] "Karel Sifre"), and
// the tariff and extra-number lists, whose tables are created at their first choice. A list
// whose form class is not registered with the form opener is not opened; a warning says so.
class MainWindowMenu : public QObject {
    Q_OBJECT
public:
    static inline const QString ExchangePasswordKey = QStringLiteral("Karel Sifre");

    // endProgram ends the program once the exchange password has been given; the window's
    // close and destroy steps run, without asking the password a second time.
    MainWindowMenu(QMainWindow& window, std::function<void()> endProgram);

    void KonfigurasyonTablosu1Click();
    void rnler2Click();
    void Grmeler1Click();
    void Hatlar1Click();
    void elefonTarifesi1Click();
    void hatarpanlar1Click();
    void k1Click();

    // The warning of a menu item whose list this build cannot open yet.
    static QString notAvailableText(const QString& caption);

    QMenu* Sistem1;
    QAction* KonfigurasyonTablosu1;
    QAction* rnler2;
    QAction* Grmeler1;
    QAction* Hatlar1;
    QAction* elefonTarifesi1;
    QAction* hatarpanlar1;
    QAction* k1;

private:
    QAction* addItem(const char* name, const QString& caption, void (MainWindowMenu::*handler)());
    // The exchange password; a refusal ends the action with the silent abort.
    static void requireExchangePassword();
    // Tells the operator when the list's form is missing; true when it can be opened.
    static bool listAvailable(const QString& formClass, const QAction* item);
    // The exchange password, then the list shown modally on its list page.
    void openExchangeList(const QString& formClass);
    void openRunTimeTable(const QString& table, const QString& caption,
                          const QAction* item);

    QMainWindow& m_window;
    std::function<void()> m_endProgram;
};

} // namespace velmora
