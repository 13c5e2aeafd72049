/*
 * Lets the user tick entries in a list and take them over or cancel. The caller fills the list,
 * runs the dialog and, on Ok, reads the ticks back by position; the dialog keeps no other record
 * of the choice than the list items themselves.
 */
#include "core/ui/TFLCSecim.h"

#include "core/feedback/ModalResult.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

TFLCSecim::TFLCSecim(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FLCSecim"));
    setWindowTitle(QStringLiteral("Liste"));
    resize(360, 420);

    GroupBox1 = new QGroupBox(QStringLiteral("Listeden Seçip Aktar Tuşuna Basınız"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CLB = new QListWidget(GroupBox1);
    CLB->setObjectName(QStringLiteral("CLB"));
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(CLB);

    CBTumu = new QCheckBox(QStringLiteral("&Tümünü Seç"), this);
    CBTumu->setObjectName(QStringLiteral("CBTumu"));
    BtnAktar = new QPushButton(QStringLiteral("Seçili Olanları &Aktar"), this);
    BtnAktar->setObjectName(QStringLiteral("BtnAktar"));
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CBTumu);
    buttons->addStretch();
    buttons->addWidget(BtnAktar);
    buttons->addWidget(BtnKapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);

    // The clicked signal comes from the user's action, so setting the box from code leaves the
    // entries alone.
    connect(CBTumu, &QCheckBox::clicked, this, [this] { CBTumuClick(); });
    connect(BtnAktar, &QPushButton::clicked, this, [this] { done(ModalResult::Ok); });
    connect(BtnKapat, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
}

void TFLCSecim::setEntries(const QStringList& entries, const QList<bool>& checked)
{
    CLB->clear();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Passing the list to the constructor appends the item and gives the list ownership;
        // clear() above deleted the previous items.
        auto* item = new QListWidgetItem(entries.at(i), CLB);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The bounds check lets the tick list be shorter: three entries with the single tick true
        // give ticked, unticked, unticked. Surplus ticks are ignored.
        item->setCheckState(i < checked.size() && checked.at(i) ? Qt::Checked : Qt::Unchecked);
    }
}

QList<bool> TFLCSecim::checkedStates() const
{
    // One state per row in list order, so index i matches entry i given to setEntries().
    QList<bool> states;
    for (int i = 0; i < CLB->count(); ++i)
        states << (CLB->item(i)->checkState() == Qt::Checked);
    return states;
}

void TFLCSecim::CBTumuClick()
{
    // The box has already changed when its click is reported, so this is the new state, applied to
    // the whole list.
    const Qt::CheckState state = CBTumu->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < CLB->count(); ++i)
        CLB->item(i)->setCheckState(state);
}

} // namespace velmora
