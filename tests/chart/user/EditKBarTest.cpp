// The simulated K-bar editor: the checks of a typed entry with both message
// sets, the seconds of a date, the rows' keys (placeholder, toggle, delete,
// insert), the stored value read back by the day chart's reader, a damaged
// value, and a run of the editor whose ESC asks before it saves.
#include "chart/user/EditKBar.h"

#include "support/ChartTestScreen.h"
#include "chart/view/SimulatedBars.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "foundation/IniFile.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

namespace {

using namespace N_EditKBar;

// Sets the date and the second text, which a row keeps as sClose. The other three prices stay at
// values that pass, so a code other than 1 comes from the arguments.
T_EntryTexts tEntry(const char* pszTime, const char* pszPrice = "10") {
    return T_EntryTexts{pszTime, pszPrice, "10", "11", "9"};
}

TEST(EditKBarEntry, TimesAndPricesGiveTheirCodesAndMessages) {
    struct T_Case {
        T_EntryTexts t;
        int iCode;
        // The message for false as second argument, pszClick the one for true. In this table the
        // two sets differ at code -5 alone, where the click text leaves out the leading 價格.
        const char* pszEnter;
        const char* pszClick;
    };
    // The digit limits interact. 12345.67 has 5 + 2 = 7 digits and passes, and so does 1234567
    // without a point. 123456.7 also has 7 digits, but 6 of them stand before a point, which gives
    // -6. 1234.5678 has 8 digits and gives -5. A price that is empty, a lone point or negative is
    // no number at all and gives -1, like a date of seven digits.
    const T_Case kCases[] = {
        {tEntry("20240306"), 1, "", ""},
        {tEntry("2024 03 06"), 1, "", ""},  // blanks between the digits
        {tEntry("2024036"), -1, "請輸入正確格式數字!!", "請輸入正確格式數字!!"},
        {tEntry("2024a306"), -1, "請輸入正確格式數字!!", "請輸入正確格式數字!!"},
        {tEntry("19791231"), -2, "年份請介於1980~2037", "年份請介於1980~2037"},
        {tEntry("20380101"), -2, "年份請介於1980~2037", "年份請介於1980~2037"},
        {tEntry("20240006"), -3, "月份請介於1~12", "月份請介於1~12"},
        {tEntry("20241306"), -3, "月份請介於1~12", "月份請介於1~12"},
        {tEntry("20240300"), -4, "日期請介於1~31", "日期請介於1~31"},
        {tEntry("20240230"), -4, "日期請介於1~31", "日期請介於1~31"},  // no 30 February
        {tEntry("20230229"), -4, "日期請介於1~31", "日期請介於1~31"},
        {tEntry("20240229"), 1, "", ""},
        {tEntry("20240306", "123456.7"), -6, "有小數時整數位數不得超過5位", "有小數時整數位數不得超過5位"},
        {tEntry("20240306", "12345678"), -5, "價格整數+小數位數不得超過7位", "整數+小數位數不得超過7位"},
        {tEntry("20240306", "123456789"), -5, "價格整數+小數位數不得超過7位", "整數+小數位數不得超過7位"},
        {tEntry("20240306", "1234.5678"), -5, "價格整數+小數位數不得超過7位", "整數+小數位數不得超過7位"},
        {tEntry("20240306", "12345.67"), 1, "", ""},
        {tEntry("20240306", "1234567"), 1, "", ""},
        {tEntry("20240306", "."), -1, "請輸入正確格式數字!!", "請輸入正確格式數字!!"},
        {tEntry("20240306", "1.2.3"), -1, "請輸入正確格式數字!!", "請輸入正確格式數字!!"},
        {tEntry("20240306", ""), -1, "請輸入正確格式數字!!", "請輸入正確格式數字!!"},
        {T_EntryTexts{"20240306", "10", "10", "11", "-9"}, -1, "請輸入正確格式數字!!", "請輸入正確格式數字!!"},
    };
    for (const T_Case& c : kCases) {
        EXPECT_EQ(iValidateEntry(c.t), c.iCode) << c.t[0] << " " << c.t[1];
        EXPECT_STREQ(pszEntryMessage(c.iCode, false), c.pszEnter) << c.iCode;
        EXPECT_STREQ(pszEntryMessage(c.iCode, true), c.pszClick) << c.iCode;
    }
}

TEST(EditKBarEntry, ADatesSecondsAreItsMidnightAtUtcPlus8AndBack) {
    const int32_t kDay = 19788;  // 2024-03-06
    // Midnight at UTC+8 comes 8 * 3600 = 28800 seconds before midnight UTC: 19788 * 86400 =
    // 1709683200, less 28800 is 1709654400.
    EXPECT_EQ(lDateSeconds("20240306"), kDay * 86400 - 28800);
    EXPECT_EQ(sSecondsDate(kDay * 86400 - 28800), "20240306");
    // The day number has to add the 8 hours back first: 1709654400 / 86400 without them would give
    // 19787, one day too early.
    EXPECT_EQ(N_Tek::iSimBarDay(lDateSeconds("20240306")), kDay);
    // The first and last dates that the year check lets through must survive the trip to seconds
    // and back.
    EXPECT_EQ(sSecondsDate(lDateSeconds("19800101")), "19800101");
    EXPECT_EQ(sSecondsDate(lDateSeconds("20371231")), "20371231");
}

TEST(EditKBarRows, NoValueShowsOnlyThePlaceholderAndStoresAnEmptyTable) {
    C_SimKBarRows r;
    r.vLoad("", "2330");
    ASSERT_EQ(r.iCount(), 1);
    EXPECT_EQ(r.m_vRows[0].sDate, kPlaceholder);
    // The placeholder is a row of the list but not of the stored value, so the count is 0, and the
    // blank that ends each field still follows it.
    EXPECT_EQ(r.sValue(), "0 ");
    EXPECT_FALSE(r.bToggle(0)) << "SPACE on the placeholder";
    EXPECT_FALSE(r.bDelete(0)) << "DEL on the placeholder";
    EXPECT_EQ(r.iCount(), 1);
}

TEST(EditKBarRows, EnterOnThePlaceholderAddsAValidRowAndANewPlaceholder) {
    C_SimKBarRows r;
    // Works without vLoad, because a new C_SimKBarRows already holds the placeholder at index 0.
    // The blanks typed in the date are accepted and dropped before the row keeps it.
    ASSERT_TRUE(r.bStoreEdit(0, T_EntryTexts{"2024 03 07", "12.5", "12", "13", "11.5"}));
    ASSERT_EQ(r.iCount(), 2);
    EXPECT_EQ(r.m_vRows[0].sMarker, kValid);
    EXPECT_EQ(r.m_vRows[0].sDate, "20240307");
    EXPECT_TRUE(r.bPlaceholder(1));
    EXPECT_EQ(r.m_vRows[1].sDate, kPlaceholder);
    // Editing a row keeps its marker; INS goes before the placeholder.
    ASSERT_TRUE(r.bToggle(0));
    // The toggle before this set the marker to kInvalid. An edit that wrote kValid again, as for a
    // new row, would silently bring the bar back.
    ASSERT_TRUE(r.bStoreEdit(0, T_EntryTexts{"20240307", "14", "12", "15", "11"}));
    EXPECT_EQ(r.m_vRows[0].sMarker, kInvalid);
    // vInsert takes no index. The new row lands at 1, behind the existing one, and the placeholder
    // moves to 2. Its date equals that of row 0, so two rows may share a date.
    r.vInsert(T_EntryTexts{"20240307", "16", "16", "16", "16"});
    ASSERT_EQ(r.iCount(), 3);
    EXPECT_EQ(r.m_vRows[1].sClose, "16");
    EXPECT_TRUE(r.bPlaceholder(2));
}

TEST(EditKBarRows, TheSavedValueReadsBackThroughTheDayChartsReader) {
    C_SimKBarRows r;
    r.bStoreEdit(0, T_EntryTexts{"20240307", "12.5", "12", "13", "11.5"});
    // Index 1 is the placeholder that the first edit pushed down, so this adds a second row and
    // does not change the first.
    r.bStoreEdit(1, T_EntryTexts{"20240308", "14", "13", "15", "12"});
    r.bToggle(1);
    const std::string s = r.sValue();
    // The format is the row count, then for each row its marker, seconds and four prices, each
    // field followed by a blank, the last one too. Prices are stored as the typed text, so 12.5 is
    // not reformatted.
    EXPECT_EQ(s, "2 ｏ " + std::to_string(lDateSeconds("20240307")) + " 12.5 12 13 11.5 X " +
                     std::to_string(lDateSeconds("20240308")) + " 14 13 15 12 ");
    // Starts as true so that the check below proves the reader cleared it.
    bool bDamaged = true;
    const std::vector<N_Tek::T_SimStoredRow> v = N_Tek::vReadSimulatedRows(s, "2330", &bDamaged);
    EXPECT_FALSE(bDamaged);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].sMarker, kValid);
    EXPECT_EQ(v[0].lSeconds, lDateSeconds("20240307"));
    EXPECT_EQ(v[0].asPrice[0], "12.5");
    EXPECT_EQ(v[0].asPrice[3], "11.5");
    EXPECT_EQ(v[1].sMarker, kInvalid);
    C_SimKBarRows back;
    back.vLoad(s, "2330");
    ASSERT_EQ(back.iCount(), 3);
    EXPECT_EQ(back.m_vRows[1].sDate, "20240308");
    // Loading and storing again must give the same text, or opening and saving without an edit
    // would change the value.
    EXPECT_EQ(back.sValue(), s);
}

