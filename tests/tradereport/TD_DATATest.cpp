// The query screen framework: page geometry, column layout and titles, the
// amount and quantity texts, the key record and key bar, the request
// exchange against the test back office's responder, and a query screen
// run headless on the back office's files.
#include "tradereport/TD_DATA.h"

#include "foundation/KeyCode.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"
#include "tradereport/TdBackOffice.h"

#include "TdQueryResponder.h"
#include "TdTestBackOffice.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// Fields of packed records are compared by value (+field): the assertions take
// their arguments by reference, which a packed field cannot be bound to.
namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

std::string sReadNative(const std::string& s) {
    std::ifstream f(s, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// Records the title the main screen would draw, and draws it at the top in colour 14.
class C_FakeQueryHost : public I_TdQueryHost {
public:
    void vDrawTdTitle(const std::string& s) override {
        m_sTitle = s;
        vTextOut(4, 2, s, 14);
    }
    std::string m_sTitle;
};

// A query object as the depository screen would build it: two columns of a
// built-in table, the rows of CNTLDPST.DAT for the key's account.
class C_TestKeepQuery : public C_TD_DATA {
public:
    using C_TD_DATA::C_TD_DATA;
    int bInitial() override {
        m_pFormat->vSetEntries({tTdColumn(0, "股票", "代碼", 6), tTdColumn(1, "", "庫存股數", 10)});
        return 1;
    }
    void vShowTitle(int) override { m_pHost->vDrawTdTitle("集保庫存查詢"); }
    int bSortBy(int16_t) override { return 1; }
    int bQuery(T_TdQueryKey* pKey, int16_t, int16_t nFirstRow) override {
        m_vRows.clear();
        std::fill(std::begin(m_anSortOrder), std::end(m_anSortOrder), int16_t(-1));
        std::vector<std::string> v;
        eFindBkLines(E_BkFile::kDeposit, pKey->szAccount, m_nDepositCheckDigit != 0, v, kMaxRows);
        for (const std::string& s : v) m_vRows.push_back(tBkHolding(s));
        m_nRowCount = static_cast<int16_t>(m_vRows.size());
        if (!bFillSortOrder(m_nRowCount)) return 0;
        vShowPage(pKey, nFirstRow);
        return 1;
    }
    void vShowPage(T_TdQueryKey*, int16_t nFirstRow) override {
        vClearListArea();
        for (int i = 0; i < iRowsPerPage() && nFirstRow + i < m_nRowCount; ++i) {
            const T_BkHolding& h = m_vRows[size_t(m_anSortOrder[nFirstRow + i])];
            vDrawCell(i, 0, h.sCode, 15);
            vDrawCell(i, 1, sQuantityText(h.llShares), 15);
        }
    }
    std::vector<T_BkHolding> m_vRows;
};

class TdQueryFramework : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeScreen("1280x1024", true);
        m_pHost.reset();
        auto p = std::make_unique<C_TdResponderHost>();
        m_pResponder = p.get();
        m_pHost = std::move(p);
        vMakeRoot();
        m_sSavedNode = g_tLan.sNodeId;
        g_tLan.sNodeId = "0A1B2C3D";
        ASSERT_TRUE(bSetFontSize(16));
        ASSERT_TRUE(bSetThirdFontSize(16));
    }
    void TearDown() override {
        g_tLan.sNodeId = m_sSavedNode;
        vRemoveRoot();
        vDropScreen();
    }
    static T_TdQueryKey tKey(const char* pszAccount, const char* pszPassword) {
        T_TdQueryKey k;
        k.vSetAccount(pszAccount);
        k.vSetPassword(pszPassword);
        return k;
    }
    std::string sAnswerFile(int iCode) const {
        return m_sRoot + "/0A1B2C3D/" + std::to_string(iCode) + ".RST";
    }
    C_TdResponderHost* m_pResponder = nullptr;
    std::string m_sSavedNode;
};

