#include "exchange/ui/TFMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora Karel Otomasyon Sistemi"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora Karel Otomasyon Sistemi"));

    velmora::TFMain mainWindow;
    mainWindow.showMaximized();
    return QApplication::exec();
}
