#include "exchange/ui/TFMinibarYeni.h"

#include "core/data/TDDSet.h"
#include "core/logs/ErrorLog.h"
#include "platform/Errors.h"

namespace velmora {

namespace {

void addLookup(TDDSet& minibar, TDDSet& products, const QString& name, const QString& result, int size)
{
    DataField& field = minibar.addField(name, FieldKind::WideString, size, FieldRole::Lookup);
    field.lookupDataSet = &products;
    field.keyFields = QStringLiteral("STOKID");
    field.lookupKeyFields = QStringLiteral("STOKID");
    field.lookupResultField = result;
}

} // namespace

TFMinibarYeni::TFMinibarYeni(QWidget* parent)
    : TFStdAdo(parent, false)
    , tStok(std::make_unique<TDDSet>(tDBG->db()))
{
    setObjectName(QStringLiteral("FMinibarYeni"));
    setWindowTitle(QStringLiteral("Minibar Ürünleri"));
    tStok->eTableName = QStringLiteral("STOK");
    tStok->eColumns = QStringLiteral("STOKID,KODU,ADI");
    tStok->eFilter = QStringLiteral("TURU='Mamul'");
    tStok->eOrder = QStringLiteral("KODU");

    TDDSet& minibar = *tDBG;
    minibar.eTableName = QStringLiteral("MINIBAR");
    minibar.addField(QStringLiteral("COUNTER"), FieldKind::AutoInc);
    minibar.addField(QStringLiteral("KODU"), FieldKind::WideString, 25);
    minibar.addField(QStringLiteral("DOVIZKODU"), FieldKind::WideString, 10);
    minibar.addField(QStringLiteral("FIYAT"), FieldKind::Float);
    minibar.addField(QStringLiteral("STOKID"), FieldKind::Integer);
    addLookup(minibar, *tStok, QStringLiteral("LURUNADI"), QStringLiteral("ADI"), 100);
    addLookup(minibar, *tStok, QStringLiteral("LURUNKODU"), QStringLiteral("KODU"), 25);
    FormCreate();
}

TFMinibarYeni::~TFMinibarYeni()
{
    // The list's lookups read the product list: the list goes first. A close that raises here
    // (a before-close handler) is logged: thrown from a destructor it would end the program.
    try {
        tDBG->close();
    } catch (const AppError& error) {
        WriteErrorLog(error.message());
    }
}

void TFMinibarYeni::FormShow()
{
    // The products are read before the list, whose lookups take their names from them.
    if (!tStok->isActive())
        tStok->open();
    TFStdAdo::FormShow();
}

} // namespace velmora
