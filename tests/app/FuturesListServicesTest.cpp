// The lists' futures services over the program's kernel manager: the
// futures store, "台指" and "摩根" made by the kernel registry as at a start,
// fed the test server's packets through the packet router, read through
// the lists' own services and the program's kernel link.
#include "app/ProgramKernelLink.h"

#include "feed/PacketChannels.h"
#include "feed/PacketDistributer.h"
#include "kernel/Commodity.h"
#include "kernel/Kernel.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLookup.h"
#include "kernel/TARNKernel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/ScreenSetting.h"
#include "lists/KeyInBox.h"
#include "lists/StockIDKey.h"
#include "lists/StockListFile.h"
#include "lists/Shuttle.h"
#include "lists/StockList.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/TWIKernel.h"
#include "quoteserver/MarketData.h"
#include "support/FuturesTestRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

// The registry's makers of the futures roles only: the other kernels this
// test program's registry may hold by now are not built.
class C_FuturesRoles : public N_ApKernel::I_KernelFactory {
public:
    std::unique_ptr<N_ApKernel::C_Kernel> pCreate(N_ApKernel::E_KernelRole e, const std::string& sMode,
                                                  N_ApKernel::C_KernelLink& rLink) override {
        return bFutures(e) ? N_ApKernel::rKernelRegistry().pCreate(e, sMode, rLink) : nullptr;
    }
    bool bStart(N_ApKernel::E_KernelRole e, N_ApKernel::C_Kernel& r, const std::string& sMode) override {
        return N_ApKernel::rKernelRegistry().bStart(e, r, sMode);
    }
    void vClear(N_ApKernel::E_KernelRole e, N_ApKernel::C_Kernel& r, const char* pszReason) override {
        N_ApKernel::rKernelRegistry().vClear(e, r, pszReason);
    }

private:
    static bool bFutures(N_ApKernel::E_KernelRole e) {
        return e == N_ApKernel::KR_FUTURES_STORE || e == N_ApKernel::KR_TFE || e == N_ApKernel::KR_TWI;
    }
};

T_StockInfoKeys tKeyOf(uint32_t dw) {
    T_StockInfoKeys k;
    std::memcpy(k.abyKey, &dw, 4);
    return k;
}

class FuturesListServices : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    void SetUp() override {
        // The server's futures files, as a download leaves them.
        for (const auto& [sName, v] : C_MarketData::vFuturesFiles()) vWrite(sName, std::string(v.begin(), v.end()));
        N_ApKernel::N_Kernel::vRegisterRouteIndexKernel();
        N_ApKernel::N_Kernel::vRegisterTWIKernel();
        m_pManager = std::make_unique<C_TARNKernel>("讀寫", &m_roles);
        ASSERT_NE(m_pManager->pKernelOf(N_ApKernel::KR_TFE), nullptr);
        g_pTARNKernel = m_pManager.get();
        vInstallProgramKernelLink(m_pManager.get());
    }
    void TearDown() override {
        vInstallProgramKernelLink(nullptr);
        g_pTARNKernel = nullptr;
        m_pManager.reset();
        // The other tests of this program run without them.
        for (N_ApKernel::E_KernelRole e : {N_ApKernel::KR_FUTURES_STORE, N_ApKernel::KR_TFE, N_ApKernel::KR_TWI})
            N_ApKernel::rKernelRegistry().vRegister(e, {});
    }
    // What the router does with the packets; then the manager's kernel
    // passes, past the store's key-list rebuild window.
    void vPlay(const std::vector<T_Packet>& v) {
        for (const T_Packet& p : v) m_route.vDistributePacket(p.data(), static_cast<int>(p.size()));
        for (int i = 0; i < 3; ++i) {
            m_oClock.m_dwTick += 11000;
            m_pManager->bFirstPartPass();
            m_pManager->bKernelPass();
        }
    }
    // A login: the date packet, the snapshot and the session rows, then
    // some packets of the stream.
    void vLogin(int iPackets) {
        std::vector<T_Packet> v{C_MarketData::oDatePacket(2026, 3, 16)};
        for (const T_Packet& p : m_market.vSnapshot()) v.push_back(p);
        for (const T_Packet& p : m_market.vSessionRows()) v.push_back(p);
        for (int i = 0; i < iPackets; ++i) v.push_back(m_market.oNext());
        for (const T_Packet& p : m_market.vTakeMade()) v.push_back(p);
        vPlay(v);
    }
    // The name of the kernel holding a key, "" when none does.
    std::string sKernelOf(const T_StockInfoKeys& k) const {
        N_ApKernel::C_Kernel* p = m_pManager->pFindKernelByKey(k);
        return p ? p->rName() : std::string();
    }

    C_MarketData m_market{5, N_QuoteServer::E_Universe::kSmall, 5000, 3, 2026, 16};
    C_FuturesRoles m_roles;
    std::unique_ptr<C_TARNKernel> m_pManager;
    C_PacketChannels m_channels;
    C_PacketDistributer m_route{m_channels};
};

