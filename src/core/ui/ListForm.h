#pragma once

#include <QString>

namespace velmora {

// What the form opener asks of a list form (the standard list form TFStdDev and the older
// TFStdAdo derive from this beside TFormML). The data operations act on the data set behind
// the list's grid; its filter is that data set's eFilter.
class ListForm {
public:
    enum class Kind { StdDev, StdAdo };

    virtual ~ListForm() = default;

    virtual Kind listKind() const = 0;

    virtual QString eFilter() const = 0;
    virtual void setEFilter(const QString& filter) = 0;
    // Closes the data set when it is open.
    virtual void closeData() = 0;
    // Closes the data set, clears its command text and opens it again; when it fails to open
    // because columns are missing, adds them (AddMissingColumns), which opens it.
    virtual void reopenData() = 0;
    // Appends a new row in insert state.
    virtual void insertRow() = 0;
    // Starts editing the current row, unless the data set is read-only.
    virtual void editRow() = 0;
    virtual bool hasRows() const = 0;
    // The SELECT the data set ran last.
    virtual QString commandText() const = 0;
    // ShowTableList: the list shows a table, or the rows of a SELECT (which then survives
    // closing the data set); the form names itself after the table ("F" + the table of a
    // SELECT, else the table name) and binds its grid, sizing the columns to fill the width
    // when fewer than 10 are visible.
    virtual void setTableSource(const QString& tableOrSql) = 0;

    // Page to start on (the absolute value of the opening mode).
    int AP = 0;
    // Runs modally (not kept in the open-forms tab bar).
    bool Modal = false;
    // Opened to choose a row for another form.
    bool SecModu = false;
    // A row was chosen (SelectedValue holds its first field).
    bool Secildi = false;
    // The filter the list was opened with (TFStdDev).
    QString OrgEFilter;
    QString FCSRFilitre;
    // The caption ShowTableList gave the list.
    QString CTSG;
};

} // namespace velmora
