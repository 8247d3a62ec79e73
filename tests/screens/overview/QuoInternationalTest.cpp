// Screen 491, the international quote list: its cell texts and colours, the
// rows resolved at once and by the loader, the change marks, the sort, the
// tabs, the lower strips kept over a rebuild, the blocks, the kernel check
// and the linkage, over the world-index kernel fed by the test quote server.
#include "OverviewFixture.h"

#include "display/InputQueue.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "kernel/IntlQuoteCurId.h"
#include "lists/Shuttle.h"
#include "screens/overview/QuoInternationalData.h"
#include "screens/overview/QuoInternationalScreen.h"
#include "screens/quote/QuoteKindTable.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/LinkTexts.h"
#include "shell/SystemConfig.h"

using namespace N_QuoInternational;
using namespace overviewtest;

namespace {

std::string sCompact(const char* psz) {
    std::string s = psz;
    for (char& c : s) c = static_cast<char>(c - 0x20);
    return s;
}

class C_QuoInternationalFakeServices : public I_QuoInternationalServices {
public:
    C_QuoInternationalFakeServices() { vSetQuoInternationalServices(this); }
    ~C_QuoInternationalFakeServices() override { vSetQuoInternationalServices(nullptr); }
    int iRunMenu(const std::string& s, bool, int, int) override {
        m_vMenus.push_back(s);
        return 0;
    }
    bool bRunFontDialog() override { return false; }
    void vOpenWebPage(const char*) override {}
    void vShowNews() override {}
    int iMarketMenu() override { return 0; }
    int iKeyInText(int, C_SHUTTLE&, const T_StockInfoKeys&) override { return m_iTyped; }
    int iSelectUserStockList(int) override { return 9; }
    void vReqCurStatusRefill(const T_IdText& t) override { m_vRefills.push_back(t); }
    std::vector<std::string> m_vMenus;
    std::vector<T_IdText> m_vRefills;
    int m_iTyped = 0;
};

// The keys posted to the screen's input queue, in order.
std::vector<int> vPostedKeys() {
    std::vector<int> v;
    T_InputEvent ev;
    while (pInputQueue(0)->bPop(ev)) v.push_back(ev.wCode);
    return v;
}

}  // namespace

TEST(QuoInternationalCells, TextsDigitsSignsAndColours) {
    EXPECT_EQ(sIntlValueText(12345, 2), "123" + sCompact("45"));
    EXPECT_EQ(sIntlValueText(-5, 2), "-0" + sCompact("05"));
    EXPECT_EQ(sIntlValueText(7, 0), "7");
    EXPECT_EQ(sIntlValueText(0, 2), "");
    // A damaged decimal count cannot widen the cell past eight digits.
    EXPECT_EQ(sIntlValueText(1, 40), "0" + sCompact("00000001"));
    struct T_Case {
        int64_t p, r;
        int32_t d;
        std::string sPrice, sChange, sPercent;
        int iPrice, iChange, iPercent;
    };
    const T_Case kCases[] = {
        // Equal to the reference: white, change and rate empty.
        {12345, 12345, 2, "123" + sCompact("45"), "", "", 15, 15, 15},
        // -1.25 %.
        {9875, 10000, 2, "98" + sCompact("75"), "-1" + sCompact("25"), "-1" + sCompact("25") + "%", 11, 11, 11},
        {10125, 10000, 2, "101" + sCompact("25"), "+1" + sCompact("25"), "+1" + sCompact("25") + "%", 12, 12, 12},
        // A change of -5 in hundredths.
        {9995, 10000, 2, "99" + sCompact("95"), "-0" + sCompact("05"), "-0" + sCompact("05") + "%", 11, 11, 11},
        // No reference: the price against 0, nothing else.
        {150, 0, 1, "15" + sCompact("0"), "", "", 12, 15, 15},
        // No price.
        {0, 100, 1, "", "", "", 11, 15, 15},
    };
    for (const T_Case& c : kCases) {
        T_CellInfo a, b, p;
        vIntlPriceCell(c.p, c.r, c.d, a);
        vIntlChangeCell(c.p, c.r, c.d, b);
        vIntlPercentCell(c.p, c.r, p);
        EXPECT_EQ(a.strData, c.sPrice) << c.p << "/" << c.r;
        EXPECT_EQ(b.strData, c.sChange) << c.p << "/" << c.r;
        EXPECT_EQ(p.strData, c.sPercent) << c.p << "/" << c.r;
        EXPECT_EQ(a.iTextColor, c.iPrice) << c.p << "/" << c.r;
        EXPECT_EQ(b.iTextColor, c.iChange) << c.p << "/" << c.r;
        EXPECT_EQ(p.iTextColor, c.iPercent) << c.p << "/" << c.r;
    }
}

