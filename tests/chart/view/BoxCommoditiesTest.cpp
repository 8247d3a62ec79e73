// Box commodities, overlays and setting groups on the day chart view of a
// fake name table (2330, 2317, and 5201 and 6101 of kind 2) with test
// charts: which document a box shows by "視窗資料_", box 0's overlays, the
// highlight of other-commodity labels, the push registrations the boxes
// hold, and what storing and recalling a setting group leaves in TEK.INI.
#include "chart/view/DayTekScreen.h"

#include "support/ChartViewFixture.h"
#include "support/DayScreenFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"
#include "support/TestOutput.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartManager.h"
#include "chart/framework/ChartRegistry.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/SurfacePng.h"
#include "display/TextTarget.h"
#include "foundation/AppFolders.h"
#include "foundation/IniFile.h"
#include "foundation/IniKeeper.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

namespace {

T_StockInfoKeys tKindCodeKey(uint16_t wKind, uint16_t wCode) { return chartview::tStockKey(wCode, wKind); }

// Forty weekdays of bars from 2024-01-01 on, their level by the code (none
// for an empty history).
class C_Source : public chartview::C_DaySource {
public:
    C_Source() {
        m_fnDays = [this](const std::string& sCode) {
            chartview::C_DaySource s;
            if (m_bEmpty) return s.m_vDays;
            const uint32_t uBase = sCode == "2317" ? 5000 : 10000;
            s.vAddWeekdays(static_cast<int>(N_Tek::llDaysFromCivil(2024, 1, 1)), 40, [uBase](int d, size_t k) {
                const uint32_t p = uBase + 41 * static_cast<uint32_t>(k % 9) + 13 * static_cast<uint32_t>(k);
                return tDay(d, p, p - 30, p + 70, p - 70);
            });
            return s.m_vDays;
        };
    }
    bool m_bEmpty = false;
};

// Counts the registrations per key.
class C_PushRecorder : public I_CommodityPushSink {
public:
    bool bRegister(const T_StockInfoKeys& k) override {
        ++m_mHeld[k];
        ++m_iRegistrations;
        return true;
    }
    void vUnregister(const T_StockInfoKeys& k) override { --m_mHeld[k]; }
    bool bBalanced() const {
        for (const auto& [k, n] : m_mHeld)
            if (n != 0) return false;
        return true;
    }
    std::map<T_StockInfoKeys, int> m_mHeld;
    int m_iRegistrations = 0;
};

class BoxCommodities : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("800x600");
        for (auto [w, c, n] : {std::tuple{0, 2317, "鴻海"}, {0, 2330, "台積電"}, {2, 5201, "凱衛"}, {2, 6101, "寬魚"}})
            vAddStock(tKindCodeKey(w, c), w, c, n);
        vSetCommodityPushSink(&m_oPushes);
    }
    void TearDown() override {
        vCloseDayScreen();
        vSetCommodityPushSink(nullptr);
        C_DayScreenTest::TearDown();
    }
    // The view and screen of 2330 over a TEK.INI holding the text, prepared.
    C_DAY_TEK_VIEW& rView(const std::string& sTekText) {
        rOpenDayScreen(sTekText, C_Commodity(tKindCodeKey(0, 2330)), m_oSource);
        EXPECT_TRUE(m_pScreen->bPrepare());
        return *m_pView;
    }
    // The file as the keeper holds it, written out.
    std::string sTekFile() {
        m_pView->vSaveSettings();
        if (m_pTek->pFile() && m_pTek->pFile()->bDirty()) m_pTek->pFile()->bSave();
        std::ifstream in(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::string sValue(const char* pszSection, const char* pszKey) {
        const C_IniSection s(*m_pTek, pszSection);
        return sIniGetText(C_IniKey(s, pszKey), "<none>");
    }

    C_Source m_oSource;
    C_PushRecorder m_oPushes;
};

const char* const kTwoBoxes = "[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n[日  線]\r\n視窗格局=1\r\n";

// "視窗資料_2" names the second box's commodity: the view's own code (or
// none) is the main document, another code a linked document of it.
TEST_F(BoxCommodities, TheStoredCodeChoosesTheBoxDocument) {
    struct Row {
        const char* pszValue;  // null: no key
        const char* pszCode;
        bool bOther;
    };
    const Row rows[] = {{nullptr, "2330", false}, {"2330", "2330", false}, {"", "2330", false},
                        {"2317", "2317", true},   {"ZZZ9", "2330", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszValue ? r.pszValue : "(none)");
        std::string s = kTwoBoxes;
        if (r.pszValue) s += std::string("視窗資料_2=") + r.pszValue + "\r\n";
        C_DAY_TEK_VIEW& v = rView(s);
        ASSERT_GE(v.iBoxCount(), 2);
        C_TEK_DOC* p = v.pGetBoxDocument(1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_oCommodity.sGetCode(), r.pszCode);
        EXPECT_EQ(p != m_pScreen->pDoc(), r.bOther);
        EXPECT_EQ((v.rBox(1).m_dwFlags & 1u) != 0, r.bOther);
        ASSERT_NE(v.rBox(1).pChart(), nullptr);
        EXPECT_EQ(v.rBox(1).pChart()->pDoc(), p);
        EXPECT_EQ(v.rBox(0).m_dwFlags & 1u, 0u);
    }
}

// Box 0's overlays: "重疊圖" on and "疊圖一" = id + 1, the parameters from
// the section "疊圖一".
TEST_F(BoxCommodities, OverlaysOfBoxZero) {
    struct Row {
        const char* pszSwitch;
        const char* pszFirst;
        const char* pszSecond;
        const char* apszNames[2];  // "" none
    };
    const Row rows[] = {
        {"1", "1", nullptr, {"K", ""}},  {"0", "1", "3", {"", ""}}, {"1", "0", "3", {"", "VOL"}},
        {"1", "-5", "abc", {"", ""}},    {nullptr, "1", nullptr, {"", ""}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.pszSwitch ? r.pszSwitch : "-") << " " << r.pszFirst);
        std::string s = "[通用/一般]\r\n日線類別=0\r\n";
        if (r.pszSwitch) s += std::string("重疊圖=") + r.pszSwitch + "\r\n";
        s += std::string("[日  線]\r\n視窗格局=1\r\n疊圖一=") + r.pszFirst + "\r\n";
        if (r.pszSecond) s += std::string("疊圖二=") + r.pszSecond + "\r\n";
        s += "[疊圖一]\r\n參數 K=$ 1 7 14 0 1\r\n";
        C_DAY_TEK_VIEW& v = rView(s);
        for (int k = 0; k < 2; ++k) {
            C_TEKCHART* p = v.rBox(0).pOverlay(k);
            EXPECT_EQ(p ? p->sGetName() : std::string(), r.apszNames[k]) << "overlay " << k;
        }
        EXPECT_EQ(v.rBox(0).pOverlay(2), nullptr);
        if (C_TEKCHART* p = v.rBox(0).pOverlay(0); p && p->pArgs()) {
            EXPECT_EQ(p->pArgs()->iGetPeriod(0), 7);
        }
        EXPECT_EQ(v.rBox(1).pOverlay(0), nullptr) << "only box 0 carries overlays";
    }
}

