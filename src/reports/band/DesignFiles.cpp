/*
 * Puts report files in place on disk: a design copied into a language folder or fetched from the
 * update server, and a plain text layout built from grid columns. The routines do not call each
 * other; they share the folders beside the program, and the globals TranslationActive and
 * UserLanguage steer both the copy and the layout. Both of these leave a file that is already
 * there alone, so an edited one survives later calls.
 */
#include "reports/band/DesignFiles.h"

#include "core/i18n/Translate.h"
#include "core/util/FileContents.h"
#include "core/util/ProgramFolders.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "reports/ReportServices.h"

#include <QFileInfo>

#include <algorithm>

namespace velmora {

namespace {

bool fileIn(const QString& folder, const QString& name)
{
    return QFileInfo::exists(PathResolver::resolve(folder, name));
}

// The decimals a fractional field prints with: those of its display format ("#,##0.00",
// "0.###"), else the two of money.
int fieldDecimals(const DataField& field)
{
    // Only the part before the first semicolon counts: "#,##0.00;-#,##0.00" is read as "#,##0.00"
    // and gives 2. An empty format also gives 2, while one without a point, such as "0", gives 0.
    const QString pattern = field.displayFormat().section(QLatin1Char(';'), 0, 0);
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    if (point < 0)
        return pattern.isEmpty() ? 2 : 0;
    int decimals = 0;
    for (qsizetype i = point + 1; i < pattern.size() && (pattern.at(i) == QLatin1Char('0') || pattern.at(i) == QLatin1Char('#'));
         ++i)
        ++decimals;
    return decimals;
}

bool isFractional(FieldKind kind)
{
    return kind == FieldKind::Float || kind == FieldKind::Currency || kind == FieldKind::Bcd || kind == FieldKind::FmtBcd;
}

bool isNumeric(FieldKind kind)
{
    switch (kind) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::Boolean:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Bcd:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt:
        return true;
    default:
        return false;
    }
}

} // namespace

void CopyLanguageReportFile(const QString& AFileName, const QString& AFolderBase)
{
    if (!TranslationActive)
        return;
    const QString language = UserLanguage.toLower();
    const QString english = GetProgramSubFolder(AFolderBase + QStringLiteral("_en"));
    const QString base = GetProgramSubFolder(AFolderBase);
    // With AFolderBase "FR3" and language "TR" the target is "FR3_tr". For English the English
    // folder is itself the target, so only the base folder can be the source.
    if (language.toUpper() != QLatin1String("EN")) {
        const QString target = GetProgramSubFolder(AFolderBase + QLatin1Char('_') + language);
        if (fileIn(target, AFileName))
            return;
        const QString source = fileIn(english, AFileName) ? english : base;
        CopyFileContents(PathResolver::resolve(source, AFileName), PathResolver::resolve(target, AFileName));
    } else if (!fileIn(english, AFileName)) {
        CopyFileContents(PathResolver::resolve(base, AFileName), PathResolver::resolve(english, AFileName));
    }
}

