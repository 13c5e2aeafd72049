#pragma once

#include <QMainWindow>

namespace velmora {

// The program's only top-level window.
class TFMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMain(QWidget* parent = nullptr);
};

} // namespace velmora
