#pragma once

#include "core/login/CompanyList.h"
#include "core/login/ui/TFLogin.h"

#include <QList>

class QComboBox;
class QLabel;

namespace velmora {

// "Login": the login with the choice of the company database from SIRKETLER (SQL Server
// only, and only while the computer's [LOGIN] "LOGINDE SIRKET SECIMI AKTIF" is "1"). A chosen
// company moves the main connection to its database before the user is checked there. The
// database-choice dialog opens it; it stays on top.
class TFLogin2 : public TFLogin {
    Q_OBJECT
public:
    explicit TFLogin2(QWidget* parent = nullptr);

    QLabel* lblSIRKET = nullptr;
    QComboBox* DBLSIRKET = nullptr; // SIRKETADI shown, SIRKETID as the item's data

protected:
    void FormShow() override;
    void beforeUserCheck() override;

private:
    void fillCompanies();

    QList<Company> m_companies;
};

} // namespace velmora
