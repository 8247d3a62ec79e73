// Any bytes as one of the combined information page's ring files (the first
// byte picks YLOAN\<code>.TOI, GHR\<code>.GHR or TWF\<code>.TWF, the next
// four the day range, the rest is the file): the panels' values are read
// through the ring-file checks and never from past a record; the two panels
// whose files are missing show zeros. Then the page itself runs on the
// file, as a user opens it on the stock: its layout byte, the date range
// asked for ('\', the reference range taken from the rings' last days, the
// input's range chosen), the values shown for it, and 'L' (the next layout).
#include "screens/statistics/StockInfoPage.h"

#include "foundation/KeyCode.h"
#include "shell/ScreenCodes.h"

#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace {

class C_Host : public I_StockInfoPageHost {
public:
    std::deque<int> m_qKeys;
    int32_t m_iStart = 0, m_iEnd = 0;
    int m_iPolls = 0;

    int iReadKey() override {
        if (m_qKeys.empty()) return ++m_iPolls > 3 ? KEY_ESC : 0;
        const int k = m_qKeys.front();
        m_qKeys.pop_front();
        return k;
    }
    void vShowNextPopups() override {}
    int iTakePopupJump() override { return 0; }
    bool bUsedDeal() override { return false; }
    bool bInquire(int) override { return false; }
    void vPostponeNotice() override {}
    void vSetFrameMode(int) override {}
    void vUpdateFrame(bool) override {}
    int iChooseStock(T_CommodityLocator&) override { return 0; }
    int iKeyInStock(int, T_CommodityLocator&) override { return 0; }
    bool bStepStock(int, T_CommodityLocator&) override { return false; }
    bool bRefuseDuringTrading() override { return false; }
    bool bRunDateRange(int32_t& a, int32_t& b) override {
        a = m_iStart;
        b = m_iEnd;
        return true;
    }
    int iRunDocViewer(const T_CommodityLocator&) override { return 0; }
    int iRunPopupHistory(int) override { return 0; }
    void vOpenBasicAnalysis(const std::string&) override {}
    void vRequestTickBackFill(const T_CommodityLocator&) override {}
    void vAddToUserGroup(const T_CommodityLocator&) override {}
    int iRunNewsScreen(const T_CommodityLocator&) override { return 0; }
    bool bExiting() override { return false; }
    void vMarkExiting() override {}
    void vShowOutOfMemory() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = bSetUp();
    (void)s_bReady;
    if (uSize < 5 || uSize > 65536) return 0;
    vClearFuzzRoot();
    const int iFile = pData[0] % 3;
    static const char* const kFiles[] = {"YLOAN/1101.TOI", "GHR/1101.GHR", "TWF/1101.TWF"};
    vPutFuzzFile(kFiles[iFile], pData + 5, uSize - 5);
    vFuzzReached();
    int16_t a = 0, b = 0;
    std::memcpy(&a, pData + 1, 2);
    std::memcpy(&b, pData + 3, 2);
    const N_StockInfo::T_InfoValues v = N_StockInfo::tReadInfoValues("1101", a, b);
    if (iFile != 0)
        for (int i = 0; i < 13; ++i)
            if (v.alOi[i] != 0 || !v.asStatus[0].empty()) std::abort();
    if (iFile != 1 && (v.lHoldings != 0 || v.sGhrRatio != "0%")) std::abort();
    if (iFile != 2 && (v.lHeld != 0 || v.lRemain != 0 || v.sTwfRate != "0%" || v.iReason != 0)) std::abort();

    // The reference range reads the market's margin ring and the first
    // stock's other two rings: the file stands for all three.
    static const char* const kReference[] = {"YLOAN/1000.TOI", "GHR/2330.GHR", "TWF/2330.TWF"};
    vPutFuzzFile(kReference[iFile], pData + 5, uSize - 5);
    C_Host host;
    host.m_iStart = a;
    host.m_iEnd = b;
    host.m_qKeys = {'\\', 'L'};
    T_CommodityLocator t;
    t.vSetKindCode(0, 1);
    // 'L' steps the layout and shows the page anew.
    if (iStockInfoPageMain(t, host) != SCREEN_STOCK_COMBINED_INFO || !host.m_qKeys.empty()) std::abort();
    return 0;
}
