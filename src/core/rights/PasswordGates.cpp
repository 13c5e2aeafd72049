/*
 * Asks the user for a password or a computed answer and reports whether the gate opens. Both
 * password gates compare the typed text exactly with a stored setting and end in refusedUnless,
 * which shows the refusal; ServiceChallenge refuses without a message and turns exceptions into
 * false.
 */
#include "core/rights/PasswordGates.h"

#include "core/logs/ErrorLog.h"
#include "core/settings/SettingsSeams.h"
#include "core/i18n/Translate.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "platform/Clock.h"
#include "platform/Errors.h"

#include <QRandomGenerator>

namespace velmora {

namespace {

constexpr int ChallengeSum = 93514;

const QString PasswordHeader = QStringLiteral("Sistem Şifrenizi Giriniz.");

bool refusedUnless(bool allowed)
{
    if (!allowed)
        ShowMsg(NoPermissionMessage);
    return allowed;
}

} // namespace

bool AskPassword(const QString& key, const QString& defaultValue)
{
    const QString caption = Translate(key) + Translate(QStringLiteral(" Giriniz"));
    const QString stored = settingsSeams().getConfig(QStringLiteral("Sistem"), key, defaultValue);
    if (stored.isEmpty())
        return true;
    const std::optional<QString> typed = Prompter::instance().askPassword(caption, PasswordHeader);
    // A cancelled dialog gives no value and is refused before the comparison.
    return refusedUnless(typed && *typed == stored);
}

bool AskSystemPassword()
{
    const std::optional<QString> typed
        = Prompter::instance().askPassword(QStringLiteral("Please Enter System Password"), PasswordHeader);
    return refusedUnless(typed
                         && *typed
                             == settingsSeams().getConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"),
                                                          QString()));
}

bool ServiceChallenge()
{
    try {
        QRandomGenerator generator(quint32(Clock::instance().now().toMSecsSinceEpoch()));
        // The upper bound is exclusive, so the number runs from 0 to 93513 and the expected answer
        // from 93514 down to 1.
        const int challenge = int(generator.bounded(ChallengeSum));
        const std::optional<QString> answer = Prompter::instance().askText(
            Translate(QStringLiteral("Guvenlik Kodu:")) + QString::number(challenge),
            Translate(QStringLiteral("Lütfen Karşı Kodu Giriniz")), QString());
        if (!answer || answer->isEmpty())
            return false;
        bool isNumber = false;
        const int value = answer->trimmed().toInt(&isNumber);
        // Shown 13514, the user must enter 80000, as 13514 + 80000 = 93514. Spaces around the
        // answer are ignored; text that is not a whole number fails through isNumber.
        return isNumber && value + challenge == ChallengeSum;
    } catch (const SilentAbort&) {
        // Ends the question as a refusal, without a log entry.
        return false;
    } catch (const std::exception& e) {
        // A question that cannot be asked opens nothing.
        WriteErrorLog(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace velmora