TEST_F(TdQueryFramework, RowsPerPage) {
    ASSERT_EQ(1024, iGetScreenHeight());
    struct T_Case {
        int F, T, iRows;
    } const cases[] = {{16, 16, 45}, {24, 20, 35}, {20, 16, 44}, {32, 24, 29}};
    for (const T_Case& c : cases) {
        ASSERT_TRUE(bSetFontSize(c.F));
        ASSERT_TRUE(bSetThirdFontSize(c.T));
        EXPECT_EQ(+c.iRows, C_TD_DATA::iRowsPerPage()) << c.F << "/" << c.T;
    }
}

TEST_F(TdQueryFramework, ColumnLayoutStopsAtTheFirstColumnPastTheEdge) {
    C_TestKeepQuery q;
    T_TdColumn tHidden = tTdColumn(2, "", "HID", 9);
    tHidden.cShown = 0;
    T_TdColumn tJoined = tTdColumn(5, "委託", "市場", 49);
    tJoined.cTitleKind = 1;
    // Half a character is 8 pixels; X - 3F = 1279 - 48 = 1231.
    q.m_pFormat->vSetEntries({tTdColumn(0, "", "AB", 9), tHidden, tTdColumn('P', "", "SET", 9), tJoined,
                              tTdColumn(3, "", "CD", 49), tTdColumn(4, "", "EF", 49), tTdColumn(6, "", "GH", 1)});
    q.vLayoutColumns();
    ASSERT_EQ(3, q.m_nShownCount) << "80 + 400 + 400 fit; the next 400 passes and ends the layout";
    EXPECT_EQ((std::vector<int16_t>{0, 3, 4}), std::vector<int16_t>(q.m_anShown, q.m_anShown + 3));
    EXPECT_EQ((std::vector<int16_t>{4, 84, 484}), std::vector<int16_t>(q.m_anColumnX, q.m_anColumnX + 3));
    // Titles right-aligned: kind 1 measures both parts joined.
    EXPECT_EQ((std::vector<int16_t>{4 + 7 * 8, 84 + 41 * 8, 484 + 47 * 8}),
              std::vector<int16_t>(q.m_anTitleX, q.m_anTitleX + 3));

    q.vDrawColumnTitles(1);
    EXPECT_EQ("AB", sReadText(q.m_anTitleX[0], 2 * 16 + 8, 2, 16, 10));
    EXPECT_EQ("委託市場", sReadText(q.m_anTitleX[1], 2 * 16 + 8, 8, 16, 12)) << "the chosen column";
    EXPECT_EQ("CD", sReadText(q.m_anTitleX[2], 2 * 16 + 8, 2, 16, 10));
}

TEST(TdQueryTexts, Thousands) {
    struct T_Case {
        const char* pszIn;
        const char* pszOut;
        const char* pszDollar;
    } const cases[] = {
        {"1234567.5", "1,234,567.5", "1,234,567.5$"},
        {"-1000", "-1,000", "1,000$"},
        {"+12345", "+12,345", "12,345$"},
        {"1000", "1,000", "1,000$"},
        {"999", "999", "999$"},
        {"100000", "100,000", "100,000$"},
        {"0", "0", "0$"},
        {"1234567890123456", "1234567890123456", "1234567890123456$"},  // past 19: left unmarked
    };
    for (const T_Case& c : cases) {
        std::string s = c.pszIn;
        vInsertThousands(s);
        EXPECT_EQ(c.pszOut, s) << c.pszIn;
        std::string d = c.pszIn;
        vStripSign(d);
        vInsertThousandsDollar(d);
        EXPECT_EQ(c.pszDollar, d) << c.pszIn;
    }
    std::string s = " 1,234$ ";
    vStripMoneyMarks(s);
    vStripBlanks(s);
    EXPECT_EQ("1234", s);
    EXPECT_EQ(0, iCompareTdTextKeys(std::string("AB\0X", 4), std::string("AB\0Y", 4))) << "stops at a NUL";
    EXPECT_EQ(0, iCompareTdTextKeys(std::string(60, 'A') + "B", std::string(60, 'A') + "C")) << "60 bytes at most";
    EXPECT_LT(iCompareTdTextKeys("AB", "AC"), 0);
}

