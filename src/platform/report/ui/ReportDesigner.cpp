/*
 * Builds the design editor's window and turns what the user does into changes of the design it
 * holds by reference. Changes go through m_editing or straight to the Report; the widgets
 * concerned are then filled again from the design, and refreshPreview() runs the engine over it
 * and the bound sources. The tree's current item is the selection, and its rows carry raw node
 * pointers, so the tree has to be rebuilt when nodes come or go. m_filling tells the variable and
 * page handlers that a value was set by the code filling the widgets, not by the user.
 */
#include "platform/report/ui/ReportDesigner.h"

#include "platform/Errors.h"
#include "platform/grid/ui/PropertyGrid.h"
#include "platform/report/DesignFile.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ReportRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmora::report {

namespace {

// Item data roles: kNodeRole keeps a tree row's ReportNode pointer, kPropertyRole the number of
// the property a grid row edits.
constexpr int kNodeRole = Qt::UserRole + 1;
constexpr int kPropertyRole = Qt::UserRole + 2;
// Property names are longer than the grid's usual captions.
constexpr int kPropertyNameWidth = 110;

// Millimetres, sheet upright: the width is the smaller side, which showPage() relies on when it
// looks up a page's size.
struct Paper {
    const char* name;
    double width;
    double height;
};
// The order is also that of the paper combo: its index i stands for kPapers[i], both in showPage()
// and in applyPage().
const Paper kPapers[] = {{"A4", 210, 297}, {"A3", 297, 420}, {"A5", 148, 210}, {"Letter", 215.9, 279.4}};

const QString kDesignFilter = QStringLiteral("Rapor tasarımı (*.fr3 *.FR3);;Tüm dosyalar (*)");

// The values a property offers: a fixed list shows its captions and keeps the design's values;
// the data sets are offered in a combo that stays open to typing.
QList<PropertyGrid::Choice> offeredValues(DesignEditing::Property property, const Report& design)
{
    QList<PropertyGrid::Choice> out;
    for (const DesignEditing::FixedValue& v : DesignEditing::fixedValues(property))
        out.append({v.caption, v.value});
    if (property == DesignEditing::Property::DataSet) {
        for (const QString& name : design.dataSetNames())
            out.append({name, name});
    }
    return out;
}

// The name with the kind in brackets, or the kind alone for a node without a name. As the name is
// part of the label, renaming a node calls for a new tree.
QString nodeLabel(const ReportNode& node)
{
    const QString kind = DesignVocabulary::caption(node.elementName());
    return node.name().isEmpty() ? kind : QStringLiteral("%1 (%2)").arg(node.name(), kind);
}

} // namespace

