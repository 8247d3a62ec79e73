// Two day charts on linkage channel 3: the one that moves sends its
// commodity, the other is built again on it and sends nothing; the same
// commodity, channel -1, a message without its NUL and the manual clearing
// of the index futures on a listed stock change nothing.
#include "chart/view/DayTekScreen.h"
#include "chart/view/ChartMenus.h"

#include "support/ChartViewFixture.h"
#include "support/DayScreenFixture.h"

#include "display/KeyNameTable.h"
#include "foundation/AppFolders.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "frame/MainMenu.h"
#include "lists/Shuttle.h"
#include "shell/LinkTexts.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using chartview::tStockKey;
using N_System::N_Channel::C_Channel;

// Feeds two day charts the same made-up prices and checks what passes between them over the
// linkage channel. A message starts in vSendLinkage, or in a raw C_Channel broadcaster, and waits
// at the listener that vOpenListeners opened, so listeners are opened before anything is sent.
// iTakeLinkMessage then polls it: 172 means the navigator has a new key and the day chart is to be
// built on it, 0 means stay. The remaining tests cover the stored channel number and the reload
// message.
std::vector<chartview::C_DaySource::T_DayRecord> vTwentyDays(const std::string&) {
    chartview::C_DaySource s;
    s.vAddWeekdays(static_cast<int>(N_Tek::llDaysFromCivil(2024, 5, 1)), 20, [](int d, size_t k) {
        // The price repeats every five records: 3000, 3007, 3014, 3021, 3028, then 3000 again, so
        // k = 7 gives 3014.
        const uint32_t p = 3000 + 7 * static_cast<uint32_t>(k % 5);
        return chartview::C_DaySource::tDay(d, p, p - 10, p + 20, p - 20);
    });
    return s.m_vDays;
}

class TekLinkage : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("800x600");
        m_oSource.m_fnDays = vTwentyDays;
        vAddStock(tStockKey(2330), 0, 2330, "台積電");
        vAddStock(tStockKey(2317), 0, 2317, "鴻海");
        m_bQuoControl = g_tConfig.bQuoControl;
        g_tConfig.bQuoControl = true;
        // Stored before the charts are opened: the first test expects m_iLinkChannel to be 3 with
        // no further call.
        N_Frame::vSaveLinkChannel(3);
        rOpenDayScreen("[通用/一般]\r\n日線類別=0\r\n", C_Commodity(tStockKey(2330)), m_oSource);
        // Built on m_pTek, so it has to come after rOpenDayScreen, which sets that up.
        m_pOtherView = std::make_unique<C_DAY_TEK_VIEW>(m_pTek.get(), nullptr, T_BoxRect{0, 0, 799, 599});
        m_pOther = std::make_unique<FO_DAY_TEK_SCREEN>(C_Commodity(tStockKey(2330)), m_pOtherView.get(), nullptr, 0,
                                                       false, &m_oSource);
        m_oNavigator.m_CurStock.tKey = tStockKey(2330);
        m_oOtherNavigator.m_CurStock.tKey = tStockKey(2330);
    }
    void TearDown() override {
        // The screen goes before the view it points to, and both go before the base TearDown,
        // because the view was built on the base's m_pTek. The global bQuoControl is put back for
        // later tests.
        m_pOther.reset();
        m_pOtherView.reset();
        g_tConfig.bQuoControl = m_bQuoControl;
        C_DayScreenTest::TearDown();
    }

    chartview::C_DaySource m_oSource;
    std::unique_ptr<C_DAY_TEK_VIEW> m_pOtherView;
    std::unique_ptr<FO_DAY_TEK_SCREEN> m_pOther;
    // One navigator per chart, so a key changed by a message shows up in the receiver's navigator
    // alone.
    C_SHUTTLE m_oNavigator, m_oOtherNavigator;
    bool m_bQuoControl = false;
};

TEST_F(TekLinkage, TheOtherChartOnTheChannelFollowsAndSendsNothing) {
    ASSERT_EQ(m_pScreen->m_iLinkChannel, 3);
    m_pScreen->vOpenListeners();
    m_pOther->vOpenListeners();
    m_oNavigator.m_CurStock.tKey = tStockKey(2317);  // the first chart paged on
    m_pScreen->vSendLinkage(m_oNavigator);
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkChart, 3), "技術分析," + T_StockInfoKeys::sKeyText(tStockKey(2317)));
    EXPECT_EQ(m_pOther->iTakeLinkMessage(m_oOtherNavigator), 172);
    EXPECT_EQ(m_oOtherNavigator.m_CurStock.tKey.wCode(), tStockKey(2317).wCode());
    // The text splits at its comma into the sender's title and the key text.
    EXPECT_EQ(m_pOther->m_vLinkParts.size(), 2u);
    // The sender hears itself too: its own commodity is not the message's, so
    // it is no loop; the receiver sent nothing back.
    C_Channel probe;
    // Opened after the first message was sent and taken, so what it could hear is a reply from the
    // receiver.
    probe.iOpenListener("連動機制#03");
    EXPECT_EQ(m_pOther->iTakeLinkMessage(m_oOtherNavigator), 0);
    EXPECT_FALSE(probe.bHasMessage()) << "a switch by a message sends nothing";
}