TEST(EditKBarRows, OnlyAValueThatReadsWholeOpens) {
    // Rows run out before the count, or a row's seconds are not a number:
    // not opened. A row cut after its seconds is taken, its prices empty.
    struct T_Case { const char* pszValue; bool bOpens; int iRows; };
    // 99999999999 is a number but does not fit in 32 bits, so it counts as damage like abc. A
    // count that is no number, as in x, is not damage: it opens with no rows, like an empty value.
    for (const T_Case& c : std::vector<T_Case>{
             {"5 ｏ 1709740800 1 1 1 1 X 1709827200 2 2 2 2 ｏ 1709913600 3 3 3 3 ", false, 0},
             {"3 ｏ 1709740800 1 1 1 1 X abc 2 2 2 2 ｏ 1709913600 3 3 3 3 ", false, 0},
             {"2 ｏ 1709740800 1 1 1 1 ｏ ", false, 0},
             {"2 ｏ 1709740800 1 1 1 1 X 99999999999 2 2 2 2 ", false, 0},
             {"2 ｏ 1709740800 1 1 1 1 X 1709827200 ", true, 2},
             {"x ｏ 1709740800 1 1 1 1 ", true, 0},
             {"", true, 0}}) {
        C_SimKBarRows r;
        if (!c.bOpens) {
            EXPECT_THROW(r.vLoad(c.pszValue, "2330"), std::runtime_error) << c.pszValue;
            // A failed load leaves just the placeholder, even where the first row could be read,
            // so no half of a damaged value can be shown or saved.
            EXPECT_EQ(r.iCount(), 1) << c.pszValue;
            continue;
        }
        r.vLoad(c.pszValue, "2330");
        ASSERT_EQ(r.iCount(), c.iRows + 1) << c.pszValue;
        if (c.iRows == 2) {
            EXPECT_EQ(r.m_vRows[1].sClose, "");
            EXPECT_EQ(r.m_vRows[1].sDate, sSecondsDate(1709827200));
        }
    }
}

