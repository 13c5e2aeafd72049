#pragma once

#include <QString>

namespace velmora {

// The refusal shown when a password is not given.
inline const QString NoPermissionMessage = QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !");

// Asks for the password kept in [Sistem] key (default defaultValue). With no password set it
// answers true without asking; otherwise true only for exactly that text. A refusal shows
// NoPermissionMessage.
bool AskPassword(const QString& key, const QString& defaultValue);

// Asks for the system password ([Sistem] "Sistem Şifresi"); the dialog is shown also when the
// password is empty. A cancel or a wrong password shows NoPermissionMessage and answers false.
bool AskSystemPassword();

// The support challenge: shows a random number N (0 <= N < 93514) and accepts only the
// answer 93514 - N. Never throws.
bool ServiceChallenge();

} // namespace velmora
