// Importing a classic report file into a new definition.
#include "reporttool/TVlmReportDesigner.h"

#include "core/data/StoredStatement.h"
#include "core/feedback/Prompter.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "reports/classic/ClassicReportFile.h"
#include "reports/text/TextLinesFile.h"

#include <QFileInfo>

namespace velmora {
namespace {

const QString kUnreadable = QStringLiteral("Rpr dosyası okunamadı.");

QString asciiUpper(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return upper;
}

bool isTitleLine(const QString& line)
{
    static const char* const words[] = {"L İ S T E S İ", "R A P O R U", "LISTESI", "LİSTESİ", "RAPORU", "REPORT", "LIST"};
    const QString upper = asciiUpper(line);
    for (const char* word : words) {
        if (upper.contains(QString::fromUtf8(word)))
            return true;
    }
    return false;
}

QStringList fileLines(const QString& path)
{
    QStringList lines;
    if (!TextLinesFile::load(path, &lines) || !TextLinesFile::isText(lines))
        throw AppError(kUnreadable + QLatin1Char('\n') + path);
    return lines;
}

// The grid design of the column block: a section per marker under each ruler word.
QStringList designOf(const QStringList& lines)
{
    QStringList design;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!line.contains(QLatin1String("--")))
            continue;
        if (i + 1 >= lines.size())
            throw AppError(kUnreadable);
        const QString& markers = lines.at(i + 1);
        const QString& captions = lines.at(i - 1);
        qsizetype start = line.indexOf(QLatin1String("--"));
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString field = ClassicReportFile::fieldNameOf(markers.mid(start, word.size()).trimmed());
            if (!field.isEmpty()) {
                design.append(QLatin1Char('[') + field + QLatin1Char(']'));
                const qsizetype n = design.size();
                design.append(QStringLiteral("Index=%1").arg(n));
                design.append(QStringLiteral("ID=%1").arg(n + 1));
                design.append(QStringLiteral("Caption=") + captions.mid(start, word.size()).trimmed());
                design.append(QStringLiteral("FieldName=") + field);
                design.append(QStringLiteral("Visible=1"));
            }
            start += word.size() + 1;
        }
    }
    return design;
}

} // namespace

std::unique_ptr<TVlmReportDesigner> TVlmReportDesigner::CreateNewReportFromRprFile(int AAktif_Modul,
                                                                                  const QString& AFileName,
                                                                                  const QString& AMasterGuid)
{
    QString path = AFileName;
    if (path.isEmpty()) {
        path = Prompter::instance().askOpenFileName(QString(), programPath(QStringLiteral("RPR")),
                                                    QStringLiteral("*.rpr|*.rpr"));
        if (path.isEmpty() || !path.toLower().endsWith(QLatin1String(".rpr")))
            return nullptr;
    } else {
        path = PathResolver::resolve(programFolder(), path);
    }
    const QStringList lines = fileLines(path);
    if (lines.isEmpty())
        throw AppError(kUnreadable + QLatin1Char('\n') + path);
    auto definition = CreateNewReport(AAktif_Modul, QString(), AMasterGuid);

    // The tool sorts in its grid: the file's own ORDER BY goes.
    definition->SetReportSql(StoredStatement(lines.first()).removeOrder().text());
    definition->FRprName = QFileInfo(path).fileName();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines.at(i).contains(QLatin1String("--")) && isTitleLine(lines.at(i)))
            definition->FReportCaption = lines.at(i).trimmed();
    }
    const QStringList design = designOf(lines);
    if (!design.isEmpty()) {
        QString text;
        for (const QString& line : design)
            text += line + QStringLiteral("\r\n");
        definition->FGridDesign = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    }
    definition->FNew = true;
    definition->FDesigned = true;
    return definition;
}

} // namespace velmora
