#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace velmora {

class DataSet;
class ListForm;
class StdAdoColumns;
class StdAdoComponents;
class StdAdoRecordPage;
class TDDSet;

// The older list form's record actions as its buttons run them: insert, edit, delete, clone
// and choose on the list page, save and cancel on the record page, the detail page's
// buttons, and the change-log and rights entries. The data work is StdAdoRecordPage's; this
// picks the rows, asks, shows the pages and the messages. It reaches the form through its
// widgets, its list, the fields named below and the actions, never the form class itself.
class StdAdoRecordActions {
public:
    struct Form {
        QWidget& widget;
        StdAdoComponents& ui;
        TDDSet& list;
        ListForm& mode;
        StdAdoRecordPage& page;
        StdAdoColumns& columns;
        bool& recordGridWasOpen; // tAcikRD
        bool& saveAndNew;        // KaydetYeni
        std::function<void()> filter;      // Filitrele
        std::function<void()> showCount;   // RecordNoShow
        std::function<void()> pageChanged; // PCChange
        std::function<void()> newRecord;   // NewRecClick
        std::function<void(int)> done;
        std::function<void()> close;
        std::function<void()> focusPrevious;
    };

    explicit StdAdoRecordActions(Form form);
    ~StdAdoRecordActions();

    // Entering the record grid, leaving the detail grid and the header's images run their
    // actions; the follower is destroyed with this, before the controls.
    void followControls();

    QList<int> selectedListRows() const;
    void showRecord();    // RecordShow
    void newRecord();     // NewRecClick
    void editRecord();    // EditRecClick
    void deleteRows();    // KayitSil
    void choose();        // SelectRecClick
    void cloneRecord();   // CloneRecClick
    void showDetail();    // BtnDetayClick
    void checkRequired(); // ZorunluAlanKontrol
    bool save();          // BtnKaydetClick; whether the row was saved
    void cancel();        // BtnVazgecClick
    void saveAndNew();    // BitBtn10Click
    void deleteRecordGridRow();     // SatirSil
    void recordGridEntered();       // RDBDEnter
    void recordGridColumnEntered(); // RDBDColEnter
    void addDetail();     // BtnAddClick
    void editDetail();    // BitBtn3Click
    void deleteDetails(); // BitBtn4Click
    void cloneDetail();   // BitBtn6Click
    void refreshDetail(); // BitBtn9Click
    void leaveDetail();   // BitBtn1Click
    void detailLeft();    // DBDExit
    void showChangeLog(); // KaytTarihesiLog1Click
    void showRights();    // YetkiTanmlar1Click

private:
    // Makes page the active page; the page logic runs once either way.
    void showPage(QWidget* page);

    Form m_form;
    StdAdoComponents& m_ui;
    TDDSet& m_list;
    std::unique_ptr<QObject> m_events;
};

} // namespace velmora
