#pragma once

#include "reports/text/TextReportSinks.h"

namespace velmora {

// The text engine's XML output: the rows in the rowset persistence form (AdoXmlWriter). A
// dataset's rows keep their field kinds and sizes; other sources give their report kinds.
class XmlDataFile : public XmlDataSink {
public:
    void saveXml(ReportRowSource* data, const QString& path) override;

    static QByteArray document(ReportRowSource& data);
};

} // namespace velmora
