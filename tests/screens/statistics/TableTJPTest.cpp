// The futures large-trader table and the futures institutional investors
// screen: the column heads, the Big5 name cells (expected bytes taken from
// Python's cp950 codec), the lines of a product, the bodies of a day, the
// day stepping, and headless runs of both entries against their goldens.
#include "screens/statistics/TableTJPScreen.h"

#include "support/DialogTestHost.h"
#include "support/TestOutput.h"
#include "convert/FuOpJPDB.h"
#include "display/SurfacePng.h"
#include "history/TopJPDB.h"
#include "platform/Big5.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace N_TableTJP;

namespace {

// The loop variable is unsigned so that bytes from 0x80 up give an index of 0 to 15 after the
// shift, not a negative one.
std::string sHex(const std::string& s) {
    static const char* const k = "0123456789abcdef";
    std::string o;
    for (unsigned char c : s) o += std::string{k[c >> 4], k[c & 15]};
    return o;
}

std::string sUnhex(const std::string& s) {
    std::string o;
    // Takes two digits per byte; a single digit left at the end is ignored.
    for (size_t i = 0; i + 1 < s.size(); i += 2) o += static_cast<char>(std::stoi(s.substr(i, 2), nullptr, 16));
    return o;
}

// Fills the ten values that start at byte 15 of the record. That offset is not aligned for 32-bit
// integers, hence the memcpy. Slot 4 takes the open interest, the divisor of the percentages; the
// other slots up to 8 hold lFirst plus their own number, so a printed figure tells which slot it
// came from.
T_TopJPRecord tValues(int32_t lFirst, int32_t lOpen) {
    T_TopJPRecord r{};
    const int32_t al[10] = {lFirst, lFirst + 1, lFirst + 2, lFirst + 3, lOpen, lFirst + 5, lFirst + 6, lFirst + 7, lFirst + 8, 0};
    std::memcpy(reinterpret_cast<unsigned char*>(&r) + 15, al, sizeof al);
    return r;
}

}  // namespace

// strlen counts bytes, two for each wide character, the same measure by which the body lines are
// laid out.
TEST(TableTJPText, HeadLinesAreEightyAndEightyOneBytes) {
    for (const char* psz : kTjpHeaderLines) EXPECT_EQ(std::strlen(psz), 80u) << psz;
    for (const char* psz : kFuJpHeaderLines) EXPECT_EQ(std::strlen(psz), 81u) << psz;
}

// The cases sit on the edges of the lead range A1 to F9 and of the trail ranges. Trail byte A0
// depends on its lead: it is accepted after B0 and F7 and refused after A1, AF and F8.
TEST(TableTJPText, DoubleByteTest) {
    const struct {
        uint8_t a, b;
        bool bExpected;
    } aCases[] = {
        {0xA1, 0x40, true},  {0xF9, 0xFE, true},  {0xA1, 0x7F, false}, {0xA1, 0xA0, false}, {0xB0, 0xA0, true},
        {0xF7, 0xA0, true},  {0xF8, 0xA0, false}, {0xAF, 0xA0, false}, {0xA0, 0x40, false}, {0xFA, 0x40, false},
        {0x41, 0xA1, false}, {0xA4, 0xFF, false},
    };
    for (const auto& c : aCases) EXPECT_EQ(bIsDoubleByte(c.a, c.b), c.bExpected) << int(c.a) << " " << int(c.b);
}

