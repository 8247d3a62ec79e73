// The screen frame's commodities "1000", "4000" and "1000LI": the test
// server's sector-kind rows played into the manager's "大盤類股", read
// through the installed commodity and frame services and the program's
// kernel link, each field as the server last sent it.
#include "app/ProgramKernelLink.h"
#include "app/SectorKindServices.h"

#include "decode/IntlDailyData.h"
#include "decode/TypeUnoKernel.h"
#include "kernel/XnameRow.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/TickSelection.h"
#include "frame/FrameServices.h"
#include "kernel/Commodity.h"
#include "kernel/TickSet.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLookup.h"
#include "kernel/TARNKernel.h"
#include "kernel/TickInterface.h"
#include "kernel/WeightKindCurStatus.h"
#include "markets/index/InternationalKernel.h"
#include "foundation/Channel.h"
#include "platform/WinPath.h"
#include "quoteserver/IndexMarket.h"
#include "quoteserver/MarketData.h"
#include "screens/tick/MarketDetail.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using N_QuoteServer::C_MarketData;
using N_QuoteServer::C_SectorKindRows;
using N_QuoteServer::T_Packet;

bool bForSectorKinds(const T_Packet& v) {
    return !v.empty() && (v[0] == '_' || v[0] == 'a' || v[0] == 'm' || (v[0] == 'P' && v.size() > 3 && v[3] == '_'));
}

class SectorKindServices : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        std::ofstream(m_sRoot + "/SKINDIDX.XML", std::ios::binary) << m_market.sKindXml();
        N_ApKernel::N_Kernel::vRegisterTypeUnoKernel();
        m_pManager = std::make_unique<C_TARNKernel>("讀寫");
        vInstallProgramKernelLink(m_pManager.get());
        N_ApKernel::vSetLookupManager(m_pManager.get());
        vInstallSectorKindServices(true);
        m_pKinds = N_ApKernel::N_Kernel::pTypeUnoKernelOf(m_pManager->pKernelOf(N_ApKernel::KR_SECTOR_KIND));
        ASSERT_NE(m_pKinds, nullptr);
    }
    void TearDown() override {
        vInstallSectorKindServices(false);
        N_ApKernel::vSetLookupManager(nullptr);
        vInstallProgramKernelLink(nullptr);
        m_pManager.reset();
        vRemoveRoot();
    }
    void vPlay(int iPackets) {
        // The trade date first, as at a login: the kinds' ticks are filed under it.
        if (!m_bLoggedIn) {
            m_bLoggedIn = true;
            const T_Packet d = C_MarketData::oDatePacket(2026, 12, 17);
            m_pKinds->vProcessPacket(d.data(), int(d.size()));
            for (const T_Packet& v : m_market.vSnapshot())
                if (bForSectorKinds(v)) m_pKinds->vProcessPacket(v.data(), int(v.size()));
        }
        // Up to a market's statistics, the last packet of its round: the
        // server's rows are then those the kernel was sent.
        for (int i = 0; i < iPackets || (m_iLast != 'a' && m_iLast != 'm'); ++i) {
            const T_Packet v = m_market.oNext();
            m_iLast = v.empty() ? 0 : v[0];
            if (bForSectorKinds(v)) m_pKinds->vProcessPacket(v.data(), int(v.size()));
        }
    }
    const C_SectorKindRows& rRows() const { return m_market.rIndexes().rSectorRows(); }

    bool m_bLoggedIn = false;  // the date and snapshot go once, as at a login
    int m_iLast = 0;
    C_MarketData m_market{3};
    std::unique_ptr<C_TARNKernel> m_pManager;
    N_ApKernel::N_Kernel::C_TypeUnoKernel* m_pKinds = nullptr;
};

TEST_F(SectorKindServices, FrameCommoditiesReadTheServersRows) {
    // Far enough into the day for rising stocks in both markets and falling
    // listed ones (the packets a trade depend on what the server plays).
    vPlay(1500);
    // And past the markets' first minute, whose end gives their first tick.
    using R = C_SectorKindRows;
    for (int i = 0; i < 400 && (rRows().rBreadth(false).awCounts[0] == 0 || rRows().rBreadth(false).awCounts[1] == 0 ||
                                rRows().rBreadth(true).awCounts[0] == 0 || rRows().rRow(R::ROW_LISTED).wTicks == 0 ||
                                rRows().rRow(R::ROW_OTC).wTicks == 0);
         ++i)
        vPlay(100);
    ASSERT_GT(rRows().rRow(R::ROW_LISTED).wTicks, 0);
    ASSERT_GT(rRows().rRow(R::ROW_OTC).wTicks, 0);
    struct {
        const char* pszCode;
        const char* pszField;
        int64_t lExpected;
    } const kCases[] = {
        {"1000", "成交價", rRows().rRow(R::ROW_LISTED).iLast},
        {"1000", "參考價", rRows().rRow(R::ROW_LISTED).iReference},
        {"1000", "最高價", rRows().rRow(R::ROW_LISTED).iHigh},
        {"1000", "成交量", rRows().rRow(R::ROW_LISTED_AMOUNT).iHigh},
        {"1000", "成交金額", rRows().rRow(R::ROW_LISTED_AMOUNT).iLast},
        {"1000", "上漲家數", rRows().rBreadth(false).awCounts[0]},
        {"1000", "下跌家數", rRows().rBreadth(false).awCounts[1]},
        {"4000", "成交價", rRows().rRow(R::ROW_OTC).iLast},
        {"4000", "參考價", rRows().rRow(R::ROW_OTC).iReference},
        {"4000", "成交量", rRows().rRow(R::ROW_OTC_AMOUNT).iHigh},
        {"4000", "上漲家數", rRows().rBreadth(true).awCounts[0]},
        {"1000LI", "成交價", rRows().rRow(R::ROW_LEADING).iLast},
    };
    for (const auto& c : kCases) {
        ASSERT_NE(c.lExpected, 0) << c.pszCode << " " << c.pszField;
        // The commodity object of the typed code.
        C_Commodity o(c.pszCode);
        ASSERT_TRUE(o.bIsValid()) << c.pszCode;
        EXPECT_TRUE(o.bIsWeightSector()) << c.pszCode;
        EXPECT_EQ(iGetInt32ByName(o.oGetCurStatusPtr(), c.pszField), c.lExpected) << c.pszCode << " " << c.pszField;
        // The frame's strip commodity of the same code.
        std::unique_ptr<N_Frame::I_FrameCommodity> p = N_Frame::rFrameServices().pMakeCommodity(c.pszCode);
        ASSERT_NE(p, nullptr);
        const int i = p->iFieldIndex(c.pszField);
        ASSERT_GE(i, 0) << c.pszField;
        EXPECT_TRUE(p->bHasValue(i));
        EXPECT_EQ(p->lGetValue(i), c.lExpected) << c.pszCode << " " << c.pszField;
    }
}

