#pragma once

#include "forms/stdado/DesignFile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace velmora {

// The older form's look as its design file keeps it: the file, the columns of its list and
// of its record and detail grids, and the record grid's two key columns. It holds no widget:
// the form turns the columns into its grids.
class FormLayout {
public:
    // Reads the design file of formName ("Tnm\<name>.tnm"), made when missing.
    void open(const QString& formName);
    bool isOpen() const { return m_file != nullptr; }
    StdAdoDesignFile& file() { return *m_file; }

    // A new file gets the list's fields as its columns and its required fields; a file
    // without list columns gets the columns alone, its other sections as they are.
    void writeMissingListColumns(const std::vector<DesignColumn>& fields, const std::vector<DesignColumn>& required);
    // The list's columns as the file gives them, those the list knows (known: a field name)
    // in order; none after clearListColumns.
    void readListColumns(const std::function<bool(const QString&)>& known);
    void clearListColumns() { m_listColumns.clear(); }
    const std::vector<DesignColumn>& listColumns() const { return m_listColumns; }
    // The fields of the list's columns in the file, in order.
    QStringList storedListFields() const;

    // A grid's columns from section; an empty section is first written from ownColumns.
    std::vector<DesignColumn> gridColumns(const QString& section,
                                          const std::function<std::vector<DesignColumn>()>& ownColumns);
    // The record grid's column with the edit button and the one opened at once (upper case),
    // by default its first and second columns; written back to the file.
    struct RecordGridKeys {
        QString editButton;
        QString autoOpen;
    };
    RecordGridKeys recordGridKeys(const QString& section);

    // The column chooser's result: the chosen fields, in order, the first 20 sharing
    // gridWidth; the others' columns go. A field new to the file is captioned by its name.
    void applyChosen(const QStringList& chosen, int gridWidth);

private:
    std::unique_ptr<StdAdoDesignFile> m_file;
    std::vector<DesignColumn> m_listColumns;
};

} // namespace velmora
