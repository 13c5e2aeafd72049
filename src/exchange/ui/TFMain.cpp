#include "exchange/ui/TFMain.h"

namespace velmora {

TFMain::TFMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Velmora - Karel Entegrasyon Sistemi"));
}

} // namespace velmora