// One turnover in one unit (thousandths of 億) from one source: a market
// index's 總成交金額 is what its sectors traded, and the market's series
// row (the strip's 成交量 and 成交金額 of "1000" and "4000") carries it.
TEST_F(SectorKindServices, MarketTurnoverIsItsSectorsSumOnEveryRoad) {
    using R = C_SectorKindRows;
    for (const bool bOtc : {false, true}) {
        SCOPED_TRACE(bOtc ? "OTC" : "listed");
        // Up to the end of that market's round: its index has just stepped.
        vPlay(3000);
        for (int i = 0; i < 20000 && m_iLast != (bOtc ? 'm' : 'a'); ++i) vPlay(1);
        ASSERT_EQ(m_iLast, bOtc ? 'm' : 'a');
        int64_t lSectors = 0, lSectorLots = 0;
        const N_QuoteServer::C_IndexMarket::T_Index* pMarket = nullptr;
        for (const auto& t : m_market.rIndexes().vIndexes()) {
            if (t.sID == (bOtc ? "M_020300" : "M_010300")) pMarket = &t;
            else if (std::string(t.pszType) == (bOtc ? "OTCTYPE" : "STKTYPE")) {
                lSectors += t.iAmount;
                lSectorLots += t.iVolume;
            }
        }
        ASSERT_NE(pMarket, nullptr);
        ASSERT_GT(pMarket->iAmount, 0);
        EXPECT_EQ(pMarket->iAmount, lSectors);
        EXPECT_EQ(pMarket->iVolume, lSectorLots);
        // About 2 lots a thousandth of 億.
        EXPECT_GE(pMarket->iVolume, 2 * pMarket->iAmount);
        EXPECT_LE(pMarket->iVolume, 3 * pMarket->iAmount);
        const R::T_Row& rSeries = rRows().rRow(bOtc ? R::ROW_OTC_AMOUNT : R::ROW_LISTED_AMOUNT);
        EXPECT_EQ(rSeries.iLast, pMarket->iAmount);
        std::unique_ptr<N_Frame::I_FrameCommodity> p = N_Frame::rFrameServices().pMakeCommodity(bOtc ? "4000" : "1000");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->lGetValue(p->iFieldIndex("成交量")), pMarket->iAmount);
        EXPECT_EQ(p->lGetValue(p->iFieldIndex("成交金額")), pMarket->iAmount);
    }
}

TEST_F(SectorKindServices, UnknownCodesAndMissingKernelAnswerNothing) {
    vPlay(50);
    C_Commodity o("9999");
    EXPECT_FALSE(o.bIsWeightSector());
    std::unique_ptr<N_Frame::I_FrameCommodity> p = N_Frame::rFrameServices().pMakeCommodity("9999");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->iFieldIndex("成交價"), -1);

    // Without a manager the link answers no rows and the kinds are gone.
    vInstallProgramKernelLink(nullptr);
    vOnKindFileReloaded();
    C_ProgramCommodityServices s;
    EXPECT_FALSE(s.bSectorKindReady());
    EXPECT_EQ(s.pNewWeightKindCurStatus("1000"), nullptr);
}

TEST_F(SectorKindServices, KindFileReloadReachesTheSectorMap) {
    C_ProgramCommodityServices s;
    std::vector<std::pair<std::string, std::string>> v;
    s.vGetSectorCategories(0, v);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(C_Commodity("NEWKIND").bIsWeightSector(), false);
    std::ofstream(m_sRoot + "/SKINDIDX.XML", std::ios::binary)
        << "<MARKETS><MARKET><MARKETNAME ETYPE=\"STKTYPE\"/><KINDIDS>"
           "<KINDID SName=\"新類\" O=\"NEWKIND\" P=\"M_010300\"/></KINDIDS></MARKET></MARKETS>";
    ASSERT_NE(pProgramKernelLink(), nullptr);
    ASSERT_TRUE(pProgramKernelLink()->bReloadKindFile());
    vOnKindFileReloaded();
    EXPECT_TRUE(C_Commodity("NEWKIND").bIsWeightSector());
    EXPECT_FALSE(C_Commodity("1000").bIsWeightSector());
}

