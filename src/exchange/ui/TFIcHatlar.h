#pragma once

#include "forms/stdado/TFStdAdo.h"

namespace velmora {

// The extension list: the rows of ICHAT in the older list form.
class TFIcHatlar : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFIcHatlar(QWidget* parent = nullptr);
};

} // namespace velmora
