#pragma once

#include <QDialog>
#include <QStringList>

class QAction;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace velmora {

class TVelmoraDB;

// "Tablo/View Seç": the user picks a table or view of a connection, ticks the fields to list
// (or "* (Tümü)"), orders them and picks up to six sort fields; the result is a report SELECT.
class TFReportingTableWizard : public QDialog {
    Q_OBJECT
public:
    explicit TFReportingTableWizard(TVelmoraDB* cnn, QWidget* parent = nullptr);
    ~TFReportingTableWizard() override;

    // Shows the wizard modally on the connection; the SELECT when it closes with "Tamam", else
    // empty text.
    static QString ShowWizard(TVelmoraDB* Cnn);

    // Fills the table list again; a typed table no longer there is cleared.
    void RefreshTableList();
    // The chosen table: empty while the combo's text is not one of its items.
    QString tableName() const;
    // The SELECT of the choices made.
    QString BuildWizardSql() const;
    // The chosen fields in output order.
    QStringList chosenFields() const;

    QComboBox* txtTables = nullptr;
    QPushButton* cxButton1 = nullptr; // "Yenile"
    QListWidget* lstFields = nullptr;
    QListWidget* lstVisibleFlds = nullptr;
    QComboBox* txtSort[6] = {};
    QPushButton* cxButton2 = nullptr; // "Tamam"
    QPushButton* cxButton3 = nullptr; // "Vazgeç"
    QAction* AUp = nullptr;
    QAction* ADown = nullptr;
    QAction* ARemove = nullptr;
    // The sort combos' shared item list: the fields of the chosen table.
    QStringList repFieldList;

private:
    void tableChanged();
    void fieldTicked(QListWidgetItem* item);
    void moveChosen(int step);
    void removeChosen();
    void updateActions();
    void addChosen(const QString& name);
    bool allTicked() const;

    TVelmoraDB* FCnn = nullptr;
    QString m_table;
    bool m_filling = false;
};

} // namespace velmora