// Names and their cells as Big5 hex (Python: s.encode("cp950").hex()).
TEST(TableTJPText, NameCellsOfTheLargeTraderTable) {
    const struct {
        const char* pszCase;
        std::string sDisplay;  // hex
        std::string sName;     // hex, after the name rules
        std::vector<std::string> vCells;
    } aCases[] = {
        // 台指近 -> 台指期: one whole cell
        {"near month", "a578abfcaaf1", "a578abfcb4c1", {"a578abfcb4c1", "202020202020"}},
        // 小型台指近 -> 小型台指期, 10 bytes: only its first cell
        {"ten bytes", "a470abaca578abfcaaf1", "a470abaca578abfcb4c1", {"a470abaca578", "202020202020"}},
        // 非金電近 -> 非金電
        {"non-finance", "ab44aaf7b971aaf1", "ab44aaf7b971", {"ab44aaf7b971", "202020202020"}},
        // 非金台指 -> 非金電 (no 近)
        {"non-finance without near", "ab44aaf7a578abfc", "ab44aaf7b971", {"ab44aaf7b971", "202020202020"}},
        // ABCDE台指期貨X: 台 would straddle the first cell's end and moves on
        {"split character", "4142434445a578abfcb4c1b36658", "4142434445a578abfcb4c1b36658",
         {"414243444520", "a578abfcb4c1", "202020202020"}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const std::string sName = sTjpProductName(sUnhex(c.sDisplay));
        EXPECT_EQ(sHex(sName), c.sName);
        // One cell for each of the four lines that a product takes in the table.
        std::string asCells[4];
        vFitCells(sName, asCells);
        // Cells beyond those listed in the case must be six blanks, not empty strings, or the
        // columns after them would shift.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(sHex(asCells[i]), i < c.vCells.size() ? c.vCells[i] : "202020202020") << i;
    }
}

// Unlike vFitCells, this keeps a short last cell: ETF黃 takes five bytes, a blank fills the sixth,
// and the remaining four bytes follow unpadded. The last case is 40 bytes of input cut to 36,
// which is six cells.
TEST(TableTJPText, FittedNamesOfUnlistedProducts) {
    const struct {
        std::string sName, sFitted;  // hex
    } aCases[] = {
        {"455446b6c0aaf7b4c1", "455446b6c020aaf7b4c1"},  // ETF黃金期: 金 moves past the cell's end
        {"b6c0aaf7b4c1", "b6c0aaf7b4c1"},                // 黃金期 fits
        {std::string(80, '4'), std::string(72, '4')},    // at most 36 bytes
    };
    for (const auto& c : aCases) EXPECT_EQ(sHex(sFitNameCells(sUnhex(c.sName))), c.sFitted);
}

TEST(TableTJPText, LinesOfAProductAndTheirPercentages) {
    T_TopJPRecord tProduct{};
    tProduct.wContract = 1;
    tProduct.byRoute = 0x94;
    std::vector<int> vMonths;
    // Copies just the 40 bytes of values, so the fields that bFormatTjpLine set in the record to
    // ask for a month stay as they are.
    const T_TjpReader fnZero = [&](T_TopJPRecord& r) {
        vMonths.push_back(r.byMonth);
        const T_TopJPRecord t = tValues(10, 0);
        std::memcpy(reinterpret_cast<unsigned char*>(&r) + 15, reinterpret_cast<const unsigned char*>(&t) + 15, 40);
        return true;
    };
    std::string s;
    ASSERT_TRUE(bFormatTjpLine(0, tProduct, fnZero, s));
    // Slots print in the order 0, 2, 1, 3, which gives 10, 12, 11, 13. With an open interest of 0
    // the percentages come out as 0.0% instead of a division by zero.
    EXPECT_EQ(s, " 近月     10   0.0%     12   0.0%      11   0.0%      13   0.0% \n");
    ASSERT_TRUE(bFormatTjpLine(3, tProduct, fnZero, s));
    EXPECT_EQ(vMonths, (std::vector<int>{0, 255}));
    EXPECT_EQ(s.substr(0, 65),
              " (特定)     15   0.0%     17   0.0%      16   0.0%      18   0.0%");
    const T_TjpReader fnHalf = [](T_TopJPRecord& r) {
        const T_TopJPRecord t = tValues(500, 1000);
        std::memcpy(reinterpret_cast<unsigned char*>(&r) + 15, reinterpret_cast<const unsigned char*>(&t) + 15, 40);
        return true;
    };
    ASSERT_TRUE(bFormatTjpLine(1, tProduct, fnHalf, s));
    // The odd line takes slots 5, 7, 6 and 8, so 505 of 1000 is 50.5%, and it ends with the open
    // interest itself.
    EXPECT_EQ(s, " (特定)    505  50.5%    507  50.7%     506  50.6%     508  50.8%    1000\n");
    // A failed read makes the whole line fail, which is how the body learns that a product has no
    // rows.
    EXPECT_FALSE(bFormatTjpLine(2, tProduct, [](T_TopJPRecord&) { return false; }, s));
}

TEST(TableTJPText, BodyOfTheLargeTraderTable) {
    T_TjpProduct a, b, c;
    // Byte 1 of the key becomes the contract number seen by the reader, and byte 3 is the route.
    a.abyKey[0] = b.abyKey[0] = c.abyKey[0] = 0xFF;
    a.abyKey[1] = 0;
    b.abyKey[1] = 1;
    c.abyKey[1] = 2;  // no rows: left out
    a.abyKey[3] = b.abyKey[3] = c.abyKey[3] = 0x94;
    a.sDisplayName = std::string("台指近");
    b.sDisplayName = std::string("電子近");
    c.sDisplayName = std::string("金融近");
    std::vector<std::string> vReads;
    // Logs each request as contract, month and side, with F for a record without put or call, and
    // then refuses contract 2.
    const T_TjpReader fn = [&](T_TopJPRecord& r) {
        vReads.push_back(std::to_string(r.wContract) + ":" + std::to_string(r.byMonth) + ":" +
                         (r.byPutCall ? std::string(1, static_cast<char>(r.byPutCall)) : "F"));
        if (r.wContract == 2) return false;
        // Calls get 50 more than puts, so the two blocks of the options body can be told apart by
        // their first figure.
        const T_TopJPRecord t = tValues(r.wContract * 100 + (r.byPutCall == 'C' ? 50 : 0), 1000);
        std::memcpy(reinterpret_cast<unsigned char*>(&r) + 15, reinterpret_cast<const unsigned char*>(&t) + 15, 40);
        return true;
    };
    const std::string sFutures = sTjpBody(0, {a, b, c}, fn);
    EXPECT_EQ(sFutures.find("金融"), std::string::npos);
    // Position 0 means that the body opens with the product line; the column heads are not part of
    // it.
    EXPECT_EQ(sFutures.find("台指期    近月"), 0u);
    EXPECT_NE(sFutures.find("電子期    近月    100  10.0%"), std::string::npos);
    EXPECT_NE(sFutures.find("說明:\n   特定法人"), std::string::npos);
    vReads.clear();
    const std::string sOptions = sTjpBody(1, {a}, fn);
    // Each of the eight lines reads for itself, so every key appears twice in a row. The near
    // month is asked for as 170 here, where the futures lines ask for 0.
    EXPECT_EQ(vReads, (std::vector<std::string>{"0:170:P", "0:170:P", "0:255:P", "0:255:P", "0:170:C", "0:170:C",
                                                "0:255:C", "0:255:C"}));
    // Eight lines and two rules: puts, then calls.
    EXPECT_EQ(sOptions.find("台指期 P 近月      0"), 0u);
    EXPECT_NE(sOptions.find("台指期 C 近月     50"), std::string::npos);
}

TEST(TableTJPText, BodyOfTheInstitutionalScreen) {
    std::map<std::string, int32_t> m;  // product|identity -> first value
    m[std::string("臺股期貨|外資")] = 100;
    m[std::string("臺股期貨|自營商")] = 200;
    m[std::string("黃金期貨|投信")] = 300;
    m[std::string("白銀期貨|外資")] = 400;
    const T_FuJpReader fn = [&](T_FuOpJPRow& r) {
        const auto it = m.find(r.sProduct + "|" + r.sIdentity);
        if (it == m.end()) {
            r.alValue[0] = -1;  // a reader that fails leaves its garbage: the body shows zeros anyway
            return false;
        }
        // Slot k holds the first value plus k, so the printed order can be read from the figures.
        for (int k = 0; k < 12; ++k) r.alValue[k] = it->second + k;
        return true;
    };
    std::set<std::string> set;
    for (const char* psz : {"黃金期貨", "臺股期貨", "白銀期貨"}) set.insert(std::string(psz));
    const std::string s = sFuJpBody(0, 16496, set, fn);
    // The even slots are shown, in the order 0, 2, 6, 8, 4, 10: with a first value of 200 that
    // gives 200, 202, 206, 208, 204, 210.
    const size_t uListed = s.find("臺指期  自營商       200       202         206         208       204         210\n");
    const size_t uTrust = s.find("          投信         0         0           0           0         0           0\n");
    // An unlisted product's name parts stand on its first identity's lines.
    const size_t uGold = s.find("黃金期  自營商         0");
    const size_t uSilver = s.find("白銀期  自營商         0");
    // Searched from the gold block onward. The name column is blank here because the name already
    // stands on the dealers' line.
    EXPECT_NE(s.find("          投信       300", uGold), std::string::npos);
    EXPECT_EQ(uListed, 0u);
    EXPECT_NE(uTrust, std::string::npos);
    ASSERT_NE(uGold, std::string::npos);
    ASSERT_NE(uSilver, std::string::npos);
    // The unlisted ones in Big5 byte order: 白 (a5d5) before 黃 (b6c0).
    EXPECT_LT(uSilver, uGold);
    EXPECT_NE(s.find("備註：\n1. 本表僅包含"), std::string::npos);
    // Options: the listed short names, and "選" in place of "選擇權" for the others.
    const std::string sOptions = sFuJpBody(1, 16496, {"臺指選擇權", "黃金選擇權", "臺股期貨"}, fn);
    EXPECT_EQ(sOptions.find("臺指選  自營商"), 0u);
    EXPECT_NE(sOptions.find("\n黃金選  自營商"), std::string::npos);
    // No "選擇權" to cut: the whole name and "選", over the first identity's two lines.
    EXPECT_NE(sOptions.find("\n臺股期  自營商"), std::string::npos);
    EXPECT_NE(sOptions.find("\n貨選            "), std::string::npos);
}

namespace {

int32_t g_iAskedFirst = 0, g_iAskedLast = 0, g_iAnswerDay = 0;
int g_iDialogs = 0;
// Records the range offered and answers with g_iAnswerDay; 0 plays a dialog that was cancelled.
bool bFakeDay(int32_t iFirst, int32_t iLast, int32_t& iDay) {
    ++g_iDialogs;
    g_iAskedFirst = iFirst;
    g_iAskedLast = iLast;
    iDay = g_iAnswerDay;
    return g_iAnswerDay != 0;
}
std::vector<std::string> g_vMenus;
int32_t iFakeMenu(const std::string& s, int iPlacement) {
    // The placement number is put before the menu text, so one comparison checks both.
    g_vMenus.push_back(std::to_string(iPlacement) + s);
    return 0;
}

// The gap between 20001 and 20004 makes the stepping tests cross days without data.
constexpr int32_t kDays[3] = {20000, 20001, 20004};

}  // namespace

class TableTJPScreenTest : public guitest::C_DialogTest {
protected:
    // The hooks and sources are global to the screen code, so they are set again for each test and
    // cleared in TearDown. The counters start at zero so that a test sees its own dialogs and
    // menus alone.
    void SetUp() override {
        C_DialogTest::SetUp();
        g_iDialogs = 0;
        g_vMenus.clear();
        vSetTjpDayDialog(bFakeDay);
        vSetTjpMenuRunner(iFakeMenu);
        T_TjpSources t;
        // One stock option product, index 5, route 0x94.
        t.fnKind7Codes = [](std::vector<uint16_t>& v) {
            // The product index stands in the high byte. vWriteTopJP writes a put record for the
            // same contract 5.
            v = {static_cast<uint16_t>(5 << 8 | 0x14)};
            return true;
        };
        // Keys 0 and 1 match the contracts written by vWriteTopJP. The second name also takes the
        // 非金電 rule through the whole screen.
        t.fnProducts = [] {
            T_TjpProduct a, b;
            a.abyKey[0] = b.abyKey[0] = 0xFF;
            b.abyKey[1] = 1;
            a.abyKey[3] = b.abyKey[3] = 0x94;
            a.sDisplayName = std::string("台指近");
            b.sDisplayName = std::string("非金電近");
            return std::vector<T_TjpProduct>{a, b};
        };
        vSetTjpSources(t);
    }
    void TearDown() override {
        vSetTjpDayDialog(nullptr);
        vSetTjpMenuRunner(nullptr);
        vSetTjpSources({});
        C_DialogTest::TearDown();
    }
    // Writes five records a day: two contracts in two months, and one put. The first value tells
    // contract, day and month apart: contract 1 on the last day in month 255 starts at 100 + 4 +
    // 1000 = 1104. An ASSERT here leaves this helper only, not the test that called it.
    void vWriteTopJP() {
        C_TopJPDB db;
        ASSERT_TRUE(db.bOpen());
        db.bBegin();
        for (int32_t d : kDays) {
            for (uint8_t byMonth : {uint8_t(0), uint8_t(255)}) {
                for (uint16_t wIndex : {uint16_t(0), uint16_t(1)}) {
                    T_TopJPRecord r = tValues(100 * wIndex + (d - kDays[0]) + (byMonth ? 1000 : 0), 4000);
                    r.byMonth = byMonth;
                    r.wContract = wIndex;
                    r.byRoute = 0x94;
                    db.bWriteDay(r, d);
                }
            }
            T_TopJPRecord p = tValues(1, 10);
            p.byMonth = 255;
            p.wContract = 5;
            p.byRoute = 0x94;
            p.byPutCall = 'P';
            db.bWriteDay(p, d);
        }
        db.bCommit();
    }
    // A missing golden reads as an empty string. The comparison still fails then, because a dump
    // has at least its separators.
    static std::string sGolden(const char* pszName) {
        std::ifstream f(std::string(TQ_TEST_DATA_DIR) + "/" + pszName);
        std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        return s;
    }
    // Picture and text are written before the comparison, so a failing run leaves both in the
    // output folder to look at. The screen's strings are Big5 and are converted first, as the
    // goldens are held in UTF-8.
    void vCompareWithGolden(const C_TextTableScreen& s, const char* pszGolden) {
        const std::string sDump = N_Platform::sBig5ToUtf8(s.m_tTitle.tLeft.m_sText + "|" + s.m_tTitle.tCenter.m_sText + "|" +
                                                          s.m_tTitle.tRight.m_sText + "\n" + s.m_sHead + s.m_sBody);
        bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + pszGolden + ".png");
        std::ofstream(N_TestSupport::sTestOutputFolder() + pszGolden) << sDump;
        EXPECT_EQ(sDump, sGolden(pszGolden));
    }
};

