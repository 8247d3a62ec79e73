// The option quotation table on the test quote server's stock options: the
// server's name table (its kind-7 row on 2330) and its option stream routed
// into the real options kernel, read through the program's kernel link by
// the table O on 2330 opens. Each strike row's cells equal the kernel's
// records, and one more trade of the server changes that row's cells only.
#include "support/FuturesTestRoot.h"

#include "app/ProgramKernelLink.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "feed/PacketChannels.h"
#include "feed/PacketDistributer.h"
#include "kernel/CommodityLocator.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/Data.h"
#include "kernel/KernelFactory.h"
#include "kernel/StockNameDirectory.h"
#include "lists/OptionProductCode.h"
#include "lists/Shuttle.h"
#include "lists/StockOptions.h"
#include "markets/futures/OptionKernel.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "quoteserver/MarketData.h"
#include "screens/derivatives/OptionQuoteTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using N_ApKernel::N_Kernel::C_OptionKernel;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::C_OptionMarket;
using N_QuoteServer::T_Packet;

constexpr uint16_t kStockOptionProduct = 0x41;

// The cells a trader reads of one side of a strike: last, best bid, best
// ask, total volume.
struct T_SideCells {
    int32_t lLast = 0, lBid = 0, lAsk = 0, lVolume = 0;
    bool operator==(const T_SideCells&) const = default;
};

// A price cell's text back to its value: the compact small digits (each
// digit less 0x20) read as digits.
int32_t lCellPrice(const std::string& s) {
    int32_t v = 0;
    for (char c : s) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 0x10 && c <= 0x19 ? c - 0x10 : -1;
        if (d >= 0) v = v * 10 + d;
    }
    return v;
}

