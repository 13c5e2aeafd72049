#pragma once

#include <mutex>
#include <string>

namespace velmora {

// A shared library the program opens at its first call instead of at start: the dynamic
// loader maps and relocates every library an executable names before main, with all of their
// own dependencies, and the printing, mail, scanning, workbook and bar code libraries bring
// some thirty that the first window never uses. The program defines each function it calls
// of such a library (see DeferredLibraries.cpp) and forwards it through call().
class DeferredLibrary {
public:
    // soname: the name the library is opened by ("libcurl.so.4").
    explicit DeferredLibrary(const char* soname) : m_soname(soname) {}
    DeferredLibrary(const DeferredLibrary&) = delete;
    DeferredLibrary& operator=(const DeferredLibrary&) = delete;

    const char* soname() const { return m_soname; }
    bool isLoaded() const;

    // The address of a function of the library, opening it at the first call; raises AppError
    // when the library or the function cannot be found.
    void* symbol(const char* name);

    // Calls the library's own Function (its declaration from the library's header; name is its
    // name), resolved once.
    template <auto Function, class... Args>
    decltype(auto) call(const char* name, Args... args)
    {
        static const auto own = reinterpret_cast<decltype(Function)>(symbol(name));
        return own(args...);
    }

private:
    void open();

    const char* m_soname;
    std::once_flag m_opened;
    void* m_handle = nullptr;
    std::string m_openFailure; // the loader's reason, where the open failed
};

} // namespace velmora
