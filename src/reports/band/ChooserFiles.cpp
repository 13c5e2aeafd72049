/*
 * Works out file names and settings keys as plain strings; copying, moving and exporting are left
 * to the caller. The disk is consulted only to find free numbers, and changed only when
 * deleteTarget creates its folder.
 */
#include "reports/band/ChooserFiles.h"

#include "platform/Errors.h"
#include "platform/FormatSettings.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::ChooserFiles {

namespace {

// Counts from 1 to the first gap: with 1 and 3 taken, the result ends in 2. Nothing is created, so
// the name is not reserved.
QString firstFree(const QString& stem)
{
    int n = 1;
    while (QFileInfo::exists(stem + QString::number(n)))
        ++n;
    return stem + QString::number(n);
}

} // namespace

QString copyTarget(const QString& path)
{
    return firstFree(path + QStringLiteral(" Kopya "));
}

QString deleteTarget(const QString& path)
{
    const QFileInfo design(path);
    QDir folder = design.dir();
    const QString bin = QStringLiteral("SIL");
    if (!folder.exists(bin) && !folder.mkpath(bin))
        throw AppError(folder.filePath(bin) + QStringLiteral(" yaratılamadı"));
    return firstFree(folder.filePath(bin) + QLatin1Char('/') + design.fileName() + QStringLiteral(" Sil-"));
}

QString pdfForMail(const QString& exportFolder, const QString& fileName, const QTime& time)
{
    // The folder is joined without a separator, so exportFolder must end with one. A time shown as
    // 14:05:09 becomes 14_05_09, since Windows file names cannot hold a colon.
    return exportFolder + fileName + QLatin1Char('_') + formatLongTime(time).replace(QLatin1Char(':'), QLatin1Char('_'))
           + QStringLiteral(".pdf");
}

QString computerPrinterKey(const QString& computerName)
{
    return computerName + QStringLiteral(" Std Yazıcı");
}

QString designPrinterKey(const QString& computerName, const QString& folder, const QString& path)
{
    return computerName + QLatin1Char(' ') + folder + QLatin1Char(' ') + path + QStringLiteral(" Std Yazıcı");
}

} // namespace velmora::ChooserFiles
