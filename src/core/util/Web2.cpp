/*
 * Creates the shared HTTP client on first use and keeps it.
 */
#include "core/util/Web2.h"

#include "platform/net/HttpClient.h"

namespace velmora {

HttpClient& Web2()
{
    static HttpClient client;
    return client;
}

} // namespace velmora