// The kinds' ticks through the link's tick table: a watch of the weighted
// index row counts the ticks the server played.
TEST_F(SectorKindServices, KindTicksThroughTheLinksTickTable) {
    vPlay(200);
    // Past the first minute, whose end gives the first tick.
    for (int i = 0; i < 400 && rRows().rRow(C_SectorKindRows::ROW_LISTED).wTicks == 0; ++i) vPlay(100);
    C_ProgramKernelLink* pLink = pProgramKernelLink();
    ASSERT_NE(pLink, nullptr);
    m_pKinds->vRoutine();  // the routine flushes the kernel's ticks
    I_KernelTickTable* pTable = pLink->pGetTickTable(RT_OLD);
    ASSERT_NE(pTable, nullptr);
    const uint8_t* pRow = m_pKinds->pGetRowByCode("M_010300");
    ASSERT_NE(pRow, nullptr);
    T_TickListKey k;
    std::memcpy(k.abyKey, pRow + 20, 4);
    k.vSetFirstText("M_010300");
    std::unique_ptr<I_TickListStore> pWatch = pTable->pNewWatch();
    ASSERT_TRUE(pWatch->bAttach(k));
    const int n = pWatch->iCount();
    EXPECT_EQ(n, rRows().rRow(C_SectorKindRows::ROW_LISTED).wTicks);
    ASSERT_GT(n, 0);
    NTick::NKernel::T_ComboTick t;
    std::memcpy(&t, pWatch->pEntryAt(n - 1), sizeof t);
    // One tick a minute: the value as the minute ended.
    EXPECT_EQ(t.lDeal, rRows().rRow(C_SectorKindRows::ROW_LISTED).iTickValue);
    T_ContractKey c;
    std::memcpy(c.abyKey, pRow + 20, 4);
    const int32_t iSlot = pLink->iGetTickEntry(c);
    EXPECT_EQ(pLink->iGetTickEntry(c), iSlot);
    T_ContractKey empty;
    EXPECT_EQ(pLink->iGetTickEntry(empty), 0);
}

// A listed sector's lots and turnover, as the sector money flow screen
// reads them: its kind's "M" series row through the commodity's tick
// interface, one tick per tick of the sector index, each at the row's
// values when it was played.
TEST_F(SectorKindServices, ListedSectorSeriesThroughTheKindsTicks) {
    const C_SectorKindRows::T_Row* pSeries = rRows().pSectorRow("A_010303");
    const C_SectorKindRows::T_Row* pPrice = rRows().pSectorRow("M_010303");
    ASSERT_NE(pSeries, nullptr);
    ASSERT_NE(pPrice, nullptr);
    EXPECT_NE(rRows().pSectorRow("M_020301"), nullptr) << "an OTC sector has its row";
    EXPECT_EQ(rRows().pSectorRow("A_020301"), nullptr) << "but no series";
    vPlay(50);
    for (int i = 0; i < 200 && pSeries->wTicks < 3; ++i) vPlay(50);
    ASSERT_GE(pSeries->wTicks, 3);
    m_pKinds->vRoutine();  // the routine flushes the kernel's ticks
    C_Commodity o("M_010303");
    ASSERT_TRUE(o.bIsValid());
    ASSERT_TRUE(o.bIsWeightSector());
    EXPECT_EQ(iGetInt32ByName(o.oGetCurStatusPtr(), "參考價"), pPrice->iReference);
    EXPECT_EQ(iGetInt32ByName(o.oGetCurStatusPtr(), "成交價"), pPrice->iLast);
    auto pTick = o.oGetTickPtr();
    ASSERT_FALSE(pTick.bEmpty());
    N_APKernel::N_Interface::I_Tick* q = pTick.pGet();
    const int iLots = q->iGetIdByName("總成交張數"), iTurnover = q->iGetIdByName("成交量");
    const int iPrice = q->iGetIdByName("成交價");
    ASSERT_GE(iLots, 0);
    ASSERT_GE(iTurnover, 0);
    const int n = q->iGetCount(iLots);
    EXPECT_EQ(n, pSeries->wTicks);
    ASSERT_GT(n, 0);
    q->vSetRow(n - 1);
    // One tick a minute, at the values as the minute ended.
    EXPECT_EQ(q->iGetValue(iLots), pSeries->iTickTotal);
    EXPECT_EQ(q->iGetValue(iTurnover), pSeries->iTickValue);
    EXPECT_GT(pSeries->iLast, 0);
    EXPECT_EQ(q->iGetCount(iPrice), pPrice->wTicks);
    q->vSetRow(q->iGetCount(iPrice) - 1);
    EXPECT_EQ(q->iGetValue(iPrice), pPrice->iTickValue);
    // Both run up through the day.
    q->vSetRow(0);
    EXPECT_LE(q->iGetValue(iLots), pSeries->iVolume);
    EXPECT_GT(q->iGetValue(iLots), 0);
    // The market index keeps its own code.
    C_Commodity m("1000");
    ASSERT_TRUE(m.bIsWeightSector());
    EXPECT_EQ(m.sGetCode(), "1000");
}

