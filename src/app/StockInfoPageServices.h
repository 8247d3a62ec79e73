#pragma once
// What the single-stock information page's state needs of the frame, the
// name tables and the screens, installed for the life of the object.
#include "shell/StockInfoPageState.h"

class C_StockInfoPageServices : public I_StockInfoPageServices {
public:
    C_StockInfoPageServices();
    ~C_StockInfoPageServices() override;
    C_StockInfoPageServices(const C_StockInfoPageServices&) = delete;
    C_StockInfoPageServices& operator=(const C_StockInfoPageServices&) = delete;

    std::unique_ptr<I_PageScreenFrame> pNewScreenFrame() override;
    int32_t iFindStockRow(int32_t iKind, uint16_t wCode) override;
    int32_t iGetRowInfo(const T_CommodityLocator& t) override;
    int32_t iScreenHeight() override;
};
