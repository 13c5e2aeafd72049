/*
 * Turns SANE status codes into Turkish text and raises them as AppError, the shared error path for
 * opening a device, setting options and reading a page.
 */
#include "platform/scan/SaneStatus.h"

#include "platform/Errors.h"

#include <sane/sane.h>

namespace velmora {

QString saneStatusText(int status)
{
    switch (static_cast<SANE_Status>(status)) {
    case SANE_STATUS_GOOD: return QStringLiteral("İşlem başarılı");
    case SANE_STATUS_UNSUPPORTED: return QStringLiteral("İşlem cihaz tarafından desteklenmiyor");
    case SANE_STATUS_CANCELLED: return QStringLiteral("İşlem iptal edildi");
    case SANE_STATUS_DEVICE_BUSY: return QStringLiteral("Cihaz meşgul");
    case SANE_STATUS_INVAL: return QStringLiteral("Cihaz bulunamadı veya değer geçersiz");
    case SANE_STATUS_EOF: return QStringLiteral("Veri beklenmedik şekilde bitti");
    case SANE_STATUS_JAMMED: return QStringLiteral("Kağıt sıkıştı");
    case SANE_STATUS_NO_DOCS: return QStringLiteral("Besleyicide belge yok");
    case SANE_STATUS_COVER_OPEN: return QStringLiteral("Tarayıcının kapağı açık");
    case SANE_STATUS_IO_ERROR: return QStringLiteral("Cihazla iletişim hatası");
    case SANE_STATUS_NO_MEM: return QStringLiteral("Bellek yetersiz");
    case SANE_STATUS_ACCESS_DENIED: return QStringLiteral("Cihaza erişim izni yok");
    }
    // Reached by a code outside the cases above, since the switch has no default: 42 gives
    // "Bilinmeyen hata (42)".
    return QStringLiteral("Bilinmeyen hata (%1)").arg(status);
}

void throwSaneError(const QString& device, int status)
{
    // Both texts go into one arg() call, so a "%2" inside a device name is not taken for a
    // placeholder.
    throw AppError(QStringLiteral("Tarayıcı hatası (%1): %2").arg(device, saneStatusText(status)));
}

} // namespace velmora
