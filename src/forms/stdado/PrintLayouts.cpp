/*
 * Finds and creates the print layout files of a form in the Tsr folder, and reads its report
 * settings from the design file. The layout methods make the folder, ask readable() whether the
 * file is there, and write a default only if it is missing, so a layout the user has changed
 * survives. rewriteListLayout() is the exception: it deletes the list layout first. Failures are
 * reported by throwing AppError.
 */
#include "forms/stdado/PrintLayouts.h"

#include "core/util/ProgramFolders.h"
#include "forms/stdado/DesignFile.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/IniFile.h"
#include "platform/PathResolver.h"
#include "platform/dataset/DataSet.h"
#include "reports/band/ui/GridTsr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora {

QString PrintLayouts::N8() const
{
    return m_formName.left(8);
}

// The prefix keeps the name within eight characters and apart from the form's own layout:
// TFLangDict gives DTFLangD here and TFLangDi in N8().
QString PrintLayouts::D7() const
{
    return QLatin1Char('D') + m_formName.left(7);
}

QString PrintLayouts::path(const QString& fileName)
{
    return PathResolver::resolve(GetProgramSubFolder(QString()), QStringLiteral("Tsr\\") + fileName);
}

void PrintLayouts::makeFolder()
{
    const QString folder = PathResolver::resolve(GetProgramSubFolder(QString()), QStringLiteral("Tsr"));
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Tsr klasörü oluşturulamadı: %1").arg(folder));
}

bool PrintLayouts::readable(const QString& fileName)
{
    const QString layout = path(fileName);
    if (!QFileInfo::exists(layout))
        return false;
    QFile file(layout);
    // False means missing, and callers then write a new file. A layout that exists but cannot be
    // opened, or a folder of that name, throws instead, so it is never taken for missing and
    // overwritten.
    if (!QFileInfo(layout).isFile() || !file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Çıktı dizaynı okunamadı: %1").arg(layout));
    return true;
}

void PrintLayouts::writeListLayout(const GridView* grid, const QString& title) const
{
    makeFolder();
    const QString fileName = N8() + QStringLiteral(".Lst");
    // Without a grid a missing layout is simply not made.
    if (!readable(fileName) && grid)
        CreateTsrFromGrid(*grid, fileName, title);
}

void PrintLayouts::rewriteListLayout(const GridView& grid, const QString& title) const
{
    const QString layout = path(N8() + QStringLiteral(".Lst"));
    // The old file has to go first, because writeListLayout() leaves an existing one untouched.
    if (QFileInfo(layout).isFile() && !QFile::remove(layout))
        throw AppError(QStringLiteral("Çıktı dizaynı silinemedi: %1").arg(layout));
    writeListLayout(&grid, title);
}

QString PrintLayouts::detailRecordLayout(const DataSet& detail) const
{
    makeFolder();
    const QString fileName = D7() + QStringLiteral(".Rpf");
    if (readable(fileName))
        return fileName;
    QByteArray bytes;
    for (int i = 0; i < detail.fieldCount(); ++i) {
        const QString name = detail.field(i).fieldName();
        // One line for each field, the name padded to 20 characters and then its placeholder: KODU
        // gives KODU and 16 blanks, then " : [KODU]". A name longer than 20 is not cut.
        bytes += CodePage::fromUnicode(name.leftJustified(20) + QStringLiteral(" : [") + name + QLatin1Char(']')) + "\r\n";
    }
    QString error;
    if (!FileWriter::replaceFile(path(fileName), bytes, true, &error))
        throw AppError(QStringLiteral("%1 yazılamadı: %2").arg(path(fileName), error));
    return fileName;
}

QString PrintLayouts::detailListLayout(const GridView& grid, const QString& title) const
{
    makeFolder();
    const QString fileName = D7() + QStringLiteral(".Lst");
    if (!readable(fileName))
        CreateTsrFromGrid(grid, fileName, title);
    return fileName;
}

QStringList PrintLayouts::recordEntries(StdAdoDesignFile& file) const
{
    IniFile& ini = file.ini();
    // Reads the file again so that entries changed on disk since it was opened are seen.
    ini.reload();
    const QString section = QStringLiteral("Raporlar");
    const QStringList keys = ini.keys(section);
    if (keys.isEmpty()) {
        // The default entry is named after the form: for TFLangDict the key is "TFLangDict Formu"
        // and the value TFLangDict.
        ini.writeString(section, m_formName + QStringLiteral(" Formu"), m_formName);
        file.save();
    }
    return keys;
}

bool PrintLayouts::recordUsesDesign(StdAdoDesignFile& file)
{
    IniFile& ini = file.ini();
    QString useDesign = ini.readString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan"));
    // An empty or missing setting counts as yes and is stored as "1", so the user finds the key in
    // the file. A value other than "1" means no.
    if (useDesign.isEmpty()) {
        useDesign = QStringLiteral("1");
        ini.writeString(QStringLiteral("Yazdır"), QStringLiteral("FRF Dizaynı Kullan"), useDesign);
        file.save();
    }
    return useDesign == QLatin1String("1");
}

} // namespace velmora
