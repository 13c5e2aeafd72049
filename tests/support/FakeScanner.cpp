/*
 * Plays a scanner without a device. start() notes the request and returns a job that counts its
 * reads against the numbers set in the FakeScanner, which decide when it fails, is cancelled or
 * finishes. The job reads those numbers through a reference, so the scanner must outlive it and
 * changes made during a scan take effect.
 */
#include "support/FakeScanner.h"

#include "platform/Errors.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

namespace velmora::test {

namespace {

class FakeScanJob : public ScanJob {
public:
    explicit FakeScanJob(FakeScanner& scanner)
        : m_scanner(scanner)
    {
    }

    int selectFd() const override { return -1; }
    // With reads = 3 the calls return Data, Data, Done; later calls return Done without counting.
    // A failure set for the same read as a cancel wins, as it is thrown first.
    Read readSome() override
    {
        if (m_cancelled || m_done)
            return Read::Done;
        ++m_read;
        if (m_read == m_scanner.failAtRead)
            throw AppError(m_scanner.failure);
        // Presses the real button, so the dialog's own connections run. If they call cancel(),
        // this read still returns by its count and the next one returns Done.
        if (m_read == m_scanner.cancelAtRead) {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(widget);
                if (progress && progress->objectName() == QLatin1String("ScanProgress")) {
                    if (auto* vazgec = progress->findChild<QPushButton*>())
                        vazgec->click();
                }
            }
        }
        m_done = m_read >= m_scanner.reads;
        return m_done ? Read::Done : Read::Data;
    }
    void cancel() override
    {
        m_cancelled = true;
        ++m_scanner.cancelsSeen;
    }
    bool cancelled() const override { return m_cancelled; }
    // Whole percent, 33, 66 and 100 for three reads; reads must not be 0.
    int percent() const override { return m_read * 100 / m_scanner.reads; }
    // A scan cancelled during its last read is done as well, yet still gives no picture.
    QImage image() const override { return m_done && !m_cancelled ? m_scanner.page : QImage(); }

private:
    FakeScanner& m_scanner;
    int m_read = 0;
    bool m_done = false;
    bool m_cancelled = false;
};

} // namespace

// Works on a copy, so deviceOptions keeps its values. Settings naming no listed option are
// ignored, and values are not checked against range or choices.
QList<ScanOption> FakeScanner::options(const QString&, const ScanSettings& settings)
{
    QList<ScanOption> result = deviceOptions;
    for (ScanOption& option : result) {
        if (settings.contains(option.name))
            option.value = settings.value(option.name);
    }
    return result;
}

std::unique_ptr<ScanJob> FakeScanner::start(const QString& device, const ScanSettings& settings)
{
    started.emplace_back(device, settings);
    return std::make_unique<FakeScanJob>(*this);
}

QList<ScanOption> FakeScanner::typicalOptions()
{
    ScanOption mode;
    mode.name = QStringLiteral("mode");
    mode.title = QStringLiteral("Scan mode");
    mode.type = ScanOption::Type::String;
    mode.textChoices = {QStringLiteral("Gray"), QStringLiteral("Color")};
    mode.value = QStringLiteral("Gray");
    ScanOption resolution;
    resolution.name = QStringLiteral("resolution");
    resolution.title = QStringLiteral("Scan resolution");
    resolution.type = ScanOption::Type::Int;
    resolution.unit = ScanOption::Unit::Dpi;
    resolution.hasRange = true;
    resolution.minimum = 50;
    resolution.maximum = 600;
    resolution.step = 25;
    resolution.value = 300.0;
    ScanOption source;
    source.name = QStringLiteral("source");
    source.title = QStringLiteral("Scan source");
    source.type = ScanOption::Type::String;
    source.textChoices = {QStringLiteral("Flatbed"), QStringLiteral("ADF")};
    source.value = QStringLiteral("Flatbed");
    return {mode, resolution, source};
}

} // namespace velmora::test
