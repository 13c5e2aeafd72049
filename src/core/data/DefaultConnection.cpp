/*
 * Keeps one provider function for the whole process and asks it again at each call of
 * defaultConnection, so the connection it returns is never cached here.
 */
#include "core/data/DefaultConnection.h"

#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"

namespace velmora {
namespace {

std::function<TVelmoraDB*()>& provider()
{
    static std::function<TVelmoraDB*()> instance;
    return instance;
}

} // namespace

void setDefaultConnectionProvider(std::function<TVelmoraDB*()> newProvider)
{
    provider() = std::move(newProvider);
}

TVelmoraDB& defaultConnection()
{
    TVelmoraDB* db = provider() ? provider()() : nullptr;
    if (!db)
        throw AppError(QStringLiteral("Ana veritabanı bağlantısı (FSDM.DB) bulunamadı."));
    return *db;
}

} // namespace velmora
