#pragma once

#include <QString>

namespace velmora {

class TVelmoraDB;

// What the standard data module learns about this workstation and its settings when it
// starts, and the audit identity the login gives the main connection.

// The computer's host name and the first IPv4 address it resolves to (dotted text). False,
// with Error set, when the host name cannot be read; a name that resolves to no IPv4
// address gives true with an empty address. Never raises.
bool GetHostNameAndAddress(QString& hostName, QString& address, QString& error);

// The audit identity of the main connection: while [Log] "Database LogTut Aktif" (default
// "1") is "1", eUserCode := user + " (" + hostName + ")" and, when userId is not blank,
// eUserID := userId as a whole number (AppError when it is not one). Otherwise the
// connection is left without a user, so no audit rows are written.
void SetAuditUser(TVelmoraDB& connection, const QString& user, const QString& userId, const QString& hostName);

// The hotel title of reports and the status line: empty in this program.
QString HotelName();

// The e-invoice working mode (0 none, 1 integrator, 2 portal, 3 direct): [EFatura]
// "EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)", whose default is
// [EFaturaEnt] "Entegrator Kullaniliyor" (default "0"). A value that is not a number is 0.
int LoadEFaturaMode();

} // namespace velmora