TEST(QuoInternationalCells, BlocksFollowTheRowsAndTheWidth) {
    // F 16: a block 34 x 8 + 5 = 277 pixels wide, 340 pixels give 20 rows.
    struct T_Case {
        int iRows, iWidth, iBlocks;
    };
    for (const T_Case& c : {T_Case{59, 900, 3}, T_Case{59, 700, 2}, T_Case{60, 1200, 4}, T_Case{60, 900, 3},
                            T_Case{19, 1200, 1}, T_Case{0, 1200, 1}})
        EXPECT_EQ(C_QuoInternationalScreen::iBlocks(c.iRows, c.iWidth, 340, 16), c.iBlocks) << c.iRows << "/" << c.iWidth;
}

class QuoInternationalTest : public C_OverviewTest {
protected:
    void SetUp() override {
        C_OverviewTest::SetUp();
        vLogin();
        C_ReadWrite_SCREEN rw;
        rw.vReset();
        ASSERT_TRUE(rw.bSaveSetting());
        g_tConfig.bQuoControl = true;
        N_Shell::vSetLastLinkText(N_Shell::kLinkTick, 0, "");
    }
    void TearDown() override {
        g_tConfig.bQuoControl = false;
        C_OverviewTest::TearDown();
    }
    // The kernel's records, repeated to n identifiers.
    std::vector<T_IdText> vIds(size_t n) {
        std::vector<T_NameID> v;
        m_pIntl->vGetAllNameIDs(v, nullptr, nullptr);
        std::vector<T_IdText> vOut;
        for (size_t i = 0; !v.empty() && vOut.size() < n; ++i) vOut.emplace_back(v[i % v.size()].iID, v[i % v.size()].sName);
        return vOut;
    }
    std::unique_ptr<C_QuoInternationalScreen> pScreen() {
        auto p = std::make_unique<C_QuoInternationalScreen>(m_pScreen->m_nWidth, m_pScreen->m_nHeight);
        p->vInit(&m_nav);
        return p;
    }
    static N_GUI::T_GuiEvent tKey(int k) {
        N_GUI::T_GuiEvent ev;
        ev.iKind = N_GUI::GUI_EVENT_KEY;
        ev.iCode = k;
        return ev;
    }
    C_QuoInternationalFakeServices m_services;
    C_SHUTTLE m_nav;
};

TEST_F(QuoInternationalTest, FirstWindowAtOnceAndTheRestByTheLoader) {
    struct T_Case {
        size_t n;
        int32_t iStart, b, c;
    };
    // A start past the list is taken as its last row: the window still holds rows.
    for (const T_Case& t : {T_Case{150, 0, 0, 100}, T_Case{600, 500, 400, 599}, T_Case{600, 900, 499, 599},
                            T_Case{30, -7, 0, 29}}) {
        C_QuoInternationalData d;
        const std::vector<T_IdText> v = vIds(t.n);
        ASSERT_EQ(v.size(), t.n);
        d.vFillRows(v, t.iStart);
        EXPECT_EQ(d.iFirstResolved(), t.b) << t.n << "/" << t.iStart;
        EXPECT_EQ(d.iLastResolved(), t.c) << t.n << "/" << t.iStart;
        // The window is there before the first drawing.
        for (int32_t i = t.b; i <= t.c; ++i) ASSERT_NE(d.pListRow(i)->oCur.pGetKernel(), nullptr) << i;
        d.vWaitLoader();
        for (int32_t i = 0; i < static_cast<int32_t>(t.n); ++i) ASSERT_NE(d.pListRow(i)->oCur.pGetKernel(), nullptr) << i;
        EXPECT_EQ(d.iGetRowCount(), static_cast<int32_t>(t.n));
        EXPECT_EQ(d.pGetRow(static_cast<int32_t>(t.n)), nullptr);
    }
    // A new fill stops the loader of the last one first.
    C_QuoInternationalData d;
    d.vFillRows(vIds(600), 0);
    d.vFillRows(vIds(5), 2);
    d.vWaitLoader();
    EXPECT_EQ(d.iGetRowCount(), 5);
    // No identifiers: no rows; ids 0 or empty texts stay empty in the window.
    d.vFillRows({}, 0);
    EXPECT_EQ(d.iGetRowCount(), 0);
    d.vFillRows({T_IdText(0, "DJI"), T_IdText(7, "")}, 0);
    d.vWaitLoader();
    EXPECT_EQ(d.pListRow(0)->oCur.pGetKernel(), nullptr);
    EXPECT_EQ(d.pListRow(1)->oCur.pGetKernel(), nullptr);
}