// The weighted index's order figures (the market trend screen's whole-market
// source) and 非金電 (its second index in two market modes), as the screens
// read them: "1000"'s order rows by the tick interface's names, each at the
// row's last, traded never above committed; "M_010333" as a kind of its own.
TEST_F(SectorKindServices, WholeMarketOrdersAndExFinanceElectronicsThroughTheKinds) {
    using R = C_SectorKindRows;
    vPlay(50);
    C_Commodity o("1000");
    ASSERT_TRUE(o.bIsWeightSector());
    auto pTick = o.oGetTickPtr();
    ASSERT_FALSE(pTick.bEmpty());
    N_APKernel::N_Interface::I_Tick* q = pTick.pGet();
    const struct {
        const char* pszTick;
        const char* pszStatus;
        int iRow;
    } kCases[] = {{"成交張數", "成交張數", 0}, {"成交筆數", "成交筆數", 1}, {"委買張數", "委買張", 2},
                  {"委賣張數", "委賣張", 3},   {"委買筆數", "委買筆", 4},   {"委賣筆數", "委賣筆", 5},
                  {"漲停委買張數", "漲停委買張", 6}, {"跌停委賣筆數", "跌停委賣筆", 13}};
    // Opened before the day goes on, as a screen opens them: the kernel's
    // store then keeps their ticks as they come (else its day file has them).
    for (const auto& c : kCases) q->iGetCount(q->iGetIdByName(c.pszTick));
    C_Commodity x("M_010333");
    ASSERT_TRUE(x.bIsValid());
    auto pX = x.oGetTickPtr();
    ASSERT_FALSE(pX.bEmpty());
    pX.pGet()->iGetCount(pX.pGet()->iGetIdByName("成交價"));
    for (int i = 0; i < 200 && rRows().rOrderRow(0).wTicks < 3; ++i) vPlay(50);
    ASSERT_GE(rRows().rOrderRow(0).wTicks, 3);
    m_pKinds->vRoutine();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszTick);
        const R::T_Row& r = rRows().rOrderRow(c.iRow);
        EXPECT_GT(r.iLast, 0);
        const int i = q->iGetIdByName(c.pszTick);
        ASSERT_GE(i, 0);
        const int n = q->iGetCount(i);
        EXPECT_EQ(n, r.wTicks);
        ASSERT_GT(n, 0);
        q->vSetRow(n - 1);
        EXPECT_EQ(q->iGetValue(i), r.iTickValue);
        EXPECT_EQ(iGetInt32ByName(o.oGetCurStatusPtr(), c.pszStatus), r.iLast);
    }
    for (int k : {0, 1}) {
        const R::T_Row& rTraded = rRows().rOrderRow(k);
        EXPECT_LE(rTraded.iLast, rRows().rOrderRow(2 + 2 * k).iLast);
        EXPECT_LE(rTraded.iLast, rRows().rOrderRow(3 + 2 * k).iLast);
    }
    const R::T_Row* pRow = rRows().pSectorRow("M_010333");
    ASSERT_NE(pRow, nullptr);
    ASSERT_TRUE(x.bIsWeightSector());
    EXPECT_EQ(iGetInt32ByName(x.oGetCurStatusPtr(), "參考價"), pRow->iReference);
    EXPECT_EQ(iGetInt32ByName(x.oGetCurStatusPtr(), "成交價"), pRow->iLast);
    EXPECT_EQ(pX.pGet()->iGetCount(pX.pGet()->iGetIdByName("成交價")), pRow->wTicks);
    EXPECT_GT(pRow->wTicks, 0);
    // The screens ask between reads whether ticks came: yes once, then not
    // until the server played another.
    EXPECT_TRUE(bHasNewTicks(pX));
    EXPECT_FALSE(bHasNewTicks(pX));
    const uint16_t wBefore = pRow->wTicks;
    for (int i = 0; i < 200 && pRow->wTicks == wBefore; ++i) vPlay(50);
    ASSERT_GT(pRow->wTicks, wBefore);
    m_pKinds->vRoutine();
    EXPECT_TRUE(bHasNewTicks(pX));
    EXPECT_FALSE(bHasNewTicks(pX));
}

// The funds (the order statistics screen's 基金): "1000G" reads its own order
// rows, each minute a twentieth of the whole market's figure rounded up, and
// its minute rows go with the market's.
TEST_F(SectorKindServices, FundsReadTheirShareOfTheMarketsOrders) {
    using R = C_SectorKindRows;
    vPlay(50);
    C_Commodity oFunds("1000G"), oMarket("1000");
    ASSERT_TRUE(oFunds.bIsWeightSector());
    N_APKernel::N_Interface::I_Tick* q = oFunds.oGetTickPtr().pGet();
    N_APKernel::N_Interface::I_Tick* m = oMarket.oGetTickPtr().pGet();
    const char* const kNames[] = {"委買張數", "委賣張數", "委買筆數", "委賣筆數", "漲停委買張數", "跌停委賣筆數"};
    for (const char* psz : kNames) {
        q->iGetCount(q->iGetIdByName(psz));
        m->iGetCount(m->iGetIdByName(psz));
    }
    q->iGetCount(q->iGetIdByName("成交價"));
    m->iGetCount(m->iGetIdByName("成交價"));
    for (int i = 0; i < 400 && rRows().rFundOrderRow(2).wTicks < 3; ++i) vPlay(100);
    ASSERT_GE(rRows().rFundOrderRow(2).wTicks, 3);
    m_pKinds->vRoutine();
    // The market's index has its opening row, the funds' row does not.
    EXPECT_EQ(q->iGetCount(q->iGetIdByName("成交價")) + 1, m->iGetCount(m->iGetIdByName("成交價")));
    for (const char* psz : kNames) {
        SCOPED_TRACE(psz);
        const int iF = q->iGetIdByName(psz), iM = m->iGetIdByName(psz);
        ASSERT_GE(iF, 0);
        const int n = q->iGetCount(iF);
        ASSERT_GT(n, 0);
        EXPECT_EQ(n, m->iGetCount(iM));
        q->vSetRow(n - 1);
        m->vSetRow(n - 1);
        const int32_t v = m->iGetValue(iM);
        EXPECT_GT(v, 0);
        EXPECT_EQ(q->iGetValue(iF), (v + R::kFundShare - 1) / R::kFundShare);
    }
}

