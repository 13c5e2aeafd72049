#pragma once

namespace velmora {

class HttpClient;

// The program's one HTTP(S) client, shared by everything that fetches over the web.
// Used on the user-interface thread only.
HttpClient& Web2();

} // namespace velmora
