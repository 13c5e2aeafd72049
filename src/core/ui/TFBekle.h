#pragma once

#include "core/ui/TFormML.h"

class QLabel;

namespace velmora {

// The wait form "Lütfen Bekleyiniz..." with a picture and a progress text (Lmsg). At most
// one exists, named "FBekle"; ShowWaitForm and CloseWaitForm create and free it.
class TFBekle : public TFormML {
    Q_OBJECT
public:
    explicit TFBekle(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Lmsg = nullptr;
};

} // namespace velmora