TEST_F(QuoInternationalTest, APriceChangeFlashesTheThreeColumnsOnce) {
    C_QuoInternationalData d;
    d.vFillRows(vIds(3), 0);
    d.vWaitLoader();
    const T_IdText tId = N_ApKernel::GetIntlQuoteCurId(d.pListRow(0)->oCur);
    ASSERT_EQ(d.m_vItems.size(), 4u);
    auto vLook = [&] {
        std::string s;
        for (C_GridView::I_Item* p : d.m_vItems) s += p->bIsChanged(d.pGetRow(0), 0) ? '1' : '0';
        return s;
    };
    // The first look takes the state; after it nothing changes.
    vLook();
    EXPECT_EQ(vLook(), "0000");
    // A new price: the price, the change and the rate flash once, the name never.
    const int64_t llBefore = llIntlField(d.pListRow(0)->oCur, "成交價");
    for (int i = 1; i <= 20 && llIntlField(d.pListRow(0)->oCur, "成交價") == llBefore; ++i)
        vPlayUntilTraded(rSymbol(tId.sText).iTicks + 1);
    ASSERT_NE(llIntlField(d.pListRow(0)->oCur, "成交價"), llBefore);
    const int32_t iFlashes = d.m_iFlashes;
    EXPECT_EQ(vLook(), "0111");
    EXPECT_EQ(vLook(), "0000");
    EXPECT_EQ(d.m_iFlashes, iFlashes + 1);
}

TEST_F(QuoInternationalTest, SortTwiceByTheLastPriceThenBackAndColumnClicks) {
    auto p = pScreen();
    const int32_t n = p->rData().iGetRowCount();
    ASSERT_GT(n, 3);
    p->rData().vWaitLoader();
    EXPECT_EQ(p->iOnKey(tKey('S')), 0);
    EXPECT_EQ(p->sSortKey(), "成交價");
    ASSERT_EQ(static_cast<int32_t>(p->rData().m_vSort.size()), n);
    std::vector<int64_t> v;
    for (int32_t i = 0; i < n; ++i)
        v.push_back(llIntlField(static_cast<T_IntlQuoteRow*>(p->rData().pGetRow(i))->oCur, "成交價"));
    EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
    // The navigator's list follows the shown order.
    ASSERT_EQ(static_cast<int32_t>(m_nav.m_IdList.m_vItems.size()), n);
    EXPECT_EQ(m_nav.m_IdList.m_vItems[0], p->rData().vIds()[static_cast<size_t>(p->rData().m_vSort[0])]);
    EXPECT_EQ(p->iOnKey(tKey('S')), 0);
    EXPECT_EQ(p->sSortKey(), "名稱");
    EXPECT_TRUE(p->rData().m_vSort.empty());
    // A click on a column's title sorts by it, a second one unsorts; the name column does nothing.
    p->vSortByColumn("漲跌幅");
    EXPECT_EQ(p->sSortKey(), "漲跌幅");
    EXPECT_FALSE(p->rData().m_vSort.empty());
    p->vSortByColumn("名稱");
    EXPECT_EQ(p->sSortKey(), "漲跌幅");
    p->vSortByColumn("漲跌幅");
    EXPECT_EQ(p->sSortKey(), "名稱");
    EXPECT_TRUE(p->rData().m_vSort.empty());
    // The next visit comes back sorted as this one left.
    EXPECT_EQ(p->iOnKey(tKey('S')), 0);
    p.reset();
    p = pScreen();
    EXPECT_EQ(p->sSortKey(), "成交價");
    p->rData().vWaitLoader();
    EXPECT_TRUE(p->bSortRows());
}

