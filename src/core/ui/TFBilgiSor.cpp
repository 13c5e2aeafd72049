/*
 * Asks for one line of text, with a confirm and a cancel button. A caller sets the title, runs the
 * form and, on Ok, reads text() while the form still exists.
 */
#include "core/ui/TFBilgiSor.h"

#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

TFBilgiSor::TFBilgiSor(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FBilgiSor"));
    setWindowTitle(QStringLiteral("Bilgi Sor"));
    resize(340, 140);

    GBBaslik = new QGroupBox(QStringLiteral("Adını Giriniz"), this);
    GBBaslik->setObjectName(QStringLiteral("GBBaslik"));
    EBilgi = new QLineEdit(GBBaslik);
    EBilgi->setObjectName(QStringLiteral("EBilgi"));
    auto* groupLayout = new QVBoxLayout(GBBaslik);
    groupLayout->addWidget(EBilgi);

    BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    BtnOnayla = new QPushButton(QStringLiteral("&Onayla"), this);
    BtnOnayla->setObjectName(QStringLiteral("BtnOnayla"));
    // Lets Enter in the edit confirm the form.
    BtnOnayla->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnVazgec);
    buttons->addWidget(BtnOnayla);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GBBaslik);
    layout->addLayout(buttons);

    // Cancelling skips the check for an empty edit, so the form can be left without typing
    // anything.
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
    connect(BtnOnayla, &QPushButton::clicked, this, [this] { guarded([this] { BtnOnaylaClick(); }); });
}

// Changes the heading of the group box around the edit; the window caption stays "Bilgi Sor".
void TFBilgiSor::setTitle(const QString& title)
{
    GBBaslik->setTitle(title);
}

// Returns the text as typed, blanks at either end included. It can still be read after the form
// has closed.
QString TFBilgiSor::text() const
{
    return EBilgi->text();
}

void TFBilgiSor::FormShow()
{
    // Puts the cursor in the edit, so typing can start at once.
    EBilgi->setFocus();
}

void TFBilgiSor::BtnOnaylaClick()
{
    // Tests the length alone, so a text of blanks counts as typed.
    if (EBilgi->text().isEmpty())
        ShowError(QStringLiteral("Lütfen Veritabanı Adını Giriniz."));
    done(ModalResult::Ok);
}

} // namespace velmora
