/*
 * Lets the user pick an entry from a list that the opener fills, and reports back through the
 * dialog's result code. The prepare button and a double click both end with Chosen; the cancel
 * button and reject() end with Cancelled. The path of the layout file travels separately, as the
 * text of a hidden label, and is used by the "+" button alone.
 */
#include "reports/classic/ui/TFRPFSec.h"

#include "core/feedback/ErrorHandler.h"
#include "core/rights/PasswordGates.h"
#include "core/util/Launchers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace velmora {

TFRPFSec::TFRPFSec(QWidget* parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FRPFSec"));
    setWindowTitle(QStringLiteral("Formu Seçiniz"));
    Image1 = new QLabel(Panel3);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop);
    LB = new QListWidget(Panel3);
    LB->setObjectName(QStringLiteral("LB"));
    LDosya = new QLabel(Panel3);
    LDosya->setObjectName(QStringLiteral("LDosya"));
    // Never shown by this form: the label only stores the path for setLayoutFile and layoutFile.
    LDosya->hide();
    BtnEkle = new QToolButton(Panel3);
    BtnEkle->setObjectName(QStringLiteral("BtnEkle"));
    BtnEkle->setText(QStringLiteral("+"));
    BtnEkle->setToolTip(QStringLiteral("Yeni Rapor Ekle"));
    connect(BtnEkle, &QToolButton::clicked, this, guard([this](auto&&...) { YeniRaporEkle(); }));
    auto* layout = new QHBoxLayout(Panel3);
    layout->addWidget(Image1);
    layout->addWidget(LB, 1);
    layout->addWidget(BtnEkle, 0, Qt::AlignTop);

    BtnPost->setText(QStringLiteral("Seçili Olanı &Hazırla"));
    BtnPost->setDefault(true);
    connect(LB, &QListWidget::itemDoubleClicked, this, [this] { BtnPostClick(); });
}

void TFRPFSec::setLayoutFile(const QString& path)
{
    LDosya->setText(path);
}

QString TFRPFSec::layoutFile() const
{
    return LDosya->text();
}

void TFRPFSec::YeniRaporEkle()
{
    const QString file = layoutFile();
    // The path is tested first, so without a file the password is not asked for.
    if (file.isEmpty() || !AskSystemPassword())
        return;
    OpenInNotepad(file);
}

void TFRPFSec::BtnPostClick()
{
    // The result does not tell which entry was picked; the opener reads that from LB.
    done(Chosen);
}

void TFRPFSec::BtnVazgecClick()
{
    done(Cancelled);
}

void TFRPFSec::reject()
{
    // The close box and Escape: the opener takes anything but 10 as a choice.
    done(Cancelled);
}

void TFRPFSec::FormShow()
{
    TFSimple::FormShow();
    // Set after the base form's own show steps, so the arrow keys move through the list at once.
    LB->setFocus();
}

} // namespace velmora