// ---------------------------------------------------------------- a run

class EditKBarRun : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
    }
    // The key joins the period name, with its two blanks, and the commodity code, so both must
    // match the constructor arguments of the editor. A missing value gives "(none)", which keeps
    // it apart from a stored empty one. The text is copied into the result before ref is
    // destroyed.
    std::string sStored() {
        C_IniRef ref(sTaskFile("LINE.INI").c_str());
        const char* p = ref.pFile() ? ref.pFile()->pGetValue("Sim_KChart<日  線>2330", "模擬K線") : nullptr;
        return p ? p : "(none)";
    }
    // The confirm hook is a plain function without arguments, so the answer reaches it through
    // this static. Set it before sending ESC.
    static inline int s_iAnswer = 0;
    static int iConfirm() { return s_iAnswer; }
    // Plays the user in the entry dialog: fills in one fixed bar and returns true for accepted.
    // Every edit made through it therefore gives the same row.
    static bool bAnswer(T_EntryTexts& t, void*) {
        t = T_EntryTexts{"20240311", "101", "100", "102", "99"};
        return true;
    }
};

TEST_F(EditKBarRun, EscapeAsksAndOnlyYesStores) {
    // The order matters, as both passes use the same LINE.INI. With the yes first, the second
    // editor would open with a stored row and "(none)" could not be expected.
    for (const auto& [iAnswer, sWant] : std::vector<std::pair<int, std::string>>{
             {0, "(none)"}, {1, "1 ｏ " + std::to_string(lDateSeconds("20240311")) + " 101 100 102 99 "}}) {
        C_EditKBarApplication app("日  線", "台積電", "2330");
        app.m_pfnAsk = bAnswer;
        ASSERT_EQ(app.m_oRows.iCount(), 1);
        EXPECT_EQ(app.iOnKey(KEY_SPACE), -2);
        EXPECT_EQ(app.iOnKey(KEY_DEL), -2);
        EXPECT_EQ(app.m_oRows.iCount(), 1);
        // The selection is on the placeholder, so ENTER asks through m_pfnAsk and stores the
        // answer there. The columns checked next are the editor's own copy of the rows and must
        // have been filled again.
        app.iOnKey(KEY_ENTER);
        ASSERT_EQ(app.m_oRows.iCount(), 2);
        EXPECT_EQ(app.m_aoColumns[1].m_vItems[0].sText, "20240311");
        EXPECT_EQ(app.m_aoColumns[1].m_vItems[1].sText, kPlaceholder);
        EXPECT_EQ(app.m_aoColumns[0].m_vItems[0].sText, kValid);
        s_iAnswer = iAnswer;
        app.m_pfnConfirmSave = iConfirm;
        // ESC returns 1 after a yes and -1 after a no, so the caller can tell a saved run from a
        // dropped one.
        EXPECT_EQ(app.iOnKey(KEY_ESC), iAnswer == 1 ? 1 : -1);
        EXPECT_EQ(sStored(), sWant) << iAnswer;
    }
    // The next run shows the stored row.
    C_EditKBarApplication again("日  線", "台積電", "2330");
    ASSERT_EQ(again.m_oRows.iCount(), 2);
    EXPECT_EQ(again.m_oRows.m_vRows[0].sClose, "101");
}

