#pragma once

#include <QString>

class QWidget;

namespace velmora {

class DataSet;
class GridView;
class TVlmReportDesigner;

// The routines every grid view of the report tool shares: the grid design text of a
// definition (an INI document, UTF-8 with its byte-order mark, a section per column named by
// its field), views over a report's result, sort order, summaries, lookups and captions.
// A view is a GridView over a paged dataset (the server-mode view) or a plain one.

GridView* CreateServerModeView(QWidget* owner);
GridView* CreateServerModeViewOn(QWidget* owner, DataSet* pagedSource);
GridView* CreateDBViewOn(QWidget* owner, DataSet* query);
// Detaches and frees a view; clears the pointer.
void FreeGridView(GridView*& view);

// The ORDER BY list of the view's sort, ranked by sort index: "ADI,TUTAR DESC ".
QString GetGridSortText(const GridView& view);
// A column for every field of the view's data; once the data is open, no column without one.
void SyncGridColumns(GridView& view);
// The same, the view not told: its owner calls columnsChanged() once it has set up every column.
void MatchGridColumns(GridView& view);

// Writes the view's columns into the definition's grid design (nothing for no view or no
// columns).
void SaveGridDesign(const GridView* view, TVlmReportDesigner& definition);
// Reads the definition's grid design into the view, refilling its summary items and default
// values. A key that cannot be read stops the reading and shows "Grid tasarım okunurken hata
// oluştu." with the field; the columns read so far stay. False then.
bool LoadGridDesign(GridView* view, TVlmReportDesigner& definition);
// Copies the definition's summary items into the columns' summaries.
void ApplyGridSummaries(GridView& view, const TVlmReportDesigner& definition);
// The same, the view not told (see MatchGridColumns).
void SetGridSummaries(GridView& view, const TVlmReportDesigner& definition);

// Opens the list of every lookup column ("TcxLookupComboBoxProperties" with a source in its
// AlternateCaption), last column first.
void PrepareLookupColumns(GridView& view, TVlmReportDesigner& definition);
// Opens one lookup column's list ("Q_<field>_<item>") on the definition's data connection and
// gives it to the column's cell editor; a SQL that fails shows "<caption> için oluşturulan SQL
// hatalı." and leaves the list closed and the column without one.
void PrepareLookupColumn(GridView& view, int column, TVlmReportDesigner& definition);

// Every check-box column shows a null as clear; over an Integer field it ticks on 1 and
// clears on 0 (else on the Boolean's values).
void SetCheckBoxValues(GridView& view);

// Captions that only repeat their field's name read as CaptionFromFieldName makes them.
void SetCaptionsFromFieldNames(GridView& view);

} // namespace velmora
