/*
 * Notes what would have been asked and returns at once with a cancelled answer, so work run from a
 * timer does not wait for an operator. It acts for the scope it lives in: construct it, run the
 * work, then take messages() before it is destroyed.
 */
#include "exchange/records/UnattendedPrompter.h"

#include "core/feedback/ModalResult.h"

namespace velmora {

UnattendedPrompter::UnattendedPrompter()
    : m_installed(*this)
{
}

UnattendedPrompter::~UnattendedPrompter() = default;

int UnattendedPrompter::messageDialog(const MessageDialogRequest& request)
{
    m_messages << request.text;
    return ModalResult::Cancel;
}

int UnattendedPrompter::questionBox(const QString& text)
{
    m_messages << text;
    return ModalResult::Cancel;
}

std::optional<QString> UnattendedPrompter::askPassword(const QString& caption, const QString& prompt)
{
    m_messages << caption + QLatin1Char(' ') + prompt;
    // No value, rather than an empty string, keeps a cancelled prompt apart from an empty entry.
    return std::nullopt;
}

std::optional<QString> UnattendedPrompter::askText(const QString& caption, const QString& prompt,
                                                   const QString& /*defaultText*/)
{
    m_messages << caption + QLatin1Char(' ') + prompt;
    return std::nullopt;
}

QString UnattendedPrompter::askOpenFileName(const QString& caption, const QString& /*folder*/,
                                            const QString& /*filter*/)
{
    m_messages << caption;
    return {};
}

QString UnattendedPrompter::askSaveFileName(const QString& caption, const QString& /*folder*/,
                                            const QString& /*filter*/)
{
    m_messages << caption;
    return {};
}

} // namespace velmora
