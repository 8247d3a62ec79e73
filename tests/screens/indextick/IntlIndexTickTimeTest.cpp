// The time base of the world-index ticks on the tick chart: the kernel
// keeps the market clock's seconds count the test quote server sends, the
// chart's calculators place it on their time line (46800 less), so a tick
// at the session's open lies inside the trading-session window, is folded
// into a pixel column and scales the pane around its price; the title and
// the tick list show the market's wall-clock time of that count.
#include "support/TempRootFolder.h"

#include "decode/SecondsCount.h"
#include "foundation/Channel.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"
#include "kernel/TickStructInfo.h"
#include "markets/index/InternationalKernel.h"
#include "markets/index/InternationalKernelEntity.h"
#include "platform/Clock.h"
#include "quoteserver/GlobalMarket.h"
#include "quoteserver/MarketData.h"
#include "gui/GridView.h"
#include "screens/indextick/IndexTickDetail.h"
#include "screens/indextick/IndexTickPanels.h"
#include "screens/indextick/IndexTickScreen.h"
#include "display/KeyNameTable.h"
#include "platform/TraceSink.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickCalculateVolume.h"
#include "screens/tick/TickChartData.h"
#include "screens/tick/TickFieldAccess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using N_QuoteServer::C_GlobalMarket;
using N_QuoteServer::T_Packet;

namespace {

class C_Manager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

constexpr int kOpen = 32400;  // the server's session: 09:00-13:30
constexpr int kYmd = 20261218, kPreviousYmd = 20261217;

class IntlIndexTickTime : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_clock.m_dwTick = 1000;
        N_Platform::vSetClock(&m_clock);
        const std::vector<uint8_t> v = m_global.vMappingTable();
        vWrite("Mapping.TBL", std::string(v.begin(), v.end()));
        m_oIntl.iOpenBroadcaster("Channel#630");
        m_pIntl = std::make_unique<N_ApKernel::N_Kernel::C_InternationalKernel>();
        ASSERT_TRUE(m_pIntl->pGetEntity()->bInitial("讀寫"));
        m_manager.vAdd(m_pIntl.get());
        N_ApKernel::vSetLookupManager(&m_manager);
    }
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        m_pIntl.reset();
        m_oIntl.vClose();
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    // What the router does with the world indexes' '8' packets, then the
    // kernel's passes (the tick files are written some seconds apart).
    void vPlay(const std::vector<T_Packet>& vPackets) {
        for (const T_Packet& v : vPackets)
            if (v.size() > 4 && v[0] == '8' && (v[2] | v[3] << 8) == C_GlobalMarket::kIndexTable)
                m_oIntl.iSend(v.data() + 1, static_cast<int>(v.size() - 1));
        for (int i = 0; i < 2; ++i) {
            m_pIntl->vRoutine();
            m_clock.m_dwTick += 5000;
        }
    }
    // The login's records, then one tick of every symbol at each time of day.
    void vOneTickEachAt(std::initializer_list<int> vTimesOfDay) {
        std::vector<T_Packet> v;
        m_global.vSnapshot(kYmd, kPreviousYmd, v);
        for (int iTimeOfDay : vTimesOfDay)
            for (size_t i = 0; i < m_global.vSymbols().size(); ++i)
                m_global.vStep(m_global.vSymbols()[i].iReference + 25, kYmd, iTimeOfDay, v);
        vPlay(v);
    }
    const C_GlobalMarket::T_Symbol& rDji() const {
        for (const C_GlobalMarket::T_Symbol& t : m_global.vSymbols())
            if (t.sID == "DJI") return t;
        static C_GlobalMarket::T_Symbol tNone;
        return tNone;
    }
    int32_t iCountAt(int iTimeOfDay) const {
        const int d = kYmd;
        const T_PacketDate tDate{d / 10000, static_cast<uint8_t>(d % 100), static_cast<uint8_t>(d / 100 % 100)};
        const T_PacketTime tTime{static_cast<uint8_t>(iTimeOfDay / 60 % 60), static_cast<uint8_t>(iTimeOfDay / 3600), 0,
                                 static_cast<uint8_t>(iTimeOfDay % 60)};
        return static_cast<int32_t>(lDateTimeToSeconds(tDate, tTime));
    }

    N_Platform::C_ManualClock m_clock;
    N_QuoteServer::C_MarketData m_market{7};
    C_GlobalMarket m_global{m_market.rUniverse(), 11};
    N_System::N_Channel::C_Channel m_oIntl;
    std::unique_ptr<N_ApKernel::N_Kernel::C_InternationalKernel> m_pIntl;
    C_Manager m_manager;
};

// One pane of the tick chart in the trading-session width, as screen 492
// lays it out.
template <typename T>
struct T_SessionPane {
    T_SessionPane() {
        tAxis.m_pHolder->vSetData(&tData);
        tAxis.rScale().vSetPixelRange(400, 0);
        c.vLink(&tData, &tAxis, &tOption);
    }
    void vLayout(C_Commodity* p) {
        c.vBind(p, nullptr);
        c.vLoadSessions();
        c.vRecompute();
        tControl.vReset();
        c.vUpdateYRange();
    }
    N_ChartGUI::T_TickChartData tData;
    N_ChartGUI::T_TickTimeAxis tAxis;
    N_ChartGUI::T_TickPaneOption tOption;
    N_ChartGUI::C_DataControlB tControl{&tData, &tAxis};
    T c;
};

}  // namespace

