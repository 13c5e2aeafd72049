#pragma once

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

// One column of a design section: the key is the field, the value caption + "," + width.
struct DesignColumn {
    QString field;
    QString caption;
    int width = 30;
};

// The settings the showing sequence reads from "Genel", "Başlık" and the tab section.
struct DesignSettings {
    bool dateFilterActive = false;
    QString dateField;           // upper case; read only with the date filter on
    bool dateFieldHasTime = false;
    QStringList requiredFields;  // keys of "Zorunlu Alanlar"
    QString listCaption, recordCaption, detailCaption;
    bool listReadOnly = false;
    QString tabField;            // empty: no tab strip
    int tabWidth = 0;
    QString tabSql;
    QStringList tabValues;       // keys "1".."100" with a value, used when tabSql is empty
};

// The per-form design file "Tnm\" + first 8 characters of the form's name + ".tnm" beside the
// program. Values that are empty when read are written back with their defaults at once, so the
// first show fills the file. Every write is saved; a failed save throws AppError.
class StdAdoDesignFile {
public:
    // Creates the folder "Tnm" when missing and reads the file.
    explicit StdAdoDesignFile(const QString& formName);

    static QString relativePath(const QString& formName);
    // A column value split at its first comma: no comma gives an empty caption, a width that
    // is not a whole number gives 30.
    static DesignColumn parseColumn(const QString& field, const QString& value);
    static QString columnValue(const QString& caption, int width);

    IniFile& ini() { return m_ini; }
    const QString& path() const { return m_ini.path(); }
    bool exists() const { return m_ini.exists(); }

    // The value, or defaultValue written back when it is empty.
    QString readOrWrite(const QString& section, const QString& key, const QString& defaultValue);
    // The value read, always written back (empty becomes defaultValue).
    QString readAndWriteBack(const QString& section, const QString& key, const QString& defaultValue);

    // Read at creation: whether the form opens maximised and its own row limit.
    bool readMaximised();
    QString readMaxRecords(const QString& currentDefault);

    // Read while the form is shown, in the order the form reads them (the keys of a new file
    // are written in this order). detailGrid: the detail grid has a data source.
    DesignSettings readSettings(const QString& formCaption, bool detailGrid, bool* detailReadOnly = nullptr);

    std::vector<DesignColumn> columns(const QString& section) const;
    // Replaces the section by the columns, in order.
    void writeColumns(const QString& section, const std::vector<DesignColumn>& columns);
    // "Zorunlu Alanlar": field -> caption.
    void writeRequired(const std::vector<DesignColumn>& required);

    void save();

private:
    IniFile m_ini;
};

} // namespace velmora
