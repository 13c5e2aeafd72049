/*
 * Stands in for the services and output sinks around the report engine, so that a test can script
 * what the engine gets and read back what it did. Settings come from two hash tables, and
 * questions are noted before they are answered. The recording sinks append one entry per output to
 * a shared call list, whose order is the order in which the engine produced them. The fixture ties
 * this to a temporary program folder and converts between lines and the bytes of a text file.
 */
#include "support/ReportTestSupport.h"

#include "platform/FormatSettings.h"
#include "reports/text/TextLinesFile.h"
#include "BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::test {

namespace {

// Tests fill the tables with the same joined form, for example "Report|Printer" for section
// "Report" and key "Printer". Both lookups are exact, so a difference in letter case falls back to
// the default.
QString settingKey(const QString& section, const QString& key)
{
    return section + QLatin1Char('|') + key;
}

} // namespace

QString FakeReportServices::GetConfig(const QString& section, const QString& key, const QString& defaultValue)
{
    return config.value(settingKey(section, key), defaultValue);
}

// Reads its own table without looking in config, so a value put there does not show up here.
QString FakeReportServices::GetPcConfig(const QString& section, const QString& key, const QString& defaultValue)
{
    return pcConfig.value(settingKey(section, key), defaultValue);
}

bool FakeReportServices::ConfirmBox(const QString& text)
{
    confirmations.append(text);
    return confirmAnswer;
}

// Notes the key, then leaves the decision to the base class, so the real password rule stays under
// test.
bool FakeReportServices::AskPassword(const QString& key, const QString& defaultValue)
{
    passwordKeys.append(key);
    return ReportServices::AskPassword(key, defaultValue);
}

// Only 125 has a wording; another amount gives "?", which shows up in the printed text.
QString FakeReportServices::SayiyiYaziyaCevir(double amount)
{
    return amount == 125 ? QStringLiteral("YÜZYİRMİBEŞ") : QStringLiteral("?");
}

// The sinks point at this object without owning it, so it must outlive the engine run that uses
// them. Text file output is not recorded here: it goes to the given sink, or stays null.
TextReportSinks RecordingSinks::sinks(TextFileSink* textFile)
{
    TextReportSinks s;
    s.textWindow = this;
    s.rawPrint = this;
    s.excel = this;
    s.reportDesign = this;
    s.xml = this;
    s.textFile = textFile;
    return s;
}

void RecordingSinks::showTextWindow(const QString& caption, const QStringList& lines)
{
    calls.push_back({QStringLiteral("window"), caption, lines, nullptr});
}

std::optional<QString> RecordingSinks::choosePrinter(const QStringList&, int)
{
    ++dialogShown;
    return chosenPrinter;
}

void RecordingSinks::printTextRaw(const QStringList& lines, const QString& printerName, const QString& heading1,
                                  const QString& heading2)
{
    pageHeading1 = heading1;
    pageHeading2 = heading2;
    calls.push_back({QStringLiteral("raw"), printerName, lines, nullptr});
}

void RecordingSinks::ExportListToExcel(ReportRowSource* data, const QString& fileName)
{
    calls.push_back({QStringLiteral("excel"), fileName, {}, data});
}

// The call is recorded even when prepares is false, so a test can see the attempt that failed.
bool RecordingSinks::prepareFromLayout(ReportRowSource* master, const QString& layoutName)
{
    calls.push_back({QStringLiteral("design"), layoutName, {}, master});
    return prepares;
}

// Writes a small real file, so code that looks for the saved design finds one. The path is
// recorded first and stays listed when the file cannot be opened, as in a folder that does not
// exist.
bool RecordingSinks::saveDesign(const QString& path)
{
    savedDesigns.append(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("<design/>") > 0;
}

void RecordingSinks::showPreview()
{
    calls.push_back({QStringLiteral("preview"), QString(), {}, nullptr});
}

void RecordingSinks::RunFastReportOnQuery(const QString& designName, ReportRowSource* data)
{
    calls.push_back({QStringLiteral("fr3"), designName, {}, data});
}

void RecordingSinks::saveXml(ReportRowSource* data, const QString& path)
{
    calls.push_back({QStringLiteral("xml"), path, {}, data});
}

QStringList RecordingSinks::outputs() const
{
    QStringList names;
    for (const Call& call : calls)
        names.append(call.output);
    return names;
}

// The context and the formats are global, so they are reset on both sides: before, against
// leftovers of an earlier test, and after, while the folder and clock members still exist.
ReportTest::ReportTest()
{
    ReportContext::reset();
    FormatSettings::reset();
}

ReportTest::~ReportTest()
{
    ReportContext::reset();
    FormatSettings::reset();
}

void ReportTest::writeLayout(const QString& name, const QStringList& lines) const
{
    folder.writeFile(QStringLiteral("Tsr/") + name, fileBytes(lines));
}

// A missing file marks the test as failed but does not stop it; the caller then gets empty bytes.
QByteArray ReportTest::dataFile(const QString& name)
{
    const QString path = velmora::buildpaths::testDataDir() + QStringLiteral("/reports/") + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing test data " << path.toStdString();
    return file.readAll();
}

QStringList ReportTest::dataLines(const QString& name)
{
    return TextLinesFile::splitLines(CodePage::decodeText(dataFile(name)));
}

QByteArray ReportTest::fileBytes(const QStringList& lines)
{
    return CodePage::encodeText(TextLinesFile::joinLines(lines));
}

} // namespace velmora::test
