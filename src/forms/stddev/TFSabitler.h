#pragma once

#include "forms/stddev/TFStdDev.h"

namespace velmora {

// The pick-list editor over OPTIONS (on the setup database; on the local file that is the
// main connection): the values of one section, NAME and VALUE shown.
class TFSabitler : public TFStdDev {
    Q_OBJECT
public:
    explicit TFSabitler(QWidget* parent = nullptr);

protected:
    // The row's section and switches; CREATED on a new row, MODIFIED on a changed one; an
    // empty VALUE takes the NAME.
    void tDBGBeforePost() override;
};

// Registers the standard list forms with the form opener ("TFStdDev", "TFSabitler").
void InstallStdDevForms();

} // namespace velmora