namespace {

// The time (seconds) of a '!' index record of table 0x5F3 of a kind and id
// (field 50), -1 for another packet: texts first, then integers.
int32_t iIndexRecordTime(const T_Packet& v, uint8_t byKind, const char* pszID) {
    if (v.size() < 6 || v[0] != '!' || v[1] != byKind || (v[2] | v[3] << 8) != 0x5F3) return -1;
    size_t i = 4;
    const std::string sID(reinterpret_cast<const char*>(v.data() + i));
    if (sID != pszID) return -1;
    i += sID.size() + 1;
    const int n = v[i++];
    for (int k = 0; k < n && i < v.size(); ++k) {
        int32_t iField = v[i++];
        if (iField & 0x80) iField = (iField & 0x7F) << 8 | v[i++];
        const uint8_t byType = v[i++];
        if (byType & 0x40) {  // a text: its length, the bytes, NUL
            const size_t u = byType == 0x84 ? v[i++] : byType & 0x0F;
            i += u + 1;
            continue;
        }
        int64_t l = 0;
        const int iBytes = (byType & 0x0F) + 1;
        for (int b = 0; b < iBytes; ++b) l |= static_cast<int64_t>(v[i++]) << (8 * b);
        if (iField == 50) return static_cast<int32_t>(l);
    }
    return -1;
}

std::string sClock(int32_t t, const char* pszFormat) {
    char sz[16];
    std::snprintf(sz, sizeof sz, pszFormat, t / 3600, t / 60 % 60, t % 60);
    return sz;
}

}  // namespace

