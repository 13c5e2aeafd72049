#pragma once

#include "core/data/TDDSet.h"
#include "core/ui/TFormML.h"
#include "reports/classic/ClassicReportQuery.h"
#include "reports/classic/ui/QueryConditionRows.h"

#include <QPointer>
#include <QString>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace velmora {

class ReportServices;
struct ReportContext;

// The classic report query form ("Sorgu"): reads a report file, offers its layout's fields
// in seven condition rows, builds the conditions and runs the statement into the chosen
// output; its second tab edits the report file. Found by the name "FFilitre": the text report
// engine reads its EkSQL.
class TFFilitre : public TFormML, public QueryConditionControls {
    Q_OBJECT
    Q_PROPERTY(QString EkSQL READ EkSQL)
public:
    // services: the report output's services; null for the program's own.
    explicit TFFilitre(QWidget* parent = nullptr, ReportServices* services = nullptr);
    ~TFFilitre() override;

    // Set by the opener before the form is shown; a full path is reduced to its file name.
    QString RaporAdi;
    // The result of a run: the form's own query on the main connection, so that nothing else
    // the program runs meanwhile (the exchange's bookings share FSDM->q) closes or replaces the
    // data a chart or a preview of it still shows.
    TDDSet q;
    // The condition text of the last run.
    const QString& EkSQL() const { return m_query.EkSQL(); }
    ClassicReportQuery& query() { return m_query; }

    // Where the result goes; the program's windows by default, tests record instead.
    ClassicReportOutputs Outputs;
    // Runs the windows the form opens modally (the designer, the chart, the report tool);
    // tests answer them instead.
    std::function<int(QDialog&)> RunDialog = [](QDialog& dialog) { return dialog.exec(); };

    void RaporuOku();
    // "&Raporla": the conditions, then the run.
    void Raporla();
    // "Kayde&t": the design editor saved over the report file, then read again.
    void Kaydet();
    // Value stepping in one of the fourteen value boxes (key: Qt::Key_Up, Qt::Key_Down, ...).
    void EDeger0KeyDown(QLineEdit* box, int key);
    // Selects the "Rapor" (0) or "&Tasarım" (1) tab; the design tab may be locked.
    void selectTab(int index);
    int outputChoice() const;
    void setOutputChoice(int choice);

    // The buttons' actions.
    void DizaynClick();
    void YeniRaporFormatiClick();
    void MenuyeEkleClick();
    void YetkilerClick();
    void GuncelleClick();
    void UploadClick();

    // Closing clears the report's title and conditions line.
    void done(int result) override;

    // Controls, named as the form's components; the condition rows' come with their part.
    QLineEdit* EkWhere = nullptr;
    QGroupBox* GBEkKosul = nullptr;
    QComboBox* OrderByEdit = nullptr;
    QComboBox* GruplaE = nullptr;
    QLineEdit* ESS = nullptr;
    QGroupBox* RGCiktiTuru = nullptr;
    QButtonGroup* Cikti = nullptr;
    QLabel* PanelBaslik = nullptr;
    QPushButton* BtnYetkiler = nullptr;
    QPushButton* BtnGuncelle = nullptr;
    QPushButton* BtnUpload = nullptr;
    QCheckBox* cb1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QLabel* LDosyaAdi = nullptr;
    QPlainTextEdit* MMTasarim = nullptr;
    QPushButton* BtnMenuyeEkle = nullptr;
    QPushButton* BtnDizayn = nullptr;
    QPushButton* BtnYeniRapor = nullptr;
    QPushButton* BtnRaporla = nullptr;
    QPushButton* BtnKapat = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QWidget* buildReportTab();
    QWidget* buildDesignTab();
    void connectControls();
    void fillFieldBoxes();
    void presetStockCount();
    void loadDesignEditor();
    void outputChoiceClicked();
    QString fileList(bool withDesign) const;
    void installProgramOutputs();
    void clearReportTexts();

    std::unique_ptr<ReportServices> m_ownServices;
    ReportServices& m_services;
    ReportContext& m_context;
    ClassicReportQuery m_query;
    QueryConditionRows m_rows;
    bool m_changingTab = false;
};

// The query form while one exists.
inline QPointer<TFFilitre> FFilitre;

} // namespace velmora
