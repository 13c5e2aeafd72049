#pragma once

#include "forms/stdado/TFStdAdo.h"

namespace velmora {

// The call list: every row of SANTRAL, oldest first. Its edit button "&Aktar" transfers the
// current call by hand to a room's folio (ManualTransfer on the exchange module's
// connection); a posted call cannot be deleted.
class TFGorusmeler : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFGorusmeler(QWidget* parent = nullptr);

    void EditRecClick() override;
    void KayitSil() override;

    static inline const QString PostedNotDeleted = QStringLiteral("Aktarilan bir kayıdı silemezsiniz.");
};

} // namespace velmora