// The market screens stand on the rows of the indexes: the market statistics
// records every five seconds from the open (148, 150), the minute rows of
// "1000" with the open first and then each minute as it ended (142, 149) and
// the five-second rows of "1000LI" (143). Played on the clock with steps of
// their own pace, the rows keep the market's clock, and each screen's rule
// for the time it shows gives the bar or tick in progress at that moment.
TEST_F(SectorKindServices, IndexRowsKeepTheMarketClockForEveryScreensTime) {
    const T_Packet d = C_MarketData::oDatePacket(2026, 12, 17);
    m_pKinds->vProcessPacket(d.data(), int(d.size()));
    for (const T_Packet& v : m_market.vSnapshot())
        if (bForSectorKinds(v)) m_pKinds->vProcessPacket(v.data(), int(v.size()));
    C_Commodity oIndex("1000"), oLead("1000LI");
    ASSERT_TRUE(oIndex.bIsWeightSector());
    ASSERT_TRUE(oLead.bIsWeightSector());
    N_APKernel::N_Interface::I_Tick* pIndex = oIndex.oGetTickPtr().pGet();
    N_APKernel::N_Interface::I_Tick* pLead = oLead.oGetTickPtr().pGet();
    const int iPrice = pIndex->iGetIdByName("成交價"), iTime = pIndex->iGetIdByName("時間");
    const int iLeadPrice = pLead->iGetIdByName("成交價"), iLeadTime = pLead->iGetIdByName("時間");
    pIndex->iGetCount(iPrice);
    pLead->iGetCount(iLeadPrice);
    auto t = [](int h, int m, int s) { return h * 3600 + m * 60 + s; };
    const struct {
        int32_t iClock;
        const char* psz142;  // five-minute read-out: the bar of the last minute row
        const char* psz149;  // the order statistics' window
        const char* psz148;  // the one-minute table's last row
        const char* psz150;  // the wave chart's last bar
        const char* psz143;  // the leading index's last slot
    } kCases[] = {
        {t(9, 0, 40), " 9:00", "  9:00", "09:01", "9:05", "09:00:40"},
        {t(9, 5, 0), " 9:05", "  9:05", "09:05", "9:05", "09:05:00"},
        {t(9, 8, 55), " 9:10", "  9:10", "09:09", "9:10", "09:08:55"},
        {t(9, 10, 14), " 9:10", "  9:10", "09:11", "9:15", "09:10:10"},
        {t(9, 11, 0), " 9:15", "  9:15", "09:11", "9:15", "09:11:00"},
    };
    std::vector<int32_t> vRecords;  // the times of M_010300's index records
    int32_t iClock = t(9, 0, 2);
    for (const auto& c : kCases) {
        SCOPED_TRACE(sClock(c.iClock, "%02d:%02d:%02d"));
        // Second by second to the case's clock, each second's steps (at
        // least one of the weighted index's) played into the kernel.
        for (; iClock <= c.iClock; ++iClock) {
            m_market.vSetTimeOfDay(iClock);
            const int32_t iSlot = iClock - iClock % 5;
            // Up to the listed market's statistics, which end the round of the slot's record.
            bool bRound = false;
            for (int i = 0; i < 5000 && (vRecords.empty() || vRecords.back() < iSlot || bRound); ++i) {
                const T_Packet v = m_market.oNext();
                if (const int32_t r = iIndexRecordTime(v, 3, "M_010300"); r >= 0) {
                    vRecords.push_back(r);
                    bRound = true;
                }
                if (!v.empty() && v[0] == 'a') bRound = false;
                if (bForSectorKinds(v)) m_pKinds->vProcessPacket(v.data(), int(v.size()));
            }
        }
        m_pKinds->vRoutine();
        // The statistics records: every five seconds from 09:00:00 to the clock's slot.
        ASSERT_FALSE(vRecords.empty());
        for (size_t i = 0; i < vRecords.size(); ++i) ASSERT_EQ(vRecords[i], t(9, 0, 0) + 5 * int32_t(i)) << i;
        EXPECT_EQ(vRecords.back(), c.iClock - c.iClock % 5);
        // "1000": the open, then one row per minute ended, at its end (no
        // rows before the first minute ended).
        const int n = pIndex->iGetCount(iPrice), iMinutes = (c.iClock - t(9, 0, 0)) / 60;
        EXPECT_EQ(n, iMinutes > 0 ? 1 + iMinutes : 0);
        for (int k = 0; k < n; ++k) {
            pIndex->vSetRow(k);
            ASSERT_EQ(pIndex->iGetValue(iTime), t(9, 0, 0) + 60 * k) << k;
        }
        // 142: the bar of the last row, l = n - 1 minutes, b = ceil(l / 5).
        const int l = std::max(n - 1, 0), b = l / 5 + (l % 5 != 0);
        EXPECT_EQ(sClock((9 * 60 + b * 5) * 60, "%2d:%02d"), c.psz142);
        // 149: the window of k = n - 1 minutes, ceil(k / 5), "%3d:%02d".
        EXPECT_EQ(sClock((9 * 60 + (l + 4) / 5 * 5) * 60, "%3d:%02d"), c.psz149);
        // 148: 12 rows a minute from rows 0 and 1; the last row's slot ends
        // at the row of the last record, shown at the end of its minute.
        const int iRows = int(vRecords.size());
        const int iPerMinute = vRecords.size() > 1 ? 60 / (vRecords[1] - vRecords[0]) : 12;
        EXPECT_EQ(iPerMinute, 12);
        const int iSlot = (iRows - 1 + iPerMinute - 1) / iPerMinute;
        const int32_t iShown = iMarketSlotShownTime(2, iSlot, vRecords[size_t(iRows - 1)], 0);
        EXPECT_EQ(sClock(iShown, "%02d:%02d"), c.psz148);
        // 150: 60 rows a bar, the last bar ceil((c - 2) / 60) of c = rows + 1.
        const int iCount = iRows + 1, L = (iCount - 2) / 60 + ((iCount - 2) % 60 > 0);
        EXPECT_EQ(sClock((9 * 60 + L * 5) * 60, "%d:%02d"), c.psz150);
        // 143: "1000LI" a row every five seconds from 09:00:00; its last slot.
        const int m = pLead->iGetCount(iLeadPrice);
        ASSERT_GT(m, 0);
        pLead->vSetRow(m - 1);
        EXPECT_EQ(m, (c.iClock - c.iClock % 5 - t(9, 0, 0)) / 5 + 1);
        EXPECT_EQ(sClock(pLead->iGetValue(iLeadTime), "%02d:%02d:%02d"), c.psz143);
    }
}

// The close: the indexes' records and rows go on to 13:30:00, then stop.
TEST(IndexClock, TheCloseGivesTheLastSlotAndTheLastMinute) {
    C_MarketData oMarket{3};
    auto t = [](int h, int m, int s) { return h * 3600 + m * 60 + s; };
    std::vector<int32_t> vRecords;
    for (int32_t iClock = t(13, 29, 30); iClock < t(13, 29, 58); ++iClock) {
        oMarket.vSetTimeOfDay(iClock);
        for (int i = 0; i < 5000 && (vRecords.empty() || vRecords.back() < iClock - iClock % 5); ++i)
            if (const int32_t r = iIndexRecordTime(oMarket.oNext(), 3, "M_010300"); r >= 0) vRecords.push_back(r);
    }
    ASSERT_FALSE(vRecords.empty());
    EXPECT_EQ(vRecords.back(), t(13, 29, 55));
    const uint16_t wMinutes = oMarket.rIndexes().rSectorRows().rRow(C_SectorKindRows::ROW_LISTED).wTicks;
    std::vector<T_Packet> v;
    oMarket.vIndexClose(v);
    int32_t iLast = -1;
    for (const T_Packet& p : v)
        if (const int32_t r = iIndexRecordTime(p, 3, "M_010300"); r >= 0) iLast = r;
    EXPECT_EQ(iLast, t(13, 30, 0));
    const C_SectorKindRows::T_Row& r = oMarket.rIndexes().rSectorRows().rRow(C_SectorKindRows::ROW_LISTED);
    EXPECT_EQ(r.wTicks, wMinutes + 1) << "the minute ending at 13:30";
    EXPECT_EQ(r.iTickMinute, t(13, 30, 0));
    // A second close gives nothing more.
    v.clear();
    oMarket.vIndexClose(v);
    for (const T_Packet& p : v) EXPECT_LT(iIndexRecordTime(p, 3, "M_010300"), 0);
}