TEST_F(TableTJPScreenTest, TheLargeTraderDayMatchesItsGolden) {
    vWriteTopJP();
    C_TextTableScreen s;
    ASSERT_TRUE(bShowTjpDay(s, kDays[1], 0));
    EXPECT_EQ(s.m_iFontSize, 24);  // 1024 / 40 = 25
    EXPECT_EQ(s.m_aiUpper[1], 24);
    // Elements 1 and 3 are top and height: the upper box ends at pixel row 143, and the lower one
    // starts at 156, half a character below.
    EXPECT_EQ(s.m_aiUpper[1] + s.m_aiUpper[3] - 1, 6 * 24 - 1);
    EXPECT_EQ(s.m_aiLower[1], 6 * 24 + 12);
    vCompareWithGolden(s, "tjp_futures_day.txt");
}

// A step goes to the nearest day with data in its direction, and -1 means there is none. The last
// case starts on 20003, which has no data itself, and still finds 20001.
TEST_F(TableTJPScreenTest, StepsToDaysWithDataAndStaysAtTheEnds) {
    vWriteTopJP();
    const struct {
        int32_t iFrom;
        int iStep;
        int32_t iExpected;
    } aCases[] = {
        {kDays[0], -1, -1}, {kDays[0], 1, kDays[1]}, {kDays[1], 1, kDays[2]},
        {kDays[2], -1, kDays[1]}, {kDays[2], 1, -1}, {kDays[2] - 1, -1, kDays[1]},
    };
    for (const auto& c : aCases) EXPECT_EQ(iStepTjpDay(c.iFrom, c.iStep, 0), c.iExpected) << c.iFrom << " " << c.iStep;
}