TEST_F(EditKBarRun, ADamagedStoredValueIsNotOpenedAndStaysAsItWas) {
    const std::string sDamaged = "3 ｏ 1709740800 1 1 1 1 X abc 2 2 2 2 ｏ 1709913600 3 3 3 3 ";
    {
        C_IniRef ref(sTaskFile("LINE.INI").c_str(), true);
        ASSERT_TRUE(ref.pFile());
        ref.pFile()->bSetValue("Sim_KChart<日  線>2330", sDamaged.c_str(), "模擬K線");
        ASSERT_TRUE(ref.pFile()->bSave());
    }
    // The editor is never built, so never run: the day chart screen's error
    // handling takes the error and ends the screen.
    EXPECT_THROW(C_EditKBarApplication("日  線", "台積電", "2330"), std::runtime_error);
    // The value must still be the damaged text itself, not cut down to its readable rows and not
    // replaced by an empty table.
    EXPECT_EQ(sStored(), sDamaged);
}

TEST_F(EditKBarRun, AClickSelectsTheRowInEveryColumnAndADoubleClickEditsIt) {
    C_EditKBarApplication app("日  線", "台積電", "2330");
    app.m_pfnAsk = bAnswer;
    app.iOnKey(KEY_ENTER);
    ASSERT_EQ(app.m_oRows.iCount(), 2);
    // Puts the selection on the stored row, so that the click on row 1, the placeholder, has to
    // move it.
    app.vSelect(0);
    const auto& c = app.m_aoColumns[3];
    // Looks for a screen line that the column itself maps to item 1, so the test does not depend
    // on row height or border. y stays -1 if there is none, and the check below stops the test.
    int y = -1;
    for (int i = c.m_iY; i <= c.iBottom() && y < 0; ++i)
        if (c.iItemAt(c.m_iX + 2, i) == 1) y = i;
    ASSERT_GE(y, 0);
    N_GUI::T_GuiEvent ev{};
    ev.iKind = N_GUI::GUI_EVENT_MOUSE;
    ev.iCode = MOUSE_LBUTTON_DOWN;
    ev.iX = c.m_iX + 2;
    ev.iY = y;
    EXPECT_EQ(app.iOnMouse(ev), -2);
    for (const auto& col : app.m_aoColumns) EXPECT_EQ(col.iGetCurSel(), 1);
    // The same position is used again, so the double click lands on the placeholder. The fixed
    // answer becomes a second row, and with the new placeholder that makes 3.
    ev.iCode = MOUSE_LBUTTON_DBLCLK;
    app.iOnMouse(ev);
    EXPECT_EQ(app.m_oRows.iCount(), 3) << "the placeholder was edited into a row";
}

}  // namespace