TEST_F(TdQueryFramework, QuantityAndAmountTexts) {
    C_TestKeepQuery q;
    struct T_Q {
        int16_t nS;
        int64_t ll;
        const char* psz;
    } const quantities[] = {
        {2, 3000, "3張"}, {2, 3500, "*3500股"}, {2, 0, ""}, {0, 1234567, "1,234,567"}, {1, 1234567, "1234567"}, {0, -4000, "-4,000"},
    };
    for (const T_Q& c : quantities) {
        q.m_pFormat->nS = c.nS;
        EXPECT_EQ(c.psz, q.sQuantityText(c.ll)) << c.nS << " " << c.ll;
    }
    struct T_A {
        int16_t nT;
        double d;
        const char* psz;
    } const amounts[] = {{0, 1000000.4, "1,000,000$"}, {0, -1000, "1,000$"}, {1, 12.5, "12.50"}, {2, -1234.6, "1235"}};
    for (const T_A& c : amounts) {
        q.m_pFormat->nT = c.nT;
        EXPECT_EQ(c.psz, q.sAmountText(c.d)) << c.nT << " " << c.d;
    }
}

TEST(TdQueryKeyRecord, Operations) {
    T_TdQueryKey k;
    k.vSetAccount("00123456");
    k.vSetPassword("secret");
    k.vSetStockCode("2330");
    k.iFileSize = 5;
    EXPECT_EQ(std::string("2330  \0", 7), std::string(k.szStockCode, 7));
    T_TdQueryKey c;
    c.vClear();
    c.vCopyKey(k);
    EXPECT_STREQ("00123456", c.szAccount);
    EXPECT_STREQ("secret", c.szPassword);
    EXPECT_EQ(0, +c.iFileSize) << "only account, password and code are copied";
    k.vSetAccount("00000001");
    EXPECT_STREQ("", k.szPassword);
    EXPECT_STREQ("", k.szStockCode);
    EXPECT_EQ(0, +k.iFileSize);
    k.vSetStockCode("");
    EXPECT_EQ(std::string(7, '\0'), std::string(k.szStockCode, 7));
    k.vSetPassword("123456789");
    EXPECT_STREQ("12345678", k.szPassword);
    k.vWipePassword();
    EXPECT_EQ(std::string(9, '\0'), std::string(k.szPassword, 9));
}

TEST_F(TdQueryFramework, KeyFieldEditing) {
    struct T_Case {
        const char* pszName;
        int iFirst;
        std::vector<int> vKeys;
        int iResult;
        const char* pszText;
    } const cases[] = {
        {"typed", '1', {'2', '3', KEY_ENTER}, 1, "123"},
        {"backspace", 0, {'9', '8', KEY_BACKSPACE, '7', KEY_ENTER}, 1, "97"},
        {"eight at most", 'A', {'1', '2', '3', '4', '5', '6', '7', '8', '9', KEY_ENTER}, 1, "A1234567"},
        {"outside 0..z", '!', {' ', '{', 'z', KEY_ENTER}, 1, "z"},
        {"escape", '1', {KEY_ESC}, 0, "1"},
    };
    for (const T_Case& c : cases) {
        for (int k : c.vKeys) m_pResponder->vPost(k);
        std::string s = "old";
        EXPECT_EQ(+c.iResult, iEditKeyField(s, kTdPasswordField, +c.iFirst)) << c.pszName;
        EXPECT_EQ(c.pszText, s) << c.pszName;
    }
    m_pResponder->m_bExit = true;
    std::string s;
    EXPECT_EQ(0, iEditKeyField(s, kTdAccountField, '1'));
}

