/*
 * Builds and runs the dialog that picks or creates the database to work with, from local files or
 * from a server. Showing it fills the file list and the server fields from what is stored; the
 * buttons then check the input, call the database routines and close the dialog, after which the
 * current user is checked. RServerClick clears m_listed and ShowServerDatabases sets it, so the
 * flag tells whether the table holds a list that was really fetched. Refusals travel as exceptions
 * up to guarded in the button connections, which skips the closing and leaves the dialog open.
 */
#include "core/login/ui/TFDYSec.h"

#include "core/data/PlainMessage.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/IniRoutines.h"
#include "core/login/DatabaseChoice.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/ui/NamedObject.h"
#include "core/feedback/ModalResult.h"
#include "core/util/SystemLanguage.h"
#include "platform/Errors.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

TFDYSec::TFDYSec(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FDYSec"));
    setWindowTitle(QStringLiteral("Database Operations"));
    resize(520, 460);

    PC = named(new QTabWidget(this), "PC");
    TabSheet1 = named(new QWidget, "TabSheet1");
    TabSheet2 = named(new QWidget, "TabSheet2");
    // The tab order matters: page 0 holds the local files and page 1 the server, and FormShow,
    // BtnPostClick and YSKurClick decide by this index.
    PC->addTab(TabSheet1, QStringLiteral("MS Access"));
    PC->addTab(TabSheet2, QStringLiteral("MS SQL Server"));

    FLB = named(new QListWidget(TabSheet1), "FLB");
    auto* filePage = new QVBoxLayout(TabSheet1);
    filePage->addWidget(FLB);

    Panel1 = named(new QGroupBox(QStringLiteral("MS SQL Server Params"), TabSheet2), "Panel1");
    lblServerName = named(new QLabel(QStringLiteral("SQL Server Name / IP"), Panel1), "lblServerName");
    lblUserName = named(new QLabel(QStringLiteral("SQL User Name"), Panel1), "lblUserName");
    lblPwd = named(new QLabel(QStringLiteral("SQL User Password"), Panel1), "lblPwd");
    ESQLServerName = named(new QLineEdit(Panel1), "ESQLServerName");
    ESQLServerUser = named(new QLineEdit(Panel1), "ESQLServerUser");
    ESQLServerPsd = named(new QLineEdit(Panel1), "ESQLServerPsd");
    ESQLServerPsd->setEchoMode(QLineEdit::Password);
    RServer = named(new QPushButton(QStringLiteral("Show &DBs "), Panel1), "RServer");
    auto* params = new QFormLayout(Panel1);
    params->addRow(lblServerName, ESQLServerName);
    params->addRow(lblUserName, ESQLServerUser);
    params->addRow(lblPwd, ESQLServerPsd);
    params->addRow(QString(), RServer);

    dbg = named(new QTableWidget(0, 1, TabSheet2), "dbg");
    dbg->setHorizontalHeaderLabels({QStringLiteral("NAME")});
    dbg->horizontalHeader()->setStretchLastSection(true);
    dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* serverPage = new QVBoxLayout(TabSheet2);
    serverPage->addWidget(Panel1);
    serverPage->addWidget(dbg, 1);

    gbCreateNewDatabase = named(new QGroupBox(QStringLiteral("Create A New Database"), this), "gbCreateNewDatabase");
    lblYeniDBAdi = named(new QLabel(QStringLiteral("Name"), gbCreateNewDatabase), "lblYeniDBAdi");
    EDBName = named(new QLineEdit(gbCreateNewDatabase), "EDBName");
    YSKur = named(new QPushButton(QStringLiteral("Create"), gbCreateNewDatabase), "YSKur");
    PB = named(new QProgressBar(gbCreateNewDatabase), "PB");
    // The bar has two steps: 1 once the name has passed its checks, 2 once the database has been
    // created.
    PB->setRange(0, 2);
    PB->setValue(0);
    auto* create = new QHBoxLayout(gbCreateNewDatabase);
    create->addWidget(lblYeniDBAdi);
    create->addWidget(EDBName, 1);
    create->addWidget(YSKur);
    create->addWidget(PB);

    BtnPost = named(new QPushButton(QStringLiteral("&Select"), this), "BtnPost");
    BtnVazgec = named(new QPushButton(QStringLiteral("&Cancel"), this), "BtnVazgec");
    // Without auto-default, Enter pressed in a field does not set off Select or Cancel.
    BtnPost->setAutoDefault(false);
    BtnVazgec->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnPost);
    buttons->addWidget(BtnVazgec);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PC, 1);
    layout->addWidget(gbCreateNewDatabase);
    layout->addLayout(buttons);

    // The texts set above are English; a Turkish system replaces those listed here, while the tab
    // captions and the Create button keep theirs.
    if (IsTurkishSystem()) {
        lblServerName->setText(QStringLiteral("SQL Server Adı"));
        lblUserName->setText(QStringLiteral("SQL Kullanıcı Adı"));
        lblPwd->setText(QStringLiteral("SQL Kullanıcı Şifresi"));
        RServer->setText(QStringLiteral("Göster"));
        gbCreateNewDatabase->setTitle(QStringLiteral("Yeni bir veritabanı yarat"));
        lblYeniDBAdi->setText(QStringLiteral("Adı"));
        BtnPost->setText(QStringLiteral("&Seç"));
        BtnVazgec->setText(QStringLiteral("&Vazgeç"));
    }

    // The handlers may end in an exception, which must not leave the slot, because Qt does not
    // support exceptions crossing its event delivery. Cancel has nothing to check and goes
    // straight to done.
    connect(RServer, &QPushButton::clicked, this, [this] { guarded([this] { RServerClick(); }); });
    connect(BtnPost, &QPushButton::clicked, this, [this] { guarded([this] { BtnPostClick(); }); });
    connect(YSKur, &QPushButton::clicked, this, [this] { guarded([this] { YSKurClick(); }); });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
}

