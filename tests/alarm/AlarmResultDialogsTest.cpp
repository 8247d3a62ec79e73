// The condition test and alarm history lists on a 1024 x 768 headless screen
// with font 16; commodities, the own-stock groups and the potential-stock
// picker are a recording fake.
#include "support/DialogTestHost.h"
#include "alarm/AlarmResultDialogs.h"
#include "FakeResultServices.h"
#include "foundation/KeyCode.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"
#include "lists/StockListFile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace N_TarnAlarm;
using alarmtest::C_FakeResultServices;

void vAddTextColumns(C_DataSetTableBody& t, const std::vector<const char*>& v) {
    for (const char* p : v) t.bAddColumn(p, DSTYPE_STRING);
}

// Values go in by position, so the columns must have been added first, in the same order, and a
// row may not hold more values than there are columns.
void vAddTextRow(C_DataSetTableBody& t, const std::vector<std::string>& v) {
    const int r = t.iAppendRow();
    for (int c = 0; c < static_cast<int>(v.size()); ++c) *t.pText(c, r) = v[static_cast<size_t>(c)];
}

// Installs the fake services after the base screen is ready and removes them before the base is
// torn down. The pointer is global and the fake is a member, so it must be cleared before the
// fixture dies.
class AlarmResultDialogs : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        vSetAlarmResultServices(&m_tFake);
    }
    void TearDown() override {
        vSetAlarmResultServices(nullptr);
        guitest::C_DialogTest::TearDown();
    }
    std::vector<std::string> vRows(const N_GUI::N_Controls::C_ListBox& l) {
        std::vector<std::string> v;
        for (const auto& it : l.m_vItems) v.push_back(it.sText);
        return v;
    }
    C_FakeResultServices m_tFake;
};

TEST_F(AlarmResultDialogs, TestListShowsResolvedHitsAndCountsEveryRow) {
    C_DataSetTableBody t;
    vAddTextColumns(t, {"商品Key", "條件名稱"});
    vAddTextRow(t, {"K2330", "成交價高於(600)"});
    // The fake does not know this key, so the row gets no list line, but the title still counts
    // it: four in the title, three in the list.
    vAddTextRow(t, {"Kxxxx", "成交價高於(600)"});
    vAddTextRow(t, {"K6488", std::string(140, 'x')});
    vAddTextRow(t, {"K9999", "總量大於(10)"});
    C_TestConditionDialog d;
    d.vSetResult(t);
    EXPECT_EQ(d.m_oTitle.m_sText, "達到警示條件(4)");
    ASSERT_EQ(d.m_oList.m_vItems.size(), 3u);
    EXPECT_EQ(d.m_oList.m_vItems[0].sText, "2330 台積電 成交價高於(600)");
    EXPECT_EQ(d.m_oList.m_vItems[1].sText.size(), 127u) << "cut to 127 bytes";
    EXPECT_EQ(d.m_oList.m_vItems[2].sText, "9999 期貨X 總量大於(10)");
    const int32_t kaColors[] = {14, 10, 15};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(d.m_oList.m_vItems[i].iColor, kaColors[i]) << i;
    // The keys run parallel to the list lines, without the unresolved row, so a selected index can
    // be used for both.
    EXPECT_EQ(d.m_vKeys, (std::vector<std::string>{"K2330", "K6488", "K9999"}));

    C_DataSetTableBody u;
    vAddTextColumns(u, {"商品Key", "條件名稱"});
    vAddTextRow(u, {"K2330", "a"});
    vAddTextRow(u, {"nope", "b"});
    // A second result replaces the first in full; the title would show 6 if counts or lines were
    // kept.
    d.vSetResult(u);
    EXPECT_EQ(d.m_oTitle.m_sText, "達到警示條件(2)");
    EXPECT_EQ(d.m_oList.m_vItems.size(), 1u);
}