// A keyboard gives a typed character as a character event and its key:
// the field takes each keypress once.
TEST_F(TdQueryFramework, AKeyFieldTakesEachTypedCharacterOnce) {
    for (char c : std::string("1234ab")) {
        m_pResponder->vPost(KEY_CHAR_EVENT, 1, c);
        m_pResponder->vPost(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    m_pResponder->vPost(KEY_ENTER);
    std::string s;
    EXPECT_EQ(1, iEditKeyField(s, kTdAccountField, 0));
    EXPECT_EQ("1234AB", s);
}

TEST_F(TdQueryFramework, RequestRecordsAreAppendedOwnerOnly) {
    const T_TdQueryKey k = tKey("00123456", "pw");
    ASSERT_TRUE(bSendQueryRequest(k, 7));
    ASSERT_TRUE(bSendQueryRequest(tKey("00999999", "abcdefgh"), 8));
    const std::string s = sReadNative(m_sRoot + "/DEALQRY/0A1B2C3D.QRY");
    ASSERT_EQ(58u, s.size());
    EXPECT_EQ(std::string("\x07\x00" "0A1B2C3D\0" "00123456\0" "pw\0\0\0\0\0\0\0", 29), s.substr(0, 29));
    EXPECT_EQ(std::string("\x08\x00" "0A1B2C3D\0" "00999999\0" "abcdefgh\0", 29), s.substr(29)) << "at the end";
    struct stat st;
    ASSERT_EQ(0, ::stat((m_sRoot + "/DEALQRY").c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    ASSERT_EQ(0, ::stat((m_sRoot + "/0A1B2C3D").c_str(), &st)) << "the answers' folder";
    EXPECT_EQ(0700u, st.st_mode & 0777);
    ASSERT_EQ(0, ::stat((m_sRoot + "/DEALQRY/0A1B2C3D.QRY").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);

    // Accounts and node ids that would name other files are refused at once.
    const uint32_t dwBefore = m_pResponder->m_clock.m_dwTick;
    EXPECT_FALSE(bSendQueryRequest(tKey("../x", "pw"), 7));
    EXPECT_EQ(dwBefore, m_pResponder->m_clock.m_dwTick) << "no retries for a refusal";
    // A request that cannot be written is tried again every 330 ms, six more times.
    std::filesystem::rename(m_sRoot + "/DEALQRY", m_sRoot + "/DEALQRY.kept");
    std::ofstream(m_sRoot + "/DEALQRY") << "a file in the folder's place";
    const uint32_t dwRetries = m_pResponder->m_clock.m_dwTick;
    EXPECT_FALSE(bSendQueryRequest(k, 7));
    EXPECT_GE(m_pResponder->m_clock.m_dwTick - dwRetries, 6u * 330u);
    EXPECT_LT(m_pResponder->m_clock.m_dwTick - dwRetries, 7u * 330u);
    std::filesystem::remove(m_sRoot + "/DEALQRY");
    std::filesystem::rename(m_sRoot + "/DEALQRY.kept", m_sRoot + "/DEALQRY");
    g_tLan.sNodeId = "../../xy";
    EXPECT_FALSE(bWriteQueryRequest(k, 7));
    EXPECT_EQ(-1, iWaitQueryResult(7));
    EXPECT_EQ(58u, sReadNative(m_sRoot + "/DEALQRY/0A1B2C3D.QRY").size());
}

TEST_F(TdQueryFramework, WaitingForTheAnswer) {
    enum E_Kind { kAnswer, kSilence, kEscape, kOlder };
    struct T_Case {
        const char* pszName;
        E_Kind e;
        std::string sAnswer;
        int iExpected;
        uint32_t dwAtLeast, dwAtMost;  // ticks the wait took
    } const cases[] = {
        {"answer 1", kAnswer, std::string("\x01\x00", 2), 1, 330, 700},
        {"answer 0", kAnswer, std::string("\x00\x00", 2), 0, 330, 700},
        {"a longer answer", kAnswer, std::string("\x02\x00\x09", 3), 2, 330, 700},
        {"one byte", kAnswer, std::string("\x01", 1), -1, 330, 700},
        {"silence", kSilence, "", -1, 1980, 2000},
        {"escape", kEscape, "", -1, 0, 20},
        {"an answer older than the request", kOlder, std::string("\x01\x00", 2), -1, 1980, 2000},
    };
    for (const T_Case& c : cases) {
        std::filesystem::remove_all(m_sRoot + "/DEALQRY");
        std::filesystem::remove_all(m_sRoot + "/0A1B2C3D");
        if (c.e == kOlder) {
            std::filesystem::create_directories(m_sRoot + "/0A1B2C3D");
            std::ofstream(sAnswerFile(5), std::ios::binary) << c.sAnswer;
            std::filesystem::last_write_time(sAnswerFile(5),
                                             std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        }
        ASSERT_TRUE(bSendQueryRequest(tKey("00123456", "pw"), 5)) << c.pszName;
        m_pResponder->m_iCode = 5;
        m_pResponder->m_osAnswer.reset();
        if (c.e == kAnswer) m_pResponder->m_osAnswer = c.sAnswer;
        m_pResponder->m_dwAnswerAt = m_pResponder->m_clock.m_dwTick + 100;
        if (c.e == kEscape) m_pResponder->vPost(KEY_ESC);
        const uint32_t dwStart = m_pResponder->m_clock.m_dwTick;
        EXPECT_EQ(+c.iExpected, iWaitQueryResult(5)) << c.pszName;
        const uint32_t dwTook = m_pResponder->m_clock.m_dwTick - dwStart;
        EXPECT_GE(dwTook, +c.dwAtLeast) << c.pszName;
        EXPECT_LE(dwTook, +c.dwAtMost) << c.pszName;
        EXPECT_EQ(c.e == kOlder, std::filesystem::exists(sAnswerFile(5))) << c.pszName << ": read answers are deleted";
    }
    m_pResponder->m_bExit = true;
    EXPECT_EQ(-1, iWaitQueryResult(5)) << "the exit request";
}

TEST_F(TdQueryFramework, AQueryScreenOnTheBackOfficeFiles) {
    vWriteBkOffice();
    // 60 holdings of one account: more than a page.
    std::string sLines = sDepositLine("2330  ", "0012345", "150102", "00002000");
    for (int i = 0; i < 60; ++i) sLines += sDepositLine(std::to_string(1100 + i) + "  ", "0123456", "150104", std::to_string(1000 * (i + 1)));
    vPutBackOfficeFile("BKOFFICE/CNTLDPST.DAT", sLines);
    C_FakeQueryHost host;
    C_TestKeepQuery q(&host);
    ASSERT_EQ(1, q.bInitial());
    q.vShowTitle(-1);
    EXPECT_EQ("集保庫存查詢", sReadText(4, 2, 12, 16, 14));
    q.vLayoutColumns();
    q.vDrawColumnTitles(0);
    const std::string asFields[3] = {"00123456", "pw", ""};
    vDrawKeyFields(kTdPasswordField, 2, asFields);
    EXPECT_EQ("00123456", sReadText(iTdKeyFieldX(kTdAccountField), iTdKeyBarY(), 8, 16, 15));
    EXPECT_EQ("XX", sReadText(iTdKeyFieldX(kTdPasswordField), iTdKeyBarY(), 8, 16, 15)) << "the password hidden";
    EXPECT_EQ(dwPal(7), dwAt(iTdKeyFieldX(kTdPasswordField) + 70, iTdKeyBarY() + 8)) << "the focused field";
    EXPECT_EQ(dwPal(2), dwAt(iTdKeyFieldX(kTdAccountField) + 70, iTdKeyBarY() + 8));

    T_TdQueryKey k = tKey("00123456", "pw");
    ASSERT_EQ(1, q.bQuery(&k, 0, 0));
    EXPECT_EQ(60, +q.iGetRowCount());
    EXPECT_EQ("1100  ", sReadText(q.m_anColumnX[0], C_TD_DATA::iRowY(0), 6, 16, 15));
    EXPECT_EQ("     1,000", sReadText(q.m_anColumnX[1], C_TD_DATA::iRowY(0), 10, 16, 15));
    const int iPage = C_TD_DATA::iRowsPerPage();
    ASSERT_EQ(45, iPage);
    EXPECT_EQ(0, +q.nPageUp(0)) << "the first page stays";
    const int16_t nSecond = q.nPageDown(0);
    EXPECT_EQ(iPage, nSecond);
    EXPECT_EQ(nSecond, +q.nPageDown(nSecond)) << "the last page stays";
    q.vShowPage(&k, nSecond);
    EXPECT_EQ("1145  ", sReadText(q.m_anColumnX[0], C_TD_DATA::iRowY(0), 6, 16, 15));
    EXPECT_EQ(0, +q.nPageUp(nSecond));

    T_TdQueryKey none = tKey("00777777", "pw");
    EXPECT_EQ(0, q.bQuery(&none, 0, 0));
    EXPECT_EQ(0, +q.iGetRowCount());
}

}  // namespace
