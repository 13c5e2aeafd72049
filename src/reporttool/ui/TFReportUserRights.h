#pragma once

#include "forms/stddev/TFStdDev.h"

#include <memory>

namespace velmora {

class GridCellDelegate;

// "Rapor Yetkileri": which user group may see which report of the tree (RT_USERRIGHTS), on
// the setup database. Opened with the filter "REPORTID=0<id>" it is the list of one report,
// and "Kullanıcı Gruplarını Ekle" gives every group without a row for it one that lets it see
// the report; opened otherwise that command is off.
class TFReportUserRights : public TFStdDev {
    Q_OBJECT
public:
    explicit TFReportUserRights(QWidget* parent = nullptr);
    ~TFReportUserRights() override;

    std::unique_ptr<TDDSet> TRT_REPORTS;
    QAction* dxBarButton1 = nullptr;

    // The report of the opening filter; 0 when it names none.
    int reportId() const { return m_reportId; }
    // The report id of a filter "REPORTID=0<id>"; 0 when it is not one.
    static int ReportIdOfFilter(const QString& filter);

    void dxBarButton1Click();
    // Before the group-name list drops down: only groups; after it closes: every user again.
    void DBGUSERGNAMEPropertiesInitPopup();
    void DBGUSERGNAMEPropertiesCloseUp();

protected:
    void FormShow() override;
    void tDBGBeforeOpen() override;

private:
    int m_reportId = 0;
};

void InstallReportToolForms();

} // namespace velmora
