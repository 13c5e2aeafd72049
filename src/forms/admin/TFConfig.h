#pragma once

#include "forms/stddev/TFStdDev.h"

namespace velmora {

// The settings editor over CONFIG: section, key and value of each row; the settings cache is
// emptied when it closes, so what was changed here is read again.
class TFConfig : public TFStdDev {
    Q_OBJECT
public:
    explicit TFConfig(QWidget* parent = nullptr);

    void done(int result) override;
};

} // namespace velmora