// The widgets are made first and filled at the end, when every member the fill methods use is set.
// The design must outlive the dialog, which edits it in place. The registry may be null; the
// function list then stays empty.
ReportDesigner::ReportDesigner(Report& design, const ReportRegistry* registry, QWidget* parent)
    : QDialog(parent)
    , m_design(design)
    , m_registry(registry)
    , m_editing(design)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("Rapor Tasarımı"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto* toolbar = new QToolBar(this);
    auto* bandMenu = new QMenu(this);
    for (BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::Header, BandKind::GroupHeader,
                          BandKind::MasterData, BandKind::DetailData, BandKind::SubdetailData, BandKind::GroupFooter,
                          BandKind::Footer, BandKind::ReportSummary, BandKind::PageFooter, BandKind::Child}) {
        // The kind is captured by value, because the loop variable is gone when the menu is used.
        bandMenu->addAction(DesignVocabulary::caption(kind), this, [this, kind] { addBand(kind); })
            ->setObjectName(DesignVocabulary::kindName(kind));
    }
    bandMenu->setObjectName(QStringLiteral("mnuBands"));
    QAction* addBandAction = toolbar->addAction(QStringLiteral("Bant Ekle"));
    addBandAction->setObjectName(QStringLiteral("aAddBand"));
    addBandAction->setMenu(bandMenu);
    // The button has no action of its own: a click opens the menu.
    if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(addBandAction)))
        button->setPopupMode(QToolButton::InstantPopup);
    const struct {
        const char* name;
        const char* caption;
        NodeKind kind;
    } objectActions[] = {{"aAddText", "Metin", NodeKind::Text},
                         {"aAddPicture", "Resim", NodeKind::Picture},
                         {"aAddLine", "Çizgi", NodeKind::Line},
                         {"aAddShape", "Şekil", NodeKind::Shape}};
    for (const auto& a : objectActions) {
        // Only the kind is copied into the lambda: the table it comes from is local to the
        // constructor.
        QAction* action = toolbar->addAction(QString::fromUtf8(a.caption), this, [this, kind = a.kind] { addObject(kind); });
        action->setObjectName(QString::fromLatin1(a.name));
    }
    toolbar->addAction(QStringLiteral("Sil"), this, [this] { removeCurrent(); })->setObjectName(QStringLiteral("aDelete"));
    toolbar->addAction(QStringLiteral("Önizle"), this, [this] { refreshPreview(); })->setObjectName(QStringLiteral("aPreview"));
    toolbar->addAction(QStringLiteral("Aç"), this, [this] { openDesign(); })->setObjectName(QStringLiteral("aOpen"));
    toolbar->addAction(QStringLiteral("Kaydet"), this, [this] { save(); })->setObjectName(QStringLiteral("aSave"));
    toolbar->addAction(QStringLiteral("Farklı Kaydet"), this, [this] { saveAs(); })->setObjectName(QStringLiteral("aSaveAs"));
    // In use until setFileAsker() replaces it. The dialogs return an empty text when cancelled,
    // which saveAs() and openDesign() take as no choice.
    m_askFile = [this](bool save, const QString& folder, const QString& filter) {
        return save ? QFileDialog::getSaveFileName(this, QStringLiteral("Farklı Kaydet"), folder, filter)
                    : QFileDialog::getOpenFileName(this, QStringLiteral("Aç"), folder, filter);
    };

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvDesign"));
    m_tree->setHeaderHidden(true);
    // Runs for the user's clicks and also when select() moves the current item, so the grid
    // follows the selection without a call of its own.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { showProperties(); });
    m_tree->installEventFilter(this);

    m_properties = new PropertyGrid(this);
    m_properties->setObjectName(QStringLiteral("tblProperties"));
    m_properties->setRootIsDecorated(false);
    m_properties->header()->resizeSection(0, kPropertyNameWidth);
    connect(m_properties, &PropertyGrid::valueChanged, this, &ReportDesigner::propertyEdited);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setStyleSheet(QStringLiteral("color: red"));
    m_message->setWordWrap(true);

    m_variables = new QTableWidget(0, 2, this);
    m_variables->setObjectName(QStringLiteral("tblVariables"));
    m_variables->setHorizontalHeaderLabels({QStringLiteral("Değişken"), QStringLiteral("Değer")});
    m_variables->horizontalHeader()->setStretchLastSection(true);
    connect(m_variables, &QTableWidget::cellChanged, this, &ReportDesigner::variableEdited);

    m_functions = new QListWidget(this);
    m_functions->setObjectName(QStringLiteral("lstFunctions"));
    // An entry reads "category: declaration", or just the declaration when there is no category.
    // An entry without a declaration would come out blank or as a category and a colon, so it gets
    // the bare function name instead.
    if (m_registry) {
        for (const QString& name : m_registry->functionNames()) {
            const ReportRegistry::FunctionInfo info = m_registry->functionInfo(name);
            auto* item = new QListWidgetItem(
                info.category.isEmpty() ? info.declaration : QStringLiteral("%1: %2").arg(info.category, info.declaration),
                m_functions);
            item->setToolTip(info.description);
            if (info.declaration.isEmpty())
                item->setText(name);
        }
    }

    auto* pageBox = new QWidget(this);
    auto* pageForm = new QFormLayout(pageBox);
    m_paper = new QComboBox(pageBox);
    m_paper->setObjectName(QStringLiteral("cbPaper"));
    for (const Paper& p : kPapers)
        m_paper->addItem(QString::fromLatin1(p.name));
    m_orientation = new QComboBox(pageBox);
    m_orientation->setObjectName(QStringLiteral("cbOrientation"));
    m_orientation->addItems({QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    pageForm->addRow(QStringLiteral("Kağıt"), m_paper);
    pageForm->addRow(QStringLiteral("Yön"), m_orientation);
    // Left, top, right, bottom: showPage() and applyPage() read m_margins by these same indexes.
    const char* const marginNames[] = {"sbLeftMargin", "sbTopMargin", "sbRightMargin", "sbBottomMargin"};
    const char* const marginCaptions[] = {"Sol", "Üst", "Sağ", "Alt"};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QDoubleSpinBox(pageBox);
        m_margins[i]->setObjectName(QString::fromLatin1(marginNames[i]));
        m_margins[i]->setRange(0, 200);
        m_margins[i]->setSuffix(QStringLiteral(" mm"));
        pageForm->addRow(QString::fromUtf8(marginCaptions[i]), m_margins[i]);
        // Taken when the editing ends and not at each keystroke: typing 15 applies 15 once,
        // without preparing the report for a margin of 1 on the way.
        connect(m_margins[i], &QDoubleSpinBox::editingFinished, this, &ReportDesigner::applyPage);
    }
    // Connected only after both combos have their items: the first item added moves the index from
    // -1 to 0, and that must not write a paper size into the design.
    connect(m_paper, &QComboBox::currentIndexChanged, this, &ReportDesigner::applyPage);
    connect(m_orientation, &QComboBox::currentIndexChanged, this, &ReportDesigner::applyPage);

    auto* tabs = new QTabWidget(this);
    auto* propertyPage = new QWidget(this);
    auto* propertyLayout = new QVBoxLayout(propertyPage);
    propertyLayout->addWidget(m_properties);
    propertyLayout->addWidget(m_message);
    tabs->addTab(propertyPage, QStringLiteral("Özellikler"));
    tabs->addTab(m_variables, QStringLiteral("Değişkenler"));
    tabs->addTab(pageBox, QStringLiteral("Sayfa"));
    tabs->addTab(m_functions, QStringLiteral("Fonksiyonlar"));

    m_preview = new ReportPreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_previewError = new QLabel(this);
    m_previewError->setObjectName(QStringLiteral("lblPreviewError"));
    m_previewError->setStyleSheet(QStringLiteral("color: red"));
    m_previewError->setWordWrap(true);
    auto* previewBox = new QWidget(this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(m_previewError);
    previewLayout->addWidget(m_preview, 1);

    auto* splitter = new QSplitter(this);
    auto* left = new QSplitter(Qt::Vertical, splitter);
    left->addWidget(m_tree);
    left->addWidget(tabs);
    splitter->addWidget(left);
    splitter->addWidget(previewBox);
    // Index 1 is the preview, which takes the width gained when the window grows.
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);
    resize(1200, 800);

    // The first preview is prepared without bound data, since sources can only be set after
    // construction; setDataSource() prepares it again.
    buildTree();
    showVariables();
    showPage();
    refreshPreview();
}

