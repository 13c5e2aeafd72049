/*
 * Asks what to do with a report design and ends the dialog with the number of the chosen button.
 * The constructor wires each choice to done(), so the caller of exec() receives that number. Two
 * further buttons exchange the design file with the server and leave the dialog open. Both work on
 * the file name in the shared ReportContext, which must be set before the dialog is shown.
 */
#include "reports/band/ui/TFRSor.h"

#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QString UploadCode = QStringLiteral("8647");

} // namespace

TFRSor::TFRSor(QWidget* parent) : TFRSor(CoreReportServices::program(), ReportContext::current(), parent) {}

TFRSor::TFRSor(ReportServices& services, ReportContext& context, QWidget* parent)
    : TFormML(parent)
    , m_services(services)
    , m_context(context)
{
    setObjectName(QStringLiteral("FRSor"));
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    // Builds a choice button and adds it below the earlier ones, so the order of calls is the
    // order on screen. The result is captured by value, since the click comes long after the
    // constructor has returned.
    auto button = [this, layout](const QString& name, const QString& caption, int result) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default otherwise, and Enter would press the focused
        // one instead of btnEkran.
        b->setAutoDefault(false);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    btnEkran = button(QStringLiteral("btnEkran"), QStringLiteral("&Ekranda Göster"), 11);
    btnEkran->setDefault(true);
    SBYazdir = button(QStringLiteral("SBYazdir"), QStringLiteral("&Yazdır"), 14);
    SBMail = button(QStringLiteral("SBMail"), QStringLiteral("E-&Mail"), 15);
    BtnDizayn = button(QStringLiteral("BtnDizayn"), QStringLiteral("&Dizayn"), 13);
    BtnVazgec = button(QStringLiteral("BtnVazgec"), QStringLiteral("&Vazgeç"), 12);

    auto* row = new QHBoxLayout;
    btnftpguncelle = new QToolButton(this);
    btnftpguncelle->setObjectName(QStringLiteral("btnftpguncelle"));
    btnftpguncelle->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnftpguncelle->setToolTip(QStringLiteral("FTP den Güncelle"));
    connect(btnftpguncelle, &QToolButton::clicked, this, &TFRSor::btnftpguncelleClick);
    row->addWidget(btnftpguncelle);
    row->addStretch();
    layout->addLayout(row);

    // Below the visible area: reached by its accelerator only.
    btnUpload = new QPushButton(QStringLiteral("&Upload"), this);
    btnUpload->setObjectName(QStringLiteral("btnUpload"));
    btnUpload->setToolTip(QStringLiteral("FTP den Güncelle"));
    btnUpload->setAutoDefault(false);
    // Kept out of the layout, which would move it into view.
    btnUpload->setGeometry(0, 2000, 80, 24);
    connect(btnUpload, &QPushButton::clicked, this, &TFRSor::btnUploadClick);
}

void TFRSor::FormShow()
{
    TFormML::FormShow();
    // Set on showing rather than in the constructor, so the hint follows the file name current at
    // that moment.
    BtnDizayn->setToolTip(m_context.ReportFileName);
    btnEkran->setFocus();
}

void TFRSor::keyPressEvent(QKeyEvent* event)
{
    // No button answers Escape.
    if (event->key() == Qt::Key_Escape) {
        // The event is not passed on: QDialog would reject on Escape and return 0, which is none
        // of the choices.
        event->accept();
        return;
    }
    TFormML::keyPressEvent(event);
}

void TFRSor::btnftpguncelleClick()
{
    if (m_services.AskSystemPassword())
        m_services.FtpDosyalariIndir(QStringLiteral("FR3\\") + m_context.ReportFileName, QString());
}

void TFRSor::btnUploadClick()
{
    const std::optional<QString> code = m_services.InputBox(
        QStringLiteral("Zivra"), m_services.Translate(QStringLiteral("ftp upload şifresi")), QString());
    if (code && *code == UploadCode)
        m_services.FtpDosyalariYukle(QStringLiteral("FR3\\") + m_context.ReportFileName, QString());
}

} // namespace velmora