TEST_F(AlarmResultDialogs, SaveAllStoresEachCommodityOnce) {
    struct T_Case {
        // What the fake's picker returns: a number selects a file, 0 the one without a number in
        // its name, and -1 means that nothing was chosen.
        int32_t iList;
        const char* pszFile;  // null: nothing written
    } const kaCases[] = {{3, "FS_STK03.dat"}, {0, "FS_STK.DAT"}, {-1, nullptr}};
    for (const T_Case& c : kaCases) {
        SCOPED_TRACE(c.iList);
        m_tFake.m_vLog.clear();
        m_tFake.m_iList = c.iList;
        C_DataSetTableBody t;
        vAddTextColumns(t, {"商品Key", "條件名稱"});
        // Five rows hold two known commodities, each twice, and an unknown one. The file gets two
        // keys in order of first appearance.
        for (const char* p : {"K1101", "K2330", "K1101", "Kbad", "K2330"}) vAddTextRow(t, {p, "x"});
        C_TestConditionDialog d;
        d.vSetResult(t);
        N_GUI::T_GuiEvent ev;
        ev.iCode = 'S';
        d.vOnKey(&ev);
        EXPECT_TRUE(ev.bHandled);
        if (!c.pszFile) {
            // After a cancelled choice the log ends at \"choose\": no refresh follows. The key
            // still counts as handled.
            EXPECT_EQ(m_tFake.m_vLog, std::vector<std::string>{"choose"});
            continue;
        }
        EXPECT_EQ(m_tFake.m_vLog, (std::vector<std::string>{"choose", "refresh 潛力股重整中..."}));
        C_StockListFile f;
        ASSERT_TRUE(f.bLoad(-1, c.pszFile));
        ASSERT_EQ(f.m_vKeys.size(), 2u);
        EXPECT_EQ(f.m_vKeys[0].wCode(), 1101);
        EXPECT_EQ(f.m_vKeys[1].wCode(), 2330);
    }
}

TEST_F(AlarmResultDialogs, AddTakesTheHighlightedHit) {
    C_TestConditionDialog d;
    N_GUI::T_GuiEvent ev;
    ev.iCode = KEY_ALT | KEY_F10;
    d.vOnKey(&ev);
    EXPECT_TRUE(m_tFake.m_vLog.empty()) << "an empty list adds nothing";
    C_DataSetTableBody t;
    vAddTextColumns(t, {"商品Key", "條件名稱"});
    vAddTextRow(t, {"K2330", "a"});
    vAddTextRow(t, {"K1101", "b"});
    d.vSetResult(t);
    // The dialog is not run here, so the test itself gives it a rectangle before it selects a
    // line.
    d.vSetRect(0, 0, 400, 600);
    d.m_oList.iSetCurSel(1);
    ASSERT_EQ(d.m_oList.iGetCurSel(), 1);
    d.vOnKey(&ev);
    EXPECT_TRUE(ev.bHandled);
    EXPECT_EQ(m_tFake.m_vLog, std::vector<std::string>{"add 1101"});
}

TEST_F(AlarmResultDialogs, TestDialogPlacementAndRun) {
    C_DataSetTableBody t;
    vAddTextColumns(t, {"商品Key", "條件名稱"});
    vAddTextRow(t, {"K2330", "成交價高於(600)"});
    C_TestConditionDialog d;
    d.vSetResult(t);
    const auto before = vSurface();
    // The fake's default choice saves nothing, so S leaves just \"choose\" in its log, and the
    // dialog stays open until ESC.
    vScript({{'S'}, {KEY_ESC}});
    EXPECT_FALSE(d.bDoModal());
    EXPECT_TRUE(bEndedByScript());
    EXPECT_EQ(m_tFake.m_vLog, std::vector<std::string>{"choose"});
    EXPECT_EQ(vSurface(), before) << "the screen under it is put back";
    // 90 % of 1024 x 768 from (51, 38): 922 x 691, the dialog 25 x 16 wide in its middle.
    EXPECT_EQ(d.m_iX, 51 + (922 - 400) / 2);
    EXPECT_EQ(d.m_iY, 38);
    EXPECT_EQ(d.m_iWidth, 400);
    EXPECT_EQ(d.m_iHeight, 691);
    ASSERT_FALSE(m_pSnap->m_vShots.empty());
    EXPECT_EQ(dwShotAt(0, d.m_iX, d.m_iY + 300), dwPal(14));
    // The buttons are placed from the right: the add button ends at 312 + 3 + 400 - 6 = 709, and
    // the save button ends 8 pixels before it starts.
    EXPECT_EQ(d.m_oAdd.m_iX + d.m_oAdd.m_iWidth, d.m_iX + 3 + 400 - 6);
    EXPECT_EQ(d.m_oSave.m_iX + d.m_oSave.m_iWidth, d.m_oAdd.m_iX - 8);
    EXPECT_EQ(d.m_oList.m_iY, d.m_iY + 16 + 6);
}

