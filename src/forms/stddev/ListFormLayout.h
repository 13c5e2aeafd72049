#pragma once

#include <QSize>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

class GridView;

// The standard list form's stored look: the column layout file of its grids (TnmFile2, below
// the program folder) and the size, state and required fields of its row in FORMLAR. It
// holds no widget: the form hands it its grids and its size.
class ListFormLayout {
public:
    // The column layout file, as the system writes it ("Tnm\...\<form>2.tnm").
    QString file;

    // Writes the layout of each named grid to the file, the other sections kept; an error
    // with the path when the folder, the file or the write fails.
    void save(const std::vector<std::pair<QString, GridView*>>& grids) const;
    // Removes the file (the grids go back to their own columns).
    void remove() const;

    struct StoredSize {
        bool maximized = false;
        QSize size; // empty when none is stored
    };
    static std::optional<StoredSize> storedSize(const QString& formName);
    // state: 0 normal, 1 minimized, 2 maximized.
    static void saveSize(const QString& formName, int state, const QSize& size);
    static void saveRequiredFields(const QString& formName, const QString& fields);
    // The form's rows in FORMDETAY and FORMLAR go.
    static void deleteSettings(const QString& formName);

private:
    QString path() const;
};

} // namespace velmora
