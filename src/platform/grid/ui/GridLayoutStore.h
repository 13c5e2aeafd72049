#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class GridView;
class IniFile;

// A grid view's layout in an INI file under the view's name: a section "<name>" with the view's
// switches and a section "<name>.<field>" per column with its Index, Caption, FieldName,
// Visible, Width, GroupIndex, SortOrder (0 none, 1 ascending, 2 descending), SortIndex,
// AlternateCaption, Tag, the editor's Properties (class name, then Properties.KeyFieldNames,
// .ListFieldNames, .DisplayFormat, .Kind, .Alignment) and the three summaries (Summary.FooterKind/Format, Summary.GroupFooterKind/Format,
// Summary.GroupKind/Format; kinds 0 none, 1 sum, 2 minimum, 3 maximum, 4 count, 5 average).
class GridLayoutStore {
public:
    // Replaces the view's sections; the caller saves the file.
    static void save(const GridView& view, IniFile& ini, const QString& name);
    // Applies what the file holds; a missing key leaves the current value, a section of a
    // field the view lacks is skipped. Returns the skipped sections. Grouping and order are
    // applied (the list is read again) when they differ from the view's.
    static QStringList restore(GridView& view, const IniFile& ini, const QString& name);
};

} // namespace velmora