TEST_F(TekLinkage, TheSameCommodityAMessageWithoutItsEndAndChannelOffAreIgnored) {
    m_pOther->vOpenListeners();
    C_Channel out;
    out.iOpenBroadcaster("連動機制#03");
    const std::string sSame = "技術分析," + T_StockInfoKeys::sKeyText(tStockKey(2330));
    // The + 1 sends the terminating NUL too, so this message is complete and is dropped for its
    // commodity alone.
    out.iSend(sSame.c_str(), static_cast<int>(sSame.size()) + 1);
    EXPECT_EQ(m_pOther->iTakeLinkMessage(m_oOtherNavigator), 0) << "the chart already shows it";
    const std::string sOther = "技術分析," + T_StockInfoKeys::sKeyText(tStockKey(2317));
    out.iSend(sOther.c_str(), static_cast<int>(sOther.size()));  // no NUL
    EXPECT_EQ(m_pOther->iTakeLinkMessage(m_oOtherNavigator), 0);
    EXPECT_EQ(m_oOtherNavigator.m_CurStock.tKey.wCode(), tStockKey(2330).wCode());
    const char szTick[] = "走勢畫面,145,x";
    // sizeof counts the NUL, so this message is complete as well; its leading text is not 技術分析.
    out.iSend(szTick, static_cast<int>(sizeof szTick));
    EXPECT_EQ(m_pOther->iTakeLinkMessage(m_oOtherNavigator), 0);

    // Channel -1: nothing is sent and nothing taken.
    int iKey = iKeyNameToCodeSafe("HIDE_KEY_LF"), iNext = -1;
    // The key switches the channel from 3 to -1 in place: result 0, the chart is not left.
    EXPECT_EQ(m_pOther->iOnKey(&iKey, &iNext, m_oOtherNavigator), 0);
    EXPECT_EQ(m_pOther->m_iLinkChannel, -1);
    // Complete and naming another commodity, this would give 172 on channel 3; the 0 below comes
    // from the channel being off.
    out.iSend(sOther.c_str(), static_cast<int>(sOther.size()) + 1);
    EXPECT_EQ(m_pOther->iTakeLinkMessage(m_oOtherNavigator), 0);
    C_Channel probe;
    probe.iOpenListener("連動機制#03");
    m_oOtherNavigator.m_CurStock.tKey = tStockKey(2317);
    m_pOther->vSendLinkage(m_oOtherNavigator);
    EXPECT_FALSE(probe.bHasMessage());
    EXPECT_EQ(N_Frame::iLoadLinkChannel(), -1) << "the off state is stored";
}

TEST_F(TekLinkage, TheStoredChannelReplacesTheGivenOneOnlyWhenItsRowExists) {
    // Changes just the Data cell of the 連動 row and saves the whole set again, so the other
    // settings stay as loaded.
    auto vStore = [](int iData) {
        C_DataSet ds;
        ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds));
        C_DataSetTable* t = ds.pFindTable("連動機制");
        ASSERT_NE(t, nullptr);
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "連動") r.tGetCell("Data").vSetInt32(iData);
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    };
    // Stored 3, -1 and 9 are taken as they are; 12 and -2 are out of range and read as 0, not as
    // the given 7.
    const struct {
        int iStored, iGiven, iRead;
    } cases[] = {{3, 7, 3}, {-1, 7, -1}, {9, -1, 9}, {12, 7, 0}, {-2, 7, 0}};
    for (const auto& c : cases) {
        vStore(c.iStored);
        int i = c.iGiven;
        vLoadLinkChannel(i);
        EXPECT_EQ(i, c.iRead) << c.iStored;
    }
    // Without the row, then without the table, the given channel stays.
    {
        C_DataSet ds;
        ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds));
        C_DataSetTable* t = ds.pFindTable("連動機制");
        ASSERT_NE(t, nullptr);
        // Renaming the rows keeps the table but leaves no 連動 row to find, so the given 5 survives.
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) r.tGetCell("名稱").vSetString("其他");
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
        int i = 5;
        vLoadLinkChannel(i);
        EXPECT_EQ(i, 5);
        ASSERT_TRUE(ds.bRemoveTable("連動機制"));
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
        vLoadLinkChannel(i);
        EXPECT_EQ(i, 5);
    }
}

TEST_F(TekLinkage, AListedStockDropsTheIndexFuturesClearing) {
    m_pOther->vOpenListeners();
    C_Channel out;
    out.iOpenBroadcaster("需要重新Reload的Kernel");
    const char sz[] = "台指期貨,手動清盤";
    // Sent with its NUL, so the message is dropped because the chart shows 2330, not because it is
    // cut short.
    out.iSend(sz, static_cast<int>(sizeof sz));
    EXPECT_EQ(m_pOther->iTakeReloadMessage(), 0);
    EXPECT_EQ(m_pOther->iTakeReloadMessage(), 0) << "dropped";
}

}  // namespace
