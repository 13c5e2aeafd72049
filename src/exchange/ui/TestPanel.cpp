/*
 * Builds a small grid of two input lines and two buttons and turns their clicks into calls of the
 * functions handed in through Actions. The panel does none of the work itself: each click reads
 * the text of its line and passes it on. A function left empty in Actions is skipped.
 */
#include "exchange/ui/TestPanel.h"

#include "core/feedback/ErrorHandler.h"
#include "platform/Errors.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

TestPanel::TestPanel(Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("Panel5"));
    Button1 = new QPushButton(QStringLiteral("Test"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Edit1 = new QLineEdit(SampleFrameLine, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    btnTestConnect = new QPushButton(QStringLiteral("Com Test"), this);
    btnTestConnect->setObjectName(QStringLiteral("btnTestConnect"));
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setMaxLength(1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Edit1, 0, 0);
    grid->addWidget(Button1, 0, 1);
    grid->addWidget(MaskEdit1, 1, 0, Qt::AlignLeft);
    grid->addWidget(btnTestConnect, 1, 1);
    grid->setColumnStretch(0, 1);

    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    connect(btnTestConnect, &QPushButton::clicked, this, [this] { guarded([this] { btnTestConnectClick(); }); });
}

void TestPanel::Button1Click()
{
    if (m_actions.addFrameLine)
        m_actions.addFrameLine(Edit1->text());
}

void TestPanel::btnTestConnectClick()
{
    const QString typed = MaskEdit1->text().trimmed();
    if (typed.isEmpty())
        throw AppError(QStringLiteral("Test için port numarası girin"));
    // The input holds at most one character, so a number here is 0 to 9. toInt clears isNumber on
    // anything else: "7" connects on 7, "x" on 1.
    bool isNumber = false;
    const int port = typed.toInt(&isNumber);
    if (m_actions.connectOn)
        m_actions.connectOn(isNumber ? port : 1);
}

} // namespace velmora
