#include "core/login/PasswordChange.h"

#include "core/data/TDDSet.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/Translate.h"
#include "core/feedback/Messages.h"
#include "platform/Clock.h"
#include "platform/Errors.h"

namespace velmora {
namespace {

// Closes the user dataset however the change ends.
struct ClosesOnExit {
    TDDSet& dataSet;
    ~ClosesOnExit()
    {
        if (dataSet.isEditingOrInserting())
            dataSet.cancel();
        dataSet.close();
    }
};

[[noreturn]] void refuse(const char* message)
{
    throw AppError(Translate(QString::fromUtf8(message)));
}

} // namespace

bool ChangePassword(const PasswordChangeRequest& request)
{
    if (request.newPassword != request.repeated)
        refuse("Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz.");
    // Characters whose code does not fit the stored form would be lost.
    if (UnscramblePassword(ScramblePassword(request.newPassword)) != request.newPassword)
        refuse("Yeni şifrede kullanılamayan bir karakter var.");

    TDDSet& users = FSDM->tUser;
    users.close();
    ClosesOnExit closes{users};
    users.open();
    if (!users.locate(QStringLiteral("KODU"), {request.user}))
        refuse("Kullanıcı kodu geçersiz!");
    DataField* scrambledFlag = users.findField(QStringLiteral("SIFRESIFRELI"));
    DataField& password = users.fieldByName(QStringLiteral("SIFRESI"));
    // The same reading as the login's: a row without the flag holds its password plain.
    const bool scrambled = scrambledFlag && scrambledFlag->asBoolean();
    const QString old = scrambled ? UnscramblePassword(password.asString()) : password.asString();
    if (old != request.oldPassword)
        refuse("Eski şifreniz hatalı!");
    // A server cuts or refuses what its column cannot hold: a cut password would lock the
    // user out.
    const int perCharacter = scrambledFlag ? 3 : 1;
    if (password.size() > 0 && request.newPassword.size() * perCharacter > password.size())
        throw AppError(Translate(QStringLiteral("Yeni şifre en çok %1 karakter olabilir."))
                           .arg(password.size() / perCharacter));

    if (!Confirm(QStringLiteral("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?")))
        return false;
    users.edit();
    if (scrambledFlag) {
        scrambledFlag->setValue(true);
        password.setValue(ScramblePassword(request.newPassword));
    } else {
        password.setValue(request.newPassword);
    }
    users.post();

    const QString login = QStringLiteral("Login");
    if (GetConfig(login, QStringLiteral("Aylik Sifre Degistirmek Zorunlu"), QStringLiteral("0")) == QLatin1String("1")) {
        const QString month = QStringLiteral("%1").arg(Clock::instance().now().date().month(), 2, 10, QLatin1Char('0'));
        SetConfig(login, month + QStringLiteral(". Ayda ") + FSDM->User + QStringLiteral(" Sifresi Degisti"),
                  QStringLiteral("1"));
    }
    return true;
}

} // namespace velmora
