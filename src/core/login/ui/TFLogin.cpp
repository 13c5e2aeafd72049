/*
 * Shows the login form and turns OK into an accepted login. Construction prepares the user table;
 * each showing stops the idle timer, offers a code and clears the former user, and leaving the
 * code field loads that user's language. BtnOkClick checks code and password, applies the login,
 * closes the form and then deals with a temporary password and the translation. Accepting and
 * cancelling both pass through done and FormClose, where LoginAccepted decides whether the program
 * goes on or ends.
 */
#include "core/login/ui/TFLogin.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/schema/SchemaInstaller.h"
#include "core/schema/SchemaUpkeep.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/DictionaryTables.h"
#include "core/i18n/Translate.h"
#include "core/login/ui/LoginForms.h"
#include "core/login/LoginGlobals.h"
#include "core/login/ProgramEnd.h"
#include "core/login/UserLogin.h"
#include "core/login/ui/UpperCaseEdit.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"
#include "core/util/SystemLanguage.h"
#include "platform/Clock.h"
#include "platform/Errors.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {
namespace {

// The form named "FMain", else the application's main window.
QWidget* mainWindow()
{
    QWidget* fallback = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("FMain"))
            return widget;
        // The first QMainWindow is only remembered, because a later widget in the list may still
        // be the one named "FMain".
        if (!fallback && qobject_cast<QMainWindow*>(widget))
            fallback = widget;
    }
    return fallback;
}

// Gives null without a main window or without a timer of that name, so callers have to test the
// result.
QTimer* idleTimer()
{
    QWidget* main = mainWindow();
    return main ? main->findChild<QTimer*>(QStringLiteral("TimerIdle")) : nullptr;
}

// The exchange data module, when the program block made it a child of the application.
QObject* exchangeModule()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app ? app->findChild<QObject*>(QStringLiteral("FDM"), Qt::FindDirectChildrenOnly) : nullptr;
}

void showOnMainWindow()
{
    QWidget* main = mainWindow();
    if (!main)
        return;
    if (auto* user = main->findChild<QLabel*>(QStringLiteral("LBLGirisKullanici")))
        user->setText(QStringLiteral("Kullanıcı : ") + FSDM->User);
    if (auto* time = main->findChild<QLabel*>(QStringLiteral("LBLLoginSaati")))
        time->setText(QStringLiteral("Login Saati : ") + Clock::instance().now().time().toString(QStringLiteral("HH:mm:ss")));
}

// The main window and the data modules may exist before a login has settled the language, so their
// texts are translated once it is known.
void translateAfterLogin()
{
    if (QWidget* main = mainWindow())
        TranslateForm(main);
    TranslateForm(FSDM);
    if (QObject* exchange = exchangeModule())
        TranslateForm(exchange);
}

} // namespace

