#include "core/datamodule/TFSDM.h"

#include "platform/Clock.h"

namespace velmora {

QDate TFSDM::ProgramDate()
{
    return Clock::instance().now().date();
}

void TFSDM::RecordAccess(const QString&) {}
void TFSDM::ShowLoginStatus() {}
QString TFSDM::LoginStatusText(QString*) { return {}; }
void TFSDM::RecordFormName(const QString&) {}
void TFSDM::GorunumuAyarla() {}
QDateTime TFSDM::SQLLookupDate(const QString&, TVelmoraDB*) { return {}; }
int TFSDM::SQLCount(const QString&) { return 0; }
void TFSDM::tUserNewRecord(DataSet&) {}
void TFSDM::tUserBeforeDelete(DataSet&) {}
void TFSDM::tMesajNewRecord(DataSet&) {}
void TFSDM::tDovizAfterOpen(DataSet&) {}
void TFSDM::tDovizDNewRecord(DataSet&) {}
void TFSDM::tKurGirNewRecord(DataSet&) {}

} // namespace velmora
