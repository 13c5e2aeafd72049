/*
 * Keeps the column layout of a form in its design file and hands it out as plain column lists.
 * open() has to come first, because the other methods that touch the file use it without a check.
 * A form normally fills a missing list section with writeMissingListColumns() and then loads it
 * with readListColumns(), which holds the result in memory. applyChosen() changes only the file,
 * so the list has to be read again to show the new choice.
 */
#include "forms/stdado/FormLayout.h"

#include "forms/stdado/ChooserWidths.h"

namespace velmora {

namespace {

const QString kListSection = QStringLiteral("Alanlar");

} // namespace

void FormLayout::open(const QString& formName)
{
    m_file = std::make_unique<StdAdoDesignFile>(formName);
}

void FormLayout::writeMissingListColumns(const std::vector<DesignColumn>& fields,
                                         const std::vector<DesignColumn>& required)
{
    if (!m_file->exists()) {
        m_file->writeColumns(kListSection, fields);
        m_file->writeRequired(required);
    } else if (m_file->ini().keys(kListSection).isEmpty()) {
        // An existing file keeps its required fields as they are, even when it has none.
        m_file->writeColumns(kListSection, fields);
    }
}

void FormLayout::readListColumns(const std::function<bool(const QString&)>& known)
{
    // Starting from empty keeps a repeated read from doubling the columns. Unknown fields are left
    // out in memory only; their entries stay in the file.
    m_listColumns.clear();
    for (const DesignColumn& column : m_file->columns(kListSection))
        if (known(column.field)) // an unknown field is skipped
            m_listColumns.push_back(column);
}

QStringList FormLayout::storedListFields() const
{
    return m_file->ini().keys(kListSection);
}

std::vector<DesignColumn> FormLayout::gridColumns(const QString& section,
                                                  const std::function<std::vector<DesignColumn>()>& ownColumns)
{
    // ownColumns is called only when the section has no keys, so the caller's work is spared once
    // the file is filled.
    if (m_file->ini().keys(section).isEmpty())
        m_file->writeColumns(section, ownColumns());
    return m_file->columns(section);
}

FormLayout::RecordGridKeys FormLayout::recordGridKeys(const QString& section)
{
    const QStringList keys = m_file->ini().keys(section);
    const QString params = QStringLiteral("Record Form Detay Parametreleri");
    RecordGridKeys result;
    // value() gives an empty name when the section has too few keys. With the keys KODU and ADI
    // and nothing stored yet, KODU becomes the button column and ADI the one opened.
    result.editButton = m_file->readOrWrite(params, QStringLiteral("Edit Buton Kolonu"), keys.value(0)).toUpper();
    m_file->readAndWriteBack(params, QStringLiteral("Edit Buton Kolonu"), result.editButton);
    result.autoOpen = m_file->readOrWrite(params, QStringLiteral("Otomatik Acilacak Kolon"), keys.value(1)).toUpper();
    if (!result.autoOpen.isEmpty())
        m_file->readAndWriteBack(params, QStringLiteral("Otomatik Acilacak Kolon"), result.autoOpen);
    return result;
}

void FormLayout::applyChosen(const QStringList& chosen, int gridWidth)
{
    IniFile& ini = m_file->ini();
    // An empty choice clears the whole section, which writeMissingListColumns() fills again when
    // it is next called.
    for (const QString& key : ini.keys(kListSection))
        if (!chosen.contains(key, Qt::CaseInsensitive))
            ini.eraseKey(kListSection, key);
    const std::vector<int> widths = ChooserWidths(gridWidth, static_cast<int>(chosen.size()));
    for (size_t i = 0; i < widths.size(); ++i) {
        const QString& field = chosen[static_cast<int>(i)];
        QString caption = field;
        // Only the width changes for a field already in the file: "Kod,80" with a share of 200
        // becomes "Kod,200".
        if (ini.valueExists(kListSection, field))
            caption = StdAdoDesignFile::parseColumn(field, ini.readString(kListSection, field)).caption;
        ini.writeString(kListSection, field, StdAdoDesignFile::columnValue(caption, widths[i]));
    }
    // Fields past the shared widths keep their entry; only those new to the file are added, with
    // width 30.
    for (int i = static_cast<int>(widths.size()); i < chosen.size(); ++i)
        if (!ini.valueExists(kListSection, chosen[i]))
            ini.writeString(kListSection, chosen[i], StdAdoDesignFile::columnValue(chosen[i], 30));
    m_file->save();
}

} // namespace velmora
