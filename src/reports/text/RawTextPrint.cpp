/*
 * Prints text lines through a job file: the lines get their page breaks and headings, are encoded
 * and written to the "Temp" folder, and the file is handed to the printer object, which answers
 * later through a callback. PrintTextRaw runs these steps in order and refuses to begin while the
 * printer is busy. Until the callback runs, the wait cursor stays on and the printer's own failure
 * message is switched off.
 */
#include "reports/text/RawTextPrint.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "reports/ReportServices.h"
#include "reports/text/TTranPrn.h"

#include <QFile>
#include <QCursor>
#include <QGuiApplication>

#include <memory>

namespace velmora {

namespace {

constexpr int kJobFileNumbers = 1000;

// A rule of dashes counts only when one or two blanks part its columns; an unbroken row of dashes
// does not match.
bool isHeadingRule(const QString& line)
{
    return line.contains(QLatin1String("-- --")) || line.contains(QLatin1String("--  --"));
}

// Restores the cursor however printing ends.
class WaitCursor {
public:
    WaitCursor()
    {
        // Without a GUI application there is no cursor to set; m_set then keeps the destructor
        // from undoing an override made elsewhere.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_set = true;
        }
    }
    ~WaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set = false;
};

} // namespace

// Only the exact text "1" turns a switch on. A line count that is not a number gives 0, so no page
// breaks, rather than 55.
RawPrintSettings RawPrintSettings::read(ReportServices& services)
{
    const QString section = QStringLiteral("Printer");
    RawPrintSettings settings;
    settings.condensed =
        services.GetPcConfig(section, QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("1"))
        == QLatin1String("1");
    bool ok = false;
    const int length =
        services.GetPcConfig(section, QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55")).trimmed().toInt(&ok);
    settings.pageLength = ok ? length : 0;
    settings.closingFormFeed =
        services.GetPcConfig(section, QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("1")) == QLatin1String("1");
    return settings;
}

QStringList LayOutRawJob(QStringList lines, QString heading1, QString heading2, const RawPrintSettings& settings)
{
    if (lines.isEmpty())
        return lines;
    if (settings.condensed)
        lines[0] += PrinterControl::SI;
    // A page of one line has no room for anything but the heading: no breaks, as with 0.
    const int n = settings.pageLength > 1 ? settings.pageLength : 0;
    bool searching = heading1.isEmpty();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The heading is copied before a break can add FF to the same line, and i > 2 keeps the
        // first line with its SI out of it.
        if (searching && i > 2 && isHeadingRule(lines.at(i))) {
            heading1 = lines.at(i - 1);
            heading2 = lines.at(i);
            searching = false;
        }
        // With 55 lines, FF goes to indexes 54, 108 and so on: the first page has 55 lines, later
        // ones 54 with the inserted heading counted. The last line gets none, so no heading is
        // printed after it.
        if (n != 0 && i != 0 && i % (n - 1) == 0 && i != lines.size() - 1) {
            lines[i] += PrinterControl::FF;
            if (!heading1.isEmpty() || !heading2.isEmpty()) {
                lines.insert(i + 1, heading1);
                lines.insert(i + 2, heading2);
            }
        }
    }
    if (settings.closingFormFeed)
        lines.append(QString(PrinterControl::FF));
    return lines;
}

QString CreateRawJobFile()
{
    const QString folder = ensureProgramSubFolder(QStringLiteral("Temp"));
    QString path;
    // An existing file that opens is emptied and reused; the number moves on only when opening
    // fails.
    for (int number = 0; number < kJobFileNumbers; ++number) {
        path = PathResolver::resolve(folder, QStringLiteral("Dokum%1.Txt").arg(number));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return path;
    }
    throw AppError(QStringLiteral("%1 Dosyası Oluşturulamadı").arg(path));
}

void PrintTextRaw(QStringList& lines, const QString& heading1, const QString& heading2, const QString& printerName,
                  ReportServices& services, TTranPrn& printer, std::function<void(bool printed)> done)
{
    const auto answer = [&done](bool printed) {
        if (done)
            done(printed);
    };
    if (lines.isEmpty())
        return answer(true);
    // Checked before the job file is created, since creating it could empty the file still being
    // sent.
    if (printer.Printing()) {
        services.ShowMsg(QStringLiteral("Error:Busy!"));
        return answer(false);
    }
    const QString path = CreateRawJobFile();
    lines = LayOutRawJob(std::move(lines), heading1, heading2, RawPrintSettings::read(services));

    QByteArray bytes;
    for (const QString& line : std::as_const(lines)) {
        bytes += CodePage::fromUnicode(line, CodePage::Oem);
        bytes += "\r\n";
    }
    QString error;
    if (!FileWriter::replaceFile(path, bytes, true, &error))
        throw AppError(QStringLiteral("%1 Dosyası Oluşturulamadı: %2").arg(path, error));

    printer.FileName = path;
    printer.PrinterName = printerName;
    // The failure is shown once, when the printer is done.
    const bool defaultMessage = printer.DefaultMessage;
    printer.DefaultMessage = false;
    // std::function needs a copyable callable and WaitCursor cannot be copied, hence the shared
    // pointer.
    auto cursor = std::make_shared<WaitCursor>();
    printer.Print([&services, &printer, defaultMessage, cursor, done = std::move(done)](bool printed) mutable {
        // Comes before the message, so that it is not shown under the wait cursor.
        cursor.reset();
        printer.DefaultMessage = defaultMessage;
        if (!printed)
            services.ShowMsg(printer.ErrorText());
        if (done)
            done(printed);
    });
}

} // namespace velmora