class AlarmHistoryDialog : public AlarmResultDialogs {
protected:
    void SetUp() override {
        AlarmResultDialogs::SetUp();
        vAddTextColumns(m_t, {"時間", "商品代碼", "商品名稱", "群組名稱", "條件名稱", "警示訊息"});
        // In table order; one unknown commodity.
        vAddTextRow(m_t, {"09:05:00", "K2330", "台積電", "B", "c2", ""});
        vAddTextRow(m_t, {"09:01:00", "K1101", "台泥", "A", "c1", ""});
        vAddTextRow(m_t, {"09:05:00", "K1101", "台泥", "B", "c1", ""});
        vAddTextRow(m_t, {"09:00:00", "Knone", "?", "A", "c1", ""});
        vAddTextRow(m_t, {"09:03:00", "K2330", "台積電", "A", "c1", ""});
    }
    std::vector<std::string> vTimesAndCodes(const C_HistoryMessageDialog& d) {
        std::vector<std::string> v;
        // The row starts with eight characters of time and a space, so the name begins at byte 9.
        // Searching from byte 12 skips that space and finds the one after the name: byte 18 for
        // the nine bytes of 台積電, 15 for the six of 台泥. The five-character code follows it.
        for (const auto& it : d.m_oList.m_vItems) v.push_back(it.sText.substr(0, 8) + " " + it.sText.substr(it.sText.find(' ', 12) + 1, 5));
        return v;
    }
    C_DataSetTableBody m_t;
};

TEST_F(AlarmHistoryDialog, ThreeOrders) {
    C_HistoryMessageDialog d;
    d.vSetHistory(m_t);
    // Here the title leaves out the unknown commodity, 4 of 5 rows, while the test list's title
    // counts unresolved rows as well.
    EXPECT_EQ(d.m_oTitle.m_sText, "歷 史 警 示(4)");
    struct T_Case {
        int32_t iKey;
        std::vector<std::string> vOrder;
    } const kaCases[] = {
        {0, {"09:01:00 K1101", "09:03:00 K2330", "09:05:00 K2330", "09:05:00 K1101"}},  // ties in table order
        {1, {"09:01:00 K1101", "09:05:00 K1101", "09:03:00 K2330", "09:05:00 K2330"}},
        {2, {"09:01:00 K1101", "09:03:00 K2330", "09:05:00 K1101", "09:05:00 K2330"}},
        {0, {"09:01:00 K1101", "09:03:00 K2330", "09:05:00 K2330", "09:05:00 K1101"}},  // back to time
    };
    // Key 1 puts 1101 before 2330 and sorts each by time. Key 2 puts group A before B and, within
    // B, c1 before c2, against their table order. The last case must bring the 09:05 tie back into
    // table order, so a sort may not build on the order left by the previous one.
    for (const T_Case& c : kaCases) {
        d.vSortBy(c.iKey);
        EXPECT_EQ(vTimesAndCodes(d), c.vOrder) << c.iKey;
    }
}

