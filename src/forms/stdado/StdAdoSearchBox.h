#pragma once

#include "platform/dataset/FieldKind.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace velmora {

class GridView;
class ListForm;
class StdAdoComponents;
class StdAdoListFilter;
class TDDSet;

// The older list form's search box: finding the row whose search column begins with the
// typed text (by SQL on a list read in pages), the rows selected in the list grid, moving by
// the box's keys, and the wheel. It reaches the form through its widgets, its list, its
// filter and its opening mode, never the form class itself.
class StdAdoSearchBox {
public:
    struct Form {
        StdAdoComponents& ui;
        TDDSet& list;
        ListForm& mode;
        StdAdoListFilter& filter;
        const QString& allFilter; // the WHERE of the list's statement
    };

    explicit StdAdoSearchBox(Form form);

    // The search column is the list grid's first ("&Bul " and its caption on the button).
    void followFirstColumn();
    // Bul: the row of the search column's value (LBul's field) typed in EAra, selected.
    void find();
    // BBulClick: the focus to the box, and find what it holds.
    void findClicked();
    // EAraChange: found while typing unless the list has more rows than limit().
    void textChanged();
    // EAraKeyUp: Enter finds, End, Home, Up and Down move; whether the key was taken.
    bool keyUp(int key);
    // The row limit of search-as-you-type: 100 (2000 in pick mode) unless configured.
    int limit() const;
    // HepsiniSe1Click: every row from the current one to the last selected.
    void selectAll();
    // DBGColEnter: a lookup column entered while editing drops its list down.
    void columnEntered(int column);
    // DBGridMouseWheel: the grid's dataset moves by scrollLines() rows a notch.
    static void wheel(GridView* grid, int angleDelta);
    static int scrollLines();

    // What text looks for in a field of kind: the value and the locate options; nothing
    // while the text is no value of the kind yet. A date of neither "dd.MM" nor
    // "dd.MM.yyyy" that is complete but wrong raises.
    struct Sought {
        QVariant value;
        int options = 0;
    };
    static std::optional<Sought> sought(FieldKind kind, const QString& text, const QDate& today);
    // The list's first value of field that begins with text (case aside) under where, in
    // order completed by the table's key, as the list's pages are read.
    static std::optional<QVariant> firstValueStartingWith(const TDDSet& list, const QString& field, const QString& text,
                                                         const QString& where, const QString& order);

private:
    void selectRow(int recNo, bool selected);

    Form m_form;
    StdAdoComponents& m_ui;
    TDDSet& m_list;
};

} // namespace velmora