TEST_F(TableTJPScreenTest, TheEntryAsksForADayInTheSeriesRangeAndStepsWithTheArrows) {
    vWriteTopJP();
    g_iAnswerDay = kDays[1];
    vScript({{'A'}, {KEY_RIGHT}, {KEY_RIGHT}, {KEY_F1}, {KEY_ESC}});
    size_t uShots = 0;
    int32_t iLastDay = 0;
    // The day is noted at each flush while the screen of the run exists, so the last one seen is
    // still known after iTjpMain has returned.
    m_pSnap->m_fnOnFlush = [&](size_t n) {
        uShots = n;
        if (const C_TextTableScreen* p = pTjpScreenOfRun()) iLastDay = p->m_iDay;
    };
    EXPECT_EQ(iTjpMain(), 0);
    EXPECT_TRUE(bEndedByScript());
    EXPECT_EQ(g_iDialogs, 1);
    EXPECT_EQ(g_iAskedFirst, kDays[0]);
    EXPECT_EQ(g_iAskedLast, kDays[2]);
    // Starting from the middle day, the first RIGHT already reaches the last one.
    EXPECT_EQ(iLastDay, kDays[2]);  // the second RIGHT stayed on the last day
    ASSERT_EQ(g_vMenus.size(), 1u);
    EXPECT_EQ(g_vMenus[0],
              "2<Menu>\n"
              "    <Item Return='LEFT' HotKey='左鍵'>切換至前一交易日</Item>\n"
              "    <Item Return='RIGHT' HotKey='右鍵'>切換至後一交易日</Item>\n"
              "    <Item Return='ESC' HotKey='ESC'>返回</Item>\n"
              "</Menu>");
    EXPECT_GT(uShots, 0u);
}

