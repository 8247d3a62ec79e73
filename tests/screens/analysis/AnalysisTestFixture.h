/*
 * Rows that a test writes are held by shared pointers, so a stream or commodity opened earlier
 * sees later changes at its next read. Requests sent through the feed, its streams and its
 * commodities land in one log, in call order. The feed and the keys install themselves as the
 * process-wide services when constructed and clear them when destroyed, which is why the test
 * fixture owns them as members. A test therefore fills the feed first, then builds the screen, and
 * compares the log or the spy's string.
 */
#pragma once
// Fixtures of the market trend screen tests: a feed of fake commodities and
// streams whose rows a test writes, a log of the requests they get, spy
// drawers and fake key services, and a headless 1024x768 screen over a
// temporary data root.
#include "support/GuiTestScreen.h"

#include "display/TextOut.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/analysis/LeadIndicatorFeed.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "shell/ShellState.h"
#include "support/TempRootFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace analysistest {

using namespace N_Analysis;

// Rows by field name.
struct T_Rows {
    std::map<std::string, std::vector<int32_t>> m;
    // May be shorter than the columns: a row past its end counts as having data.
    std::vector<bool> vMissing;  // rows without data
    // The longest column decides, so columns of 3 and 5 values give 5 rows and the shorter one
    // reads as 0 in rows 3 and 4.
    int iCount() const {
        size_t n = 0;
        for (const auto& [k, v] : m) n = std::max(n, v.size());
        return static_cast<int>(n);
    }
    // An unknown field or a row outside the column gives 0, so a test needs to write only the
    // fields it is about.
    int32_t iAt(const std::string& f, int i) const {
        auto it = m.find(f);
        if (it == m.end() || i < 0 || i >= static_cast<int>(it->second.size())) return 0;
        return it->second[static_cast<size_t>(i)];
    }
};

struct T_FakeCommodityData {
    T_Rows tRows;
    std::map<std::string, int32_t> mStatus;
    std::map<std::string, bool> mFlags;
};

class C_FakeFeed;

class C_FakeStream : public I_TrendStream {
public:
    // The rows are kept alive by the shared pointer, but the log is borrowed and must outlive the
    // stream.
    C_FakeStream(std::shared_ptr<T_Rows> p, std::string sName, std::vector<std::string>* pLog)
        : m_p(std::move(p)), m_sName(std::move(sName)), m_pLog(pLog) {}
    // While unlocked, the stream reports 0 rows and reads every value as 0, so a reader that skips
    // the lock shows up as lost data.
    void vLock() override { m_bOpen = true; }
    void vUnlock() override { m_bOpen = false; }
    int iCount() override { return m_bOpen ? m_p->iCount() : 0; }
    // Numbers are handed out per stream in order of first lookup: the first known name gets 0, the
    // next 1, and a repeated name its old number. An unknown name gives -1 and is not remembered,
    // so a column added later can still be found.
    int iField(const char* pszName) override {
        for (size_t i = 0; i < m_vNames.size(); ++i)
            if (m_vNames[i] == pszName) return static_cast<int>(i);
        if (!m_p->m.count(pszName)) return -1;
        m_vNames.emplace_back(pszName);
        return static_cast<int>(m_vNames.size() - 1);
    }
    // A nonnegative iField must come from iField() of this same stream, since it indexes that
    // stream's own list of names.
    int32_t iValue(int iRow, int iField) override {
        if (!m_bOpen || iField < 0) return 0;
        return m_p->iAt(m_vNames[static_cast<size_t>(iField)], iRow);
    }
    bool bHasData(int iRow) override {
        return !(iRow < static_cast<int>(m_p->vMissing.size()) && m_p->vMissing[static_cast<size_t>(iRow)]);
    }
    void vWalk(const char* pszMode) override { m_pLog->push_back("walk " + m_sName + " " + pszMode); }

private:
    std::shared_ptr<T_Rows> m_p;
    std::string m_sName;
    std::vector<std::string>* m_pLog;
    std::vector<std::string> m_vNames;
    bool m_bOpen = false;
};