// The whole market's indexes take turns a round in eight, some fifty of
// them: a turn comes minutes of the clock apart when the rounds are few. A
// round after the clock moved on brings every index that played to the slot
// before the clock's (or to the clock's own, its turn), its records five
// seconds apart, and the weighted index's minute rows to the last minute
// ended by its last record.
TEST(IndexClock, EveryIndexKeepsTheClockBetweenItsTurns) {
    C_MarketData oMarket{3, N_QuoteServer::E_Universe::kFull};
    auto t = [](int h, int m, int s) { return h * 3600 + m * 60 + s; };
    const auto& vIndexes = oMarket.rIndexes().vIndexes();
    std::vector<int32_t> vRecords;  // the times of M_010300's index records
    auto take = [&](const T_Packet& v) {
        if (const int32_t r = iIndexRecordTime(v, 3, "M_010300"); r >= 0) vRecords.push_back(r);
    };
    oMarket.vSetTimeOfDay(t(9, 0, 3));
    for (int i = 0; i < 200000 && vRecords.empty(); ++i) take(oMarket.oNext());
    ASSERT_FALSE(vRecords.empty());
    for (const T_Packet& v : oMarket.vTakeMade()) take(v);
    for (const int32_t iClock : {t(9, 2, 0), t(9, 7, 33), t(9, 7, 36)}) {
        SCOPED_TRACE(sClock(iClock, "%02d:%02d:%02d"));
        std::vector<std::string> vPlayed;
        for (const auto& x : vIndexes)
            if (x.iTicks > 0) vPlayed.push_back(x.sID);
        ASSERT_GT(vPlayed.size(), 1u);
        oMarket.vSetTimeOfDay(iClock);
        // One round.
        take(oMarket.oNext());
        for (const T_Packet& v : oMarket.vTakeMade()) take(v);
        const int32_t iLastSlot = iClock - iClock % 5 - 5;
        for (const auto& x : vIndexes)
            if (std::find(vPlayed.begin(), vPlayed.end(), x.sID) != vPlayed.end())
                EXPECT_GE(x.iTime, iLastSlot) << x.sID;
        for (size_t i = 0; i < vRecords.size(); ++i) ASSERT_EQ(vRecords[i], t(9, 0, 0) + 5 * int32_t(i)) << i;
        EXPECT_GE(vRecords.back(), iLastSlot);
        const C_SectorKindRows::T_Row& r = oMarket.rIndexes().rSectorRows().rRow(C_SectorKindRows::ROW_LISTED);
        EXPECT_EQ(r.iTickMinute, vRecords.back() / 60 * 60);
    }
}

// International daily names reach the commodities of ids 464 and 480.
TEST_F(SectorKindServices, IntlDailyEntriesByNameID) {
    C_DataSet ds;
    C_DataSetTable t("ISTKDLYData");
    C_DataSetTableRef r(&t);
    r.bAddStringColumn("ID", "");
    r.bAddStringColumn("FULLNAME", "");
    C_DataSetRow row(&t);
    row.iAppendRow();
    row.tGetCell("ID").vSetString("0700;05");
    row.tGetCell("FULLNAME").vSetString("騰訊");
    ds.bAddTable(t);
    std::vector<uint8_t> v;
    vSaveDataSetToBuffer(v, ds);
    std::ofstream(m_sRoot + "/CUR_IMD.DAT", std::ios::binary).write(reinterpret_cast<const char*>(v.data()), long(v.size()));
    vResetIntlDailyData();
    vLoadIntlDailyData();
    C_ProgramCommodityServices s;
    std::string sName;
    EXPECT_TRUE(s.bFindIntlDailyEntry(T_NameID{464, "0700;05"}, sName));
    EXPECT_EQ(sName, "騰訊");
    EXPECT_FALSE(s.bFindIntlDailyEntry(T_NameID{480, "0700;05"}, sName));
    EXPECT_FALSE(s.bFindIntlDailyEntry(T_NameID{1584, "0700;05"}, sName));
    C_Commodity o(T_NameID{464, "0700;05"});
    EXPECT_TRUE(o.bIsIntlDaily());
    vResetIntlDailyData();
}

// The link hands readers a copy taken under the kernel's lock, not the row
// the kernel's thread goes on writing.
TEST_F(SectorKindServices, LinkRecordsAreCopiesTakenUnderTheKernelLock) {
    vPlay(50);
    C_ProgramKernelLink* pLink = pProgramKernelLink();
    ASSERT_NE(pLink, nullptr);
    const uint8_t* pRow = m_pKinds->pGetRowByCode("M_010300");
    ASSERT_NE(pRow, nullptr);
    const uint8_t* pCopy = pLink->pGetSectorRecordByText("M_010300");
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, pRow);
    EXPECT_EQ(std::memcmp(pCopy, pRow, 389), 0);
    const int32_t iBefore = N_XnameRow::iGet32(pCopy, 90);
    C_SectorKindRows::T_Row r = rRows().rRow(C_SectorKindRows::ROW_LISTED);
    r.iLast = iBefore + 100;
    const T_Packet v = C_SectorKindRows::oSummary(r);
    m_pKinds->vProcessPacket(v.data(), int(v.size()));
    EXPECT_EQ(N_XnameRow::iGet32(pRow, 90), iBefore + 100);
    EXPECT_EQ(N_XnameRow::iGet32(pCopy, 90), iBefore);  // the reader's copy stays as it was read
    T_ReaderQuery q;
    std::strcpy(q.szId, "1000");
    q.iQuery = 2;
    EXPECT_EQ(N_XnameRow::iGet32(pLink->pGetKindRecordByCode(q), 90), iBefore + 100);
}

