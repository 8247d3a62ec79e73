// The single-stock information page's state: what it starts with and puts
// back at its end, through installed services and through the stand-in.
#include "shell/StockInfoPageState.h"

#include "platform/TraceSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using T_Log = std::vector<std::string>;

class C_FakeFrame : public I_PageScreenFrame {
public:
    explicit C_FakeFrame(T_Log& r) : m_rLog(r) {}
    ~C_FakeFrame() override { m_rLog.push_back("frame gone"); }
    void vSetMode(int32_t iMode) override { m_rLog.push_back("mode " + std::to_string(iMode)); }
    void vLayout() override { m_rLog.push_back("layout"); }
    int bUpdate(int) override { return 1; }
    int iHitTest(int32_t, int32_t) const override { return 142; }
    int32_t iFrameTop() const override { return 700; }

private:
    T_Log& m_rLog;
};

class C_FakePageServices : public I_StockInfoPageServices {
public:
    std::unique_ptr<I_PageScreenFrame> pNewScreenFrame() override {
        m_log.push_back("new frame");
        // The request is logged before this choice, so a refused frame still leaves its line.
        if (!m_bMakesFrames) return nullptr;
        return std::make_unique<C_FakeFrame>(m_log);
    }
    int32_t iFindStockRow(int32_t iKind, uint16_t wCode) override {
        m_log.push_back("find " + std::to_string(iKind) + "/" + std::to_string(wCode));
        return 17;
    }
    int32_t iGetRowInfo(const T_CommodityLocator& t) override {
        // The row is looked up again from the locator as it stands then.
        m_log.push_back("row of " + std::to_string(t.iRow) + (t.tKey == T_StockInfoKeys() ? " clear key" : " key"));
        return 23;
    }
    int32_t iScreenHeight() override {
        m_log.push_back("height");
        return 768;
    }
    T_Log m_log;
    bool m_bMakesFrames = true;
};

class StockInfoPageState : public ::testing::Test {
protected:
    void SetUp() override { vSetStockInfoPageServices(&m_svc); }
    void TearDown() override { vSetStockInfoPageServices(nullptr); }
    C_FakePageServices m_svc;
};

TEST_F(StockInfoPageState, StartsOnTheFirstStockOfKindZero) {
    C_StockInfoPageState s;
    // The last pixel row of a screen 768 high, counted from 0.
    EXPECT_EQ(s.m_iBottom, 767);
    EXPECT_EQ(s.m_iSecond, 0);
    EXPECT_EQ(s.m_wMode, 0x0F01);
    EXPECT_EQ(s.m_tLocator.iRow, 17);
    EXPECT_EQ(s.m_tLocator.iCurrentRow, 23);
    EXPECT_EQ(s.m_tLocator.tKey, T_StockInfoKeys());
    EXPECT_EQ(s.m_tLocator.szCode[0], 0);
    // The order matters: the row found (17) must already be in the locator, with a clear key, when
    // the row information is asked for.
    EXPECT_EQ(m_svc.m_log, (T_Log{"new frame", "find 0/0", "row of 17 clear key", "height"}));
    EXPECT_EQ(s.rFrame().iFrameTop(), 700) << "the page reaches the frame the services made";
}

TEST_F(StockInfoPageState, EndResetsThenDropsTheFrame) {
    {
        // The inner block ends the page while m_svc is still alive to record it. The fields are
        // spoilt first and the log emptied, so the lines left come from the end alone; "clear key"
        // proves that the code set here was wiped before the lookup.
        C_StockInfoPageState s;
        s.m_iBottom = 5;
        s.m_wMode = 3;
        s.m_tLocator.tKey.vSetCode(0x1234);
        std::snprintf(s.m_tLocator.szCode, sizeof s.m_tLocator.szCode, "2330");
        m_svc.m_log.clear();
    }
    EXPECT_EQ(m_svc.m_log, (T_Log{"find 0/0", "row of 17 clear key", "height", "frame gone"}));
}

TEST_F(StockInfoPageState, NoFrameFromTheServicesStillGivesTheFrameCalls) {
    m_svc.m_bMakesFrames = false;
    C_StockInfoPageState s;
    s.rFrame().vLayout();
    // -1 instead of the fake's 142: with a null frame from the services the page still has one to
    // call.
    EXPECT_EQ(s.rFrame().iHitTest(10, 10), -1);
    EXPECT_EQ(s.rFrame().bUpdate(1), 1);
}

void vCollect(void* p, const N_Platform::T_TraceMessage& msg) { static_cast<T_Log*>(p)->push_back(msg.sData.c_str()); }

TEST(StockInfoPageStandIn, AnswersWithoutRowsOrFrameAndTracesOnce) {
    vSetStockInfoPageServices(nullptr);
    ASSERT_FALSE(bStockInfoPageServicesInstalled());
    T_Log vLines;
    // The tap gets the address of a local list, so it must be taken out again before the list
    // goes.
    N_Platform::vSetTraceTap(&vCollect, &vLines);
    {
        C_StockInfoPageState a;
        C_StockInfoPageState b;
        EXPECT_EQ(a.m_iBottom, 479);
        EXPECT_EQ(a.m_tLocator.iRow, -1);
        EXPECT_EQ(a.m_tLocator.iCurrentRow, -1);
        EXPECT_EQ(a.rFrame().iHitTest(0, 0), -1);
    }
    N_Platform::vSetTraceTap(nullptr, nullptr);
    const auto n = std::count_if(vLines.begin(), vLines.end(), [](const std::string& s) {
        return s.find("no stock information page services installed; a stand-in answers") != std::string::npos;
    });
    // At most one and not exactly one: an earlier use in the same process may already have traced
    // the line.
    EXPECT_LE(n, 1) << "the stand-in says so once per run, not per use";
}

}  // namespace
