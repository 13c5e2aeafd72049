// TFStdAdo's design entries: the column chooser and saving the design.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/ModalResult.h"
#include "core/ui/PasswordGates.h"
#include "forms/stdado/ChooserWidths.h"
#include "forms/stdado/TFKolonD.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTableView>

namespace velmora {

void TFStdAdo::applyChosenColumns(const QStringList& chosen)
{
    const QString section = QStringLiteral("Alanlar");
    IniFile& ini = m_design->ini();
    for (const QString& key : ini.keys(section))
        if (!chosen.contains(key, Qt::CaseInsensitive))
            ini.eraseKey(section, key);
    const std::vector<int> widths = ChooserWidths(DBG->width(), static_cast<int>(chosen.size()));
    for (size_t i = 0; i < widths.size(); ++i) {
        const QString& field = chosen[static_cast<int>(i)];
        QString caption = field; // a new entry: the field's label
        if (ini.valueExists(section, field))
            caption = StdAdoDesignFile::parseColumn(field, ini.readString(section, field)).caption;
        ini.writeString(section, field, StdAdoDesignFile::columnValue(caption, widths[i]));
    }
    for (int i = static_cast<int>(widths.size()); i < chosen.size(); ++i)
        if (!ini.valueExists(section, chosen[i]))
            ini.writeString(section, chosen[i], StdAdoDesignFile::columnValue(chosen[i], 30));
    m_design->save();
    AlanlariOku();
    if (tDBG->isActive())
        applyColumns();
}

void TFStdAdo::AlanlarListedenSe1Click()
{
    if (!AskSystemPassword())
        return;
    TFKolonD chooser(this);
    const QStringList stored = m_design->ini().keys(QStringLiteral("Alanlar"));
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const DataField* field = tDBG->findField(it.key());
        const QString name = field ? field->fieldName() : it.key();
        if (!stored.contains(name, Qt::CaseInsensitive))
            chooser.SrcList->addItem(name);
    }
    chooser.SrcList->sortItems();
    chooser.DstList->addItems(stored);
    chooser.SetButtons();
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
    if (GetConfig(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0"))
            == QLatin1String("1")
        && !AskSystemPassword())
        return;
    if (PC->currentIndex() != 0 || !tDBG->isActive())
        return;
    QHeaderView* header = DBG->horizontalHeader();
    std::vector<DesignColumn> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical) || logical >= tDBG->fieldCount())
            continue;
        const int width = header->sectionSize(logical);
        if (width <= 10)
            continue;
        const QString field = tDBG->field(logical).fieldName();
        QString caption = field;
        for (const DesignColumn& column : m_columns)
            if (column.field.compare(field, Qt::CaseInsensitive) == 0)
                caption = column.caption;
        columns.push_back(DesignColumn{field, caption, width});
    }
    m_design->writeColumns(QStringLiteral("Alanlar"), columns);
    AlanlariOku();
    applyColumns();
}

} // namespace velmora