ReportDesigner::~ReportDesigner() = default;

// A second source under the same name takes the place of the first. Each call prepares the whole
// report again, so binding three sources runs the engine three times.
void ReportDesigner::setDataSource(const QString& name, BandDataSource* source)
{
    m_sources.insert(name, source);
    refreshPreview();
}

// Makes the tree anew from the design and puts the selection back on the node that had it. The
// kept pointer is only compared with the new rows' pointers, and a node that no longer has a row
// leaves nothing selected.
void ReportDesigner::buildTree()
{
    ReportNode* keep = current();
    m_tree->clear();
    for (ReportPage* page : m_design.pages()) {
        QTreeWidgetItem* pageItem = addTreeItem(nullptr, *page);
        // Three levels are shown: a page, its children and their children.
        for (const auto& child : page->children()) {
            QTreeWidgetItem* item = addTreeItem(pageItem, *child);
            for (const auto& object : child->children())
                addTreeItem(item, *object);
        }
    }
    m_tree->expandAll();
    select(keep);
}

QTreeWidgetItem* ReportDesigner::addTreeItem(QTreeWidgetItem* parent, ReportNode& node)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, nodeLabel(node));
    // Stored from a ReportNode reference and read back as a ReportNode pointer in current(). The
    // type must be the same on both sides, since a void pointer made from a derived class need not
    // convert back correctly.
    item->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(&node)));
    return item;
}

// Null when no row is current. The pointer is good only while its node is in the design, so
// whoever deletes nodes has to clear the selection or the tree as well.
ReportNode* ReportDesigner::current() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? static_cast<ReportNode*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
}

// Null or a node without a row leaves the selection as it is. Making a row current also fills the
// property grid, through currentItemChanged.
void ReportDesigner::select(ReportNode* node)
{
    if (!node)
        return;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, kNodeRole).value<void*>() == node) {
            m_tree->setCurrentItem(*it);
            return;
        }
    }
}

