/*
 * Runs a dialog that scans a page, straightens and crops it, shows it and writes it as a JPEG on
 * request. Showing the dialog fills the device list; a scan then goes from the selected device
 * through its remembered settings, the settings dialog and a scan job to the preview, and saving
 * takes the picture back from that preview. The remembered settings sit in one static table shared
 * by all instances. Saving also needs the FStdBelge form open, since that form supplies the target
 * folder.
 */
#include "forms/documents/TFStdBelgeTara.h"

#include "core/datamodule/SqlHelpers.h"
#include "core/feedback/ErrorHandler.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/Messages.h"
#include "forms/documents/ImageView.h"
#include "forms/documents/PageAcquisition.h"
#include "forms/documents/ScanOptionsDialog.h"
#include "forms/documents/TFStdBelge.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/scan/ImageOps.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// A name the user typed must stay a file of the documents folder.
bool isPlainFileName(const QString& name)
{
    // Both separators are refused on every platform, so "a/b" and "a\b" fail. The dot names are
    // compared as whole text, so "a..b" passes. An empty name passes too, which is why
    // btnkaydetClick tests for that first.
    return !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".")
           && name != QLatin1String("..");
}

} // namespace

TFStdBelgeTara::TFStdBelgeTara(QWidget* parent)
    : QDialog(parent)
    , AskSettings(&ScanOptionsDialog::ask)
{
    setObjectName(QStringLiteral("FStdBelgeTara"));
    setWindowTitle(QStringLiteral("Belge Tara"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 600);

    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    lblTarayici = new QLabel(QStringLiteral("Tarayıcı"), top);
    lblTarayici->setObjectName(QStringLiteral("lblTarayici"));
    lblTarayici->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the dialog watches the label's events and eventFilter turns
    // a left click into a refresh.
    lblTarayici->installEventFilter(this);
    cbTarayici = new QComboBox(top);
    cbTarayici->setObjectName(QStringLiteral("cbTarayici"));
    btntara = button(QStringLiteral("btntara"), QStringLiteral("Tara"), top);
    BtnAyar = button(QStringLiteral("BtnAyar"), QStringLiteral("Ayar"), top);
    topLayout->addWidget(lblTarayici);
    topLayout->addWidget(cbTarayici, 1);
    topLayout->addWidget(btntara);
    topLayout->addWidget(BtnAyar);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Created without a parent; addTab hands it to the tab widget, which owns it from then on.
    Hedef = new ImageView;
    Hedef->setObjectName(QStringLiteral("Hedef"));
    PageControl1->addTab(Hedef, QStringLiteral("Taranan Belge"));
    PageControl1->addTab(new QWidget, QStringLiteral("Metne Dönüşümü"));

    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QHBoxLayout(bottom);
    auto* nameLabel = new QLabel(QStringLiteral("Dosya Adı"), bottom);
    EFormAdi = new QLineEdit(bottom);
    EFormAdi->setObjectName(QStringLiteral("EFormAdi"));
    nameLabel->setBuddy(EFormAdi);
    btnkaydet = button(QStringLiteral("btnkaydet"), QStringLiteral("Kaydet"), bottom);
    btnKapat = button(QStringLiteral("btnKapat"), QStringLiteral("Kapat"), bottom);
    bottomLayout->addWidget(nameLabel);
    bottomLayout->addWidget(EFormAdi, 1);
    bottomLayout->addWidget(btnkaydet);
    bottomLayout->addWidget(btnKapat);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(bottom);

    connect(btntara, &QPushButton::clicked, this, [this] { guarded([this] { btntaraClick(); }); });
    connect(BtnAyar, &QPushButton::clicked, this, [this] { guarded([this] { BtnAyarClick(); }); });
    connect(btnkaydet, &QPushButton::clicked, this, [this] { guarded([this] { btnkaydetClick(); }); });
    connect(btnKapat, &QPushButton::clicked, this, [this] { guarded([this] { btnKapatClick(); }); });
}

QHash<QString, ScanSettings>& TFStdBelgeTara::deviceSettings()
{
    // Built on the first call and kept until the program ends, so a device's choices outlive the
    // dialog in which they were made.
    static QHash<QString, ScanSettings> settings;
    return settings;
}

void TFStdBelgeTara::RefreshScanners()
{
    // m_sources and the combo box must keep the same order and length, because selectedDevice uses
    // the combo index to look into m_sources.
    m_sources = ScannerBackend::instance().sources();
    cbTarayici->clear();
    for (const ScanSource& source : m_sources)
        cbTarayici->addItem(source.label, source.name);
    cbTarayici->setCurrentIndex(m_sources.isEmpty() ? -1 : 0);
}

QString TFStdBelgeTara::selectedDevice() const
{
    const int index = cbTarayici->currentIndex();
    // The index is -1 when no device was found. ShowError must not return here, since the lookup
    // below relies on a valid index.
    if (index < 0 || index >= m_sources.size())
        ShowError(QStringLiteral("Önce Tarayıcı veya KamerayıSeçiniz"));
    return m_sources[index].name;
}

ScanSettings TFStdBelgeTara::settingsFor(const QString& device, QList<ScanOption>* options)
{
    // The options are read twice: once with no settings to get the defaults, then with the merged
    // settings so that the list handed back matches the values in force. A default of 200 with a
    // remembered 300 gives 300, while options the user never set keep their default. An unknown
    // device has an empty remembered set, and options must not be null.
    ScannerBackend& backend = ScannerBackend::instance();
    const ScanSettings chosen = deviceSettings().value(device);
    ScanSettings settings = defaultScanSettings(backend.options(device, {}));
    for (auto it = chosen.begin(); it != chosen.end(); ++it)
        settings.insert(it.key(), it.value());
    *options = backend.options(device, settings);
    return settings;
}

void TFStdBelgeTara::BtnAyarClick()
{
    const QString device = selectedDevice();
    QList<ScanOption> options;
    ScanSettings settings = settingsFor(device, &options);
    if (AskSettings(this, cbTarayici->currentText(), options, settings))
        deviceSettings().insert(device, settings);
}

void TFStdBelgeTara::btntaraClick()
{
    const QString device = selectedDevice();
    QList<ScanOption> options;
    ScanSettings settings = settingsFor(device, &options);
    // The device's dialog comes before each scan; leaving it brings no page.
    if (!AskSettings(this, cbTarayici->currentText(), options, settings))
        return;
    // Stored before the scan starts, so the choices are kept even when the scan fails or brings no
    // page.
    deviceSettings().insert(device, settings);

    std::unique_ptr<ScanJob> job = ScannerBackend::instance().start(device, settings);
    const std::optional<QImage> page = PageAcquisition::run(this, *job);
    // The job is destroyed before the image work, and also when no page came, so the device job is
    // not held longer than the acquisition.
    job.reset();
    if (!page)
        return;
    // Straightening comes first, so that the crop works on the straightened page.
    const QImage cleaned = ImageOps::autoCrop(ImageOps::deskew(*page));
    // The number is drawn only once a page is there, so an abandoned scan uses none up. Counter 7
    // gives "Form100007"; the offset keeps six digits up to counter 899999.
    const QString name = QStringLiteral("Form") + QString::number(NextCounter(QStringLiteral("TarananForm")) + 100000);
    Hedef->setImage(cleaned);
    Hedef->fit();
    EFormAdi->setText(name);
}

void TFStdBelgeTara::btnkaydetClick()
{
    const QString name = EFormAdi->text();
    if (name.isEmpty())
        ShowError(QStringLiteral("Önce Form Adını Giriniz !"));
    if (!isPlainFileName(name))
        ShowError(QStringLiteral("Dosya adı klasör işareti içeremez: %1").arg(name));
    if (Hedef->image().isNull())
        ShowError(QStringLiteral("Önce Belgeyi Taratınız !"));
    if (!Confirm(QStringLiteral("Kaydetmek İstiyor musunuz ?")))
        return;
    // Looked up at the moment of saving, because that window can be closed while this dialog stays
    // open.
    auto* documents = qobject_cast<TFStdBelge*>(FormRegistry::findForm(QStringLiteral("FStdBelge")));
    if (!documents)
        ShowError(QStringLiteral("İlgili Dökümanlar penceresi kapalı; belge kaydedilemez."));

    // The JPEG is built in memory first, so an encoding failure ends the action before the target
    // file is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Hedef->image().save(&buffer, "JPG"))
        throw AppError(QStringLiteral("Belge JPEG olarak hazırlanamadı."));
    // The parts are joined without a separator, so targetFolder has to end with one.
    const QString path = documents->targetFolder() + name + QStringLiteral(".jpg");
    QString error;
    if (!FileWriter::replaceFile(path, bytes, true, &error))
        throw AppError(QStringLiteral("'%1' dosyası yazılamadı: %2").arg(path, error));
}

void TFStdBelgeTara::btnKapatClick()
{
    close();
}

void TFStdBelgeTara::FormClose()
{
    // Freed when closed (WA_DeleteOnClose); not found again on its way out.
    FormRegistry::markFreed(this);
}

void TFStdBelgeTara::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Refreshing then would throw away the user's device selection.
    if (!event->spontaneous())
        guarded([this] { RefreshScanners(); });
}

// Escape arrives here through reject without a close event, while the title bar's button starts at
// closeEvent, so both mark the form. One closing can pass through both, so FormClose has to bear
// being called twice.
void TFStdBelgeTara::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFStdBelgeTara::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

bool TFStdBelgeTara::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblTarayici && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        guarded([this] { RefreshScanners(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
