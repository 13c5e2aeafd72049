/*
 * Lets the user edit a copy of the grid's page settings in a modal form and writes them back only
 * on confirmation. The constructor fills the controls from the settings, settings() reads them
 * back on top of the starting copy, and edit() joins the two. Lengths are kept as whole
 * thousandths of a millimetre and shown as millimetres, so 210000 stands for 210 mm. The paper
 * table and the margin and title arrays are tied to the controls by index, so both sides must keep
 * the same order.
 */
#include "reporttool/ui/GridPageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velmora {

namespace {

struct Paper {
    const char* name;
    int width; // thousandths of a millimetre, as for portrait
    int height;
};

// The combo box lists these entries first and in this order; settings() uses its index to look the
// size up again.
const Paper kPapers[] = {{"A4", 210000, 297000}, {"A3", 297000, 420000}, {"A5", 148000, 210000},
                         {"Letter", 215900, 279400}, {"Legal", 215900, 355600}};

// The spin box holds values to its range and to two decimals: 25400 shows as 25.40 mm, and
// anything above 100000 becomes 100 mm.
QDoubleSpinBox* millimetres(QWidget* parent, const char* name, int thousandths)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 100);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(thousandths / 1000.0);
    return box;
}

int thousandths(const QDoubleSpinBox* box)
{
    // Rounds because a product such as 25.4 * 1000 may land just below the whole number, where a
    // plain cast would lose a unit.
    return static_cast<int>(std::lround(box->value() * 1000));
}

} // namespace

GridPageSetupDialog::GridPageSetupDialog(const GridPageSettings& page, QWidget* parent)
    : QDialog(parent)
    , m_start(page)
{
    setObjectName(QStringLiteral("GridPageSetupDialog"));
    setWindowTitle(QStringLiteral("Sayfa Ayarları"));
    auto* form = new QFormLayout(this);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("cbPaper"));
    int current = -1;
    for (int i = 0; i < int(std::size(kPapers)); ++i) {
        m_paper->addItem(QString::fromLatin1(kPapers[i].name));
        // Both sides must match in portrait order; 297000 by 210000 is not taken for A4.
        if (kPapers[i].width == page.paperWidth && kPapers[i].height == page.paperHeight)
            current = i;
    }
    // An unlisted size gets its own entry after the table: 100000 by 150000 shows as "100 x 150
    // mm" at index 5. settings() finds no table row for that index and keeps the starting size.
    if (current < 0) {
        m_paper->addItem(QStringLiteral("%1 x %2 mm").arg(page.paperWidth / 1000.0).arg(page.paperHeight / 1000.0));
        current = m_paper->count() - 1;
    }
    m_paper->setCurrentIndex(current);
    form->addRow(QStringLiteral("Kağıt"), m_paper);
    // Radio buttons with the same parent exclude each other, so reading the landscape button alone
    // settles the orientation.
    m_portrait = new QRadioButton(QStringLiteral("Dikey"), this);
    m_portrait->setObjectName(QStringLiteral("rbPortrait"));
    m_landscape = new QRadioButton(QStringLiteral("Yatay"), this);
    m_landscape->setObjectName(QStringLiteral("rbLandscape"));
    (page.landscape ? m_landscape : m_portrait)->setChecked(true);
    form->addRow(QStringLiteral("Yön"), m_portrait);
    form->addRow(QString(), m_landscape);
    const char* names[4] = {"edMarginLeft", "edMarginTop", "edMarginRight", "edMarginBottom"};
    const char* captions[4] = {"Sol", "Üst", "Sağ", "Alt"};
    // Left, top, right, bottom: settings() reads m_margins back by these positions.
    const int values[4] = {page.marginLeft, page.marginTop, page.marginRight, page.marginBottom};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = millimetres(this, names[i], values[i]);
        form->addRow(QString::fromUtf8(captions[i]), m_margins[i]);
    }
    m_header = millimetres(this, "edHeader", page.headerDistance);
    form->addRow(QStringLiteral("Üst Bilgi"), m_header);
    m_footer = millimetres(this, "edFooter", page.footerDistance);
    form->addRow(QStringLiteral("Alt Bilgi"), m_footer);
    // Header left, centre, right, then the same for the footer; settings() relies on this order.
    const QString titles[6] = {page.headerLeft, page.headerCenter, page.headerRight,
                               page.footerLeft, page.footerCenter, page.footerRight};
    const char* titleNames[6] = {"edHeaderLeft", "edHeaderCenter", "edHeaderRight",
                                 "edFooterLeft", "edFooterCenter", "edFooterRight"};
    const char* titleCaptions[6] = {"Üst Sol", "Üst Orta", "Üst Sağ", "Alt Sol", "Alt Orta", "Alt Sağ"};
    for (int i = 0; i < 6; ++i) {
        m_titles[i] = new QLineEdit(titles[i], this);
        m_titles[i]->setObjectName(QString::fromLatin1(titleNames[i]));
        form->addRow(QString::fromUtf8(titleCaptions[i]), m_titles[i]);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    // edit() takes only 1 as confirmation. The cancel button's 2 and the 0 that QDialog returns on
    // Escape both leave the page as it was.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(1); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(2); });
    form->addRow(buttons);
}

GridPageSettings GridPageSetupDialog::settings() const
{
    // Starts from the original settings so that whatever the controls do not cover is carried
    // through unchanged.
    GridPageSettings s = m_start;
    const int paper = m_paper->currentIndex();
    if (paper >= 0 && paper < int(std::size(kPapers))) {
        s.paperWidth = kPapers[paper].width;
        s.paperHeight = kPapers[paper].height;
    }
    s.landscape = m_landscape->isChecked();
    s.marginLeft = thousandths(m_margins[0]);
    s.marginTop = thousandths(m_margins[1]);
    s.marginRight = thousandths(m_margins[2]);
    s.marginBottom = thousandths(m_margins[3]);
    s.headerDistance = thousandths(m_header);
    s.footerDistance = thousandths(m_footer);
    s.headerLeft = m_titles[0]->text();
    s.headerCenter = m_titles[1]->text();
    s.headerRight = m_titles[2]->text();
    s.footerLeft = m_titles[3]->text();
    s.footerCenter = m_titles[4]->text();
    s.footerRight = m_titles[5]->text();
    return s;
}

bool GridPageSetupDialog::edit(GridPageSettings& page, QWidget* parent)
{
    GridPageSetupDialog dialog(page, parent);
    if (dialog.exec() != 1)
        return false;
    page = dialog.settings();
    return true;
}

} // namespace velmora