// The page that a new band or the page settings apply to. It climbs from the selected node to its
// page; with nothing selected, or a selection inside a data page, it takes the first page that is
// not a data page. Null when the design has none.
ReportPage* ReportDesigner::currentPage() const
{
    for (ReportNode* n = current(); n; n = n->parent()) {
        if (auto* page = dynamic_cast<ReportPage*>(n); page && !page->isDataPage())
            return page;
    }
    for (ReportPage* page : m_design.pages()) {
        if (!page->isDataPage())
            return page;
    }
    return nullptr;
}

// The tree is rebuilt before select(), because the new band has no row until then. Returns null,
// with the reason shown, when there is no page to put it on.
ReportBand* ReportDesigner::addBand(BandKind kind)
{
    ReportPage* page = currentPage();
    if (!page) {
        say(QStringLiteral("Tasarımda sayfa yok"));
        return nullptr;
    }
    ReportBand* band = m_editing.addBand(*page, kind);
    buildTree();
    select(band);
    refreshPreview();
    return band;
}

ReportNode* ReportDesigner::addObject(NodeKind kind)
{
    ReportNode* parent = current();
    // Climbs to the nearest band, so a new object can be added while another object of the band is
    // selected. A selected page has no band above it and ends in the message below.
    while (parent && !dynamic_cast<ReportBand*>(parent))
        parent = parent->parent();
    if (!parent) {
        say(QStringLiteral("Önce bir bant seçiniz"));
        return nullptr;
    }
    ReportNode* node = m_editing.addObject(*parent, kind);
    buildTree();
    select(node);
    refreshPreview();
    return node;
}

// Removes the selected band or object and selects its parent. False when nothing or a page is
// selected, or when m_editing does not remove the node.
bool ReportDesigner::removeCurrent()
{
    ReportNode* node = current();
    if (!node || dynamic_cast<ReportPage*>(node))
        return false;
    // Read now, because the node may be gone after the removal.
    ReportNode* parent = node->parent();
    const bool removed = m_editing.remove(*node);
    // buildTree() keeps the current node to select it again; with no current item it keeps null
    // and not a pointer to the removed node.
    m_tree->setCurrentItem(nullptr);
    buildTree();
    select(parent);
    refreshPreview();
    return removed;
}

// Fills the grid from the selected node. Pages and an empty selection leave it empty, since a
// page's settings have a tab of their own.
void ReportDesigner::showProperties()
{
    m_properties->clearRows();
    ReportNode* node = current();
    if (!node || dynamic_cast<ReportPage*>(node))
        return;
    for (const DesignEditing::Property property : DesignEditing::propertiesOf(*node)) {
        const QList<PropertyGrid::Choice> offered = offeredValues(property, m_design);
        // No values to offer gives a plain text field. Values without a fixed list, as for the
        // data sets, give a combo; a fixed list gives the editor that shows captions and keeps the
        // stored values.
        const PropertyGrid::Editor editor = offered.isEmpty()                            ? PropertyGrid::Editor::Text
                                            : DesignEditing::fixedValues(property).isEmpty() ? PropertyGrid::Editor::Combo
                                                                                             : PropertyGrid::Editor::ImageCombo;
        QTreeWidgetItem* row = m_properties->addRow(DesignEditing::propertyCaption(property), editor,
                                                    m_editing.value(*node, property), nullptr, offered);
        // propertyEdited() learns from this which property the row stands for.
        row->setData(0, kPropertyRole, int(property));
    }
}

// The way of every property change, from the grid or from a caller. An empty error also clears the
// message left by an earlier refusal.
QString ReportDesigner::setProperty(DesignEditing::Property property, const QString& value)
{
    ReportNode* node = current();
    if (!node)
        return QStringLiteral("Önce bir nesne seçiniz");
    const QString error = m_editing.setValue(*node, property, value);
    say(error);
    // The tree's labels show the names, so a rename needs new rows; other properties do not appear
    // there.
    if (property == DesignEditing::Property::Name && error.isEmpty())
        buildTree();
    // Also after a refusal: the grid then goes back from the rejected text to the value the design
    // still has.
    showProperties();
    if (error.isEmpty())
        refreshPreview();
    return error;
}

