/*
 * Lets the user pick fields from one list into another, order them and turn the choice into a
 * SELECT statement. Moves between SrcList and DstList end in SetItem, which restores a selection
 * and calls SetButtons, so the buttons follow the lists' contents. With a workbench set, FormShow
 * fills the source list and the order combo from its query, and OKBtnClick writes the finished
 * statement back to it.
 */
#include "core/ui/TFAlanSec.h"

#include "core/data/TDDSet.h"
#include "core/feedback/ModalResult.h"
#include "core/ui/NamedObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

QToolButton* toolButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = named(new QToolButton(parent), name);
    button->setText(QString::fromLatin1(text));
    return button;
}

// Makes a new item because the old one belongs to its list and is deleted with it. Just the text
// and the Qt::UserRole value are carried over; an icon or other data set on an entry would be lost
// in a move.
QListWidgetItem* copyItem(const QListWidgetItem& item)
{
    auto* copy = new QListWidgetItem(item.text());
    copy->setData(Qt::UserRole, item.data(Qt::UserRole));
    return copy;
}

} // namespace

TFAlanSec::TFAlanSec(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FAlanSec"));
    setWindowTitle(QStringLiteral("Alan Seçimi"));

    SrcList = named(new QListWidget(this), "SrcList");
    DstList = named(new QListWidget(this), "DstList");
    SrcList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SrcLabel = named(new QLabel(QStringLiteral("Alan Seçenekleri"), this), "SrcLabel");
    DstLabel = named(new QLabel(QStringLiteral("Seçilenler"), this), "DstLabel");
    IncludeBtn = toolButton(this, "IncludeBtn", ">");
    IncAllBtn = toolButton(this, "IncAllBtn", ">>");
    ExcludeBtn = toolButton(this, "ExcludeBtn", "<");
    ExAllBtn = toolButton(this, "ExAllBtn", "<<");
    // The right list starts empty, so there is nothing to take back until SetButtons finds an
    // entry in it.
    ExcludeBtn->setEnabled(false);
    ExAllBtn->setEnabled(false);
    Label1 = named(new QLabel(QStringLiteral("Sıralama"), this), "Label1");
    cbSiralama = named(new QComboBox(this), "cbSiralama");
    cbSiralama->setEditable(true);
    OkBtn = named(new QPushButton(QStringLiteral("&Aktar"), this), "OkBtn");
    BtnVazgec = named(new QPushButton(QStringLiteral("&Vazgeç"), this), "BtnVazgec");
    Hepsi = named(new QCheckBox(QStringLiteral("Tüm Alanları Seç (*)"), this), "Hepsi");
    UpBtn = toolButton(this, "UpBtn", "^");
    DownBtn = toolButton(this, "DownBtn", "v");
    Label2 = named(new QLabel(QStringLiteral("Sıra"), this), "Label2");

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QToolButton* button : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        moves->addWidget(button);
    moves->addStretch();
    auto* order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(Label2);
    order->addWidget(UpBtn);
    order->addWidget(DownBtn);
    order->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(SrcLabel, 0, 0);
    grid->addWidget(DstLabel, 0, 2);
    grid->addWidget(SrcList, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(DstList, 1, 2);
    grid->addLayout(order, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addWidget(cbSiralama, 1);
    bottom->addWidget(Hepsi);
    bottom->addWidget(OkBtn);
    bottom->addWidget(BtnVazgec);
    grid->addLayout(bottom, 2, 0, 1, 4);

    // The handlers are virtual and called at click time, so a descendant's override runs without
    // connecting anything again.
    connect(IncludeBtn, &QToolButton::clicked, this, [this] { IncludeBtnClick(); });
    connect(ExcludeBtn, &QToolButton::clicked, this, [this] { ExcludeBtnClick(); });
    connect(IncAllBtn, &QToolButton::clicked, this, [this] { IncAllBtnClick(); });
    connect(ExAllBtn, &QToolButton::clicked, this, [this] { ExcAllBtnClick(); });
    connect(UpBtn, &QToolButton::clicked, this, [this] { UpBtnClick(); });
    connect(DownBtn, &QToolButton::clicked, this, [this] { DownBtnClick(); });
    connect(SrcList, &QListWidget::itemDoubleClicked, this, [this] { IncludeBtnClick(); });
    connect(DstList, &QListWidget::itemDoubleClicked, this, [this] { ExcludeBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    // Closes without passing through OKBtnClick, so the workbench's SQL stays as it was.
    connect(BtnVazgec, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
}

int TFAlanSec::GetFirstSelection(QListWidget* list) const
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            return i;
    return -1;
}

void TFAlanSec::MoveSelected(QListWidget* list, QListWidget* items)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            items->addItem(copyItem(*list->item(i)));
    // Goes from the end because each removal shifts the rows after it: taking row 1 out of four
    // moves rows 2 and 3, which have been visited already. takeItem hands over ownership, hence
    // the delete.
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->item(i)->isSelected())
            delete list->takeItem(i);
}

void TFAlanSec::SetItem(QListWidget* list, int index)
{
    list->setFocus();
    // A caller passes -1 when nothing was selected, which becomes the first row. If rows 3 and 4
    // of five were moved, index 3 is beyond the three left and becomes 2. For an empty list the
    // second check gives -1 and nothing is selected.
    if (index < 0)
        index = 0;
    if (index > list->count() - 1)
        index = list->count() - 1;
    if (index >= 0)
        list->item(index)->setSelected(true);
    SetButtons();
}

void TFAlanSec::SetButtons()
{
    const bool source = SrcList->count() > 0;
    const bool chosen = DstList->count() > 0;
    IncludeBtn->setEnabled(source);
    IncAllBtn->setEnabled(source);
    ExcludeBtn->setEnabled(chosen);
    ExAllBtn->setEnabled(chosen);
}

void TFAlanSec::IncludeBtnClick()
{
    // Has to be read before the move, which deletes the selected entries. Afterwards the same
    // position holds the next remaining entry, so repeated clicks work down the list.
    const int first = GetFirstSelection(SrcList);
    MoveSelected(SrcList, DstList);
    SetItem(SrcList, first);
}

void TFAlanSec::ExcludeBtnClick()
{
    const int first = GetFirstSelection(DstList);
    MoveSelected(DstList, SrcList);
    SetItem(DstList, first);
}

void TFAlanSec::moveAll(QListWidget* from, QListWidget* to)
{
    for (int i = 0; i < from->count(); ++i)
        to->addItem(copyItem(*from->item(i)));
    // Deletes the originals, so it must come after the copying loop.
    from->clear();
    // The list is empty by now, so this just sets the focus and refreshes the buttons.
    SetItem(from, 0);
}

void TFAlanSec::IncAllBtnClick()
{
    moveAll(SrcList, DstList);
}

void TFAlanSec::ExcAllBtnClick()
{
    moveAll(DstList, SrcList);
}

// The target counts positions after the removal. Moving row 2 to 3 in a list of four leaves rows 0
// to 2, and inserting at 3 appends the entry. Callers keep both positions within the list.
void TFAlanSec::moveChosen(int from, int to)
{
    const QString text = DstList->item(from)->text();
    delete DstList->takeItem(from);
    DstList->insertItem(to, text);
    // The new item starts unselected; selecting it lets a further press move the same entry on
    // when it is the only one selected.
    DstList->item(to)->setSelected(true);
}

void TFAlanSec::UpBtnClick()
{
    const int first = GetFirstSelection(DstList);
    // Covers both no selection (-1) and an entry already at the top (0).
    if (first <= 0)
        return;
    moveChosen(first, first - 1);
}

void TFAlanSec::DownBtnClick()
{
    const int first = GetFirstSelection(DstList);
    if (first < 0 || first == DstList->count() - 1)
        return;
    moveChosen(first, first + 1);
}

// With ADI and KOD chosen, table T and order ADI the result is "SELECT ADI,KOD  FROM T WHERE 1=1
// ORDER BY ADI".
QString TFAlanSec::SelectStatement(const QString& table) const
{
    QString fields;
    for (int i = 0; i < DstList->count(); ++i)
        fields += DstList->item(i)->text() + QLatin1Char(',');
    // Turns the trailing comma into a blank: "ADI,KOD," becomes "ADI,KOD ". The check keeps an
    // empty text from being indexed at -1.
    if (!fields.isEmpty())
        fields[fields.size() - 1] = QLatin1Char(' ');
    // The check box overrules the right list, whatever was chosen there.
    if (Hepsi->isChecked())
        fields = QStringLiteral("*");
    QString sql = QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE 1=1 ");
    // The combo is editable, so this may be more than a field name, for example "ADI DESC".
    if (!cbSiralama->currentText().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + cbSiralama->currentText();
    return sql;
}

void TFAlanSec::OKBtnClick()
{
    // The statement is handed over before done, so the workbench already has it when the modal
    // call returns.
    if (m_workbench)
        m_workbench->replaceFirstSqlLine(SelectStatement(m_workbench->tableText()));
    done(ModalResult::Ok);
}

void TFAlanSec::FormShow()
{
    TFormML::FormShow();
    if (!m_workbench)
        return;
    TDDSet& q = m_workbench->query();
    // Closes the query on every way out of the function, also when open or the reading of the
    // fields throws.
    struct CloseAtEnd {
        TDDSet& q;
        ~CloseAtEnd() { q.close(); }
    } closeAtEnd{q};
    q.close();
    // A condition that is never true: the names of the fields are wanted here, not the rows.
    q.eFilter = QStringLiteral("1=0");
    q.setCommandText(QString());
    q.eTableName = m_workbench->tableText();
    q.open();
    // Emptied first, so showing the form again does not list the fields twice.
    SrcList->clear();
    cbSiralama->clear();
    for (int i = 0; i < q.fieldCount(); ++i) {
        SrcList->addItem(q.field(i).fieldName());
        cbSiralama->addItem(q.field(i).fieldName());
    }
    cbSiralama->setCurrentIndex(-1); // no order until one is chosen
}

} // namespace velmora