// With no kind 7 codes the entry still returns 0, but it never gets as far as asking for a day,
// and stepping finds none.
TEST_F(TableTJPScreenTest, WithoutKindSevenRowsTheTableSaysTheNameTableIsWrong) {
    T_TjpSources t;
    t.fnKind7Codes = [](std::vector<uint16_t>& v) {
        v.clear();
        return false;
    };
    vSetTjpSources(t);
    vScript({{'A'}, {KEY_ESC}});
    EXPECT_EQ(iTjpMain(), 0);
    EXPECT_EQ(g_iDialogs, 0);
    EXPECT_EQ(iStepTjpDay(kDays[0], 1, 0), -1);
}

TEST_F(TableTJPScreenTest, TheInstitutionalDayMatchesItsGoldenAndMovesToADayWithRows) {
    {
        // The inner block ends the writer's life before the screen reads the store.
        C_FuOpJPDB db;
        ASSERT_TRUE(db.bOpen());
        const struct {
            int32_t iDay;
            const char* pszProduct;
            const char* pszIdentity;
            int32_t lFirst;
        } aRows[] = {
            {16496, "臺股期貨", "外資", 1000}, {16496, "臺股期貨", "自營商", 2000}, {16496, "黃金期貨", "投信", 30},
            {16498, "臺股期貨", "外資", 5},
        };
        for (const auto& r : aRows) {
            T_FuOpJPRow t;
            t.iDay = r.iDay;
            t.sProduct = r.pszProduct;
            t.sIdentity = r.pszIdentity;
            // Even slots rise and odd slots fall: 1000, 999, 1002, 997 and so on. A slot taken
            // from the wrong side would therefore show in the golden.
            for (int k = 0; k < 12; ++k) t.alValue[k] = r.lFirst + (k % 2 ? -k : k);
            db.bSaveRow(t);
        }
    }
    C_TextTableScreen s;
    // Passed by reference: the call moves it on to the day that is really shown.
    int32_t iDay = 16495;  // no rows: the next day with rows
    ASSERT_TRUE(bShowFuJpDay(s, iDay, 0));
    EXPECT_EQ(iDay, 16496);
    EXPECT_EQ(s.m_tTitle.tRight.m_sText, "2015-03-02");
    vCompareWithGolden(s, "fujp_futures_day.txt");
    // The argument order is table, day, step here, while iStepTjpDay takes day, step, table.
    EXPECT_EQ(iStepFuJpDay(0, 16496, 1), 16498);
    EXPECT_EQ(iStepFuJpDay(0, 16498, 1), -1);
    EXPECT_EQ(iStepFuJpDay(0, 16496, -1), -1);
    EXPECT_EQ(iStepFuJpDay(1, 16496, 1), -1);  // the options table is empty
    int32_t iOut = 0;
    // An empty table has no range to offer, so the question fails.
    EXPECT_FALSE(bAskFuJpDay(iOut, 1));
    g_iAnswerDay = 16498;
    // From the answered day 16498, LEFT has to land on 16496, passing over 16497, which has no
    // rows.
    vScript({{KEY_LEFT}, {KEY_ESC}});
    int32_t iLastDay = 0;
    m_pSnap->m_fnOnFlush = [&](size_t) {
        if (const C_TextTableScreen* p = pTjpScreenOfRun()) iLastDay = p->m_iDay;
    };
    EXPECT_EQ(iFuJpMain(0), 0);
    EXPECT_EQ(g_iAskedFirst, 16496);
    EXPECT_EQ(g_iAskedLast, 16498);
    EXPECT_EQ(iLastDay, 16496);
}