// An other-commodity box fills its label area dark grey with "多股分析反白"
// = 1 (or absent) and black with 0; the view's own box never.
TEST_F(BoxCommodities, TheHighlightFillsTheOtherCommodityLabel) {
    struct Row {
        const char* pszOption;
        uint32_t uColour;
    };
    const Row rows[] = {{"0", 0}, {"1", 8}, {nullptr, 8}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszOption ? r.pszOption : "(none)");
        std::string s = std::string(kTwoBoxes) + "視窗資料_2=2317\r\n";
        if (r.pszOption) s += std::string("多股分析反白=") + r.pszOption + "\r\n";
        C_DAY_TEK_VIEW& v = rView(s);
        vClear(0);
        v.vDrawCaptionsAll(v.iCursor(), false);
        // The first pixels of the area under the title cell.
        const T_BoxRect& l = v.rBox(1).m_rcLabel;
        const int y = l.top + 16 + 4;
        EXPECT_EQ(dwAt(l.left + 1, y), dwPal(static_cast<int>(r.uColour)));
        EXPECT_EQ(dwAt(l.left + 1, y + 1), dwPal(static_cast<int>(r.uColour)));
        const T_BoxRect& l0 = v.rBox(0).m_rcLabel;
        EXPECT_NE(dwAt(l0.left + 1, l0.top + 16 + 4), dwPal(8)) << "the view's own box";
    }
}