TEST_F(QuoInternationalTest, CtrlTabStepsTheTabsAndPostsTheirKeys) {
    // The quote screens' shared table, where the switch is kept.
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds, "NQUOSCRN.SET");
    C_DataSetTable* t = ds.pTable(kQuoteSharedTable);
    C_DataSetTableRef(t).bAddInt32Column("頁籤模式");
    C_DataSetRow(t).iAppendRow();
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds, "NQUOSCRN.SET"));
    {
        auto p = pScreen();
        EXPECT_FALSE(p->bTabsShown());
        EXPECT_EQ(p->iOnKey(tKey(409)), 491);  // S_F10
    }
    auto p = pScreen();
    ASSERT_TRUE(p->bTabsShown());
    vPostedKeys();
    EXPECT_EQ(p->iCurrentTab(), 7);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p->iOnKey(tKey(521)), 0);
    // 7 → 8 (ETF股), 9 (類股), then round to 0 (上市股, F4).
    EXPECT_EQ(vPostedKeys(), (std::vector<int>{592, 1172, 147}));
    EXPECT_EQ(p->iCurrentTab(), 0);
    p->vOnTabChange(0);
    EXPECT_TRUE(vPostedKeys().empty());
    // F4 then sets the quote type of the listed stocks and opens 144.
    EXPECT_EQ(p->iOnKey(tKey(147)), 144);
    C_ReadWrite_SCREEN rw;
    ASSERT_TRUE(rw.bReadSetting());
    EXPECT_EQ(rw.blocks[rw.active].user_type, 1);
}

TEST_F(QuoInternationalTest, LSixTimesComesBackAndEachStateIsSaved) {
    std::vector<int> v;
    for (int i = 0; i < 6; ++i) {
        auto p = pScreen();
        v.push_back(p->iLowerState());
        EXPECT_EQ(p->iOnKey(tKey('L')), 491);
    }
    EXPECT_EQ(v, (std::vector<int>{5, 0, 1, 2, 3, 4}));
    EXPECT_EQ(pScreen()->iLowerState(), 5);
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds));
    C_DataSetTable* t = ds.pFindTable("共用設定");
    ASSERT_NE(t, nullptr);
    std::string sLower;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (r.tGetCell("名稱").sGetString() == "Lower_Status") sLower = r.tGetCell("Data").sGetString();
    EXPECT_EQ(sLower, "LOWER_ALL");
    // The list's own table: name, grid settings, then the sort key.
    C_DataSetTable* q = ds.pFindTable("國際指數");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(C_DataSetTableRef(q).sColumnName(2), "SortKey");
}

TEST_F(QuoInternationalTest, KernelCountCheckAndReloadNoticeRebuild) {
    auto p = pScreen();
    EXPECT_FALSE(p->bKernelChanged());
    // One identifier fewer than the kernel holds: the loop rebuilds within
    // 4950 ms, first after 550.
    std::vector<T_IdText> v = m_nav.m_IdList.m_vItems;
    ASSERT_GT(v.size(), 1u);
    v.pop_back();
    p->rData().vFillRows(v, 0);
    EXPECT_TRUE(p->bKernelChanged());
    const uint32_t dwStart = m_pHost->m_clock.m_dwTick;
    EXPECT_EQ(p->iRun(), 491);
    const uint32_t dwTaken = m_pHost->m_clock.m_dwTick - dwStart;
    EXPECT_GE(dwTaken, 550u);
    EXPECT_LE(dwTaken, 4950u);
}

TEST_F(QuoInternationalTest, LinkageCarries492AndTheIdentifierOnlyWithTheOption) {
    auto p = pScreen();
    N_System::N_Channel::C_Channel in;
    ASSERT_GE(in.iOpenListener("連動機制#00"), 0);
    EXPECT_EQ(p->iOnKey(tKey(136)), 0);
    const T_IdText tId = N_ApKernel::GetIntlQuoteCurId(static_cast<T_IntlQuoteRow*>(p->rData().pGetRow(0))->oCur);
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "走勢畫面,492," + tId.sToText());
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkChart, 0), "技術分析," + tId.sToText());
    int n = 0;
    while (in.bHasMessage()) {
        ++n;
        in.vPopFront();
    }
    EXPECT_EQ(n, 2);
    g_tConfig.bQuoControl = false;
    p->iOnKey(tKey(136));
    EXPECT_FALSE(in.bHasMessage());
    // ENTER makes the cursor row the navigator's and leads to its tick chart.
    EXPECT_EQ(p->iOnKey(tKey(13)), 492);
    EXPECT_EQ(m_nav.GetCurId(), tId);
    EXPECT_EQ(m_nav.GetLinkId(), tId);
    // C_B asks the server for the row's record.
    p->iOnKey(tKey(578));
    ASSERT_EQ(m_services.m_vRefills.size(), 1u);
    EXPECT_EQ(m_services.m_vRefills[0], tId);
}
