// TFStdAdo's design entries: the column chooser and saving the design.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/settings/SettingsStore.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/PasswordGates.h"
#include "forms/stdado/TFKolonD.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTableView>

#include "platform/grid/ui/GridView.h"

namespace velmora {

// Lets the user pick which list columns show and saves the grid's current column widths and order
// as the stored layout. The chooser sorts the dataset's fields into unused and stored ones and
// passes the confirmed list here, while saving reads the header of the grid on the current page
// and writes that page's section. Both paths work on the same layout object and end in AlanlariOku
// and a repaint, so the stored layout has to be changed before that call.
void TFStdAdo::applyChosenColumns(const QStringList& chosen)
{
    m_columns->layout().applyChosen(chosen, DBG->width());
    AlanlariOku();
    update();
}

void TFStdAdo::AlanlarListedenSe1Click()
{
    if (!AskSystemPassword())
        return;
    TFKolonD chooser(this);
    const QStringList stored = m_columns->layout().storedListFields();
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        const QString name = tDBG->field(i).fieldName();
        // Case is ignored, so a stored "adi" keeps the field "ADI" out of the source list and no
        // field is offered twice.
        if (!stored.contains(name, Qt::CaseInsensitive))
            chooser.SrcList->addItem(name);
    }
    chooser.DstList->addItems(stored);
    chooser.SetButtons();
    // A runColumnChooser that is set takes the place of the modal dialog; its result is judged the
    // same way, and anything but Ok leaves the layout untouched.
    const int result = runColumnChooser ? runColumnChooser(chooser) : chooser.exec();
    if (result != ModalResult::Ok)
        return;
    QStringList chosen;
    for (int i = 0; i < chooser.DstList->count(); ++i)
        chosen << chooser.DstList->item(i)->text();
    applyChosenColumns(chosen);
}

void TFStdAdo::ListeAlanlarnKaydet1Click()
{
    // The password is asked only when the setting is "1"; with the default "0" the design is saved
    // without asking.
    if (GetConfig(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0"))
            == QLatin1String("1")
        && !AskSystemPassword())
        return;
    // The page's grid: its visible columns wider than the limit, in their order on screen.
    const auto visibleColumns = [](GridView* grid, int narrowest) {
        std::vector<DesignColumn> columns;
        QHeaderView* header = grid->table()->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int c = header->logicalIndex(visual);
            if (c < 0 || c >= static_cast<int>(grid->columns().size()) || header->isSectionHidden(c))
                continue;
            const GridColumn& column = grid->columns()[size_t(c)];
            const int width = header->sectionSize(c);
            // The limit itself is excluded: with 10, a column 10 pixels wide is dropped and one of
            // 11 is kept.
            if (width > narrowest)
                columns.push_back(DesignColumn{column.fieldName, column.caption, width});
        }
        return columns;
    };
    QWidget* page = PC->currentWidget();
    if (page == TSG) {
        m_columns->layout().file().writeColumns(QStringLiteral("Alanlar"), visibleColumns(DBG, 10));
    } else if (TSD && page == TSD && DBD) {
        m_columns->layout().file().writeColumns(QStringLiteral("Detay Alanlar"), visibleColumns(DBD, 20));
    } else if (TSR && page == TSR && RDBD && recordData()) {
        m_columns->layout().file().writeColumns(QStringLiteral("Record Form Detay Alanlar"), visibleColumns(RDBD, 20));
    } else {
        return;
    }
    AlanlariOku();
    update();
}

} // namespace velmora
