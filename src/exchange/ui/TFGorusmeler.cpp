/*
 * Sets up the inherited list form for the calls in SANTRAL and replaces two of its actions.
 * Editing becomes a transfer of the current call through the exchange module, and deleting first
 * checks each selected call and then leaves the work to the base class. The constructor describes
 * table, order, fields and buttons before it calls FormCreate.
 */
#include "exchange/ui/TFGorusmeler.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/schema/SchemaUpkeep.h"
#include "exchange/data/ExchangeQueries.h"
#include "exchange/data/TFDM.h"
#include "exchange/folio/ManualTransfer.h"
#include "platform/Errors.h"

#include <QPushButton>

namespace velmora {

TFGorusmeler::TFGorusmeler(QWidget* parent)
    : TFStdAdo(parent, false)
{
    setObjectName(QStringLiteral("FGorusmeler"));
    setWindowTitle(QStringLiteral("Görüşmeler"));
    TDDSet& calls = *tDBG;
    calls.eTableName = QStringLiteral("SANTRAL");
    calls.eOrder = QStringLiteral("TARIH");
    // Years of calls: the first page shows before their count.
    calls.setCountInBackground(true);
    calls.addField(QStringLiteral("NO"), FieldKind::AutoInc);
    calls.addField(QStringLiteral("TARIH"), FieldKind::DateTime).setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    calls.addField(QStringLiteral("SAAT"), FieldKind::DateTime).setDisplayFormat(QStringLiteral("hh:mm:ss"));
    // The length of a text field is asked of SchemaUpkeep by table and column name, so no width is
    // written down here.
    const auto text = [&calls](const char* name) {
        const QString column = QLatin1String(name);
        calls.addField(column, FieldKind::WideString, SchemaUpkeep::columnSize(QStringLiteral("SANTRAL"), column));
    };
    text("ICHAT");
    text("ARANANNO");
    text("SURE");
    calls.addField(QStringLiteral("KONTUR"), FieldKind::Integer);
    calls.addField(QStringLiteral("FIYAT"), FieldKind::Float);
    text("NOTE");
    calls.addField(QStringLiteral("AKTARILDI"), FieldKind::Boolean);
    text("KCN");
    text("SACIKLAMA");
    EditRec->setText(QStringLiteral("&Aktar"));
    for (QPushButton* hidden : {SelectRec, CloneRec, BtnDetay})
        hidden->setVisible(false);
    FormCreate();
}

void TFGorusmeler::EditRecClick()
{
    // The list's double click comes here too: the edit right guards it as it does the button.
    if (!EditRec->isEnabled() || !hasRows())
        return;
    // The settings and the connection used below belong to FDM, so a missing module must stop the
    // transfer before they are read.
    if (!FDM)
        throw AppError(QStringLiteral("Santral veri modülü oluşturulmadı; görüşme aktarılamıyor."));
    TransferContext context;
    context.programDate = ExchangeQueries::programDate();
    context.telephoneDepartment = FDM->settings.telephoneDepartment;
    const QVariant call = tDBG->fieldByName(QStringLiteral("NO")).value();
    const ManualTransfer::Outcome outcome = ManualTransfer(FDM->DB, FDM->folioSettings).run(call, context);
    // Only a completed transfer reads the current row again; after another outcome the list row
    // stays as it is.
    if (outcome == ManualTransfer::Outcome::Transferred)
        tDBG->refreshCurrentRow();
}

void TFGorusmeler::KayitSil()
{
    if (!hasRows())
        return;
    // Every row the delete would take is asked of the table itself, so a call the exchange
    // posted after the list was read is kept too.
    TVelmoraDB* db = tDBG->db();
    const int number = tDBG->fieldByName(QStringLiteral("NO")).index();
    const int posted = tDBG->fieldByName(QStringLiteral("AKTARILDI")).index();
    // selectedListRows counts from 1 and rowValue from 0, hence the minus one: record 1 is read
    // from row 0.
    for (int recNo : selectedListRows()) {
        const QVariant call = tDBG->rowValue(recNo - 1, number);
        // Without a database object the list's own AKTARILDI value decides.
        const bool isPosted = db ? db->scalar(QStringLiteral("SELECT AKTARILDI FROM SANTRAL WHERE NO = ?"), {call}).toBool()
                                 : tDBG->rowValue(recNo - 1, posted).toBool();
        // One posted call stops the whole delete. With three rows selected and the second posted,
        // the exception leaves before the base class is reached, so the first row is kept as well.
        if (isPosted)
            throw AppError(PostedNotDeleted);
    }
    TFStdAdo::KayitSil();
}

} // namespace velmora