// The setters: a code stores the box's commodity and rebuilds its chart on
// the linked document; no code removes the key, and with it the section
// when that was its last key.
TEST_F(BoxCommodities, SettingAndClearingTheBoxCommodity) {
    C_DAY_TEK_VIEW& v = rView("[日  線]\r\n視窗資料_1=2317\r\n");
    ASSERT_NE(v.rBox(0).pChart(), nullptr);
    EXPECT_EQ(v.rBox(0).pChart()->pDoc()->m_oCommodity.sGetCode(), "2317");
    v.vSetBoxCommodityByCode(nullptr);
    EXPECT_EQ(v.rBox(0).pChart()->pDoc(), m_pScreen->pDoc());
    EXPECT_EQ(v.rBox(0).m_dwFlags & 1u, 0u);
    EXPECT_EQ(sTekFile().find("[日  線]"), std::string::npos) << sTekFile();

    v.vSetBoxCommodityByKey(tKindCodeKey(0, 2317));
    EXPECT_EQ(v.rBox(0).pChart()->pDoc()->m_oCommodity.sGetCode(), "2317");
    EXPECT_NE(v.rBox(0).m_dwFlags & 1u, 0u);
    EXPECT_EQ(sValue("日  線", "視窗資料_1"), "2317");
    v.vSetBoxCommodityByCode("");
    EXPECT_EQ(sValue("日  線", "視窗資料_1"), "<none>");
}

// The kind-2 stocks a box shows are registered for push while it shows
// them; switching three times and destroying the view leaves none held.
TEST_F(BoxCommodities, PushRegistrationsOfTheBoxesAreBalanced) {
    C_DAY_TEK_VIEW& v = rView(std::string(kTwoBoxes) + "視窗資料_2=5201\r\n目前視窗=1\r\n");
    EXPECT_EQ(m_oPushes.m_mHeld[tKindCodeKey(2, 5201)], 1);
    for (const char* psz : {"6101", "2317", "5201"}) {
        SCOPED_TRACE(psz);
        if (v.iCurrentBox() != 1) v.vSelectBox(1 - v.iCurrentBox());
        ASSERT_EQ(v.iCurrentBox(), 1);
        v.vSetBoxCommodityByCode(psz);
        v.pGetBoxDocument(1);  // the next arrangement resolves the box again
        v.pGetBoxDocument(1);
        int iHeld = 0;
        for (const auto& [k, n] : m_oPushes.m_mHeld) iHeld += n;
        EXPECT_EQ(iHeld, std::string(psz) == "2317" ? 0 : 1);
    }
    EXPECT_GE(m_oPushes.m_iRegistrations, 3);
    m_pScreen.reset();
    m_pView.reset();
    EXPECT_TRUE(m_oPushes.bBalanced());
}

// ---- setting groups ---------------------------------------------------------

const char* const kGroupKeys =
    "SectionName=日  線\r\n顯示型式=0\r\n多股分析反白=1\r\n顯示刻度線=1\r\n顯示日期線=1\r\n對數座標=0\r\n"
    "百分比座標=1\r\n";

