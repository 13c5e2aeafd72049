/*
 * Holds the values that steer a report run in one shared object, part of which are references to
 * the data module's globals, so a write on either side is seen on the other. Start values are read
 * first, the language suffix is put on the folder names at login, and the folder getters use
 * whatever names are set when they are called.
 */
#include "reports/ReportContext.h"

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "reports/ReportServices.h"

namespace velmora {

ReportContext& ReportContext::current()
{
    static ReportContext context;
    return context;
}

void ReportContext::reset()
{
    // Resetting the reference members also resets the data module's globals behind them, not just
    // this object.
    ReportContext& context = current();
    context.ListOutputType = 0;
    context.ReportTitle.clear();
    context.ReportConditions.clear();
    context.ReportFileName.clear();
    context.ReportPrinter.clear();
    context.PageHeading1.clear();
    context.PageHeading2.clear();
    context.CompanyTitle.clear();
    context.SecondTitle.clear();
    context.RprFolderName = QStringLiteral("RPR");
    context.Fr3FolderName = QStringLiteral("FR3");
    context.FrfFolderName = QStringLiteral("FRF");
}

void ReportContext::readStartValues(ReportServices& services)
{
    bool ok = false;
    const int type = services
                         .GetPcConfig(QStringLiteral("Printer"),
                                      QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
                                      QStringLiteral("0"))
                         .trimmed()
                         .toInt(&ok);
    // Text that is no whole number gives 0, the text window; a number is taken as it is, without a
    // range check.
    ListOutputType = ok ? type : 0;

    IniFile ini(programPath(QStringLiteral("Database.Ini")));
    const QString section = QStringLiteral("Rapor Tasarim");
    const QString key = QStringLiteral("Raporda Standart Unvan2");
    // A missing key is written once with an empty value so that it appears in the file; an
    // existing key, even an empty one, is left alone.
    if (!ini.valueExists(section, key)) {
        ini.writeString(section, key, QString());
        ini.save();
    }
    SecondTitle = ini.readString(section, key);
}

void ReportContext::applyLanguage(bool translationActive, const QString& languageCode)
{
    if (!translationActive)
        return;
    // The names are built anew from their stems, so a second login replaces the suffix instead of
    // adding one: "EN" gives "RPR_en", and a later "DE" gives "RPR_de".
    const QString suffix = QLatin1Char('_') + languageCode.toLower();
    RprFolderName = QStringLiteral("RPR") + suffix;
    Fr3FolderName = QStringLiteral("FR3") + suffix;
    FrfFolderName = QStringLiteral("FRF") + suffix;
}

QString ReportContext::rprFolder() const
{
    return ensureProgramSubFolder(RprFolderName);
}

QString ReportContext::fr3Folder() const
{
    return ensureProgramSubFolder(Fr3FolderName);
}

} // namespace velmora
