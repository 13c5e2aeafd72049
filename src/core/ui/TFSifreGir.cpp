/*
 * Asks for a password in a masked box on top of the simple dialog's buttons, leaving the answer in
 * two fields for the caller to read after the run.
 */
#include "core/ui/TFSifreGir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

TFSifreGir::TFSifreGir(QWidget* parent)
    : TFSimple(parent)
{
    setObjectName(QStringLiteral("FSifreGir"));
    setWindowTitle(QStringLiteral("Şifre Giriş"));
    resize(320, 150);
    Panel2->setText(QStringLiteral("Sistem Şifrenizi Giriniz."));
    BtnPost->setText(QStringLiteral("&Tamam"));
    BtnPost->setDefault(true);

    ESifre = new QLineEdit(Panel3);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    auto* layout = new QVBoxLayout(Panel3);
    layout->addWidget(ESifre);
    layout->addStretch();
    ESifre->setFocus();
}

void TFSifreGir::BtnPostClick()
{
    // Ending the dialog first is fine for a modal run: exec() returns only after this handler has
    // finished, so the caller sees both fields set.
    TFSimple::BtnPostClick();
    SifreGirildi = true;
    Sifre = ESifre->text();
}

void TFSifreGir::BtnVazgecClick()
{
    TFSimple::BtnVazgecClick();
    SifreGirildi = false;
    Sifre.clear();
}

} // namespace velmora
