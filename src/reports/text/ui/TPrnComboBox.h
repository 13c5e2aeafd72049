#pragma once

#include <QComboBox>
#include <QStringList>

namespace velmora {

// A drop-down list of the printers installed on this computer, the default one chosen.
// Read when created and on Refresh.
class TPrnComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TPrnComboBox(QWidget* parent = nullptr);

    // Clears the list and fills it with the printers' names.
    void ReadList(QStringList& AParams);
    // The default printer's name; empty when none is set.
    QString GetDefaultPrinter();
    // Reads the printers again: the first one is chosen, then the default one when listed.
    void Refresh();

private:
    QStringList fParams;
};

} // namespace velmora
