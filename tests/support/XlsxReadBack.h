#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora::test {

// A written .xlsx read back for tests: the parts come out through "unzip -p" and are read
// as XML. Only the first sheet is read.
class XlsxReadBack {
public:
    struct Cell {
        QString value;   // the text, or the number as written
        QString formula; // without "="
        bool text = false;
        int style = 0;
    };
    struct Style {
        QString fontName;
        double fontSize = 0;
        bool bold = false;
        QString fontColor;  // "FFFFFFFF" (alpha first), empty for none
        QString fill;       // the solid fill's colour, empty for none
        QString border;     // the left border's style ("thin", "double"), empty for none
        QString horizontal; // alignment ("right", "center"), empty for general
        bool wrap = false;
        QString numberFormat; // the format code, empty for general
    };

    explicit XlsxReadBack(const QString& path);
    bool ok() const { return m_ok; }

    QString sheetName() const { return m_sheetName; }
    bool has(const QString& ref) const { return m_cells.contains(ref); }
    // The references of every cell the sheet holds, sorted as text.
    QStringList refs() const;
    // All a cell holds and shows, in one line ("12.5|SUM(A1:A2)|value|Arial|8|bold|..."), for
    // comparing two workbooks cell by cell.
    QString describe(const QString& ref) const;
    Cell cell(const QString& ref) const { return m_cells.value(ref); }
    Style style(const QString& ref) const;
    QStringList merges() const { return m_merges; }
    // Width of a column (1 is A), 0 when not set.
    double width(int column) const { return m_widths.value(column); }
    // The last row that holds a cell (1-based).
    int lastRow() const { return m_lastRow; }

    // A part of the archive as bytes; empty when missing.
    static QByteArray part(const QString& path, const QString& name);

private:
    void readStyles(const QByteArray& xml);
    void readSheet(const QByteArray& xml);

    bool m_ok = false;
    QString m_sheetName;
    QHash<QString, Cell> m_cells;
    QStringList m_merges;
    QMap<int, double> m_widths;
    int m_lastRow = 0;
    QList<Style> m_styles;
};

} // namespace velmora::test