ServerLogin TFDYSec::serverLogin() const
{
    // Server and user name are trimmed, but the password is passed as typed, because a space can
    // be part of it.
    return {ESQLServerName->text().trimmed(), ESQLServerUser->text().trimmed(), ESQLServerPsd->text()};
}

QString TFDYSec::chosenServerDatabase() const
{
    const QTableWidgetItem* item = dbg->item(dbg->currentRow(), 0);
    // With no current row, currentRow is -1 and item returns null, so the result is an empty name
    // that the caller's check has to judge.
    return item ? item->text() : QString();
}

void TFDYSec::fillFileList()
{
    FLB->clear();
    FLB->addItems(LocalDatabaseFiles());
}

void TFDYSec::ShowServerDatabases(const QStringList& names)
{
    dbg->setRowCount(0);
    for (const QString& name : names) {
        const int row = dbg->rowCount();
        dbg->insertRow(row);
        dbg->setItem(row, 0, new QTableWidgetItem(name));
    }
    if (!names.isEmpty())
        dbg->setCurrentCell(0, 0);
    // Also set for an empty list: the server did answer, and YSKurClick may go on to create a
    // database there.
    m_listed = true;
}

void TFDYSec::FormShow()
{
    TFormML::FormShow();
    fillFileList();
    ESQLServerName->setText(SqlServerName);
    ESQLServerUser->setText(SqlLoginName);
    ESQLServerPsd->setText(SqlPassword);
    bool isNumber = false;
    int page = GetDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"))
                   .trimmed()
                   .toInt(&isNumber);
    // A stored value that is not a number, or neither 0 nor 1, falls back to the server page: "0"
    // opens the local files, while "7" or "abc" gives page 1.
    if (!isNumber || page < 0 || page > 1)
        page = 1;
    PC->setCurrentIndex(page);
    if (page == 1) {
        // A refusal of the list is shown and the rest of the showing goes on.
        guarded([this] { RServerClick(); });
        // ShowServerDatabases has put the selection on the first row. It moves to the database
        // named in the settings if the list contains exactly that name, and otherwise stays where
        // it is.
        const QString current = GetDatabaseIni(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"),
                                               QStringLiteral("SERVER"));
        for (int row = 0; row < dbg->rowCount(); ++row) {
            if (dbg->item(row, 0)->text() == current)
                dbg->setCurrentCell(row, 0);
        }
    }
    if (ESQLServerName->text().isEmpty())
        ESQLServerName->setFocus();
}