class OptionStrikeRowsEndToEnd : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    void SetUp() override {
        m_market.vSetTradeDate(2026, 3, 16);
        m_pKernel = std::make_unique<C_OptionKernel>(1, 1);
        ASSERT_TRUE(m_pKernel->bInitial("CUR_OPT.DAT", ".\\TICK"));
        const std::vector<uint8_t> v = m_market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        vSetKernelRecordLink(&m_oLink);
    }
    void TearDown() override {
        vSetKernelRecordLink(nullptr);
        N_ApKernel::vSetStockNameDirectory(nullptr);
        vFreeNameTables();
        m_pKernel.reset();
    }
    void vRoute(const T_Packet& v) {
        m_oRoute.vDistributePacket(v.data(), static_cast<int>(v.size()));
        if (++m_iRouted % 20 == 0) m_pKernel->vRoutine();
    }
    void vPasses() {
        for (int i = 0; i < 3; ++i) {
            m_oClock.m_dwTick += 1000;
            m_pKernel->vRoutine();
        }
    }
    // The stock option series whose 2319 trade record this packet is, or null.
    const C_OptionMarket::T_Series* pTradeOf(const T_Packet& v) const {
        if (v.size() < 12 || v[0] != '|' || (v[1] | v[2] << 8) != 2319) return nullptr;
        uint32_t dwKey;
        int32_t iStrike;
        std::memcpy(&dwKey, v.data() + 3, 4);
        std::memcpy(&iStrike, v.data() + 7, 4);
        for (const C_OptionMarket::T_Series& t : m_market.rOptions().vSeries())
            if (iStrike && t.wProduct == kStockOptionProduct && t.dwProductKey() == dwKey && t.iStrike == iStrike &&
                t.byCallPut == v[11])
                return &t;
        return nullptr;
    }
    // A login, then the stream until a trade of every stock option series
    // was routed.
    void vLoginAndPlay() {
        for (const T_Packet& v : m_market.vSnapshot()) vRoute(v);
        for (const T_Packet& v : m_market.vSessionRows()) vRoute(v);
        for (const T_Packet& v : m_market.vOptionSnapshot()) vRoute(v);
        std::set<const C_OptionMarket::T_Series*> setTraded;
        size_t n = 0;
        for (const C_OptionMarket::T_Series& t : m_market.rOptions().vSeries()) n += t.wProduct == kStockOptionProduct;
        for (int i = 0; i < 200000 && setTraded.size() < n; ++i) {
            const T_Packet v = m_market.oNext();
            vRoute(v);
            if (const C_OptionMarket::T_Series* p = pTradeOf(v)) setTraded.insert(p);
        }
        vPasses();
        ASSERT_EQ(setTraded.size(), n);
    }
    static T_StockInfoKeys tKey(const C_OptionMarket::T_Series& t) {
        T_StockInfoKeys k;
        const uint32_t dw = t.dwProductKey();
        std::memcpy(k.abyKey, &dw, 4);
        std::memcpy(k.abyKey + 4, &t.iStrike, 4);
        k.abyKey[8] = t.byCallPut;
        return k;
    }
    int32_t iItem(const T_StockInfoKeys& k, const char* pszName) {
        std::unique_ptr<N_ApKernel::T_Data> d(m_pKernel->pNewCurStatusData(k));
        if (!d) return -999;
        auto* p = m_pKernel->pGetCurStatusStructInfo();
        return p->pGetItem(p->iGetIndexByName(pszName))->iGetInt32(d.get());
    }
    T_SideCells tKernelSide(uint32_t dwStrike, uint8_t byMonth, char cSide) {
        T_StockInfoKeys k;
        k.vSet(0x94, kStockOptionProduct, byMonth, dwStrike, static_cast<uint8_t>(cSide));
        return {iItem(k, "成交價"), iItem(k, "委買價一"), iItem(k, "委賣價一"), iItem(k, "總成交量")};
    }
    // The table's cells of a row's side (call items 8, 10, 20, 34; the
    // put's 45 later).
    static T_SideCells tTableSide(C_OPTInfo& r, bool bCall) {
        const int o = bCall ? 0 : 45;
        T_SideCells c;
        std::string s;
        int32_t l = 0;
        r.wGetItem(o + 8, s, c.lLast);
        s.clear();
        r.wGetItem(o + 10, s, l);
        c.lBid = lCellPrice(s);
        s.clear();
        r.wGetItem(o + 20, s, l);
        c.lAsk = lCellPrice(s);
        r.wGetItem(o + 34, s, c.lVolume);
        return c;
    }
    // The navigator as 144 leaves it for O on 2330.
    void vOn2330() {
        T_StockInfoKeys k;
        vSetCommodityKey(k, 0, 2330);
        m_nav.m_CurStock.vSetKey(k);
    }

    C_MarketData m_market{7};
    std::unique_ptr<C_OptionKernel> m_pKernel;
    C_PacketChannels m_oChannels;
    C_PacketDistributer m_oRoute{m_oChannels};
    int m_iRouted = 0;
    C_ProgramKernelLink m_oLink{[this](N_ApKernel::E_KernelRole e) -> N_ApKernel::C_Kernel* {
        return e == N_ApKernel::KR_OPTIONS ? m_pKernel.get() : nullptr;
    }};
    C_SHUTTLE m_nav;
};

