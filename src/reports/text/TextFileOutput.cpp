/*
 * Asks for a target path and saves the lines there; an empty path ends the call without writing,
 * and a failed save throws an AppError naming the file.
 */
#include "reports/text/TextFileOutput.h"

#include "platform/Errors.h"
#include "platform/ProgramFolder.h"
#include "reports/text/TextLinesFile.h"

namespace velmora {

void TextFileOutput::saveLines(const QStringList& lines, CodePage::TextEncoding encoding)
{
    const QString folder = ensureProgramSubFolder(QStringLiteral("Text"));
    // Without a prompt the path stays empty, which counts as a cancel.
    const QString path = m_prompt ? m_prompt(folder, QStringLiteral("Txt"), QStringLiteral("Text|*.txt")) : QString();
    if (path.isEmpty())
        return;
    if (!TextLinesFile::save(path, lines, encoding))
        throw AppError(QStringLiteral("%1 Dosyası Oluşturulamadı").arg(path));
}

} // namespace velmora
