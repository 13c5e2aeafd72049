#pragma once

#include <QString>
#include <functional>

class QMenuBar;
class QWidget;

namespace velmora {

class DataSet;
class ListForm;
class StdAdoColumns;
class StdAdoComponents;
class TDDSet;

// The older list form's pages: the list opened at its show (the connection reset once, or
// the table's repair offered when it cannot be read), the pages without content removed,
// each page's data opened and closed as it is shown, the header's caption, the rights on the
// buttons and menu, the closing of the data, and the placing of the record panel and the
// detail buttons. It reaches the form through its widgets, its list, its columns, the fields
// named below and two actions, never the form class itself.
class StdAdoPages {
public:
    struct Form {
        QWidget& widget;
        StdAdoComponents& ui;
        TDDSet& list;
        ListForm& mode;
        StdAdoColumns& columns;
        bool& listWasOpen;        // tAcik
        bool& recordGridWasOpen;  // tAcikRD
        std::function<void()> filter;    // Filitrele
        std::function<void()> showCount; // RecordNoShow
    };

    explicit StdAdoPages(Form form);

    // The list as the show finds it: kept when open, else read by the form's filter.
    void openList();
    // The record page's grid opened at the show when the form starts on that page.
    void openRecordGrid();
    // The detail page without a dataset, and the record page without controls of its own.
    void removeEmptyPages();
    // PCChange: the shown page's data opened, the others' closed; the header's caption.
    void pageChanged();
    // CTSD_Olustur: pattern with each ":FIELD" replaced by the list row's value.
    static QString detailCaption(const QString& pattern, const DataSet& list);
    // Yetkilendirme: the rights of group on the form's buttons and the items of menu.
    void applyRights(const QString& group, const QString& caption, QMenuBar* menu);
    // FormClose: the edited row posted, the list (unless it was open before) and the detail
    // closed.
    void closeData();
    // PCResize and Panel8Resize.
    void centreRecordPanel();
    void spreadDetailButtons();

private:

    Form m_form;
    StdAdoComponents& m_ui;
    TDDSet& m_list;
};

} // namespace velmora
