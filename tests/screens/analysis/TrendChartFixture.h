#pragma once
// The market trend chart tests: the screen fixture with a log of the chart
// strokes and a trading day of a chosen length.
#include "AnalysisTestFixture.h"

#include "screens/analysis/TrendDrawTap.h"
#include "shell/AppAccessors.h"

#include <fstream>

namespace analysistest {

class C_StrokeLog : public I_TrendDrawTap {
public:
    C_StrokeLog() { vSetTrendDrawTap(this); }
    ~C_StrokeLog() override { vSetTrendDrawTap(nullptr); }
    void vStroke(const T_TrendStroke& t) override { m_v.push_back(t); }
    // The strokes of a kind, colour (-1 any) and style (-1 any).
    std::vector<T_TrendStroke> vOf(char cKind, int iColor = -1, int iStyle = -1) const {
        std::vector<T_TrendStroke> r;
        for (const T_TrendStroke& t : m_v)
            if (t.cKind == cKind && (iColor < 0 || t.iColor == iColor) && (iStyle < 0 || t.iStyle == iStyle))
                r.push_back(t);
        return r;
    }
    // Horizontal lines (grid and levels) of a style.
    std::vector<int> vLevels(int iStyle) const {
        std::vector<int> r;
        for (const T_TrendStroke& t : m_v)
            if (t.cKind == 'L' && t.y1 == t.y2 && t.x1 != t.x2 && t.iStyle == iStyle) r.push_back(t.y1);
        return r;
    }
    std::vector<T_TrendStroke> m_v;
};

// A trading day of a given length; everything else answers as without tables.
class C_DayTables : public I_StatusTables {
public:
    explicit C_DayTables(int iMinutes) : m_wMinutes(static_cast<uint16_t>(iMinutes)) { vSetStatusTables(this); }
    ~C_DayTables() override { vSetStatusTables(nullptr); }
    const T_OldCurTable* pOldCurTable(int) override { return nullptr; }
    bool bTradeSession(uint16_t& w, uint32_t& dw) override {
        w = m_wMinutes, dw = 0;
        return true;
    }
    C_DyCommodityTable* pRecordTable(bool) override { return nullptr; }
    bool bHasDynamicNameTable() override { return false; }
    bool bFindDynamicName(const uint8_t (&)[10], int32_t&, uint16_t&) override { return false; }
    int iDynamicNameCount() override { return 0; }
    bool bDynamicNameEntry(int, std::string&, uint16_t&, int32_t&) override { return false; }
    int iOldNameCount(int) override { return 0; }
    bool bOldNameEntry(int, int, std::string&, uint16_t&) override { return false; }
    int iFindStockRow(int, uint16_t) override { return -1; }
    int iGetRowInfo(const T_CommodityLocator&) override { return -1; }
    void vShowCommodityBox(const T_CommodityLocator&) override {}
    bool bListIndexMembers(const char*, std::vector<T_IndexMember>&) override { return false; }
    int iSendPacketToTS(int, const uint8_t*, int) override { return 0; }
    uint16_t m_wMinutes;
};

class C_TrendChartTest : public C_TrendScreenTest {
protected:
    // The market statistics commodity owns the streams a test may fill.
    void SetUp() override {
        C_TrendScreenTest::SetUp();
        m_feed.rAdd("M_010300");
    }
    // The state file that opens the screen in a market mode.
    void vStoreMode(int iMode) {
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        std::ofstream out(sStatePath(), std::ios::binary);
        const uint8_t ab[7] = {static_cast<uint8_t>(iMode), 0, 15, 0, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(ab), 7);
    }
    // The main index "1000" with the given prices (and volumes when given).
    T_FakeCommodityData& rMain(const std::vector<int32_t>& vPrices, const std::vector<int32_t>& vVolumes = {},
                               int iReference = 10000) {
        T_FakeCommodityData& m = m_feed.rAdd("1000");
        m.tRows.m["成交價"] = vPrices;
        m.tRows.m["成交量"] = vVolumes.empty() ? std::vector<int32_t>(vPrices.size(), 0) : vVolumes;
        m.mStatus["參考價"] = iReference;
        return m;
    }
    T_FakeCommodityData& rSecond(const std::string& sCode, const std::vector<int32_t>& vPrices, int iReference) {
        T_FakeCommodityData& s = m_feed.rAdd(sCode);
        s.tRows.m["成交價"] = vPrices;
        s.mStatus["參考價"] = iReference;
        return s;
    }
    std::unique_ptr<C_LeadIndicatorScreen> pOpen(int iMode) {
        vStoreMode(iMode);
        return pScreen();
    }
    int F() const { return iGetFontSize(); }

    C_StrokeLog m_log;
};

}  // namespace analysistest
