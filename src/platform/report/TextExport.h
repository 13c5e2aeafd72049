#pragma once

#include "platform/report/PreparedReport.h"

#include <QByteArray>
#include <QStringList>

namespace velmora::report {

// Prepared pages as plain text in code page 1254 with CR LF: every page on the character grid
// of dot-matrix pages, without frames or lines, without empty lines, and with the columns that
// are blank on every line of the report taken out (a run of them keeps one blank between texts),
// so each column stands at the same place on every page.
class TextExport {
public:
    static QStringList lines(const PreparedReport& report);
    static QByteArray toBytes(const PreparedReport& report);
    static void write(const PreparedReport& report, const QString& path);
};

} // namespace velmora::report