TEST_F(IntlIndexTickTime, ATickAtTheSessionsOpenLandsInTheChartsSeries) {
    vOneTickEachAt({kOpen});
    ASSERT_EQ(rDji().iTicks, 1);
    ASSERT_EQ(rDji().iTime, iCountAt(kOpen)) << "the server sends the market clock's seconds count";
    C_Commodity dji(T_NameID{C_GlobalMarket::kIndexTable, "DJI"});

    T_SessionPane<N_ChartGUI::C_TickCalculate_Price> price;
    price.vLayout(&dji);
    const N_ChartGUI::T_Series* p = price.tData.pSeries(N_ChartGUI::kszMainSeries);
    ASSERT_TRUE(p && p->size() == 1);
    const int t = p->begin()->second.iTime;
    EXPECT_EQ(t, iCountAt(kOpen) - 46800) << "the chart's time line";
    EXPECT_EQ(price.tControl.m_iLeft, t) << "the session opens with the tick";
    EXPECT_EQ(price.tControl.m_iRight, t + 48600 - kOpen);
    EXPECT_EQ(price.tData.mapColumns[N_ChartGUI::kszMainSeries].size(), 1u) << "the tick is drawn";
    const int iPrice = rDji().iLast;
    EXPECT_EQ(p->begin()->second.iValue, iPrice);
    EXPECT_GT(price.c.iRunningMin(), 0) << "the scale lies around the prices, not from 0";
    EXPECT_LE(price.c.iRunningMin(), rDji().iReference);
    EXPECT_GE(price.c.iRunningMax(), iPrice);

    T_SessionPane<N_ChartGUI::C_TickCalculate_Volume> volume;
    volume.tOption.sGraphKind = "柱狀圖";
    volume.vLayout(&dji);
    EXPECT_EQ(volume.tData.mapColumns[N_ChartGUI::kszMainSeries].size(), 1u) << "the volume bar is drawn";
    EXPECT_EQ(volume.c.iRunningMax(), rDji().iTickVolume);
}

TEST_F(IntlIndexTickTime, TheTickTimeReadsAsTheMarketsWallClock) {
    vOneTickEachAt({kOpen + 330, kOpen + 335});
    C_Commodity dji(T_NameID{C_GlobalMarket::kIndexTable, "DJI"});
    N_ApKernel::C_Tick tick;
    dji.oGetTick(tick, nullptr);
    ASSERT_TRUE(tick.bIsUsable());
    EXPECT_TRUE(bTicksAreSecondsCounts(tick));
    N_ChartGUI::C_TickPass pass(&tick);
    ASSERT_EQ(tick.iGetCount(), 2);
    const int iField = tick.pGetKernel()->pGetTickStructInfo()->iGetIndexByName("時間");
    const int64_t llCount = iGetTickFieldInt(tick.oGetRow(0), iField);
    EXPECT_EQ(llCount, iCountAt(kOpen + 330)) << "the kernel keeps the count as sent";
    EXPECT_EQ(iChartTickTime(tick.oGetRow(0), iField), llCount - 46800);
    const struct tm tm = tmOfSecondsCount(llCount);
    EXPECT_EQ(tm.tm_year + 1900, kYmd / 10000);
    EXPECT_EQ(tm.tm_mon + 1, kYmd / 100 % 100);
    EXPECT_EQ(tm.tm_mday, kYmd % 100);
    EXPECT_EQ(tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec, kOpen + 330) << "09:05:30";

    // The tick list 493: two ticks give one row, at the market's time.
    N_IndexTickDetail::C_IndexDetailData d(N_IndexTickDetail::D_NATIONAL);
    d.vSetCommodity(&dji, "當日TICK");
    ASSERT_EQ(d.iGetRowCount(), 1);
    N_GUI::N_Controls::C_GridView::I_Item* p = d.pFindItem("時間");
    ASSERT_NE(p, nullptr);
    N_GUI::N_Controls::T_CellInfo c;
    p->vGetCellInfo(d.pGetRow(0), &c, false);
    EXPECT_EQ(c.strData, "09:05:30");
}

// Ctrl+X on the international index chart writes each tick of the index to
// the trace with its bid and ask before the trade, volume and amount.
TEST_F(IntlIndexTickTime, CtrlXTracesEachTickWithItsBidAndAsk) {
    vOneTickEachAt({kOpen + 330, kOpen + 335});
    NationalTick::C_TickScreen s;
    s.m_tSource.vBind(T_NameID{C_GlobalMarket::kIndexTable, "DJI"});
    ASSERT_TRUE(s.m_tSource.m_oTick.bIsUsable());
    std::vector<std::string> vLines;
    N_Platform::vSetTraceTap(
        [](void* p, const N_Platform::T_TraceMessage& m) { static_cast<std::vector<std::string>*>(p)->push_back(m.sData); },
        &vLines);
    EXPECT_EQ(s.iOnKey(iKeyNameToCodeSafe("C_X")), 0);
    N_Platform::vSetTraceTap(nullptr, nullptr);
    int n = 0;
    for (const std::string& l : vLines)
        if (l.find("買【") != std::string::npos && l.find("賣【") != std::string::npos) ++n;
    EXPECT_EQ(n, 2) << "one line with 買【 per tick";
}