bool UpdateReportFromFtp(ReportServices& services, const QString& AFileName, const QString& AFolder,
                         const QString& AVersion)
{
    if (services.GetConfig(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"),
                           QStringLiteral("1"))
        == QLatin1String("0"))
        return false;
    QString folder = AFolder;
    // A backslash anywhere in AFolder stops this, so a nested folder has to be passed with its
    // closing backslash.
    if (!folder.contains(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    // AFileName may list several files separated by semicolons. The first stands for all of them
    // in the existence tests, while the whole list goes to the download and is the key of the
    // version record.
    const QString local = programPath(folder + AFileName.section(QLatin1Char(';'), 0, 0));
    const QString section = QStringLiteral("Rapor Versiyon");
    // AVersion is also the fallback value, so a missing record compares equal and does not by
    // itself cause a download.
    const bool needed = !QFileInfo::exists(local) || services.GetConfig(section, AFileName, AVersion) != AVersion;
    if (!needed)
        return false;
    services.FtpDosyalariIndir(folder + AFileName, QString());
    if (QFileInfo::exists(programPath(folder + AFileName.section(QLatin1Char(';'), 0, 0))))
        services.SetConfig(section, AFileName, AVersion);
    return true;
}

QString ReplaceFileExtension(const QString& AFileName, const QString& ANewExt)
{
    const QString name = AFileName.toUpper();
    const int point = name.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return name;
    return name.left(point) + ANewExt.toUpper();
}

void CreateTsrFromGrid(const std::vector<LayoutColumn>& columns, const DataSet* dataSet, const QString& AFileName,
                       const QString& ATitle)
{
    if (fileIn(programPath(QStringLiteral("TSR")), AFileName))
        return;
    const bool turkish = UserLanguage.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0;
    // Lines up the right-hand block: " [UNVAN1" is 8 characters, with 77 blanks and the bracket
    // 86, with the blank before "Saat" 87, which is the width the first line is padded to.
    const QString blanks77(77, QLatin1Char(' '));
    QStringList lines;
    lines << QString();
    lines << (turkish ? QStringLiteral(" Velmora Bilisim") : QStringLiteral(" Velmora")).leftJustified(87)
                 + (turkish ? QStringLiteral("Tarih : [BUGUN   ]") : QStringLiteral("Date  : [BUGUN   ]"));
    lines << QStringLiteral(" [UNVAN1") + blanks77 + QLatin1Char(']')
                 + (turkish ? QStringLiteral(" Saat  : [>BUSAAT ]") : QStringLiteral(" Time  : [>BUSAAT ]"));
    lines << QStringLiteral(" [UNVAN2") + blanks77 + QLatin1Char(']')
                 + (turkish ? QStringLiteral(" Yetki.: [PYETKILI]") : QStringLiteral(" User  : [PYETKILI]"));
    lines << QLatin1Char(' ') + ATitle;
    lines << QString();

    QString captions, dashes, details;
    for (const LayoutColumn& column : columns) {
        QString name = column.fieldName;
        const DataField* field = dataSet ? dataSet->findField(name) : nullptr;
        // The clamp keeps the count to the single digit written into the field mark. A null
        // dataSet or an unknown field gives 0 and no mark.
        const int decimals = field && isFractional(field->kind()) ? std::clamp(fieldDecimals(*field), 0, 9) : 0;
        // A fractional column keeps its decimals ("|2FIYAT"): a plain ">" prints whole numbers.
        if (decimals > 0)
            name.prepend(QLatin1Char('|') + QString::number(decimals));
        else if (field && isNumeric(field->kind()))
            name.prepend(TranslationActive ? QLatin1Char('|') : QLatin1Char('>'));
        // Eight pixels count as one character, then the width grows to hold the marked name and
        // its two brackets. "|2FIYAT" has 7 characters, so a 40-pixel column goes from 5 to 9;
        // otherwise the details would shift out from under their captions.
        int w = column.widthPx / 8;
        if (w < name.size() + 2)
            w = name.size() + 2;
        const QString upper = name.toUpper();
        if ((upper == QStringLiteral("TARİH") || upper == QLatin1String("TARIH")) && w < 10)
            w = 10;
        // A column takes w + 1 characters in all three lines: a blank and then w, which in the
        // detail line includes the brackets.
        captions += QLatin1Char(' ') + column.caption.left(w).leftJustified(w);
        dashes += QLatin1Char(' ') + QString(w, QLatin1Char('-'));
        details += QStringLiteral(" [") + name.leftJustified(w - 2) + QLatin1Char(']');
    }
    // The brace takes the place of the leading blank that mid drops, so the cells stay under their
    // captions.
    lines << captions << dashes << QLatin1Char('{') + details.mid(1, 1000) + QLatin1Char('}');

    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::fromUnicode(line) + "\r\n";
    const QString path = PathResolver::resolve(GetProgramSubFolder(QStringLiteral("Tsr")), AFileName);
    QString error;
    if (!FileWriter::replaceFile(path, bytes, true, &error))
        throw AppError(error);
}

} // namespace velmora
