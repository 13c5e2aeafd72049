#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class DataSet;
class GridView;
class StdAdoDesignFile;

// The older form's print layouts in "Tsr": the list's N8 + ".Lst" (N8 the first 8 characters
// of the form's name), the record's layout + ".Rpf"/".FR3", the detail's D7 + ".Rpf" and
// D7 + ".Lst" (D7 "D" and 7 characters), and the record's print entries in its design file.
// A layout is written only when missing: an existing one is never changed, and one that
// cannot be read is an error with its path.
class PrintLayouts {
public:
    explicit PrintLayouts(const QString& formName) : m_formName(formName) {}

    QString N8() const;
    QString D7() const;
    static QString path(const QString& fileName);
    // The folder "Tsr", made when missing.
    static void makeFolder();
    // False when missing; an error with its path when it exists but cannot be read.
    static bool readable(const QString& fileName);

    // The list layout from grid's columns when missing (none without a grid).
    void writeListLayout(const GridView* grid, const QString& title) const;
    // The list layout written again from grid's columns.
    void rewriteListLayout(const GridView& grid, const QString& title) const;
    // The detail's record layout from its fields (one line per field, its name and its
    // marker) and its list layout from its grid, when missing; their file names.
    QString detailRecordLayout(const DataSet& detail) const;
    QString detailListLayout(const GridView& grid, const QString& title) const;

    // The record's print entries ("Raporlar") as they were read; an empty section gets the
    // form's own entry. Whether the record prints through its design ("FRF Dizaynı Kullan",
    // "1" written when missing).
    QStringList recordEntries(StdAdoDesignFile& file) const;
    static bool recordUsesDesign(StdAdoDesignFile& file);

private:
    QString m_formName;
};

} // namespace velmora