TEST_F(OptionStrikeRowsEndToEnd, StrikeRowsOf2330EqualTheKernelAndOneTradeChangesItsRowOnly) {
    ASSERT_NO_FATAL_FAILURE(vLoginAndPlay());
    vOn2330();
    ASSERT_TRUE(bHasStockOptions(m_nav.m_CurStock)) << "the name table's kind-7 row names 2330";
    ASSERT_TRUE(m_nav.m_CurStock.bIsReferencedByKind7());
    // The near month of the series the server plays for the product.
    const auto& vSeries = m_market.rOptions().vSeries();
    uint8_t byMonth = 0;
    for (const C_OptionMarket::T_Series& t : vSeries)
        if (t.wProduct == kStockOptionProduct && (!byMonth || (t.byMonth & 0x0F) < (byMonth & 0x0F))) byMonth = t.byMonth;
    const char cLetter = kOptionMonthLetters[(byMonth & 0x0F) - 1];
    C_OPTData d(m_nav, cLetter, "2330 ");
    EXPECT_STREQ(d.pszLetters(), "CDO");
    EXPECT_EQ(d.rFilter(), (std::array<uint8_t, 4>{byMonth, kStockOptionProduct, 0, 0x94}));
    // One row per call strike the server plays in that month.
    std::vector<uint32_t> vWant;
    for (const C_OptionMarket::T_Series& t : vSeries)
        if (t.wProduct == kStockOptionProduct && t.byMonth == byMonth && t.byCallPut == 'C')
            vWant.push_back(static_cast<uint32_t>(t.iStrike));
    ASSERT_EQ(d.iGetRowCount(), static_cast<int>(vWant.size()));
    ASSERT_EQ(vWant.size(), 7u);
    std::vector<uint32_t> vGot;
    for (int i = 0; i < d.iGetRowCount(); ++i) vGot.push_back(d.pGetRow(i)->m_dwStrike);
    std::sort(vGot.begin(), vGot.end());
    std::sort(vWant.begin(), vWant.end());
    EXPECT_EQ(vGot, vWant);

    // Every row's cells are the kernel's records of its call and put.
    std::map<std::pair<uint32_t, bool>, T_SideCells> mapBefore;
    for (int i = 0; i < d.iGetRowCount(); ++i) {
        C_OPTInfo& r = *d.pGetRow(i);
        r.vRefresh();
        for (bool bCall : {true, false}) {
            SCOPED_TRACE(std::to_string(r.m_dwStrike) + (bCall ? "C" : "P"));
            const T_SideCells k = tKernelSide(r.m_dwStrike, byMonth, bCall ? 'C' : 'P');
            EXPECT_GT(k.lVolume, 0);
            EXPECT_GT(k.lLast, 0);
            EXPECT_EQ(tTableSide(r, bCall), k);
            mapBefore[std::make_pair(r.m_dwStrike, bCall)] = tTableSide(r, bCall);
        }
    }

    // The server's next trade of a series of this table (its two books come
    // just before it), routed; then the kernel's passes and the table's
    // refresh.
    const C_OptionMarket::T_Series* pTraded = nullptr;
    for (int i = 0; i < 200000 && !pTraded; ++i) {
        const T_Packet v = m_market.oNext();
        vRoute(v);
        const C_OptionMarket::T_Series* p = pTradeOf(v);
        if (p && p->byMonth == byMonth) pTraded = p;
    }
    ASSERT_NE(pTraded, nullptr);
    vPasses();
    for (int i = 0; i < d.iGetRowCount(); ++i) d.pGetRow(i)->vRefresh();
    for (int i = 0; i < d.iGetRowCount(); ++i) {
        C_OPTInfo& r = *d.pGetRow(i);
        for (bool bCall : {true, false}) {
            const bool bThis = r.m_dwStrike == static_cast<uint32_t>(pTraded->iStrike) &&
                               bCall == (pTraded->byCallPut == 'C');
            SCOPED_TRACE(std::to_string(r.m_dwStrike) + (bCall ? "C" : "P"));
            const T_SideCells now = tTableSide(r, bCall);
            EXPECT_EQ(now, tKernelSide(r.m_dwStrike, byMonth, bCall ? 'C' : 'P'));
            if (bThis) {
                EXPECT_NE(now, mapBefore[std::make_pair(r.m_dwStrike, bCall)]) << "the traded series' cells";
                EXPECT_EQ(now.lLast, pTraded->iLast);
                EXPECT_EQ(now.lVolume, pTraded->iTotal);
                EXPECT_EQ(now.lBid, pTraded->vTrades.back().iBid);
                EXPECT_EQ(now.lAsk, pTraded->vTrades.back().iAsk);
            } else {
                EXPECT_EQ(now, mapBefore[std::make_pair(r.m_dwStrike, bCall)]) << "another series' cells";
            }
        }
    }
}

}  // namespace
