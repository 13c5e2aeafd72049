/*
 * Builds a small dialog that asks for a printer and reports the answer through its modal result.
 * The two buttons end it with Ok or Cancel, and the caller must read ChosenPrinter only after Ok,
 * because the list keeps a selection after Cancel too.
 */
#include "reports/text/ui/TFDosCikti.h"

#include "core/util/Launchers.h"
#include "core/util/ProgramFolders.h"
#include "core/feedback/ModalResult.h"
#include "reports/text/ui/TPrnComboBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

TFDosCikti::TFDosCikti(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FDosCikti"));
    setWindowTitle(QStringLiteral("Yazici Seçimi"));
    Label1 = new QLabel(QStringLiteral("Lütfen &Yaziciyi Seçiniz :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    PCB = new TPrnComboBox(this);
    // With the buddy set, Alt+Y from the label's "&Y" moves the focus to the list.
    Label1->setBuddy(PCB);
    BitBtn1 = new QPushButton(QStringLiteral("Ya&zdir"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(ModalResult::Ok); });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BtnVazgec);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(PCB);
    layout->addLayout(buttons);
    layout->addWidget(ProgressBar1);
    setMinimumWidth(360);
}

QString TFDosCikti::ChosenPrinter() const
{
    return PCB->currentText();
}

void TFDosCikti::mouseDoubleClickEvent(QMouseEvent* event)
{
    TFormML::mouseDoubleClickEvent(event);
    // The object name FDosCikti has nine characters, so left(8) gives "FDosCikt.Lng"; renaming the
    // form changes which file is opened.
    OpenInNotepad(GetProgramSubFolder(QStringLiteral("Lng")) + objectName().left(8) + QStringLiteral(".Lng"));
}

} // namespace velmora
