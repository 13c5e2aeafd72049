/*
 * Rethrows the captured exception so that the first matching handler picks its text: the error's
 * own message where it carries one, a fixed sentence otherwise.
 */
#include "exchange/records/ExceptionText.h"

#include "platform/Errors.h"

namespace velmora {

QString exceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        return e.message();
    } catch (const SilentAbort&) {
        return QStringLiteral("İşlem durduruldu.");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Beklenmeyen bir hata oluştu.");
    }
}

} // namespace velmora
