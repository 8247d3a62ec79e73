// The foot-line subtotal: subtotal.cfg's lines as read and written, the
// popup's keys and clicks on the headless screen, and the bar's titles.
#include "BrokerFixture.h"
#include "support/GuiTestScreen.h"

#include "broker/BrkSubtotal.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "gui/GridViewEntity.h"
#include "platform/WinPath.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace N_BRKONESTK;

namespace {

// Exercises the two-slot subtotal setting from its bytes to the screen: slot 0 is written as NO
// and goes with mode 0, slot 1 is written as SHEET and goes with mode 1. Parsing and writing are
// tried on plain strings first. The popup cases then run on a temporary data root and post their
// input before bAsk or iRunSubtotalLoop starts, so the script must itself contain the key or click
// that ends the loop. Afterwards the returned choice, the saved bytes and the drawn pixels are
// compared. The bar is filled from a hand-made record and choice, without the popup.
TEST(BrkSubtotalCfg, LinesAsRead) {
    struct T_Case {
        const char* pszWhat;
        std::string sBytes;
        bool bOk;
        const char* psz0;
        const char* psz1;
    };
    const T_Case kCases[] = {
        {"as written", "NO=10\r\nSHEET=1000\r\n", true, "10", "1000"},
        {"line feeds only", "NO=7\nSHEET=250\n", true, "7", "250"},
        {"swapped: the first line's value into slot 0", "SHEET=500\nNO=3\n", true, "500", "3"},
        {"a last line without its end keeps its digit", "NO=10\nSHEET=1000", true, "10", "1000"},
        {"one line", "NO=25\n", true, "25", ""},
        {"a line over 12 characters splits", "NO=123456789012\nSHEET=5\n", true, "12345678", ""},
        {"12 characters with CR LF still fit", "SHEET=123456\r\nNO=4\r\n", true, "123456", "4"},
        {"another key leaves the slot empty", "XX=10\nSHEET=9\n", true, "", "9"},
        {"empty", "", false, "", ""},
    };
    for (const T_Case& c : kCases) {
        // Both slots start with a marker, so a slot expected empty shows that the parser cleared
        // it. This holds for the empty input too, which returns false and still leaves two empty
        // strings.
        char a[2][14] = {{'x', 0}, {'y', 0}};
        EXPECT_EQ(bParseSubtotalCfg(c.sBytes, a), c.bOk) << c.pszWhat;
        EXPECT_STREQ(a[0], c.psz0) << c.pszWhat;
        EXPECT_STREQ(a[1], c.psz1) << c.pszWhat;
    }
    const char kSlots[2][14] = {"10", "1000"};
    EXPECT_EQ(sSubtotalCfgBytes(kSlots), "NO=10\r\nSHEET=1000\r\n");
}

class BrkSubtotalTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        vMakeRoot();
    }
    void TearDown() override {
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    // Binary mode keeps CR LF visible to the comparison. A file that cannot be opened reads as an
    // empty string.
    static std::string sCfg() {
        std::ifstream in(N_Platform::sNativePath(sTaskFile("subtotal.cfg")), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void vWriteCfg(const std::string& s) {
        const std::filesystem::path p(N_Platform::sNativePath(sTaskFile("subtotal.cfg")));
        // A fresh root may not have the folder yet, and the stream would not create it.
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the popup loads them.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
    }
    void vKeys(std::initializer_list<int> v) {
        for (int k : v) m_pHost->vPost(k);
    }
};

TEST_F(BrkSubtotalTest, MissingFileGivesTheDefaultsAndIsWritten) {
    int x = 0, y = 0;
    vSubtotalPopupOrigin(x, y);
    const int f = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    // The popup is 13 font sizes wide and centred. With a font of 20 on an 800 by 600 screen, x is
    // 400 - 130 = 270 and y is 450 - 40 = 410.
    EXPECT_EQ(x, W / 2 - (13 * f) / 2);
    EXPECT_EQ(y, (3 * H) / 4 - 2 * f);
    vKeys({KEY_ENTER});
    T_SubtotalChoice t;
    ASSERT_TRUE(t.bAsk());
    EXPECT_EQ(t.nMode, 0);
    EXPECT_EQ(t.nValue, 10);
    EXPECT_EQ(sCfg(), "NO=10\r\nSHEET=1000\r\n");
    // An empty file is replaced the same way.
    vWriteCfg("");
    vKeys({KEY_DOWN, KEY_ENTER});
    ASSERT_TRUE(t.bAsk());
    EXPECT_EQ(t.nMode, 1);
    EXPECT_EQ(t.nValue, 1000);
    EXPECT_EQ(sCfg(), "NO=10\r\nSHEET=1000\r\n");
}

// A file the user may not read: the defaults hold for the run, and neither
// the load nor a save writes them over the user's lines.
TEST_F(BrkSubtotalTest, AnUnreadableFileIsNotWrittenOver) {
    vWriteCfg("NO=25\r\nSHEET=500\r\n");
    const std::filesystem::path p(N_Platform::sNativePath(sTaskFile("subtotal.cfg")));
    // Reading is denied but writing stays allowed, so a mistaken save would succeed and show up in
    // the final comparison.
    std::filesystem::permissions(p, std::filesystem::perms::owner_write | std::filesystem::perms::others_write);
    // Opens the folders from the file's parent up to the root, so that the unprivileged run can
    // reach the file. The walk stops once the path is shorter than the root's.
    for (std::filesystem::path d = p.parent_path(); d.string().size() >= m_sRoot.size(); d = d.parent_path())
        std::filesystem::permissions(d, std::filesystem::perms::all);
    const int iFailed = iRunUnprivileged([] {
        // The load must report success although the file cannot be read; the code 1 tells a
        // refused load from a finished run.
        if (!bLoadSubtotalCfg()) return 1;
        vSaveSubtotalCfg();
        return 0;
    });
    EXPECT_EQ(iFailed, 0);
    // Gives the owner read access again, which sCfg needs.
    std::filesystem::permissions(p, std::filesystem::perms::owner_all);
    EXPECT_EQ(sCfg(), "NO=25\r\nSHEET=500\r\n");
}

TEST_F(BrkSubtotalTest, EntryKeysAndClicks) {
    struct T_Case {
        const char* pszWhat;
        std::vector<int> vKeys;
        bool bOk;
        int iMode, iValue;
        const char* pszFile;
    };
    int x = 0, y = 0;
    vSubtotalPopupOrigin(x, y);
    const int f = iGetFontSize();
    // Typing a digit opens the entry, the first ENTER closes it and the second accepts the popup.
    // In the first case DOWN moves to row 1, 1234 fills the four places and 5 is dropped, so SHEET
    // becomes 1234 while NO stays 20. ESC with an open entry ends just that entry, which is why an
    // ENTER can still follow it.
    const std::vector<T_Case> kCases = {
        {"a fifth digit is ignored", {KEY_DOWN, '1', '2', '3', '4', '5', KEY_ENTER, KEY_ENTER}, true, 1, 1234,
         "NO=20\r\nSHEET=1234\r\n"},
        {"backspace takes the last digit back", {'5', '6', KEY_BACKSPACE, '7', KEY_ENTER, KEY_ENTER}, true, 0, 57,
         "NO=57\r\nSHEET=300\r\n"},
        {"ESC in the entry keeps the old value", {'5', KEY_ESC, KEY_ENTER}, true, 0, 20, "NO=20\r\nSHEET=300\r\n"},
        {"ENTER without digits keeps it too", {'5', KEY_BACKSPACE, KEY_ENTER, KEY_ENTER}, true, 0, 20,
         "NO=20\r\nSHEET=300\r\n"},
        {"ESC leaves", {KEY_DOWN, KEY_ESC}, false, 0, 0, "NO=20\r\nSHEET=300\r\n"},
        {"UP from the first row wraps", {KEY_UP, KEY_ENTER}, true, 1, 300, "NO=20\r\nSHEET=300\r\n"},
    };
    for (const T_Case& c : kCases) {
        // Rewritten for each case so that a value saved by the one before does not carry over. It
        // uses bare line feeds while the expected texts have CR LF, so a match also proves that
        // the popup wrote the file.
        vWriteCfg("NO=20\nSHEET=300\n");
        for (int k : c.vKeys) m_pHost->vPost(k);
        T_SubtotalChoice t;
        EXPECT_EQ(t.bAsk(), c.bOk) << c.pszWhat;
        if (c.bOk) {
            EXPECT_EQ(t.nMode, c.iMode) << c.pszWhat;
            EXPECT_EQ(t.nValue, c.iValue) << c.pszWhat;
        }
        if (c.bOk && c.pszFile[0] != 0 && c.vKeys.back() == KEY_ENTER) EXPECT_EQ(sCfg(), c.pszFile) << c.pszWhat;
    }
    // A click outside acts as ESC; a click on the second row selects it.
    vWriteCfg("NO=20\nSHEET=300\n");
    auto click = [&](int iCode, int mx, int my) {
        m_pHost->vPost(MOUSE_MOVE, 0, mx, my);
        m_pHost->vPost(iCode, 0, mx, my);
    };
    click(MOUSE_LBUTTON_DOWN, x - 20, y);
    T_SubtotalChoice t;
    EXPECT_FALSE(t.bAsk());
    // The second row starts one font size below y, so this point lies two pixels inside it. The
    // click just selects; the ENTER posted next accepts.
    click(MOUSE_LBUTTON_DOWN, x + 5, y + f + 2);
    m_pHost->vPost(KEY_ENTER);
    ASSERT_TRUE(t.bAsk());
    EXPECT_EQ(t.nMode, 1);
    // Moves off row 0 first, so that mode 0 can come only from the double click. No ENTER follows,
    // because the double click must also accept.
    m_pHost->vPost(KEY_DOWN);
    click(MOUSE_LBUTTON_DBLCLK, x + 5, y + 2);
    ASSERT_TRUE(t.bAsk());
    EXPECT_EQ(t.nMode, 0);
}

// After a value is typed, the entry field stays as the entry left it (its
// colour 1 and the digits in 15) until the row is drawn again: moving to the
// other row draws the old row plain.
TEST_F(BrkSubtotalTest, TheEntryFieldStaysUntilTheRowIsDrawnAgain) {
    vWriteCfg("NO=20\nSHEET=300\n");
    // The loop is run without bAsk here, so the values have to be loaded and the popup drawn by
    // hand.
    ASSERT_TRUE(bLoadSubtotalCfg());
    int x = 0, y = 0;
    vSubtotalPopupOrigin(x, y);
    const int f = iGetFontSize(), w = f / 2;
    struct T_Case {
        const char* pszWhat;
        std::vector<int> vKeys;
        bool bField;   // the field still in colour 1 at the end
    };
    for (const T_Case& c : {T_Case{"typed, then ENTER", {'5', '6', KEY_ENTER, KEY_ENTER}, true},
                            T_Case{"typed, then DOWN and ENTER", {'5', '6', KEY_ENTER, KEY_DOWN, KEY_ENTER}, false}}) {
        vDrawSubtotalFrame(x, y);
        vDrawSubtotalRow(x, y, 1, 14);
        vDrawSubtotalRow(x, y, 0, 12);
        for (int k : c.vKeys) m_pHost->vPost(k);
        iRunSubtotalLoop(x, y);
        // The field is four half-width cells, one for each digit allowed, starting 10 font sizes
        // right of x. With a font of 20 it covers x + 200 to x + 239.
        const int iBlue = iCount(x + 10 * f, y, x + 10 * f + 4 * w - 1, y + f - 1, 1);
        if (c.bField) EXPECT_GT(iBlue, 0) << c.pszWhat;
        else EXPECT_EQ(iBlue, 0) << c.pszWhat;
        EXPECT_EQ(sReadText(x + 10 * f, y, 4, f, 15), c.bField ? "56" : "") << c.pszWhat;
    }
}

TEST_F(BrkSubtotalTest, BarTitlesShowTheTotals) {
    C_BrkSubtotalBar bar;
    bar.vSetup();
    EXPECT_EQ(bar.m_oGrid.m_pEntity->m_tLeaderColumn.DataBinding, "順序碼");
    T_BrkStkRecord r;
    r.dBuyLots = 12;
    r.dSellLots = 3;
    r.dNetLots = 9;
    r.dBuyAverage = 101.5;
    r.dSellAverage = 0;
    r.dNetMoney = -7;
    r.dCost = 98.25;
    r.dLockRate = 1.234;
    struct T_Case {
        int16_t nMode, nValue;
        std::vector<std::string> vTitles;
    };
    // The two prices go through the program's own formatter, so the expected titles follow its
    // format. The lock rate is a literal: 1.234 must show as 1.23.
    const std::string sBuyAvg = N_BRKBRK::sCompactPrice(101.5), sCost = N_BRKBRK::sCompactPrice(98.25);
    for (const T_Case& c : {T_Case{0, 10, {"前10名累計", "12", sBuyAvg, "3", "0", "9", sCost, "-7", "1.23"}},
                            T_Case{1, 1000, {"1000張累計", "12", sBuyAvg, "3", "0", "9", sCost, "-7", "1.23"}}}) {
        T_SubtotalChoice t;
        t.nMode = c.nMode;
        t.nValue = c.nValue;
        // The same bar is set up again for the second choice. Comparing the full list of nine
        // titles would expose columns left over from the first.
        bar.vSetColumns();
        bar.vShow(r, t);
        std::vector<std::string> v;
        for (const auto& col : *bar.m_oGrid.pGetColumns()) v.push_back(col.HeaderText);
        EXPECT_EQ(v, c.vTitles) << c.nMode;
    }
}

}  // namespace
