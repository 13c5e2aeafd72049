/*
 * Provides the common frame of simple dialogs: a header, a free middle panel for derived classes,
 * and a save and cancel row. Showing it copies the title to the header, optionally applies the
 * user's rights and optionally records the title. Button clicks go through virtual handlers that
 * derived dialogs extend. Key handling is split: the event filter sees keys before the controls
 * do, and the key handler deals with what they leave over.
 */
#include "core/ui/TFSimple.h"

#include "core/settings/SettingsSeams.h"
#include "core/i18n/FoldTurkish.h"
#include "core/feedback/ErrorHandler.h"
#include "core/rights/FormGlobals.h"
#include "core/rights/FormNameList.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/RightsSource.h"
#include "core/feedback/StatusOutput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

bool insideItemView(QWidget* widget)
{
    // The focus is often on a view's viewport or cell editor rather than the view itself, so the
    // parents are searched too.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(w))
            return true;
    }
    return false;
}

} // namespace

TFSimple::TFSimple(QWidget* parent)
    : TFormML(parent)
{
    setWindowTitle(QStringLiteral("Dialog"));
    resize(484, 384);

    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    QFont header(QStringLiteral("Tahoma"));
    header.setPixelSize(19);
    header.setBold(true);
    Panel2->setFont(header);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setMinimumHeight(41);
    Panel2->setFrameShape(QFrame::StyledPanel);

    // Outside the header's visible part: reached only through its accelerator (Alt+H).
    SBHelp = new QToolButton(Panel2);
    SBHelp->setObjectName(QStringLiteral("SBHelp"));
    SBHelp->setText(QStringLiteral("&Help"));
    SBHelp->setGeometry(-200, 0, 40, 20);
    connect(SBHelp, &QToolButton::clicked, this, [this] { guarded([this] { SBHelpClick(); }); });

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    BtnPost = new QPushButton(QStringLiteral("&Kaydet"), Panel1);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), Panel1);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->addStretch();
    buttons->addWidget(BtnPost);
    buttons->addWidget(BtnVazgec);
    // The handler is virtual, so this one connection also reaches overrides such as the one in
    // TFSifreGir.
    connect(BtnPost, &QPushButton::clicked, this, [this] { guarded([this] { BtnPostClick(); }); });
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { guarded([this] { BtnVazgecClick(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2);
    layout->addWidget(Panel3, 1);
    layout->addWidget(Panel1);
}

void TFSimple::BtnPostClick()
{
    done(ModalResult::Ok);
}

void TFSimple::BtnVazgecClick()
{
    done(ModalResult::Cancel);
}

bool TFSimple::freesOnClose() const
{
    // A modal dialog outlives its closing so that the caller can still read its fields.
    return !Modal;
}

void TFSimple::FormShow()
{
    TFormML::FormShow();
    // The title is read after the base's show step, so the header takes over any change made to it
    // there.
    Panel2->setText(windowTitle());
    // Rights are applied only if this setting is exactly "1"; without an entry they are not.
    if (settingsSeams().getConfig(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"),
                                  QStringLiteral("0"))
        == QLatin1String("1"))
        Yetkilendirme(UserG, windowTitle());
    CaptionKaydet();
}

void TFSimple::Yetkilendirme(const QString& UG, const QString& FC)
{
    if (!RightsActive)
        return;
    SetStatusText(QStringLiteral("User : ") + UG + QStringLiteral("    Form : ") + FC + QStringLiteral("  ve  ") + FC
                      + QStringLiteral(" Menu "),
                  0);
    // The rights are looked up by the folded, upper-cased window title, so renaming a dialog also
    // changes its key.
    const std::optional<QString> row = ReadFormRights(UG, FoldTurkish(FC).toUpper());
    // An existing row decides alone: "13" lacks a 2 and forbids saving at any user level. Only
    // without a row does the level count, from 1 upwards.
    const bool mayAdd = row ? row->contains(u'2') : UserLevel >= 1;
    BtnPost->setEnabled(mayAdd);
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child == BtnPost || child == BtnVazgec)
            continue;
        const QString className = QString::fromLatin1(child->metaObject()->className());
        // Grids just lose their edit triggers, so they can still be scrolled and selected in;
        // other controls with TDB in their class name are disabled outright.
        auto* grid = qobject_cast<QAbstractItemView*>(child);
        if (grid && className.contains(QLatin1String("TDBGrid")))
            grid->setEditTriggers(mayAdd ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                               | QAbstractItemView::AnyKeyPressed
                                         : QAbstractItemView::NoEditTriggers);
        else if (className.contains(QLatin1String("TDB")))
            child->setEnabled(mayAdd);
    }
    // Leaving must stay possible without rights; Escape also works only while this button is
    // enabled.
    BtnVazgec->setEnabled(true);
}

void TFSimple::CaptionKaydet()
{
    // Any value other than "0" turns the recording on.
    if (settingsSeams().getConfig(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"),
                                  QStringLiteral("0"))
        != QLatin1String("0"))
        AddToFormNameList(windowTitle());
}

void TFSimple::SBHelpClick()
{
    if (ShowHelpFile)
        ShowHelpFile(objectName());
}

bool TFSimple::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        // Keys meant for controls in other windows are passed on untouched.
        if (widget->window() == this) {
            // The cancel button answers Escape.
            if (key == Qt::Key_Escape && keyEvent->modifiers() == Qt::NoModifier && !insideItemView(widget)) {
                // Escape is consumed even when cancelling is disabled, so the base cannot close
                // the dialog. Inside a grid it is let through, where it can end a cell edit.
                if (BtnVazgec->isEnabled())
                    BtnVazgec->click();
                return true;
            }
            // Only the copy the focused control gets: a grid passes Enter on to its parents.
            QWidget* focus = QApplication::focusWidget();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (!focus || widget == focus)
                && !insideItemView(widget) && !qobject_cast<QAbstractButton*>(widget)) {
                // Enter in an ordinary field moves on to the next one instead of pressing the
                // default button. Buttons are excluded above and receive the key themselves.
                focusNextChild();
                return true;
            }
        }
    }
    return TFormML::eventFilter(watched, event);
}

void TFSimple::keyPressEvent(QKeyEvent* event)
{
    // Enter that a grid leaves alone does not reach the default button either.
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && insideItemView(QApplication::focusWidget())) {
        // Accepting the event stops it here; passed to the base, it could press the default button
        // while the user is working in a grid.
        event->accept();
        return;
    }
    TFormML::keyPressEvent(event);
}

} // namespace velmora
