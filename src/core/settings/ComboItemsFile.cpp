#include "core/settings/ComboItemsFile.h"

#include "platform/ErrorLogSink.h"
#include "core/util/FileContents.h"
#include "core/util/ProgramFolders.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace velmora {

QString ComboItemsFileName(const QString& comboName, const QString& fileName)
{
    QString name = fileName.isEmpty() ? comboName + QStringLiteral(".txt") : fileName;
    if (!name.contains(QStringLiteral(".txt")))
        name += QStringLiteral(".txt");
    return name;
}

QStringList LoadComboItemList(const QString& comboName, const QString& fileName, const QStringList& builtInItems)
{
    const QString name = ComboItemsFileName(comboName, fileName);
    const QString optFile = PathResolver::resolve(GetOptFolder(), name);
    if (!QFileInfo::exists(optFile)) {
        const QString besideProgram = programPath(name);
        if (QFileInfo::exists(besideProgram))
            CopyFileContents(besideProgram, optFile);
    }

    QFile in(optFile);
    if (in.open(QIODevice::ReadOnly)) {
        QString text = CodePage::decodeFileText(in.readAll());
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(text.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
        if (text.isEmpty())
            return {};
        return text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    }
    // A list that is there but cannot be read is the hotel's own: it is never written over.
    if (in.exists()) {
        ErrorLogSink::log(QStringLiteral("'%1' dosyası okunamadı: %2").arg(optFile, in.errorString()));
        return builtInItems;
    }

    QByteArray bytes;
    for (const QString& item : builtInItems)
        bytes += CodePage::fromUnicode(item) + "\r\n";
    // Whole or not at all: a part of the list would stand for the whole list at the next load.
    QString error;
    if (!FileWriter::replaceFile(optFile, bytes, false, &error))
        throw AppError(QStringLiteral("'%1' dosyası yazılamadı: %2").arg(optFile, error));
    return builtInItems;
}

} // namespace velmora
