#pragma once

#include "core/ui/TFormML.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace velmora {

class TDDSet;

// What the field chooser needs of the report workbench that opens it.
class FieldChooserWorkbench {
public:
    virtual ~FieldChooserWorkbench() = default;
    // The workbench's query q.
    virtual TDDSet& query() = 0;
    // The text of its table box tableCB.
    virtual QString tableText() const = 0;
    // Replaces the first line of its SQL memo MM.
    virtual void replaceFirstSqlLine(const QString& statement) = 0;
};

// The two-list field chooser "Alan Seçimi": available fields on the left, chosen ones in order
// on the right. Each entry carries a reference (Qt::UserRole) that moves with it between the
// lists; moving up and down the right list keeps the text only. A descendant replaces FormShow
// and OKBtnClick to fill and read the lists itself.
class TFAlanSec : public TFormML {
    Q_OBJECT
public:
    explicit TFAlanSec(QWidget* parent = nullptr);

    // The workbench use; without one, show and OK only fill nothing and close.
    void setWorkbench(FieldChooserWorkbench* workbench) { m_workbench = workbench; }

    QListWidget* SrcList;
    QListWidget* DstList;
    QLabel* SrcLabel;
    QLabel* DstLabel;
    QToolButton* IncludeBtn;
    QToolButton* IncAllBtn;
    QToolButton* ExcludeBtn;
    QToolButton* ExAllBtn;
    QLabel* Label1;
    QComboBox* cbSiralama;
    QPushButton* OkBtn;
    QPushButton* BtnVazgec;
    QCheckBox* Hepsi;
    QToolButton* UpBtn;
    QToolButton* DownBtn;
    QLabel* Label2;

    // Position of the first selected entry, -1 when none is.
    int GetFirstSelection(QListWidget* list) const;
    // Appends the selected entries of list, in order and with their references, to items,
    // then deletes them from list.
    void MoveSelected(QListWidget* list, QListWidget* items);
    // Focuses list and selects the entry at index, kept within the list; then SetButtons.
    void SetItem(QListWidget* list, int index);
    void SetButtons();

    virtual void IncludeBtnClick();
    virtual void ExcludeBtnClick();
    virtual void IncAllBtnClick();
    virtual void ExcAllBtnClick();
    virtual void UpBtnClick();
    virtual void DownBtnClick();
    virtual void OKBtnClick();

    // The workbench's statement over the chosen fields.
    QString SelectStatement(const QString& table) const;

protected:
    void FormShow() override;

private:
    void moveAll(QListWidget* from, QListWidget* to);
    void moveChosen(int from, int to);

    FieldChooserWorkbench* m_workbench = nullptr;
};

} // namespace velmora
