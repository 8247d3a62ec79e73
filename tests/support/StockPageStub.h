#pragma once
// The calling screen's services for the stock-page helpers with nothing
// behind them: no list, no current commodity, no pages, a stand-alone node
// at 00:00 of day 0, every key read answered with ESC. A test derives from
// it and overrides what its case needs.
#include "foundation/KeyCode.h"
#include "frame/StockPageHelpers.h"

#include <cstdint>
#include <string>

namespace N_TestSupport {

class C_StockPageStub : public N_Frame::I_StockPageServices {
public:
    void vSetActiveUserListNumber(int) override {}
    void vClearActiveList() override {}
    bool bLoadActiveList(const std::string&) override { return false; }
    void vResetActivePosition() override {}
    bool bSaveActiveList(const std::string&) override { return false; }
    int iActiveListType() override { return 0; }
    void vSetActiveListType(int) override {}
    T_CommodityLocator tCurrent() override { return {}; }
    void vSetCurrent(const T_CommodityLocator&) override {}
    int iPendingScreenCode() override { return 0; }
    void vSetPendingScreenCode(int) override {}
    void vSetScreenCode(int) override {}
    void vSaveTaskState() override {}
    std::string sCode(const T_CommodityLocator&) override { return {}; }
    bool bIsFuture(const T_CommodityLocator&) override { return false; }
    bool bHasCurrentRow(const T_CommodityLocator&) override { return false; }
    bool bIsDynamicKind(const T_CommodityLocator&) override { return false; }
    bool bPriceVolumeFieldsSet(const T_CommodityLocator&) override { return false; }
    bool bHasOldCurRecord(const T_CommodityLocator&) override { return false; }
    int iRunFundamentalsPage(int) override { return 0; }
    bool bChooseOneStock(T_CommodityLocator&, std::string&) override { return false; }
    int iRunHistoryNews() override { return 0; }
    bool bIsLanClient() override { return false; }
    bool bNetCalculate() override { return false; }
    int iDayNumber() override { return 0; }
    int iSecondsOfDay() override { return 0; }
    uint8_t byMarketStatus() override { return 0; }
    void vShowBox(const std::string&) override {}
    int iWaitKey() override { return KEY_ESC; }
    int iPollKey() override { return 0; }
    void vBeepAndWait(int) override {}
    void vTrace(const std::string&) override {}
};

}  // namespace N_TestSupport