// The futures lists (types 4 and 46) hold what "台指" and "摩根" hold:
// every contract the server played, "台指" first; a futures market other
// than 0 keeps the generic months only (the product row, near and far).
TEST_F(FuturesListServices, FuturesListsHoldTheKernelsContracts) {
    vLogin(400);
    // The server's TAIEX (0x94) and MSCI-Taiwan (0x8A) contracts, by product.
    std::set<uint32_t> setPlayed, setProducts;
    for (const C_MarketData::T_Contract& c : m_market.vContracts())
        if (c.byRoute == 0x94 || c.byRoute == 0x8A) {
            setPlayed.insert(c.dwKey());
            setProducts.insert(c.dwKey() & 0xFFFFFF00u);
        }
    ASSERT_FALSE(setPlayed.empty());
    struct {
        int32_t iType;
        uint8_t byMarket;
    } const kCases[] = {{4, 0}, {46, 0}, {4, 1}, {46, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.iType << ", market " << int(c.byMarket));
        C_SHUTTLE s;
        ASSERT_TRUE(s.bInit());
        s.m_cFutMarket = c.byMarket;
        s.m_iFutMode = 2;
        s.iSetListType(c.iType);
        const C_StockList& l = s.rActive();
        std::set<uint32_t> setListed;
        bool bMsciSeen = false;
        for (int32_t i = 0; i < l.m_iCount; ++i) {
            const T_StockInfoKeys& k = l.pEntry(i)->tKey;
            uint32_t dw;
            std::memcpy(&dw, k.abyKey, 4);
            EXPECT_TRUE(setListed.insert(dw).second) << T_StockInfoKeys::sKeyText(k);
            // "台指"'s keys, then "摩根"'s.
            const std::string sKernel = sKernelOf(k);
            if (sKernel == "摩根") bMsciSeen = true;
            else EXPECT_TRUE(sKernel == "台指" && !bMsciSeen) << T_StockInfoKeys::sKeyText(k) << " " << sKernel;
            if (c.byMarket != 0) EXPECT_TRUE(k.abyKey[0] == 0 || k.abyKey[0] >= 0xFE) << T_StockInfoKeys::sKeyText(k);
        }
        EXPECT_TRUE(bMsciSeen);
        for (const uint32_t dwProduct : setProducts)
            for (const uint32_t dwMonth : {0xFFu, 0xFEu})
                EXPECT_EQ(setListed.count(dwProduct | dwMonth), 1u) << std::hex << (dwProduct | dwMonth);
        for (const uint32_t dw : setPlayed) EXPECT_EQ(setListed.count(dw), c.byMarket == 0 ? 1u : 0u) << std::hex << dw;
        // Each entry is the commodity of its key: its code the contract's.
        ASSERT_GT(l.m_iCount, 0);
        EXPECT_STRNE(l.pEntry(0)->szCode, "");
    }
}

