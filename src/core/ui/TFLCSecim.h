#pragma once

#include "core/ui/TFormML.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace velmora {

// The check-list choice dialog "Liste": the entries of a query in a check list; "Seçili
// Olanları &Aktar" gives OK (1), "&Kapat" and the window button Cancel (2); "&Tümünü Seç"
// ticks or unticks every entry.
class TFLCSecim : public TFormML {
    Q_OBJECT
public:
    explicit TFLCSecim(QWidget* parent = nullptr);

    // Fills the list; an entry without a tick given is unticked.
    void setEntries(const QStringList& entries, const QList<bool>& checked);
    QList<bool> checkedStates() const;

    QGroupBox* GroupBox1 = nullptr;
    QListWidget* CLB = nullptr;
    QPushButton* BtnAktar = nullptr;
    QPushButton* BtnKapat = nullptr;
    QCheckBox* CBTumu = nullptr;

private:
    void CBTumuClick();
};

} // namespace velmora
