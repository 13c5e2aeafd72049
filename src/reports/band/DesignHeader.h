#pragma once

#include <QString>

namespace velmora {

namespace report {
class Report;
}

struct ReportContext;

// Who fills a design's header objects: the runners, the query runner, the export, the
// chooser. Each fills its own set of the named objects.
enum class HeaderFiller { Runner, QueryRunner, Export, Chooser };

// The values the header objects take.
struct HeaderValues {
    QString logoPath; // the logo picture file; empty when there is none
    QString companyTitle;
    QString secondTitle;
    QString conditions;
    QString title;
    QString userName;

    // The program's: "LOGO\LOGO.JPG" when it exists, the company title read afresh, the
    // report globals and the logged-in user's name.
    static HeaderValues current(const ReportContext& context);
};

// Fills the objects of the filler's set wherever they are in the design: pictures with the
// logo when there is one, texts with their values (conditions, title and user name only
// when not empty).
void FillDesignHeader(report::Report& design, HeaderFiller filler, const HeaderValues& values);

} // namespace velmora