class C_FakeCommodity : public I_TrendCommodity {
public:
    C_FakeCommodity(std::shared_ptr<T_FakeCommodityData> p, std::string sCode, std::vector<std::string>* pLog)
        : m_p(std::move(p)), m_sCode(std::move(sCode)), m_pLog(pLog) {}
    // The column has to exist but may be empty; nothing is actually loaded.
    bool bLoadField(const char* pszName) override { return m_p->tRows.m.count(pszName) > 0; }
    int iRowCount() override { return m_p->tRows.iCount(); }
    int32_t iValue(int iRow, const char* pszName) override { return m_p->tRows.iAt(pszName, iRow); }
    int32_t iStatus(const char* pszName) override {
        auto it = m_p->mStatus.find(pszName);
        return it == m_p->mStatus.end() ? 0 : it->second;
    }
    bool bStatusFlag(const char* pszName) override {
        auto it = m_p->mFlags.find(pszName);
        return it != m_p->mFlags.end() && it->second;
    }
    void vBackFill(bool bForced) override { m_pLog->push_back(std::string(bForced ? "forced " : "fill ") + m_sCode); }

private:
    std::shared_ptr<T_FakeCommodityData> m_p;
    std::string m_sCode;
    std::vector<std::string>* m_pLog;
};

class C_FakeFeed : public I_LeadIndicatorFeed {
public:
    // There is one global feed slot, so the latest feed constructed is the active one, and
    // destroying a feed empties the slot.
    C_FakeFeed() { vSetLeadIndicatorFeed(this); }
    ~C_FakeFeed() override { vSetLeadIndicatorFeed(nullptr); }

    // Creates the entry on first use and returns the same data afterwards, so several helpers can
    // add fields to one commodity.
    T_FakeCommodityData& rAdd(const std::string& sCode) {
        auto& p = m_mCommodities[sCode];
        if (!p) p = std::make_shared<T_FakeCommodityData>();
        return *p;
    }
    // Calling this without writing rows is already enough for the stream to open, as an empty one.
    T_Rows& rStream(const std::string& sKind) {
        auto& p = m_mStreams[sKind];
        if (!p) p = std::make_shared<T_Rows>();
        return *p;
    }
    // A code that was not added gives null, which is how a test makes a commodity unavailable.
    std::unique_ptr<I_TrendCommodity> pOpenCommodity(const std::string& sCode) override {
        auto it = m_mCommodities.find(sCode);
        if (it == m_mCommodities.end()) return nullptr;
        return std::make_unique<C_FakeCommodity>(it->second, sCode, &m_vLog);
    }
    // The kind with the empty name is logged as "index", giving entries such as "walk index 正常回補".
    std::unique_ptr<I_TrendStream> pOpenStatsStream(const char* pszKind) override {
        auto it = m_mStreams.find(pszKind);
        if (it == m_mStreams.end()) return nullptr;
        return std::make_unique<C_FakeStream>(it->second, *pszKind ? pszKind : "index", &m_vLog);
    }
    void vReqMarketStatsResend(int iFirst, int iLast) override {
        m_vLog.push_back("resend " + std::to_string(iFirst) + ".." + std::to_string(iLast));
    }

    std::map<std::string, std::shared_ptr<T_FakeCommodityData>> m_mCommodities;
    std::map<std::string, std::shared_ptr<T_Rows>> m_mStreams;
    std::vector<std::string> m_vLog;
};

// Records every drawer call; the price ranges come from the test.
class C_SpyDrawers : public I_LeadIndicatorDrawers {
public:
    // The one drawer here that changes the screen. The array order is main maximum, main minimum,
    // second maximum, second minimum; left at zero, it makes the screen act as if there were no
    // prices.
    void vComputePriceRanges(C_LeadIndicatorScreen& s) override {
        m_s += "ranges;";
        s.m_iMainMax = m_aiRanges[0], s.m_iMainMin = m_aiRanges[1];
        s.m_iSecondMax = m_aiRanges[2], s.m_iSecondMin = m_aiRanges[3];
    }
    void vReadIndexHighLow(C_LeadIndicatorScreen&) override { m_s += "highlow;"; }
    void vDrawIndexBand(C_LeadIndicatorScreen&) override { m_s += "band1;"; }
    void vDrawComparisonBand(C_LeadIndicatorScreen&) override { m_s += "band2;"; }
    void vDrawVolumeBand(C_LeadIndicatorScreen&) override { m_s += "band3;"; }
    void vDrawMainChart(C_LeadIndicatorScreen&) override { m_s += "chart;"; }
    void vDrawStatTableLabels(C_LeadIndicatorScreen&) override { m_s += "labels;"; }
    void vDrawStatTableValues(C_LeadIndicatorScreen&) override { m_s += "values;"; }
    void vDrawPanel(C_LeadIndicatorScreen&, int iPanel, int, int) override { m_s += "panel" + std::to_string(iPanel) + ";"; }
    void vDrawLeadWindowPanel(C_LeadIndicatorScreen&) override { m_s += "lead;"; }
    void vToggleCursor(C_LeadIndicatorScreen&) override { m_s += "cursor;"; }
    void vDrawPanelCursor(C_LeadIndicatorScreen&) override { m_s += "panelcursor;"; }
    // Leaves no mark in the string, so expected drawing orders need not mention it; a test can
    // override it to run code inside the screen's loop.
    void vDrawReadout(C_LeadIndicatorScreen&) override {}
    void vMoveCursor(C_LeadIndicatorScreen&, int) override { m_s += "move;"; }
    std::string m_s;
    int m_aiRanges[4] = {0, 0, 0, 0};
};