void TFDYSec::RServerClick()
{
    const ServerLogin login = serverLogin();
    // The cursor is placed in the first empty field before the check, so that it is already there
    // if the check raises.
    if (login.server.isEmpty())
        ESQLServerName->setFocus();
    else if (login.user.isEmpty())
        ESQLServerUser->setFocus();
    CheckServerLogin(login);
    // Old names go before the new query, so a failed listing leaves an empty table and m_listed
    // false. YSKurClick tests that flag, because the error is handled here and does not reach it.
    m_listed = false;
    dbg->setRowCount(0);
    QStringList names;
    try {
        names = ListServerDatabases(login);
    } catch (const AppError& e) {
        showPlainMessage(e.message());
        return;
    }
    ShowServerDatabases(names);
    dbg->setFocus();
}

void TFDYSec::BtnPostClick()
{
    const bool onServer = PC->currentIndex() == static_cast<int>(DatabasePage::SqlServer);
    QString name;
    if (onServer) {
        name = chosenServerDatabase();
        CheckServerSelection(serverLogin(), m_listed, name);
    } else {
        const QListWidgetItem* item = FLB->currentItem();
        name = item ? item->text() : QString();
        CheckLocalSelection(name);
    }
    // Declining returns with the dialog still open and no database chosen; a check above that
    // raises has the same effect, as done is not reached.
    if (!ConfirmDefaultDatabase(name))
        return;
    if (onServer)
        ChooseServerDatabase(serverLogin(), name);
    else
        ChooseLocalFile(name);
    // The dialog is finished before the user check, since that check may bring up the login.
    done(ModalResult::Ok);
    CheckUserAfterChoice(false);
}

void TFDYSec::checkNewName(const QString& name, const QStringList& existing)
{
    // A refused name is cleared and the cursor returns to the field before the exception is passed
    // on, which stops the creation in the caller. An empty name has nothing to clear.
    try {
        CheckNewDatabaseName(name, existing);
    } catch (const SilentAbort&) {
        if (!name.isEmpty())
            EDBName->clear();
        EDBName->setFocus();
        throw;
    }
}

void TFDYSec::YSKurClick()
{
    const QString name = EDBName->text().trimmed();
    if (PC->currentIndex() == static_cast<int>(DatabasePage::SqlServer)) {
        // The list is fetched anew so that the name is compared with the databases the server has
        // now, not with those from an earlier click.
        RServerClick();
        if (!m_listed)
            return;
        QStringList existing;
        for (int row = 0; row < dbg->rowCount(); ++row)
            existing.append(dbg->item(row, 0)->text());
        checkNewName(name, existing);
        PB->setValue(1);
        CreateServerDatabase(serverLogin(), name);
    } else {
        // A local name is checked in two rounds: first as typed, without a list, then as the file
        // name that NewLocalFileName makes of it, against the files already there.
        checkNewName(name, {});
        if (!name.isEmpty())
            checkNewName(NewLocalFileName(name), LocalDatabaseFiles());
        PB->setValue(1);
        CreateLocalDatabase(name);
        fillFileList();
    }
    PB->setValue(2);
    done(ModalResult::Ok);
    CheckUserAfterChoice(true);
}

void TFDYSec::lblYeniDBAdiClick()
{
    ShowDecodedPassword();
}

bool TFDYSec::eventFilter(QObject* watched, QEvent* event)
{
    // A QLabel has no clicked signal, so its mouse press is caught here.
    if (watched == lblYeniDBAdi && event->type() == QEvent::MouseButtonPress) {
        const auto modifiers = static_cast<QMouseEvent*>(event)->modifiers();
        // Ctrl+Shift+click stays the caption editor's.
        if (!(modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::ShiftModifier))) {
            guarded([this] { lblYeniDBAdiClick(); });
            return true;
        }
    }
    if (watched == ESQLServerName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the server name lists the databases. Returning true consumes the key, so the
        // dialog does not also treat it as a press of a default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { RServerClick(); });
            return true;
        }
    }
    return TFormML::eventFilter(watched, event);
}

} // namespace velmora
