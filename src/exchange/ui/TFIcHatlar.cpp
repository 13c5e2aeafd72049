/*
 * Points the inherited list form at table ICHAT, setting names and title before FormCreate is
 * called.
 */
#include "exchange/ui/TFIcHatlar.h"

#include "core/data/TDDSet.h"

namespace velmora {

TFIcHatlar::TFIcHatlar(QWidget* parent)
    : TFStdAdo(parent, false)
{
    setObjectName(QStringLiteral("FIcHatlar"));
    setWindowTitle(QStringLiteral("İç Hatlar"));
    tDBG->eTableName = QStringLiteral("ICHAT");
    FormCreate();
}

} // namespace velmora
