/*
 * Edits the SIRKETLER rows, each a company name and its connection string. The string can be typed
 * into the record page's bound box or come from the menu action, which asks for it, has it
 * confirmed and posts it to the current row. Both ways end in the same SIRKETCS field of the list.
 */
#include "forms/admin/TFSIRKETLER.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/QueryUtilities.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ErrorHandler.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/Messages.h"
#include "forms/admin/AdminFormParts.h"
#include "forms/admin/FieldBinder.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace velmora {

TFSIRKETLER::TFSIRKETLER(QWidget* parent)
    : TFStdDev(parent, false)
{
    setObjectName(FormRegistry::formName(QStringLiteral("TFSIRKETLER")));
    setWindowTitle(QStringLiteral("Şirket Tanımları"));
    TDDSet& list = *tDBG;
    list.eTableName = QStringLiteral("SIRKETLER");
    // The setup database; on the local file that is the main connection.
    if (FSDM)
        list.setDB(&FSDM->DictionaryDB());
    AddFields(list, {{"SIRKETID", FieldKind::AutoInc, 0, "SIRKETID", false},
                     {"SIRKETADI", FieldKind::WideString, 50, "Şirket Adı"},
                     {"SIRKETCS", FieldKind::WideString, 500, "Bağlantı Dizesi"}});

    QWidget* panel = AddRecordPanel(*this);
    auto* fields = new QFormLayout(panel);
    m_binder = std::make_unique<FieldBinder>(list);
    auto* name = new QLineEdit(panel);
    name->setObjectName(QStringLiteral("edSIRKETADI"));
    m_binder->bind(name, QStringLiteral("SIRKETADI"));
    fields->addRow(QStringLiteral("Şirket Adı"), name);
    // Connection strings can reach 500 characters, so this box has several lines where the name
    // has one.
    auto* connection = new QPlainTextEdit(panel);
    connection->setObjectName(QStringLiteral("mmSIRKETCS"));
    m_binder->bind(connection, QStringLiteral("SIRKETCS"));
    fields->addRow(QStringLiteral("Bağlantı Dizesi"), connection);

    BaglantiSozdizesiTanimla1 = AddMenuItem(*this, "BaglantiSozdizesiTanimla1", QStringLiteral("Bağlantı Sözdizesi Tanımla"));
    connect(BaglantiSozdizesiTanimla1, &QAction::triggered, this, guard([this](auto&&...) { BaglantiSozdizesiTanimla(); }));
    FormCreate();
}

// Defined where FieldBinder is a complete type, as the unique_ptr has to delete it.
TFSIRKETLER::~TFSIRKETLER() = default;

void TFSIRKETLER::BaglantiSozdizesiTanimla()
{
    TDDSet& list = *tDBG;
    if (!list.isActive() || list.isEmpty())
        ShowError(QStringLiteral("Önce Şirket Kaydı Oluşturunuz"));
    // An empty answer ends the action and leaves the row untouched, so this way cannot clear a
    // stored string.
    const QString connection = AskConnectionString();
    if (connection.isEmpty())
        return;
    if (!Confirm(list.fieldByName(QStringLiteral("SIRKETADI")).asString()
                 + QStringLiteral(" Adlı Şirketin Bağlantı Bilgisi Kaydedilsin mi ?")))
        return;
    // A row already being edited or inserted stays in that state; post then saves its other
    // pending changes together with the new string.
    if (list.isBrowsing())
        list.edit();
    list.fieldByName(QStringLiteral("SIRKETCS")).setValue(connection);
    list.post();
}

} // namespace velmora