void ReportDesigner::propertyEdited(QTreeWidgetItem* row)
{
    // Property and value are copied out of the row here, because the row may have been deleted by
    // the time the queued call runs.
    const auto property = static_cast<DesignEditing::Property>(row->data(0, kPropertyRole).toInt());
    const QString value = m_properties->value(row).toString();
    // Deferred: the grid is rebuilt, which must not happen while its editor hands in the value.
    QMetaObject::invokeMethod(this, [this, property, value] { setProperty(property, value); }, Qt::QueuedConnection);
}

// Fills the table from the design. Setting cells raises cellChanged, which variableEdited()
// ignores while m_filling is set; otherwise each filled cell would be written back to the design.
void ReportDesigner::showVariables()
{
    m_filling = true;
    const QStringList names = m_editing.variableNames();
    m_variables->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        auto* name = new QTableWidgetItem(names[row]);
        // Enabled but not editable: the name is the key that variableEdited() writes under.
        name->setFlags(Qt::ItemIsEnabled);
        m_variables->setItem(row, 0, name);
        m_variables->setItem(row, 1, new QTableWidgetItem(m_design.variable(names[row])));
    }
    m_filling = false;
}

// Sets a variable under its trimmed name, so " Yil " and "Yil" are the same one. A blank name is
// refused through the returned text, and nothing is changed.
QString ReportDesigner::setVariable(const QString& name, const QString& value)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Değişken adı boş olamaz");
    m_design.setVariable(name.trimmed(), value);
    showVariables();
    refreshPreview();
    return QString();
}

// Only the value column counts. During a fill the row's second cell may not exist yet, so the
// m_filling test must come before the cells are read.
void ReportDesigner::variableEdited(int row, int column)
{
    if (m_filling || column != 1)
        return;
    m_design.setVariable(m_variables->item(row, 0)->text(), m_variables->item(row, 1)->text());
}

// Shows the current page's paper, orientation and margins. m_filling keeps the combos' change
// signals from calling applyPage() with half the widgets still showing old values.
void ReportDesigner::showPage()
{
    ReportPage* page = currentPage();
    if (!page)
        return;
    m_filling = true;
    const QSizeF size = page->paperSizeMm();
    // Turned upright before the lookup, as kPapers is upright: an A4 page lying at 297 x 210
    // becomes 210 x 297 and is found. The half millimetre of tolerance absorbs rounded sizes, so
    // 216 x 279 still counts as Letter.
    const QSizeF portrait(std::min(size.width(), size.height()), std::max(size.width(), size.height()));
    for (int i = 0; i < int(std::size(kPapers)); ++i) {
        if (std::abs(kPapers[i].width - portrait.width()) < 0.5 && std::abs(kPapers[i].height - portrait.height()) < 0.5)
            m_paper->setCurrentIndex(i);
    }
    m_orientation->setCurrentIndex(page->isLandscape() ? 1 : 0);
    const QMarginsF m = page->marginsMm();
    m_margins[0]->setValue(m.left());
    m_margins[1]->setValue(m.top());
    m_margins[2]->setValue(m.right());
    m_margins[3]->setValue(m.bottom());
    m_filling = false;
}

// Writes all the page widgets to the design, whichever of them changed. The margins are tried only
// when the paper was accepted, so the message shown is that of the first refusal.
void ReportDesigner::applyPage()
{
    ReportPage* page = currentPage();
    if (m_filling || !page)
        return;
    // A combo without a choice has index -1, which is taken as the first paper.
    const Paper& paper = kPapers[std::max(0, m_paper->currentIndex())];
    QString error = m_editing.setPaper(*page, paper.width, paper.height, m_orientation->currentIndex() == 1);
    if (error.isEmpty())
        error = m_editing.setMargins(*page, m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(),
                                     m_margins[3]->value());
    say(error);
    // After a refusal the widgets go back to what the design holds.
    if (!error.isEmpty())
        showPage();
    else
        refreshPreview();
}

void ReportDesigner::setFolders(const QString& openFolder, const QString& saveFolder)
{
    m_openFolder = openFolder;
    m_saveFolder = saveFolder;
}

void ReportDesigner::setFileAsker(std::function<QString(bool, const QString&, const QString&)> asker)
{
    m_askFile = std::move(asker);
}

