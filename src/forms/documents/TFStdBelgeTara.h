#pragma once

#include "platform/scan/ScanOption.h"
#include "platform/scan/ScannerBackend.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace velmora {

class ImageView;

// "Belge Tara": scans a page from a scanner or camera, straightens and crops it, and saves it
// as a JPEG file into the folder of the open documents window. Shown without a modal run;
// freed when closed.
class TFStdBelgeTara : public QDialog {
    Q_OBJECT
public:
    explicit TFStdBelgeTara(QWidget* parent = nullptr);

    // Fills the list with the devices in the order the backend reports them; the first is
    // selected when there is any.
    void RefreshScanners();

    void done(int result) override;

    // The device's settings dialog; true when the user accepted it (settings then hold the
    // values). Tests put their own answer here.
    using SettingsAsker = std::function<bool(QWidget* parent, const QString& device,
                                             const QList<ScanOption>& options, ScanSettings& settings)>;
    SettingsAsker AskSettings;

    // The settings used for a device during this run of the program.
    static QHash<QString, ScanSettings>& deviceSettings();

    QLabel* lblTarayici = nullptr;
    QComboBox* cbTarayici = nullptr;
    QPushButton* btntara = nullptr;
    QPushButton* BtnAyar = nullptr;
    QTabWidget* PageControl1 = nullptr;
    ImageView* Hedef = nullptr;
    QLineEdit* EFormAdi = nullptr;
    QPushButton* btnkaydet = nullptr;
    QPushButton* btnKapat = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnAyarClick();
    void btntaraClick();
    void btnkaydetClick();
    void btnKapatClick();
    void FormClose();

    // The selected device; ends the action with the error when there is none.
    QString selectedDevice() const;
    // The device's settings as they stand: the defaults first, then what the user chose.
    ScanSettings settingsFor(const QString& device, QList<ScanOption>* options);

    QList<ScanSource> m_sources;
};

} // namespace velmora
