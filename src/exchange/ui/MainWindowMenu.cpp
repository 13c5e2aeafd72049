/*
 * Builds the "Sistem" menu and runs each chosen item's handler through guarded(). The settings
 * editor asks for the system password, while the three exchange lists and the exit ask for the
 * exchange password. The two tariff items ask for none here: they have their table created when
 * its marker is still due and then show it in the standard list.
 */
#include "exchange/ui/MainWindowMenu.h"

#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/Messages.h"
#include "core/rights/PasswordGates.h"
#include "exchange/runtime/MainWindowSchema.h"
#include "forms/stddev/AdminFilters.h"
#include "platform/Errors.h"

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace velmora {
namespace {

// Used here only to check the registration; ShowTableList() is not given it.
const QString StandardListClass = QStringLiteral("TFStdDev");
// The markers of the tables the tariff menus create, in this section.
const QString MarkerSection = QStringLiteral("SANTRAL");

} // namespace

// The window becomes the parent and so deletes this object, which keeps only a reference to it.
MainWindowMenu::MainWindowMenu(QMainWindow& window, std::function<void()> endProgram)
    : QObject(&window)
    , m_window(window)
    , m_endProgram(std::move(endProgram))
{
    setObjectName(QStringLiteral("MainMenu1"));
    Sistem1 = window.menuBar()->addMenu(QStringLiteral("Sistem"));
    Sistem1->setObjectName(QStringLiteral("Sistem1"));
    // addItem() appends to Sistem1, so the menu has to exist by now, and the order of these calls
    // is the order of the items on screen.
    KonfigurasyonTablosu1 = addItem("KonfigurasyonTablosu1", QStringLiteral("Konfigurasyon Tablosu"),
                                    &MainWindowMenu::KonfigurasyonTablosu1Click);
    rnler2 = addItem("rnler2", QStringLiteral("Ürünler"), &MainWindowMenu::rnler2Click);
    Grmeler1 = addItem("Grmeler1", QStringLiteral("Görüşmeler"), &MainWindowMenu::Grmeler1Click);
    Hatlar1 = addItem("Hatlar1", QStringLiteral("İç Hatlar"), &MainWindowMenu::Hatlar1Click);
    elefonTarifesi1 = addItem("elefonTarifesi1", QStringLiteral("Tarife Tanımları"), &MainWindowMenu::elefonTarifesi1Click);
    hatarpanlar1 = addItem("hatarpanlar1", QStringLiteral("Ekstra Ücretlendirilecek Numaralar"),
                           &MainWindowMenu::hatarpanlar1Click);
    k1 = addItem("k1", QStringLiteral("Çıkış"), &MainWindowMenu::k1Click);
}

QAction* MainWindowMenu::addItem(const char* name, const QString& caption, void (MainWindowMenu::*handler)())
{
    QAction* item = Sistem1->addAction(caption);
    item->setObjectName(QLatin1String(name));
    // With this object as the context, the connection ends when the menu object does.
    connect(item, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return item;
}

QString MainWindowMenu::notAvailableText(const QString& caption)
{
    return QStringLiteral("\"") + caption + QStringLiteral("\" listesi bu sürümde henüz kullanılamıyor.");
}

// The warning quotes the caption of the given item, so callers pass the action that was chosen.
bool MainWindowMenu::listAvailable(const QString& formClass, const QAction* item)
{
    if (FormRegistry::isRegistered(formClass))
        return true;
    ShowWarning(notAvailableText(item->text()));
    return false;
}

// Returns only after an accepted password, so callers carry on without checking a result.
void MainWindowMenu::requireExchangePassword()
{
    if (!AskPassword(ExchangePasswordKey, QString()))
        abortSilently();
}

void MainWindowMenu::KonfigurasyonTablosu1Click()
{
    // A refusal here is a plain return, not the abort that the exchange password uses.
    if (!AskSystemPassword())
        return;
    const QString formClass = QStringLiteral("TFConfig");
    if (!listAvailable(formClass, KonfigurasyonTablosu1))
        return;
    QPointer<QDialog> form;
    OpenForm(formClass, form, 0, ConfigFilterOfProgram(), true, &m_window);
}

void MainWindowMenu::openExchangeList(const QString& formClass)
{
    // Asked before anything is opened, at each choice; an earlier acceptance is not remembered
    // here.
    requireExchangePassword();
    QPointer<QDialog> form;
    ShowFormModal(formClass, form, 0, &m_window);
}

void MainWindowMenu::rnler2Click()
{
    openExchangeList(QStringLiteral("TFMinibarYeni"));
}

void MainWindowMenu::Grmeler1Click()
{
    openExchangeList(QStringLiteral("TFGorusmeler"));
}

void MainWindowMenu::Hatlar1Click()
{
    openExchangeList(QStringLiteral("TFIcHatlar"));
}

void MainWindowMenu::openRunTimeTable(const QString& table, const QString& caption,
                                      const QAction* item)
{
    // The lists are open to everyone from here on, for the rest of the run.
    RightsActive = false;
    // For TELTARIFE the marker is "TELTARIFE Tablosu Olusturuldu". The table is made before the
    // form is looked for, so it can exist even when the warning appears, and a raise here keeps
    // the list from opening.
    MainWindowSchema::addTable(MarkerSection, table + QStringLiteral(" Tablosu Olusturuldu"), table);
    if (listAvailable(StandardListClass, item))
        ShowTableList(table, QString(), caption);
}

void MainWindowMenu::elefonTarifesi1Click()
{
    openRunTimeTable(QStringLiteral("TELTARIFE"), QStringLiteral("Telefon Tarife Tanımları"), elefonTarifesi1);
}

void MainWindowMenu::hatarpanlar1Click()
{
    openRunTimeTable(QStringLiteral("EXTRATEL"), QStringLiteral("İçhat Çapanları Tanımları"), hatarpanlar1);
}

void MainWindowMenu::k1Click()
{
    requireExchangePassword();
    // Without a callback the item does nothing more once the password is accepted.
    if (m_endProgram)
        m_endProgram();
}

} // namespace velmora