class C_FakeKeys : public I_LeadIndicatorKeys {
public:
    C_FakeKeys() { vSetLeadIndicatorKeys(this); }
    ~C_FakeKeys() override { vSetLeadIndicatorKeys(nullptr); }
    int iRunMenu(const std::string&) override { return 0; }
    // Hands out the queued answers from the front, one per call, and an empty string once the
    // queue is used up, which means nothing was chosen.
    std::string sRunContextMenu(const std::string&, int, int) override {
        if (m_vContext.empty()) return {};
        std::string s = m_vContext.front();
        m_vContext.erase(m_vContext.begin());
        return s;
    }
    void vRunSourceMenu(int& v) override {
        if (m_iSourceChoice >= 0) v = m_iSourceChoice;
    }
    // The shared keys do nothing here; a test of the real ones has to uninstall this object first.
    int iCommonKey(int, C_SHUTTLE*) override { return -1; }
    int iServiceKey(int, C_SHUTTLE*) override { return -2; }
    int m_iSourceChoice = -1;  // -1: Q, the value stays
    std::vector<std::string> m_vContext;
};

class C_TrendScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        vMakeScreen("1024x768", true);
        ASSERT_TRUE(bSetFontSize(16));
        // A fixed start for the injected clock; the back-fill tests count their deadlines from
        // this value.
        m_pHost->m_clock.m_dwTick = 100000;
        // These flags outlive a screen object, so they are cleared before and after each test to
        // keep one test from changing the next.
        vResetLeadIndicatorProcessFlags();
        g_tCycle.byLayoutReload = 0;
    }
    void TearDown() override {
        g_tCycle.byLayoutReload = 0;
        vResetLeadIndicatorProcessFlags();
        vDropScreen();
        vRemoveRoot();
    }
    std::string sStatePath() const { return m_sRoot + "/SYSTEM/RT_WGHT.DAT"; }
    // The main index with n minute rows whose order fields are all set, and the second index.
    void vFeedIndexes(int n) {
        T_FakeCommodityData& m = m_feed.rAdd("1000");
        // The values must not be zero: an empty order field in the checked row keeps the screen
        // from drawing its lower panels.
        for (const char* f : {"成交價", "成交量", "成交張數", "成交筆數", "委買張數", "委買筆數", "委賣張數", "委賣筆數"})
            m.tRows.m[f].assign(static_cast<size_t>(n), 100);
        m.mStatus["參考價"] = 10000;
        T_FakeCommodityData& s = m_feed.rAdd("1010");
        s.tRows.m["成交價"].assign(static_cast<size_t>(n), 500);
        s.mStatus["參考價"] = 500;
    }
    std::unique_ptr<C_LeadIndicatorScreen> pScreen() {
        auto p = std::make_unique<C_LeadIndicatorScreen>();
        // Set before bInitial so that drawing during the opening also reaches the spy. Tests that
        // compare the string therefore clear it first.
        p->m_pDrawers = &m_spy;
        EXPECT_EQ(1, p->bInitial(&m_nav));
        return p;
    }

    C_FakeFeed m_feed;
    C_FakeKeys m_keys;
    C_SpyDrawers m_spy;
    C_SHUTTLE m_nav;
};

}  // namespace analysistest
