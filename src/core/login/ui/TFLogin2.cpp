/*
 * Adds a company choice to the login form. FormShow fills the list and decides whether its row is
 * shown, and on OK beforeUserCheck reads the choice and moves the main connection before the user
 * is looked up. The box items carry only the company id, so m_companies has to stay in step with
 * them for the connection text to be found.
 */
#include "core/login/ui/TFLogin2.h"

#include "core/data/PlainMessage.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/login/CompanyConnection.h"
#include "core/feedback/ErrorHandler.h"
#include "platform/Errors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace velmora {

TFLogin2::TFLogin2(QWidget* parent)
    : TFLogin(parent)
{
    setObjectName(QStringLiteral("FLogin2"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    lblSIRKET = new QLabel(QStringLiteral("Şirket"), this);
    lblSIRKET->setObjectName(QStringLiteral("lblSIRKET"));
    DBLSIRKET = new QComboBox(this);
    DBLSIRKET->setObjectName(QStringLiteral("DBLSIRKET"));
    fields()->addWidget(lblSIRKET, 3, 0);
    fields()->addWidget(DBLSIRKET, 3, 1);
    // QComboBox emits activated only for a pick by the user, so refilling the box in fillCompanies
    // does not run the handler.
    connect(DBLSIRKET, &QComboBox::activated, this, [this] { guarded([this] { DBLLangPropertiesChange(); }); });
}

void TFLogin2::fillCompanies()
{
    EnsureCompanyTable();
    try {
        m_companies = LoadCompanies();
    } catch (const AppError& e) {
        // A failed load leaves only the blank item added below, and the form still opens.
        m_companies.clear();
        showPlainMessage(e.message());
    }
    DBLSIRKET->clear();
    // The blank item's invalid QVariant is what beforeUserCheck takes as no company chosen; the
    // connection then stays as it is.
    DBLSIRKET->addItem(QString(), QVariant());
    for (const Company& company : m_companies)
        DBLSIRKET->addItem(company.name, company.id);
}

void TFLogin2::FormShow()
{
    const bool onServer = MainDatabaseSupports(DatabaseFeature::SetupDatabase);
    if (onServer)
        fillCompanies();
    // No company list on the local file, whatever the setting says.
    const bool visible = onServer
        && GetPcConfig(QStringLiteral("LOGIN"), QStringLiteral("LOGINDE SIRKET SECIMI AKTIF"), QStringLiteral("1"))
            == QLatin1String("1");
    lblSIRKET->setVisible(visible);
    DBLSIRKET->setVisible(visible);
    TFLogin::FormShow();
    raise();
    activateWindow();
}

void TFLogin2::beforeUserCheck()
{
    const QVariant chosen = DBLSIRKET->currentData();
    if (DBLSIRKET->isHidden() || !chosen.isValid())
        return;
    for (const Company& company : m_companies) {
        // A company whose stored text is blank is passed over like a wrong id, so picking it
        // leaves the connection unchanged.
        if (company.id != chosen.toInt() || company.storedText.trimmed().isEmpty())
            continue;
        // A second OK after a refused password stays on the database chosen already.
        if (FSDM->DB.connected() && CompanyConnectionString == CompanyConnectionText(company.storedText))
            return;
        UseCompanyConnection(company.storedText);
        return;
    }
}

} // namespace velmora
