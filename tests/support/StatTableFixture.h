#pragma once
// What the statistics table tests share: a data root of their own, a small
// name table (listed, OTC and warrant rows), the depository ring files
// written through their own class, and fakes of the status box, the
// trading-hours services and the key reads (sleeps move a manual clock).
#include "support/FakeInput.h"

#include "decode/NameTableWriter.h"
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DisplayServices.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "frame/StockPageHelpers.h"
#include "history/RingFile.h"
#include "kernel/StockNameDirectory.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "screens/statistics/StatTableFormat.h"
#include "support/TempRootFolder.h"
#include "support/StockPageStub.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace stattest {

// One commodity of the name table.
struct T_Stock {
    uint8_t byKind;
    uint16_t wCode;
    const char* pszCode;
    const char* pszName;
};

// Rows of kinds 0, 1 and 2 (each kind's rows together, as the tables hold them).
inline void vInstallNames(const std::vector<T_Stock>& v) {
    using W = C_NameTableWriter;
    W w;
    w.vAddHeader({0, 2, 3, 2, -1, -1, 0, 0});
    std::vector<T_StockNameRecord> vRecords;
    std::vector<std::vector<int32_t>> vMembership;
    for (const T_Stock& s : v) {
        vRecords.push_back(W::tStock(s.byKind, s.wCode, s.pszCode, s.pszName));
        vMembership.push_back({s.byKind});
    }
    w.vAddStocks(vRecords);
    w.vAddCategoryBits(vMembership, 4);
    w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "櫃檯", "K1", "1"),
                      W::tCategory(2, "權證", "K2", "2")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
    for (int k = 0; k <= 7; ++k) vSetOldKindCount(k, 0);
    for (const T_KindRange& k : p->aKinds())
        if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
}

inline void vDropNames() {
    vFreeNameTables();
    N_ApKernel::vSetStockNameDirectory(nullptr);
}

// A ring record: day, holdings, ratio (1/100 %).
inline T_GHRRecord tGhr(int iDay, int32_t lHoldings, int32_t lRatio) {
    T_GHRRecord r{};
    r.sDay = static_cast<int16_t>(iDay);
    r.alValue[0] = lHoldings;
    r.alValue[1] = lRatio;
    return r;
}

inline void vWriteRing(const char* pszCode, const std::vector<T_GHRRecord>& v) {
    C_FILE_GHR f;
    ASSERT_EQ(f.iWriteFile(pszCode, static_cast<int>(v.size()), v.data()), static_cast<int>(v.size())) << pszCode;
}

inline std::string sNative(const std::string& sWin) { return N_Platform::sNativePath(sWin); }

inline std::vector<uint8_t> vFileBytes(const std::string& sWin) {
    std::vector<uint8_t> v;
    if (FILE* f = N_Platform::pOpenFile(sWin, "rb")) {
        uint8_t b[4096];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0) v.insert(v.end(), b, b + n);
        std::fclose(f);
    }
    return v;
}

inline void vPutFile(const std::string& sWin, const void* p, size_t n) {
    std::filesystem::create_directories(std::filesystem::path(sNative(sWin)).parent_path());
    FILE* f = std::fopen(sNative(sWin).c_str(), "wb");
    ASSERT_NE(f, nullptr) << sWin;
    if (n) std::fwrite(p, 1, n, f);
    std::fclose(f);
}

inline std::vector<std::string> vFilesIn(const std::string& sWinFolder) {
    std::vector<std::string> v;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(sNative(sWinFolder), ec)) v.push_back(e.path().filename());
    std::sort(v.begin(), v.end());
    return v;
}

class C_StatusTexts : public I_DisplayServices {
public:
    C_StatusTexts() { vSetDisplayServices(this); }
    ~C_StatusTexts() override { vSetDisplayServices(nullptr); }
    std::string sVersionText() override { return "TWQ"; }
    bool bLanEdition() override { return false; }
    bool bLanClientNode() override { return false; }
    bool bLanDataServer() override { return false; }
    std::string sNodeId() override { return ""; }
    std::string sSupportPhone() override { return ""; }
    int iBoxPattern() override { return 1; }
    void vReadConnectionFacts(T_ConnectionFacts&) override {}
    int iSessionState() override { return -1; }
    void vSetNameTableRepair(bool) override {}
    void vShowStatusBox(const std::string& s) override { m_v.push_back(s); }
    void vShowErrorBox(int, const std::string&) override {}
    bool bSaveUnifiedFont(int, int) override { return false; }
    std::vector<std::string> m_v;
};

// The node and the clock the trading-hours refusal asks: a LAN client at
// 10:00 on a Monday (trading), or a stand-alone node.
class C_TradingHours : public N_TestSupport::C_StockPageStub {
public:
    C_TradingHours() { N_Frame::vSetStockPageServices(this); }
    ~C_TradingHours() override { N_Frame::vSetStockPageServices(nullptr); }
    int iActiveListType() override { return 1; }
    bool bIsLanClient() override {
        ++m_iAsked;
        return m_bTrading;
    }
    int iDayNumber() override { return 19723; }  // 2024-01-01, a Monday
    int iSecondsOfDay() override { return 36000; }
    void vShowBox(const std::string& s) override { m_vBoxes.push_back(s); }

    bool m_bTrading = false;
    int m_iAsked = 0;
    std::vector<std::string> m_vBoxes;
};

// A data root of the test's own, the key reads without sleeps, one input queue.
class C_StatTableTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        vCreateInputQueues(1);
    }
    void TearDown() override {
        vDropNames();
        vCreateInputQueues(0);
        vRemoveRoot();
    }
    void vPostKey(int iCode) {
        T_InputEvent ev;
        ev.wCode = static_cast<uint16_t>(iCode);
        pInputQueue(0)->vPush(ev);
    }

    C_FakeInputHost m_host;
    C_FakeKeyFilterHooks m_hooks;
    C_StatusTexts m_status;
    C_TradingHours m_hours;
};

}  // namespace stattest
