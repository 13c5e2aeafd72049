// The start-up bench's floor: a bare Qt application that shows a maximized window and says
// "painted" once its first frame is drawn. A program of its own that links Qt Widgets alone, so
// the floor holds what any Qt window costs and none of this program's libraries.

#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (m_told)
            return;
        m_told = true;
        std::printf("painted\n");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool m_told = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("Velmora"));
    window.showMaximized();
    return QApplication::exec();
}
