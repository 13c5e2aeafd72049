/*
 * Builds a starter layout from the field names of a row source and saves it unless the file is
 * already there. An AppError raised on the way ends in a message, so the caller gets no sign of
 * the failure.
 */
#include "reports/text/RecordLayoutWriter.h"

#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "reports/ReportServices.h"
#include "reports/text/ReportRowSource.h"
#include "reports/text/TextLinesFile.h"

#include <QFileInfo>

namespace velmora {

void CreateRpfFromDataSet(const ReportRowSource& dataSet, const QString& formName, ReportServices& services)
{
    try {
        const QString folder = ensureProgramSubFolder(QStringLiteral("Tsr"));
        // Form names that agree in their first eight characters share one layout file.
        const QString path = PathResolver::resolve(folder, formName.left(8) + QStringLiteral(".Rpf"));
        if (QFileInfo::exists(path))
            return;
        QStringList lines;
        for (int i = 0; i < dataSet.fieldCount(); ++i) {
            const QString name = dataSet.fieldName(i);
            // A field KOD gives "KOD       :        [KOD]".
            lines.append(name + QStringLiteral("       :        [") + name + QLatin1Char(']'));
        }
        if (!TextLinesFile::save(path, lines))
            throw AppError(QStringLiteral("%1 Dosyası Oluşturulamadı").arg(path));
    } catch (const AppError& error) {
        services.ShowMsg(error.message());
    }
}

} // namespace velmora