TEST_F(AlarmHistoryDialog, RowLayout) {
    C_DataSetTableBody t;
    vAddTextColumns(t, {"時間", "商品代碼", "商品名稱", "群組名稱", "條件名稱"});
    vAddTextRow(t, {"09:01:00", "K2330", "台積電", "G", "C"});
    // At 30 bytes the name and code exceed their 25 columns: the line is neither cut nor padded,
    // and G.C follows directly. The ten-character time likewise gets no space after it.
    const std::string sLong = std::string(30 - 6, 'n');  // name + " " + "K2330" = 30 bytes
    vAddTextRow(t, {"09:02:00.5", "K2330", sLong, "G", "C"});
    C_HistoryMessageDialog d;
    d.vSetHistory(t);
    ASSERT_EQ(d.m_oList.m_vItems.size(), 2u);
    // Padding goes by display columns, not bytes: three wide characters take 6, the space and the
    // code 6 more, so 12 are used and 13 spaces fill up to 25. In UTF-8 the same text is 15 bytes.
    EXPECT_EQ(d.m_oList.m_vItems[0].sText, std::string("09:01:00 ") + "台積電 K2330" + std::string(25 - 12, ' ') + "G.C");
    EXPECT_EQ(d.m_oList.m_vItems[1].sText, "09:02:00.5" + sLong + " K2330" + "G.C");
    EXPECT_EQ(d.m_oList.m_vItems[0].iColor, 14);

    C_DataSetTableBody e;
    // This table has not even columns, so a failed column lookup must give an empty list, and the
    // rows of the previous history must go.
    d.vSetHistory(e);
    EXPECT_EQ(d.m_oTitle.m_sText, "歷 史 警 示(0)");
    EXPECT_TRUE(d.m_oList.m_vItems.empty());
}

TEST_F(AlarmHistoryDialog, ClickOnATitleSortsAndTheRunPlacesTheDialog) {
    C_HistoryMessageDialog d;
    d.vSetHistory(m_t);
    const auto before = vSurface();
    // The titles are laid out by the run: 98 % of the screen from (10, 7),
    // 1004 x 753, the dialog 480 wide in its middle: x = 10 + 262 = 272.
    const int32_t x = 272, y = 7;
    // The title starts after the 9 columns of time and 24 of name, at 8 pixels each: 272 + 3 + 264
    // + 20 = 559, and y is 33.
    const int32_t xItem = x + 3 + (9 + 24) * 8 + 20, yTitles = y + 16 + 6 + 4;
    const int32_t xTime = x + 3 + 10;
    // Press and release on the same spot make the click. The DOWN key after it reaches the list
    // only if the title has not taken the focus, and moves the selection from 0 to 1.
    vScript({{MOUSE_LBUTTON_DOWN, 1, xItem, yTitles}, {MOUSE_LBUTTON_UP, 1, xItem, yTitles}, {KEY_DOWN}, {KEY_ESC}});
    EXPECT_FALSE(d.bDoModal());
    EXPECT_TRUE(bEndedByScript());
    EXPECT_EQ(d.m_iX, x);
    EXPECT_EQ(d.m_iY, y);
    EXPECT_EQ(d.m_iWidth, 480);
    EXPECT_EQ(d.m_iHeight, 753);
    EXPECT_EQ(d.m_iSortKey, 2);
    EXPECT_EQ(d.m_oList.iGetCurSel(), 1) << "the list keeps the focus after the click";
    EXPECT_EQ(vSurface(), before);
    // The same dialog is run a second time, still sorted by key 2, so key 0 afterwards can only
    // come from the click on the time title.
    vScript({{MOUSE_LBUTTON_DOWN, 1, xTime, yTitles}, {MOUSE_LBUTTON_UP, 1, xTime, yTitles}, {KEY_ESC}});
    d.bDoModal();
    EXPECT_EQ(d.m_iSortKey, 0);
    EXPECT_EQ(vTimesAndCodes(d).front(), "09:01:00 K1101");
}

}  // namespace
