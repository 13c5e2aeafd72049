#pragma once

#include "forms/stddev/TFStdDev.h"

#include <QList>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QPushButton;

namespace velmora {

class ComboFieldBinder;
class DataSet;
class FieldBinder;

// Runs a band-report design (by name) with a master dataset in place of RunFastReport (tests
// record the runs); nullptr restores RunFastReport.
using DirectoryReportRunner = std::function<void(const QString& designName, DataSet& master)>;
void SetDirectoryReportRunner(DirectoryReportRunner runner);

// "Rehber": the contact directory over REHBER. Beyond the standard list it sends a text
// message to the selected contacts, mails them, opens a contact's web address, prints labels
// and envelopes and imports the accounts of CARI that it lacks.
class TFRehber : public TFStdDev {
    Q_OBJECT
public:
    explicit TFRehber(QWidget* parent = nullptr);
    ~TFRehber() override;

    QMenu* AdresYazdir1 = nullptr; // "&1 Adres Yazdır"
    QAction* EtiketBas1 = nullptr;
    QAction* KucukZarfBas1 = nullptr;
    QAction* BuyukZarfBas1 = nullptr;
    QAction* SMSGonder1 = nullptr;        // F2
    QAction* CariKartlariEkle1 = nullptr; // F3
    QAction* EMailAt1 = nullptr;          // F4
    QComboBox* cmbYAZISMA = nullptr;
    QComboBox* cmbCINSIYETI = nullptr;
    QComboBox* cmbGRUBU = nullptr;
    QPushButton* btnGrupDuzenle = nullptr;
    QPushButton* btnWeb = nullptr;
    QPushButton* btnEMail = nullptr;

    // The list's selected rows (dataset rows, from 0) in the order they were selected; the
    // current row when nothing is selected.
    QList<int> SelectedRows() const;
    void FocusRow(int row);

    void SMSGonderClick();
    void CariKartlariEkleClick();
    void EMailAtClick();
    void AdresYazdir(const QString& designName, const QString& question);
    void btnWebClick();
    void btnEMailClick();
    void btnGrupDuzenleClick();

protected:
    void FormShow() override;

private:
    void buildRecordPage();
    void buildMenu();

    std::unique_ptr<FieldBinder> m_binder;
    std::unique_ptr<ComboFieldBinder> m_combos;
};

// Registers "TFRehber" with the form opener.
void InstallDirectoryForms();

} // namespace velmora