#include "quoteserver/HistoryMaker.h"
#include "quoteserver/InstitutionalHistory.h"

// 441 C over the stores the test server's history writes: each index future
// of either universe stands under its own short name (no product falls to
// the unlisted names) with the figures served for it, its amounts the lots
// at a contract's worth.
TEST_F(TableTJPScreenTest, TheServedIndexFuturesShowUnderTheirOwnShortNames) {
    using namespace N_QuoteServer;
    const int iTradeDay = C_HistoryMaker::iDayOf(2026, 12, 17);
    const struct {
        E_Universe e;
        std::vector<std::pair<std::string, std::string>> vProducts;  // product code, short name
    } kCases[] = {{E_Universe::kSmall, {{"TX", "臺指期"}, {"MTX", "小臺期"}}},
                  {E_Universe::kFull, {{"TX", "臺指期"}, {"TE", "電子期"}, {"TF", "金融期"}, {"MTX", "小臺期"}}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.e == E_Universe::kSmall ? "small" : "full");
        // Each universe's store alone.
        std::vector<std::filesystem::path> vOld;
        // The paths are gathered first and removed afterwards, so the tree does not change under
        // the iterator. The name is compared without regard to case.
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_sRoot))
            if (strcasecmp(e.path().filename().c_str(), "FuOpJP.JP") == 0) vOld.push_back(e.path());
        for (const auto& f : vOld) std::filesystem::remove(f);
        const C_Universe u(c.e, 1, 0);
        const C_HistoryMaker m(u, 1, iTradeDay, 30, 1);
        const C_InstitutionalHistory h(u, 1, m.vTradingDays());
        int iRows = 0;
        ASSERT_TRUE(h.bWriteFuturesStores(iRows, nullptr));
        // Not const, since bShowFuJpDay may move it; the served rows below are then fetched for
        // the day on the screen.
        int32_t iDay = m.vTradingDays().back();
        C_TextTableScreen s;
        ASSERT_TRUE(bShowFuJpDay(s, iDay, 0));
        const std::vector<T_FuOpJPRow> vServed = h.vFuOpRows(iDay, false);
        size_t uAt = 0;
        for (const auto& [sCode, sShort] : c.vProducts) {
            const auto it = std::find_if(u.vFuturesProducts().begin(), u.vFuturesProducts().end(),
                                         [&](const T_FuturesProduct& p) { return p.sCode == sCode; });
            ASSERT_NE(it, u.vFuturesProducts().end()) << sCode;
            // The dealers' row is the one to look for, because a product's block opens with it and
            // so it carries the short name.
            const auto r = std::find_if(vServed.begin(), vServed.end(), [&](const T_FuOpJPRow& x) {
                return x.sProduct == pszFuturesStatName(*it) && x.sIdentity == "自營商";
            });
            ASSERT_NE(r, vServed.end()) << sCode;
            // Slot 1 is an odd slot and not on the screen, so it is checked in the served row.
            EXPECT_GT(r->alValue[1], 0) << sCode << ": a contract is worth something";
            char sz[160];
            // Builds the line as the body prints it, with the slots in the order 0, 2, 6, 8, 4,
            // 10. The casts to long match the %ld formats, and a short name of three wide
            // characters fills its six bytes exactly.
            std::snprintf(sz, sizeof sz, "%6s  %6s  %8ld  %8ld  %10ld  %10ld  %8ld  %10ld\n", sShort.c_str(), "自營商",
                          long{r->alValue[0]}, long{r->alValue[2]}, long{r->alValue[6]}, long{r->alValue[8]},
                          long{r->alValue[4]}, long{r->alValue[10]});
            const size_t u1 = s.m_sBody.find(sz);
            EXPECT_NE(u1, std::string::npos) << sCode << " under " << N_Platform::sBig5ToUtf8(sShort) << ":\n"
                                             << N_Platform::sBig5ToUtf8(s.m_sBody);
            // In the screen's list order.
            if (u1 != std::string::npos) {
                // uAt moves on just when a line is found, so one missing product does not also
                // fail the order check of the next.
                EXPECT_GE(u1, uAt) << sCode;
                uAt = u1;
            }
        }
        // A product's block opens with its name cell and its dealers' line.
        size_t uBlocks = 0;
        std::istringstream is(s.m_sBody);
        for (std::string sLine; std::getline(is, sLine);)
            if (sLine.size() > 14 && sLine.compare(6, 8, "  自營商") == 0 && sLine.compare(0, 6, "      ") != 0) ++uBlocks;
        EXPECT_EQ(uBlocks, c.vProducts.size()) << "no product shown under a name of its own making";
    }
}
