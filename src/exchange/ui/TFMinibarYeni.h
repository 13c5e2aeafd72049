#pragma once

#include "forms/stdado/TFStdAdo.h"

#include <memory>

namespace velmora {

class TDDSet;

// The minibar product list: the rows of MINIBAR (the two-character code of the exchange's
// minibar record, its currency, unit price and stock item), with the stock item's name and
// code looked up from the finished products of STOK.
class TFMinibarYeni : public TFStdAdo {
    Q_OBJECT
public:
    explicit TFMinibarYeni(QWidget* parent = nullptr);
    ~TFMinibarYeni() override;

    void FormShow() override;

    // The product list: STOKID, KODU and ADI of the finished products, by code.
    std::unique_ptr<TDDSet> tStok;
};

} // namespace velmora