TFLogin::TFLogin(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Zivra Login"));
    // These flags leave a title bar without a close button. Together with the Alt+F4 handling in
    // eventFilter, this steers leaving the form to Cancel or Escape, which ask first.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblKodu = new QLabel(QStringLiteral("Kodu"), this);
    lblKodu->setObjectName(QStringLiteral("lblKodu"));
    lblPwd = new QLabel(QStringLiteral("Şifre"), this);
    lblPwd->setObjectName(QStringLiteral("lblPwd"));
    lblDil = new QLabel(QStringLiteral("Dil"), this);
    lblDil->setObjectName(QStringLiteral("lblDil"));
    EUserKodu = new QLineEdit(this);
    EUserKodu->setObjectName(QStringLiteral("EUserKodu"));
    MakeUpperCase(EUserKodu);
    ESifre = new QLineEdit(this);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    MakeUpperCase(ESifre);
    DBLLang = new QComboBox(this);
    DBLLang->setObjectName(QStringLiteral("DBLLang"));
    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    m_fields = new QGridLayout;
    m_fields->addWidget(lblKodu, 0, 0);
    m_fields->addWidget(EUserKodu, 0, 1);
    m_fields->addWidget(lblPwd, 1, 0);
    m_fields->addWidget(ESifre, 1, 1);
    m_fields->addWidget(lblDil, 2, 0);
    m_fields->addWidget(DBLLang, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    layout->addLayout(buttons);

    connect(BtnOk, &QPushButton::clicked, this, [this] { guarded([this] { BtnOkClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { guarded([this] { btnCancelClick(); }); });
    // activated fires on a user's choice only, not when setLanguageValue moves the index, so the
    // handler does not set itself off again.
    connect(DBLLang, &QComboBox::activated, this, [this](int index) {
        guarded([this, index] {
            setLanguageValue(DBLLang->itemData(index).toString());
            DBLLangPropertiesChange();
        });
    });

    PrepareUserTable();
    if (IsTurkishSystem()) {
        lblKodu->setText(QStringLiteral("Kodu"));
        lblPwd->setText(QStringLiteral("Şifre"));
        lblDil->setText(QStringLiteral("Dil"));
        BtnOk->setText(QStringLiteral("&Tamam"));
        btnCancel->setText(QStringLiteral("&Vazgeç"));
    } else {
        lblKodu->setText(QStringLiteral("User"));
        lblPwd->setText(QStringLiteral("Password"));
        lblDil->setText(QStringLiteral("Lang"));
        BtnOk->setText(QStringLiteral("&Ok"));
        btnCancel->setText(QStringLiteral("&Cancel"));
    }
}

void TFLogin::FormShow()
{
    TFormML::FormShow();
    // The timer rests while the form is open; FormClose decides whether it starts again.
    if (QTimer* timer = idleTimer())
        timer->stop();
    UpgradeUserTable();
    FSDM->ShowLoginStatus();
    EUserKodu->setText(OfferedUserCode(EUserKodu->text()));
    // Recorded before ResetLoggedInUser below, while FSDM still holds whatever user was set before
    // this showing.
    FSDM->RecordAccess(QStringLiteral("P"));
    EUserKodu->setFocus();
    ESifre->clear();
    ResetLoggedInUser();
    fillLanguages();
}

void TFLogin::fillLanguages()
{
    // Without the server feature the box stays hidden and unfilled, and the language comes from
    // the user's row through EUserKoduExit.
    const bool onServer = MainDatabaseSupports(DatabaseFeature::SetupDatabase);
    lblDil->setVisible(onServer);
    DBLLang->setVisible(onServer);
    if (!onServer)
        return;
    TDDSet& languages = FSDM->tLangCode;
    const auto open = [&languages] {
        languages.close();
        languages.open();
    };
    // If the language table cannot be opened, the dictionary tables are prepared and the opening
    // is tried once more; a second failure goes on to the caller.
    try {
        open();
    } catch (const AppError&) {
        PrepareDictionaryTables();
        open();
    }
    DBLLang->clear();
    // The blank entry has to stay first: setLanguageValue falls back to index 0 for a code that
    // the list does not contain.
    DBLLang->addItem(QString(), QString());
    for (languages.first(); !languages.eof(); languages.next())
        DBLLang->addItem(languages.fieldByName(QStringLiteral("LANGNAME")).asString(),
                         languages.fieldByName(QStringLiteral("LANGCODE")).asString().trimmed());
    setLanguageValue(m_language);
}

void TFLogin::setLanguageValue(const QString& code)
{
    // The code is kept apart from the box, so a language missing from the list still reaches
    // AcceptLogin. With "FR" stored and only "TR" and "EN" listed, the box shows blank while
    // m_language remains "FR".
    m_language = code;
    const int index = DBLLang->findData(code);
    DBLLang->setCurrentIndex(index < 0 ? 0 : index);
}

void TFLogin::EUserKoduExit()
{
    // This replaces a language picked earlier in the box. A user without a stored one gives an
    // empty value, and FollowLanguageChoice then leaves UserLanguage as it was.
    setLanguageValue(StoredUserLanguage(EUserKodu->text()));
    DBLLangPropertiesChange();
}

void TFLogin::DBLLangPropertiesChange()
{
    FollowLanguageChoice(m_language);
}

void TFLogin::BtnOkClick()
{
    UserLevel = 0;
    const QString code = EUserKodu->text();
    if (code.isEmpty()) {
        EUserKodu->setFocus();
        throw AppError(Translate(QStringLiteral("Kullanıcı Kodunu Giriniz")));
    }
    // Enter or OK in the code edit only moves on to the password.
    if (focusWidget() == EUserKodu) {
        EUserKoduExit();
        ESifre->setFocus();
        return;
    }
    beforeUserCheck();
    AddColumnIfMissing(QStringLiteral("USER"), SchemaUpkeep::column(QStringLiteral("USER"), QStringLiteral("MASRAFMERKEZLERI")));
    // The first user's language is the one it was seeded with, unless one was chosen.
    const bool firstUser = SeedFirstUser();

    const QString password = ESifre->text();
    LoginUserRow row;
    // Neither refusal has a break: the switch relies on ShowError leaving by exception, so that
    // AcceptLogin is reached from Accepted alone. The focus is set beforehand for the same reason.
    switch (CheckLogin(code, password, &row)) {
    case LoginCheck::WrongCode:
        EUserKodu->setFocus();
        ShowError(IsTurkishSystem() ? QStringLiteral("Kullanıcı Kodu Hatalı !") : QStringLiteral("Wrong User Code !"));
    case LoginCheck::WrongPassword:
        ESifre->setFocus();
        ESifre->selectAll();
        ShowError(IsTurkishSystem() ? QStringLiteral("Kullanıcı Şifresi Hatalı !")
                                    : QStringLiteral("Wrong User Password !"));
    case LoginCheck::Accepted:
        break;
    }

    // On an English system the first user is seeded with "EN"; with nothing chosen, that value is
    // passed on here, whereas an empty m_language would make ApplyLoginLanguage take "tr".
    const bool temporary = AcceptLogin(row, password, firstUser && m_language.isEmpty() ? UserLanguage : m_language);
    showOnMainWindow();
    // The form closes before the password change opens. AcceptLogin has set LoginAccepted by now,
    // which keeps FormClose from ending the program.
    done(ModalResult::Ok);
    if (temporary) {
        ShowMsg(QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız."));
        OpenPasswordChangeDialog();
    }
    translateAfterLogin();
    FinishLogin();
}

void TFLogin::btnCancelClick()
{
    UserLevel = 0;
    // Answering no leaves the form open for another try.
    if (Confirm(QStringLiteral("Program Kapanacaktır ; Emin misiniz ?")))
        done(ModalResult::Cancel); // closing without a login ends the program
}

void TFLogin::reject()
{
    // QDialog calls reject for Escape and for a close request, so these get the same question as
    // the Cancel button.
    guarded([this] { btnCancelClick(); });
}

void TFLogin::done(int result)
{
    // Guarded on its own, so that an error while cleaning up does not keep the form from closing.
    guarded([this] { FormClose(); });
    TFormML::done(result);
}

void TFLogin::FormClose()
{
    if (!LoginAccepted)
        EndProgram();
    FSDM->tUser.close();
    if (QTimer* timer = idleTimer()) {
        // Only an exact "1" starts the timer again; with the default "0" it stays stopped, as
        // FormShow left it.
        if (GetConfig(QStringLiteral("Login"), QStringLiteral("Uzun Sure Kullanilmadiginda LOGIN ekrani gelsin"),
                      QStringLiteral("0"))
            == QLatin1String("1"))
            timer->start();
        else
            timer->stop();
    }
}

bool TFLogin::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are handled only for the widget that has the focus in this window, so other windows and
    // widgets keep their normal keys.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this && watched == QApplication::focusWidget()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F4 && key->modifiers().testFlag(Qt::AltModifier))
            return true;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const auto* combo = qobject_cast<QComboBox*>(watched);
        const bool listOpen = combo && combo->view() && combo->view()->isVisible();
        // Enter works like Tab and moves to the next field. Buttons are left out so that Enter can
        // still press them, and so is a combo box with its list open, where Enter picks the entry.
        if (enter && !listOpen && !qobject_cast<QAbstractButton*>(watched)) {
            focusNextChild();
            return true;
        }
    }
    // The event is not consumed here: the edit still needs its own FocusOut handling after the
    // language has been loaded.
    if (watched == EUserKodu && event->type() == QEvent::FocusOut)
        guarded([this] { EUserKoduExit(); });
    return TFormML::eventFilter(watched, event);
}

} // namespace velmora
