/*
 * Holds two openers, a replacement and the login form's own, and runs the replacement when one is
 * set; clearing it brings the form's back.
 */
#include "core/login/LoginDialog.h"

namespace velmora {
namespace {

std::function<void()>& replacedOpener()
{
    // Built on first use, so it is ready even for a caller running during static initialization.
    static std::function<void()> opener;
    return opener;
}

std::function<void()>& formOpener()
{
    static std::function<void()> opener;
    return opener;
}

} // namespace

void OpenLoginDialog()
{
    if (replacedOpener())
        replacedOpener()();
    else if (formOpener())
        formOpener()();
}

void setLoginDialogOpener(std::function<void()> opener)
{
    replacedOpener() = std::move(opener);
}

void setLoginDialogForm(std::function<void()> opener)
{
    formOpener() = std::move(opener);
}

} // namespace velmora