// A group of layout 8 fills the chart ids and commodities of boxes 1-9, the
// missing ones with the defaults; a group without "較寬圖形" is recalled with
// 0 and answers false; "顯示日期線" missing stays -1 (read as on).
TEST_F(BoxCommodities, RecallingAGroupCopiesItsLayoutAndBoxes) {
    struct Row {
        const char* pszExtra;
        bool bResult;
        const char* pszWider;
    };
    const Row rows[] = {
        {"較寬圖形=1\r\n", true, "1"},
        {"", false, "0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszExtra);
        const std::string s = std::string("[自定3]\r\n") + kGroupKeys + "視窗格局=8\r\n" + r.pszExtra +
                              "視窗_1=0\r\n視窗_2=5\r\n視窗_3=6\r\n視窗_4=2\r\n視窗_5=4\r\n視窗資料_2=2317\r\n";
        C_DAY_TEK_VIEW& v = rView(s);
        EXPECT_EQ(v.bLoadSettingGroup(3, true), r.bResult);
        EXPECT_EQ(sValue("日  線", "視窗格局"), "8");
        EXPECT_EQ(sValue("日  線", "較寬圖形"), r.pszWider);
        EXPECT_EQ(sValue("日  線", "百分比座標"), "1");
        const char* apszIds[9] = {"0", "5", "6", "2", "4", "8", "14", "3", "0"};
        for (int b = 1; b <= 9; ++b) {
            const std::string sKey = "視窗_" + std::to_string(b);
            EXPECT_EQ(sValue("日  線", sKey.c_str()), apszIds[b - 1]) << sKey;
            const std::string sData = "視窗資料_" + std::to_string(b);
            EXPECT_EQ(sValue("日  線", sData.c_str()), b == 2 ? "2317" : "") << sData;
        }
        EXPECT_EQ(sValue("日  線", "視窗_10"), "<none>");
    }
    // Without "顯示日期線" the section gets -1; the group still counts as whole.
    std::string s = std::string("[自定4]\r\n") + kGroupKeys + "視窗格局=1\r\n較寬圖形=0\r\n";
    s.replace(s.find("顯示日期線=1\r\n"), std::string("顯示日期線=1\r\n").size(), "");
    C_DAY_TEK_VIEW& v = rView(s);
    EXPECT_TRUE(v.bLoadSettingGroup(4, true));
    EXPECT_EQ(sValue("日  線", "顯示日期線"), "-1");
    EXPECT_TRUE(v.bShowDateLines("日  線"));
}

// Only the parameters of the chart a box holds come back, and a user chart
// (id 221) keeps its label in the group's own user-chart section.
TEST_F(BoxCommodities, GroupParametersFollowTheChartsTheBoxesHold) {
    const std::string s = std::string(kTwoBoxes) + "視窗_1=0\r\n視窗_2=221\r\n[日  線~圖1]\r\n參數 K=$ 1 9 14 0 1\r\n"
                          "[日  線~圖2]\r\n參數 自設=MyChart.def\r\n";
    C_DAY_TEK_VIEW& v = rView(s);
    v.vSaveSettingGroup(5, 172);
    EXPECT_EQ(sValue("自定5~日  線~圖1", "參數 K"), "$ 1 9 14 0 1");
    EXPECT_EQ(sValue("自定5~圖2", "參數 自設"), "MyChart.def");
    EXPECT_EQ(sValue("自定5", "視窗_2"), "221");
    EXPECT_EQ(sValue("自定5", "資料型式"), "172");

    // The group's parameters of another chart name stay in the group.
    const C_IniSection g(*m_pTek, "自定5~日  線~圖1");
    bIniSetValue(C_IniKey(g, "參數 K"), "$ 1 11 14 0 1");
    bIniSetValue(C_IniKey(g, "參數 VOL"), "$ 1 3 14 0 1");
    const C_IniSection u(*m_pTek, "自定5~圖2");
    bIniSetValue(C_IniKey(u, "參數 自設"), "Other.def");
    int iCode = 0;
    EXPECT_NE(v.iLoadSettingGroup(5, &iCode), 0);
    EXPECT_EQ(iCode, 172);
    EXPECT_EQ(sValue("日  線~圖1", "參數 K"), "$ 1 11 14 0 1");
    EXPECT_EQ(sValue("日  線~圖1", "參數 VOL"), "<none>");
    EXPECT_EQ(sValue("日  線~圖2", "參數 自設"), "Other.def");
}

// The view's part: a group without "隱藏游標" recalls a hidden cursor; an
// empty document stores no cursor or window time; the periods and the
// screen code come back.
TEST_F(BoxCommodities, TheViewsPartOfAGroup) {
    {
        C_DAY_TEK_VIEW& v = rView(std::string("[自定6]\r\n") + kGroupKeys +
                                  "視窗格局=0\r\n較寬圖形=0\r\n資料型式=173\r\n分線類別=4\r\n");
        int iCode = 0;
        EXPECT_EQ(v.iLoadSettingGroup(6, &iCode), 1) << "the cursor hidden";
        EXPECT_EQ(iCode, 173);
        EXPECT_EQ(sValue("日  線", "隱藏游標"), "1");
        EXPECT_EQ(sValue("通用/一般", "分線類別"), "4");
        EXPECT_TRUE(v.bIsSet(VIEW_KEEP_OPTIONS));
    }
    struct Row {
        bool bEmpty;
        bool bPositions;
    };
    for (const Row& r : {Row{true, false}, Row{false, true}}) {
        SCOPED_TRACE(r.bEmpty);
        m_oSource.m_bEmpty = r.bEmpty;
        C_DAY_TEK_VIEW& v = rView("[自定7]\r\n游標=1\r\n視窗左界=1\r\n");
        v.vSaveSettingGroup(7, 172);
        EXPECT_EQ(sValue("自定7", "游標") != "<none>", r.bPositions);
        EXPECT_EQ(sValue("自定7", "視窗左界") != "<none>", r.bPositions);
        EXPECT_EQ(sValue("自定7", "SectionName"), "日  線");
    }
    m_oSource.m_bEmpty = false;
}

// C_1 recalls group 0 and leaves for the screen that stored it.
TEST_F(BoxCommodities, ControlDigitsRecallTheirGroup) {
    rView(std::string("[自定0]\r\n") + kGroupKeys + "視窗格局=0\r\n較寬圖形=0\r\n隱藏游標=0\r\n資料型式=173\r\n"
          "[自定9]\r\n" + kGroupKeys + "視窗格局=0\r\n較寬圖形=0\r\n隱藏游標=1\r\n");
    C_SHUTTLE oNavigator;
    struct Row {
        const char* pszKey;
        int iNext;
        uint8_t byCounter;
    };
    for (const Row& r : {Row{"C_1", 173, 0}, Row{"C_0", 172, 1}}) {
        SCOPED_TRACE(r.pszKey);
        int iKey = iKeyNameToCodeSafe(r.pszKey), iNext = -1;
        ASSERT_NE(iKey, 0);
        m_pScreen->m_byCursorCounter = 3;
        EXPECT_EQ(m_pScreen->iOnKey(&iKey, &iNext, oNavigator), 2);
        EXPECT_EQ(iNext, r.iNext);
        EXPECT_EQ(m_pScreen->m_byCursorCounter, r.byCounter);
    }
}

// Box 0 on the second stock, highlighted, with a K overlay of the view's
// stock over it.
TEST_F(BoxCommodities, SnapshotOfAnOverlayOnAnotherCommodity) {
    C_DAY_TEK_VIEW& v = rView("[通用/一般]\r\n重疊圖=1\r\n[日  線]\r\n視窗格局=0\r\n視窗資料_1=2317\r\n疊圖一=1\r\n");
    ASSERT_NE(v.rBox(0).pOverlay(0), nullptr);
    v.vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
    v.xorCursor(true);
    v.xorCursor(true);
    EXPECT_TRUE(bSaveOffScreenPng(*guitest::C_GuiScreenTest::m_pScreen, N_TestSupport::sTestOutputFolder() + "box_overlay_other.png"));
    if (const char* p = std::getenv("TQ_SNAPSHOT_DIR")) bSaveOffScreenPng(*guitest::C_GuiScreenTest::m_pScreen, std::string(p) + "/box_overlay_other.png");
    const T_BoxRect& l = v.rBox(0).m_rcLabel;
    EXPECT_EQ(dwAt(l.left + 1, l.top + 16 + 4), dwPal(8));
}

}  // namespace