// A futures code typed with its leading ".": the contract whose shown code
// it is, at the month its record trades (near and far name a month).
TEST_F(FuturesListServices, ADotCodeFindsItsContract) {
    vLogin(400);
    // The products' codes the server's name rows give: "7000" the TAIEX
    // futures, "7001" the mini, "9000" the MSCI Taiwan; months by letter.
    struct {
        const char* pszTyped;
        uint32_t dwKey;  // 0: nothing found
    } const kCases[] = {
        {".7000H", 0x94000063}, {".7000J", 0x94000064}, {".7001J", 0x94000164}, {".9000H", 0x8A000F63},
        {".7000A", 0x94000063},  // the near month: March
        {".7000B", 0x94000064},  // the far one
        {".7000Z", 0},           // no December contract
        {"7000H", 0},            // without its "." a code of no stock
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszTyped);
        ASSERT_LE(std::strlen(c.pszTyped), 6u) << "the key-in box takes six characters";
        T_CommodityLocator o;
        int32_t iCategory = 0;
        const int32_t r = iLookUpStockCode(c.pszTyped, 0, o, &iCategory);
        if (!c.dwKey) {
            EXPECT_EQ(r, -1);
            continue;
        }
        ASSERT_EQ(r, 1);
        EXPECT_EQ(o.tKey, tKeyOf(c.dwKey)) << T_StockInfoKeys::sKeyText(o.tKey);
        EXPECT_EQ(sKernelOf(o.tKey), (c.dwKey >> 24) == 0x8A ? "摩根" : "台指");
    }
}

// A self-select list read before the futures kernels hold its contracts:
// their rows wait, and the list's next expansion once the kernels have them
// takes them after the rows read at once; a contract no kernel holds goes on
// waiting, and the file keeps every row.
TEST_F(FuturesListServices, ListRowsWaitForTheirContractsTillTheKernelsHoldThem) {
    T_StockInfoKeys tStock;
    vSetCommodityKey(tStock, 0, 2330);
    const T_StockInfoKeys tMarch = tKeyOf(0x94000063), tMsci = tKeyOf(0x8A000F63), tDecember = tKeyOf(0x9400006C);
    const std::vector<T_StockInfoKeys> vStored = {tMarch, tStock, tDecember, tMsci};
    {
        C_StockListFile w;
        ASSERT_FALSE(w.bLoad(-1, "USERSTK.DAT"));  // no file yet: the name alone
        w.vSetGroupKeys(vStored);
        ASSERT_TRUE(w.bSave("USERSTK.DAT"));
    }
    auto vTexts = [](const std::vector<T_StockInfoKeys>& v) {
        std::vector<std::string> vOut;
        for (const T_StockInfoKeys& k : v) vOut.push_back(T_StockInfoKeys::sKeyText(k));
        return vOut;
    };
    C_StockListFile f;
    ASSERT_TRUE(f.bLoad(-1, "USERSTK.DAT"));
    EXPECT_EQ(vTexts(f.m_vKeys), vTexts({tStock}));
    EXPECT_EQ(f.m_vPending, vTexts({tMarch, tDecember, tMsci}));

    vLogin(400);
    std::vector<T_StockInfoKeys> vShown;
    ASSERT_TRUE(f.bExpandKeys(vShown));
    EXPECT_EQ(vTexts(vShown), vTexts({tStock, tMarch, tMsci}));
    EXPECT_EQ(f.m_vPending, vTexts({tDecember}));
    C_DataSet set;
    const std::string sPath = f.sGetPath(-1, false, "USERSTK.DAT");
    ASSERT_TRUE(bLoadDataSetFile(sPath.c_str(), set, ""));
    std::vector<std::string> vRows;
    for (C_DataSetRow r(set.pFindTable("USERSTK.DAT")); r.bIsValid(); ++r) vRows.push_back(r.tGetCell("ID").sGetString());
    EXPECT_EQ(vRows, vTexts(vStored));
}

}  // namespace