// The host's handler comes before the file name, so with a handler set nothing is written to
// m_fileName. The handler refuses by throwing an AppError, whose message is shown.
bool ReportDesigner::save()
{
    if (!m_saveHandler && m_fileName.isEmpty())
        return saveAs();
    try {
        if (m_saveHandler)
            m_saveHandler(DesignFile::write(m_design));
        else
            DesignFile::writeFile(m_design, m_fileName);
    } catch (const AppError& error) {
        say(QStringLiteral("Kaydedilemedi: ") + error.message());
        return false;
    }
    say(QString());
    return true;
}

bool ReportDesigner::saveAs()
{
    QString path = m_askFile(true, m_saveFolder, kDesignFilter);
    if (path.isEmpty())
        return false;
    // "fatura" becomes "fatura.fr3", while "fatura.v2" already has a suffix and stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".fr3");
    try {
        DesignFile::writeFile(m_design, path);
    } catch (const AppError& error) {
        say(QStringLiteral("Kaydedilemedi: ") + error.message());
        return false;
    }
    // Set only after the file is written, so a failed attempt leaves later saves going to the
    // former file.
    m_fileName = path;
    say(QString());
    return true;
}

bool ReportDesigner::openDesign()
{
    const QString path = m_askFile(false, m_openFolder, kDesignFilter);
    if (path.isEmpty())
        return false;
    // The tree points into the design: it is emptied before the design's nodes go.
    const bool blocked = m_tree->blockSignals(true);
    try {
        // Read into a report of its own first: when loading throws, neither the tree nor the
        // design has been touched.
        Report read;
        read.loadFromFile(path);
        m_tree->clear();
        // The content moves into the same Report object, so the reference in m_design stays good
        // for the new design.
        m_design.takeContentOf(read);
    } catch (const AppError& error) {
        m_tree->blockSignals(blocked);
        say(error.message());
        return false;
    }
    m_tree->blockSignals(blocked);
    m_fileName = path;
    say(QString());
    buildTree();
    // The tree was emptied with its signals blocked, so the grid may still show the old node's
    // rows. Nothing is selected now, and this call empties it.
    showProperties();
    showVariables();
    showPage();
    refreshPreview();
    return true;
}

// Runs the engine from the start with the present design and all bound sources. An AppError ends
// here as a text above the preview, so a design that is wrong for the moment can still be edited.
bool ReportDesigner::refreshPreview()
{
    // Cleared before the run, so that after a failure previewReport() does not return the pages of
    // the previous design.
    m_prepared.clear();
    try {
        ReportEngine engine(m_design, m_registry);
        for (auto it = m_sources.constBegin(); it != m_sources.constEnd(); ++it)
            engine.setDataSource(it.key(), it.value());
        engine.prepare(m_prepared);
    } catch (const AppError& error) {
        m_previewError->setText(error.message());
        m_preview->setReport(PreparedReport());
        return false;
    }
    m_previewError->clear();
    // The preview takes its report by value and keeps its own copy; m_prepared stays here for
    // previewReport().
    m_preview->setReport(m_prepared);
    return true;
}

QString ReportDesigner::message() const
{
    return m_message->text();
}

QString ReportDesigner::previewError() const
{
    return m_previewError->text();
}

// An empty text clears the line, which is how a successful step removes an earlier message.
void ReportDesigner::say(const QString& text)
{
    m_message->setText(text);
}

// Moves the selected object by an arrow key and tells whether the key was used. Bands, pages and
// an empty selection refuse it, so the arrows keep their usual meaning there. With Shift, Left
// gives dx = -10 and dy = 0.
bool ReportDesigner::moveByKey(QKeyEvent* event)
{
    ReportNode* node = current();
    if (!node || dynamic_cast<ReportBand*>(node) || dynamic_cast<ReportPage*>(node))
        return false;
    const double step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: return false;
    }
    m_editing.move(*node, dx, dy);
    // The rows hold values read when the grid was filled, so they are read again after the move.
    showProperties();
    refreshPreview();
    return true;
}

// Handles keys that the focused widget passed on; those moveByKey() does not use go to QDialog,
// which closes on Escape.
void ReportDesigner::keyPressEvent(QKeyEvent* event)
{
    if (moveByKey(event))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

// True ends the event before the tree sees it. For a band or page moveByKey() returns false, and
// the arrows walk the tree as usual.
bool ReportDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress && moveByKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora::report
