/*
 * Puts the logo and the header texts into a report design by looking up objects under fixed names.
 * The table kObjects says which value each name takes and which fillers may touch it;
 * HeaderValues::current collects the values, and FillDesignHeader walks the table against the
 * design. The design has to be loaded first, because names it does not hold are skipped without an
 * error.
 */
#include "reports/band/DesignHeader.h"

#include "core/datamodule/DataModuleIdentity.h"
#include "core/datamodule/TFSDM.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/report/PictureObject.h"
#include "platform/report/Report.h"
#include "platform/report/TextObject.h"
#include "reports/ReportContext.h"

#include <QFileInfo>

#include <initializer_list>

namespace velmora {

namespace {

enum Value { Logo, Company, Second, Conditions, Title, User };

// A further header object needs only a row in kObjects, unless it takes a new kind of value, which
// also needs a case in textOf.
struct HeaderObject {
    const char* name;
    Value value;
    std::initializer_list<HeaderFiller> fillers;
};

constexpr auto R = HeaderFiller::Runner;
constexpr auto Q = HeaderFiller::QueryRunner;
constexpr auto E = HeaderFiller::Export;
constexpr auto C = HeaderFiller::Chooser;

// Lookups are without case, so "Logo" and "LOGO" are one object.
const HeaderObject kObjects[] = {
    {"Picture1", Logo, {R, Q, E}},
    {"PictureLogo", Logo, {R, Q}},
    {"PictureLogo2", Logo, {R, Q}},
    {"Logo", Logo, {Q, C}},
    {"Unvan1", Company, {R, Q, E, C}},
    {"Unvan2", Second, {R, Q, E, C}},
    {"Kosullar", Conditions, {R, Q, E, C}},
    {"Baslik", Title, {R, Q, E, C}},
    {"YetkiliAdi", User, {R, Q, E}},
    {"Yetkili", User, {R, Q}},
    {"Yetkili2", User, {R, Q}},
};

QString textOf(Value value, const HeaderValues& values)
{
    switch (value) {
    case Company:
        return values.companyTitle;
    case Second:
        return values.secondTitle;
    case Conditions:
        return values.conditions;
    case Title:
        return values.title;
    case User:
        return values.userName;
    case Logo:
        break;
    }
    return QString();
}

} // namespace

// Without a logo file or a data module the logo path or user name stays empty, and the objects for
// them keep what the design holds.
HeaderValues HeaderValues::current(const ReportContext& context)
{
    HeaderValues values;
    const QString logo = programPath(QStringLiteral("LOGO\\LOGO.JPG"));
    if (QFileInfo(logo).isFile())
        values.logoPath = logo;
    values.companyTitle = HotelName();
    values.secondTitle = context.SecondTitle;
    values.conditions = context.ReportConditions;
    values.title = context.ReportTitle;
    values.userName = FSDM ? FSDM->UserName : QString();
    return values;
}

void FillDesignHeader(report::Report& design, HeaderFiller filler, const HeaderValues& values)
{
    for (const HeaderObject& object : kObjects) {
        if (std::find(object.fillers.begin(), object.fillers.end(), filler) == object.fillers.end())
            continue;
        report::ReportNode* node = design.findObject(QString::fromLatin1(object.name));
        if (!node)
            continue;
        if (object.value == Logo) {
            // The cast gives null for an object of this name that is not a picture, which is then
            // left alone.
            if (auto* picture = dynamic_cast<report::PictureObject*>(node); picture && !values.logoPath.isEmpty())
                picture->loadFile(values.logoPath);
            continue;
        }
        auto* text = dynamic_cast<report::TextObject*>(node);
        const QString value = textOf(object.value, values);
        // Company and second title are written even when empty, which wipes the text drawn in the
        // design; an empty title, condition text or user name leaves the drawn text standing.
        const bool always = object.value == Company || object.value == Second;
        if (text && (always || !value.isEmpty()))
            text->setText(value);
    }
}

} // namespace velmora
