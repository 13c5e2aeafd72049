#pragma once

#include "forms/stddev/TFStdDev.h"

#include <memory>

namespace velmora {

class FieldBinder;

// The companies of the setup database, each with the connection string the login uses for
// it.
class TFSIRKETLER : public TFStdDev {
    Q_OBJECT
public:
    explicit TFSIRKETLER(QWidget* parent = nullptr);
    ~TFSIRKETLER() override;

    QAction* BaglantiSozdizesiTanimla1 = nullptr;

    // "Bağlantı Sözdizesi Tanımla": asks for a connection string and stores it in the
    // current company's row after a confirmation.
    void BaglantiSozdizesiTanimla();

private:
    std::unique_ptr<FieldBinder> m_binder;
};

} // namespace velmora
