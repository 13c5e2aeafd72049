/*
 * Starts the SANE library, lists its devices and opens one for each request. options() opens a
 * device, applies the settings, reads back the options as they then stand and closes the device on
 * return. start() opens and sets it the same way but hands it to the job, which keeps it open.
 */
#include "platform/scan/SaneScanner.h"

#include "platform/Errors.h"
#include "platform/scan/SaneDevice.h"
#include "platform/scan/SaneScanJob.h"
#include "platform/scan/SaneStatus.h"

#include <QtGlobal>
#include <sane/sane.h>

namespace velmora {

SaneScanner::SaneScanner()
{
    SANE_Int version = 0;
    const SANE_Status status = sane_init(&version, nullptr);
    m_started = status == SANE_STATUS_GOOD;
    if (!m_started)
        qWarning("velmora: the scanner library did not start: %s", qUtf8Printable(saneStatusText(status)));
}

SaneScanner::~SaneScanner()
{
    // A job holds an open handle and calls the library when it is destroyed, so it must be gone
    // before this runs.
    if (m_started)
        sane_exit();
}

QList<ScanSource> SaneScanner::sources()
{
    QList<ScanSource> result;
    if (!m_started)
        return result;
    const SANE_Device** devices = nullptr;
    const SANE_Status status = sane_get_devices(&devices, SANE_FALSE);
    if (status != SANE_STATUS_GOOD)
        throw AppError(QStringLiteral("Tarayıcılar listelenemedi: %1").arg(saneStatusText(status)));
    for (const SANE_Device** d = devices; d && *d; ++d) {
        // The library owns the list and may replace it at the next query, so the texts are copied
        // out.
        const QString name = QString::fromUtf8((*d)->name);
        const QString product =
            QStringLiteral("%1 %2").arg(QString::fromUtf8((*d)->vendor), QString::fromUtf8((*d)->model)).trimmed();
        result.append({name, product.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(product, name)});
    }
    return result;
}

QList<ScanOption> SaneScanner::options(const QString& device, const ScanSettings& settings)
{
    SaneDevice open(device);
    open.apply(settings);
    return open.options();
}

std::unique_ptr<ScanJob> SaneScanner::start(const QString& device, const ScanSettings& settings)
{
    auto open = std::make_unique<SaneDevice>(device);
    open->apply(settings);
    return std::make_unique<SaneScanJob>(std::move(open));
}

} // namespace velmora