// The user index strip's world items: the world-index and exchange-rate
// kernels fed the test server's status records and ticks.
class WorldStripServices : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        const std::vector<uint8_t> vMapping = m_market.rGlobal().vMappingTable();
        std::ofstream(m_sRoot + "/Mapping.TBL", std::ios::binary)
            .write(reinterpret_cast<const char*>(vMapping.data()), static_cast<std::streamsize>(vMapping.size()));
        m_oIntl.iOpenBroadcaster("Channel#630");
        m_oFx.iOpenBroadcaster("Channel#400");
        N_ApKernel::N_Kernel::vRegisterInternationalKernel();
        N_ApKernel::N_Kernel::vRegisterGlobalForeignExchangeKernel();
        m_pManager = std::make_unique<C_TARNKernel>("讀寫");
        N_ApKernel::vSetLookupManager(m_pManager.get());
        vInstallSectorKindServices(true);
    }
    void TearDown() override {
        vInstallSectorKindServices(false);
        N_ApKernel::vSetLookupManager(nullptr);
        m_pManager.reset();
        // The other tests of this program run without them.
        N_ApKernel::rKernelRegistry().vRegister(N_ApKernel::KR_INTERNATIONAL, {});
        N_ApKernel::rKernelRegistry().vRegister(N_ApKernel::KR_GLOBAL_FX, {});
        vRemoveRoot();
    }
    // What the router does: '8' packets without their lead byte, by table;
    // then the kernels' routine passes.
    void vPlay(const std::vector<T_Packet>& vPackets) {
        for (const T_Packet& v : vPackets) {
            if (v.size() < 4 || v[0] != '8') continue;
            const int iTable = v[2] | v[3] << 8;
            if (iTable == 0x630) m_oIntl.iSend(v.data() + 1, static_cast<int>(v.size() - 1));
            if (iTable == 0x400) m_oFx.iSend(v.data() + 1, static_cast<int>(v.size() - 1));
        }
        for (N_ApKernel::E_KernelRole e : {N_ApKernel::KR_INTERNATIONAL, N_ApKernel::KR_GLOBAL_FX})
            if (N_ApKernel::C_Kernel* p = m_pManager->pKernelOf(e)) p->vRoutine();
    }

    // Some packets of the stream, up to a status update: every record then
    // holds its symbol's last tick.
    void vPlayStream(int iPackets) {
        std::vector<T_Packet> v;
        for (int i = 0;; ++i) {
            v.push_back(m_market.oNext());
            if (i >= iPackets && v.back().size() > 1 && v.back()[0] == '8' && v.back()[1] == 1) break;
        }
        vPlay(v);
    }

    C_MarketData m_market{5};
    N_System::N_Channel::C_Channel m_oIntl, m_oFx;
    std::unique_ptr<C_TARNKernel> m_pManager;
};

TEST_F(WorldStripServices, ItemsReadTheKernelsRecordsOnceTheyCame) {
    using N_QuoteServer::C_GlobalMarket;
    const C_GlobalMarket::T_Symbol& tIndex = m_market.rGlobal().vSymbols()[0];
    ASSERT_NE(m_pManager->pKernelOf(N_ApKernel::KR_INTERNATIONAL), nullptr);
    const N_Frame::T_NameID tKey{tIndex.wTable, tIndex.sID};
    EXPECT_EQ(N_Frame::rFrameServices().pMakeCommodity(tKey), nullptr) << "no record yet";

    vPlay(m_market.vSnapshot());
    vPlayStream(400);
    for (const C_GlobalMarket::T_Symbol& t : m_market.rGlobal().vSymbols()) {
        SCOPED_TRACE(t.sID);
        std::unique_ptr<N_Frame::I_FrameCommodity> p =
            N_Frame::rFrameServices().pMakeCommodity(N_Frame::T_NameID{t.wTable, t.sID});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sGetText(p->iFieldIndex("名稱")), t.sName);
        EXPECT_EQ(p->lGetValue(p->iFieldIndex("參考價")), t.iReference);
        EXPECT_EQ(p->lGetValue(p->iFieldIndex("小數位數")), t.iDecimals);
        const int iPrice = p->iFieldIndex("成交價");
        ASSERT_GE(iPrice, 0);
        EXPECT_TRUE(p->bHasValue(iPrice));
        // The item reads the record live: later ticks show without a remake.
        if (&t == &tIndex) vPlayStream(400);
        EXPECT_EQ(p->lGetValue(iPrice), t.iLast);
    }
    // A symbol no kernel holds, and a service of no kernel.
    EXPECT_EQ(N_Frame::rFrameServices().pMakeCommodity(N_Frame::T_NameID{0x630, "NONE"}), nullptr);
    EXPECT_EQ(N_Frame::rFrameServices().pMakeCommodity(N_Frame::T_NameID{0x123, tIndex.sID}), nullptr);
}

}  // namespace
