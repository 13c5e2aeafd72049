/*
 * Keeps a list of form captions in a text file. RecordFormName passes a caption on only while
 * SaveFormCaptions is on; AddToFormNameList then reads the whole list, looks for the caption and,
 * if it is new, writes the whole list back.
 */
#include "core/rights/FormNameList.h"

#include "core/logs/ErrorLog.h"

#include "core/rights/FormGlobals.h"
#include "platform/CodePage.h"
#include "platform/FileWriter.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace velmora {

void AddToFormNameList(const QString& caption)
{
    try {
        QFile file(programPath(QStringLiteral("Users.Cfg")));
        CodePage::TextEncoding encoding = CodePage::TextEncoding::Cp1254;
        QStringList lines;
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return;
            static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
            lines = CodePage::decodeText(file.readAll(), &encoding).split(breaks);
            file.close();
            // The file ends with a line break, so the split yields an empty last entry; kept, it
            // would become a blank line before the next caption.
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
        }
        if (lines.contains(caption, Qt::CaseInsensitive))
            return;
        lines.append(caption);
        QString text;
        for (const QString& line : lines)
            text += line + QStringLiteral("\r\n");
        // A new file in place of the old: a full disk keeps the names recorded before.
        QString error;
        // The encoding handed to decodeText is used again here; a file that did not exist is
        // written as Cp1254.
        if (!FileWriter::replaceFile(file.fileName(), CodePage::encodeText(text, encoding), false, &error))
            WriteErrorLog(file.fileName() + QStringLiteral(": ") + error);
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
}

void RecordFormName(const QString& caption)
{
    if (SaveFormCaptions)
        AddToFormNameList(caption);
}

} // namespace velmora
