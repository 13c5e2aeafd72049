#pragma once

#include "core/login/DatabaseChoice.h"
#include "core/ui/TFormML.h"

#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace velmora {

// "Database Operations": the choice of the database the program works on, on a server page
// (server, login, password and the server's databases) or a local-file page (the files of
// "DB/"), and the creation of a new database: on the server, or a new local file with the
// schema. A choice is written into "Database.Ini" and connected, and the login follows
// unless the user logged in so far is valid there. A refused step keeps the dialog open.
class TFDYSec : public TFormML {
    Q_OBJECT
public:
    explicit TFDYSec(QWidget* parent = nullptr);

    QTabWidget* PC = nullptr;
    QWidget* TabSheet1 = nullptr; // "MS Access": the local files
    QWidget* TabSheet2 = nullptr; // "MS SQL Server"
    QListWidget* FLB = nullptr;
    QGroupBox* Panel1 = nullptr;
    QLabel* lblServerName = nullptr;
    QLabel* lblUserName = nullptr;
    QLabel* lblPwd = nullptr;
    QLineEdit* ESQLServerName = nullptr;
    QLineEdit* ESQLServerUser = nullptr;
    QLineEdit* ESQLServerPsd = nullptr;
    QPushButton* RServer = nullptr;
    QGroupBox* gbCreateNewDatabase = nullptr;
    QLabel* lblYeniDBAdi = nullptr;
    QLineEdit* EDBName = nullptr;
    QPushButton* YSKur = nullptr;
    QProgressBar* PB = nullptr;
    QTableWidget* dbg = nullptr; // the server's databases, column "NAME"
    QPushButton* BtnPost = nullptr;
    QPushButton* BtnVazgec = nullptr;

    // Shows the databases the server listed; the server page may then choose one.
    void ShowServerDatabases(const QStringList& names);
    bool databasesListed() const { return m_listed; }

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void RServerClick();
    void BtnPostClick();
    void YSKurClick();
    void lblYeniDBAdiClick();

private:
    ServerLogin serverLogin() const;
    QString chosenServerDatabase() const;
    void fillFileList();
    void checkNewName(const QString& name, const QStringList& existing);

    bool m_listed = false;
};

} // namespace velmora
