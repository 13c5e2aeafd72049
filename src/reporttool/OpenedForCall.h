#pragma once

namespace velmora {

class TVelmoraDB;

// Opens a connection for the length of a call, closing it again when the call opened it; a
// null connection or one already open is left alone.
class OpenedForCall {
public:
    explicit OpenedForCall(TVelmoraDB* db);
    ~OpenedForCall();
    OpenedForCall(const OpenedForCall&) = delete;
    OpenedForCall& operator=(const OpenedForCall&) = delete;

private:
    TVelmoraDB* m_db;
    bool m_opened = false;
};

} // namespace velmora
