/*
 * Builds a report SELECT from choices made in a dialog. RefreshTableList fills the table combo,
 * tableChanged loads the fields of the table found there, and ticking them in lstFields fills
 * lstVisibleFlds, whose order is the output order. BuildWizardSql hands that list, the table and
 * the six sort texts to the free function of the same name. m_filling marks the times when the
 * code itself changes lstFields, because those changes raise the same signal as a click of the
 * user. updateActions has to follow each change of the chosen list, since the buttons depend on
 * its count and current row.
 */
#include "reporttool/ui/TFReportingTableWizard.h"

#include "core/feedback/ErrorHandler.h"
#include "reporttool/ReportTableWizard.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Caption of row 0 in lstFields. The code knows this entry by its row, not its text, so it must
// stay first; loops over the real fields start at 1. It never gets into the chosen list.
const QString kAll = QStringLiteral("* (Tümü)");

} // namespace

TFReportingTableWizard::TFReportingTableWizard(TVelmoraDB* cnn, QWidget* parent) : QDialog(parent), FCnn(cnn)
{
    setObjectName(QStringLiteral("FReportingTableWizard"));
    setWindowTitle(QStringLiteral("Tablo/View Seç"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tablo/View Adı :"), this));
    txtTables = new QComboBox(this);
    txtTables->setObjectName(QStringLiteral("txtTables"));
    txtTables->setEditable(true);
    // Typed text must not become an item, because tableName accepts whatever is in the item list.
    txtTables->setInsertPolicy(QComboBox::NoInsert);
    // The completer exists only once the combo is editable, so this has to come after setEditable.
    txtTables->completer()->setCompletionMode(QCompleter::InlineCompletion);
    top->addWidget(txtTables, 1);
    cxButton1 = new QPushButton(QStringLiteral("Yenile"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    top->addWidget(cxButton1);
    layout->addLayout(top);

    AUp = new QAction(QStringLiteral("&Yukarı Taşı"), this);
    AUp->setObjectName(QStringLiteral("AUp"));
    AUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    ADown = new QAction(QStringLiteral("&Aşağı Taşı"), this);
    ADown->setObjectName(QStringLiteral("ADown"));
    ADown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    ARemove = new QAction(QStringLiteral("&Kaldır"), this);
    ARemove->setObjectName(QStringLiteral("ARemove"));

    auto* pages = new QTabWidget(this);
    lstFields = new QListWidget(pages);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    pages->addTab(lstFields, QStringLiteral("Alan Listesi"));
    auto* chosenPage = new QWidget(pages);
    auto* chosenLayout = new QHBoxLayout(chosenPage);
    lstVisibleFlds = new QListWidget(chosenPage);
    lstVisibleFlds->setObjectName(QStringLiteral("lstVisibleFlds"));
    lstVisibleFlds->addActions({AUp, ADown, ARemove});
    chosenLayout->addWidget(lstVisibleFlds, 1);
    auto* buttons = new QVBoxLayout;
    // Buttons and list share the same actions, so updateActions switches both by enabling the
    // action.
    for (QAction* action : {AUp, ADown, ARemove}) {
        auto* button = new QToolButton(chosenPage);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    chosenLayout->addLayout(buttons);
    pages->addTab(chosenPage, QStringLiteral("Seçilen Alanlar"));
    layout->addWidget(pages, 1);

    auto* sortBox = new QGroupBox(QStringLiteral("Sıralama"), this);
    auto* sortLayout = new QGridLayout(sortBox);
    for (int i = 0; i < 6; ++i) {
        // Two pairs of label and combo in each row. For i = 3 that is row 1, the label in column 2
        // and the combo in column 3.
        sortLayout->addWidget(new QLabel(QStringLiteral("Sıralama %1").arg(i + 1), sortBox), i / 2, (i % 2) * 2);
        txtSort[i] = new QComboBox(sortBox);
        txtSort[i]->setObjectName(QStringLiteral("txtSort%1").arg(i + 1));
        sortLayout->addWidget(txtSort[i], i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(sortBox);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    cxButton2 = new QPushButton(QStringLiteral("Tamam"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton3 = new QPushButton(QStringLiteral("Vazgeç"), this);
    cxButton3->setObjectName(QStringLiteral("cxButton3"));
    bottom->addWidget(cxButton2);
    bottom->addWidget(cxButton3);
    layout->addLayout(bottom);

    connect(cxButton1, &QPushButton::clicked, this, guard([this](auto&&...) { RefreshTableList(); }));
    connect(txtTables, &QComboBox::currentTextChanged, this, guard([this](auto&&...) { tableChanged(); }));
    connect(lstFields, &QListWidget::itemChanged, this, guard([this](QListWidgetItem* item) { fieldTicked(item); }));
    connect(lstVisibleFlds, &QListWidget::currentRowChanged, this, [this](int) { updateActions(); });
    connect(AUp, &QAction::triggered, this, [this] { moveChosen(-1); });
    connect(ADown, &QAction::triggered, this, [this] { moveChosen(1); });
    connect(ARemove, &QAction::triggered, this, [this] { removeChosen(); });
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxButton3, &QPushButton::clicked, this, &QDialog::reject);

    RefreshTableList();
    // RefreshTableList calls this only for a changed table, and at the start both names are empty.
    // The direct call gives the sort combos their blank entry and turns the buttons off.
    tableChanged();
}

TFReportingTableWizard::~TFReportingTableWizard() = default;

QString TFReportingTableWizard::ShowWizard(TVelmoraDB* Cnn)
{
    TFReportingTableWizard wizard(Cnn);
    if (wizard.exec() != QDialog::Accepted)
        return {};
    return wizard.BuildWizardSql();
}

void TFReportingTableWizard::RefreshTableList()
{
    const QString text = txtTables->currentText();
    // Clearing and refilling would fire currentTextChanged, and tableChanged would drop the ticks
    // while the list is half built. With the signals held back, the call at the end is made by
    // hand, and only when the table is another one. A refresh that finds the same table keeps the
    // choices.
    const QSignalBlocker block(txtTables);
    txtTables->clear();
    if (FCnn)
        txtTables->addItems(WizardTableNames(*FCnn));
    // Matches the whole text without regard to case, and the item's own spelling is then written
    // back into the edit field.
    const int found = txtTables->findText(text, Qt::MatchFixedString);
    if (found >= 0)
        txtTables->setCurrentIndex(found);
    else
        txtTables->setCurrentIndex(-1);
    txtTables->setEditText(found >= 0 ? txtTables->itemText(found) : QString());
    if (tableName() != m_table)
        tableChanged();
}

QString TFReportingTableWizard::tableName() const
{
    // Half-typed text matches no item and gives an empty name; "orders" finds an item ORDERS and
    // returns it in that spelling.
    const int found = txtTables->findText(txtTables->currentText(), Qt::MatchFixedString);
    return found >= 0 ? txtTables->itemText(found) : QString();
}

void TFReportingTableWizard::tableChanged()
{
    const QString table = tableName();
    // Runs at each change of the text, so the ticks survive when the text still names the same
    // table. With no table the list is empty and the code goes on, which the first call from the
    // constructor relies on.
    if (table == m_table && lstFields->count() > 0)
        return;
    m_table = table;
    // Setting flags and check states raises itemChanged, and fieldTicked must not take that for a
    // click.
    m_filling = true;
    lstVisibleFlds->clear();
    lstFields->clear();
    repFieldList = FCnn ? WizardFieldNames(*FCnn, table) : QStringList();
    if (!table.isEmpty()) {
        for (const QString& name : QStringList(kAll) + repFieldList) {
            auto* item = new QListWidgetItem(name, lstFields);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    for (QComboBox* sort : txtSort) {
        // A sort choice is carried over when the new table has a field of that name. It is read
        // here because clear() below would lose it.
        const QString kept = repFieldList.contains(sort->currentText()) ? sort->currentText() : QString();
        const QSignalBlocker block(sort);
        sort->clear();
        sort->addItem(QString());
        sort->addItems(repFieldList);
        // Index 0 is the blank entry, meaning no sort field.
        sort->setCurrentIndex(kept.isEmpty() ? 0 : sort->findText(kept));
    }
    m_filling = false;
    updateActions();
}

bool TFReportingTableWizard::allTicked() const
{
    return lstFields->count() > 0 && lstFields->item(0)->checkState() == Qt::Checked;
}

void TFReportingTableWizard::addChosen(const QString& name)
{
    if (lstVisibleFlds->findItems(name, Qt::MatchExactly).isEmpty())
        lstVisibleFlds->addItem(name);
}

// Keeps the chosen list in line with the ticks. The guard is needed again here, since changing the
// flags of the other items raises itemChanged for each of them.
void TFReportingTableWizard::fieldTicked(QListWidgetItem* item)
{
    if (m_filling)
        return;
    m_filling = true;
    const bool ticked = item->checkState() == Qt::Checked;
    // The entry for all fields rebuilds the chosen list in table order, so an order made by hand
    // is lost. Ticking it lists every field and greys the single entries but leaves their own
    // ticks. With A, B, C and B ticked, ticking it gives A, B, C and clearing it gives B alone.
    if (lstFields->row(item) == 0) {
        lstVisibleFlds->clear();
        for (int i = 1; i < lstFields->count(); ++i) {
            QListWidgetItem* field = lstFields->item(i);
            field->setFlags(ticked ? field->flags() & ~Qt::ItemIsEnabled : field->flags() | Qt::ItemIsEnabled);
            if (ticked || field->checkState() == Qt::Checked)
                addChosen(field->text());
        }
    } else if (ticked) {
        // A new field goes to the end, so the order of ticking is the output order until the user
        // moves entries.
        addChosen(item->text());
    } else {
        // Deleting a QListWidgetItem also takes it out of its list. The loop runs over a separate
        // list of results, so deleting inside it does no harm.
        for (QListWidgetItem* chosen : lstVisibleFlds->findItems(item->text(), Qt::MatchExactly))
            delete chosen;
    }
    m_filling = false;
    updateActions();
}

void TFReportingTableWizard::moveChosen(int step)
{
    const int row = lstVisibleFlds->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= lstVisibleFlds->count())
        return;
    // takeItem hands the item to the caller and insertItem gives it back to the list. The target
    // counts in the shortened list: moving A down in A, B, C leaves B, C, and inserting at 1 gives
    // B, A, C.
    QListWidgetItem* item = lstVisibleFlds->takeItem(row);
    lstVisibleFlds->insertItem(target, item);
    // The selection follows the entry, so repeated moves carry the same field on.
    lstVisibleFlds->setCurrentRow(target);
    updateActions();
}

void TFReportingTableWizard::removeChosen()
{
    const int row = lstVisibleFlds->currentRow();
    // While all fields are ticked the single ticks do not decide the list, so entries cannot be
    // taken out.
    if (row < 0 || allTicked())
        return;
    // A copy is needed, because the untick below deletes the item it comes from by way of
    // fieldTicked.
    const QString name = lstVisibleFlds->item(row)->text();
    for (int i = 1; i < lstFields->count(); ++i)
        if (lstFields->item(i)->text() == name)
            lstFields->item(i)->setCheckState(Qt::Unchecked); // takes the entry out as well
    // Finds nothing when the untick has already removed the entry.
    for (QListWidgetItem* chosen : lstVisibleFlds->findItems(name, Qt::MatchExactly))
        delete chosen;
    updateActions();
}

// Called directly after changes as well as from currentRowChanged, which does not fire when only
// the count changes. Without a current row the value is -1 and all three actions are off. Of three
// entries, the first can only go down and the last only up.
void TFReportingTableWizard::updateActions()
{
    const int row = lstVisibleFlds->currentRow();
    AUp->setEnabled(row > 0);
    ADown->setEnabled(row >= 0 && row < lstVisibleFlds->count() - 1);
    ARemove->setEnabled(row >= 0 && !allTicked());
    // A SELECT without fields is no SQL: "Tamam" waits for one.
    cxButton2->setEnabled(lstVisibleFlds->count() > 0);
}

QStringList TFReportingTableWizard::chosenFields() const
{
    QStringList out;
    for (int i = 0; i < lstVisibleFlds->count(); ++i)
        out.append(lstVisibleFlds->item(i)->text());
    return out;
}

QString TFReportingTableWizard::BuildWizardSql() const
{
    QStringList sorts;
    // All six texts are passed on in order, blank ones included.
    for (const QComboBox* sort : txtSort)
        sorts.append(sort->currentText());
    // The namespace is needed: the bare name would find this method instead of the free function.
    return velmora::BuildWizardSql(chosenFields(), m_table, sorts);
}

} // namespace velmora
