// The second-generation engine over canned series, the candidate lists over
// a small name table, and the result and key files with their reuse rule.
#include "screening/FS2Engine.h"
#include "screening/FS2Searcher.h"
#include "screening/ScreeningFiles.h"

#include "alarm/AlarmFlags.h"
#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/AppFolders.h"
#include "lists/StockListFile.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// The fakes look at the code word alone, so two keys that differ only in kind would share one
// canned series.
T_StockInfoKeys tFS2Key(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// Code word 0 names no commodity; 9999 is an index the search rejects.
class C_FS2FakeCommodities : public I_FS2Commodities {
public:
    bool bIsValid(const T_StockInfoKeys& k) override { return k.wCode() != 0; }
    bool bSearchRejects(const T_StockInfoKeys& k) override { return k.wCode() == 9999; }
    std::string sName(const T_StockInfoKeys& k) override { return "N" + std::to_string(k.wCode()); }
    std::string sCode(const T_StockInfoKeys& k) override { return std::to_string(k.wCode()); }
    // The empty ID for code word 0 turns into stock 0 in the fake template, whose bSetStock then
    // refuses it.
    std::string sStockID(const T_StockInfoKeys& k) override { return k.wCode() ? std::to_string(k.wCode()) : ""; }
};

// Canned series per stock code and output index; what was added is kept.
struct T_FS2FakeWorld {
    // Keyed by stock code, then by output index. An entry that was never set reads as an empty
    // series, not as an error.
    std::map<uint16_t, std::map<int, std::vector<double>>> mSeries;
    std::vector<std::string> vAdded;
    // Search and display templates write into the same list, so its size is the number of stock
    // runs of both passes together, in the order they happened.
    std::vector<uint16_t> vExecuted;
    bool bFailAdd = false;
};

// Each template keeps its own current stock but shares the world by reference, so the world has to
// outlive every template the maker hands out.
class C_FS2FakeTemplate : public I_FS2Template {
public:
    explicit C_FS2FakeTemplate(T_FS2FakeWorld& w) : m_w(w) {}
    void vSetSearchPath(const std::string&) override {}
    void vAddSearchPath(const std::string&) override {}
    bool bAddFunction(const char* pszGroup, const char* pszName, uint8_t cPeriod, uint8_t cCount,
                      const double ad[8], T_FS2OutputRef& r) override {
        if (m_w.bFailAdd) return false;
        // Written as "group.name period/count parameter"; of the eight parameters only the first
        // is kept, cut to an integer.
        m_w.vAdded.push_back(std::string(pszGroup) + "." + pszName + " " + std::to_string(cPeriod) + "/" +
                             std::to_string(cCount) + " " + std::to_string(static_cast<int>(ad[0])));
        // The formula name is the output index: "7" gives {0, 7}, and sSeries then reads
        // mSeries[stock][7].
        r = {0, std::atoi(pszName)};
        return true;
    }
    std::string sErrorText() override { return "設定公式[ G.F ]失敗\n"; }
    bool bAttach() override { return true; }
    bool bSetStock(const std::string& sID) override {
        // The current stock is overwritten even when the call fails, so a refused ID leaves stock
        // 0 and not the one before it.
        m_wStock = static_cast<uint16_t>(std::atoi(sID.c_str()));
        return m_wStock != 0;
    }
    bool bExecute(bool) override {
        m_w.vExecuted.push_back(m_wStock);
        return true;
    }
    const std::vector<double>& rSeries(const T_FS2OutputRef& r) override {
        // operator[] makes an empty series for an unknown stock or output. The reference stays
        // good while other series are added, as std::map does not move its elements.
        return m_w.mSeries[m_wStock][r.second];
    }

private:
    T_FS2FakeWorld& m_w;
    uint16_t m_wStock = 0;
};

// A reference whose formula name is the output index the fake reads.
T_FS2FormulaRef tFS2Ref(const char* pszName, uint16_t wPeriod = 0, uint16_t wMinutes = 0) {
    T_FS2FormulaRef r;
    std::snprintf(r.szTitle, sizeof r.szTitle, "T%s", pszName);
    std::snprintf(r.szFormula, sizeof r.szFormula, "%s", pszName);
    std::snprintf(r.szGroup, sizeof r.szGroup, "_KIVFor0");
    // The defaults 0 and 0 are screen codes; vConvertFS2Period turns them into period 3 with count
    // 0.
    r.wPeriod = wPeriod;
    r.wMinutes = wMinutes;
    return r;
}

class FS2Engine : public ::testing::Test {
protected:
    void SetUp() override {
        vSetFS2Commodities(&m_tCommodities);
        // The maker captures the fixture and the commodities are passed by address, so TearDown
        // has to clear both before the fixture goes away.
        vSetFS2TemplateMaker([this] { return std::make_unique<C_FS2FakeTemplate>(m_w); });
    }
    void TearDown() override {
        vSetFS2Commodities(nullptr);
        vSetFS2TemplateMaker(nullptr);
        vSetFS2Callbacks(nullptr, nullptr);
        // A global flag: left set, it would stop the next test's run before its first stock.
        N_Alarm::g_bRobotAbort = false;
    }
    std::vector<uint16_t> aCodes(const std::vector<T_FS2Result>& v) {
        std::vector<uint16_t> a;
        for (const T_FS2Result& r : v) a.push_back(r.tKey.wCode());
        return a;
    }
    C_FS2FakeCommodities m_tCommodities;
    T_FS2FakeWorld m_w;
};

}  // namespace

TEST(FS2Period, ScreenCodesBecomePlatformCodes) {
    struct T_Case {
        uint16_t wCode, wMinutes, wPeriod, wCount;
    };
    // Minutes that divide by five become period 2 with the number of fives, so 10 gives a count of
    // 2 and 5 a count of 1. Other minutes stay as they are in period 1, so 7 gives 7. Codes 0 and
    // 2 both end as period 3, and the codes other than 1 have a count of 0.
    for (const T_Case& c : {T_Case{1, 10, 2, 2}, T_Case{1, 7, 1, 7}, T_Case{1, 5, 2, 1}, T_Case{0, 0, 3, 0},
                            T_Case{2, 0, 3, 0}, T_Case{3, 0, 4, 0}, T_Case{4, 0, 5, 0}}) {
        T_FS2FormulaRef r = tFS2Ref("0", c.wCode, c.wMinutes);
        vConvertFS2Period(r);
        // The unary plus hands the macro an integer copy instead of a reference to the field.
        EXPECT_EQ(+r.wPeriod, +c.wPeriod) << c.wCode << "/" << c.wMinutes;
        EXPECT_EQ(+r.wMinutes, +c.wCount) << c.wCode << "/" << c.wMinutes;
    }
}

TEST_F(FS2Engine, SearchOnlyKeepsTheStocksWhoseLastValueIsNotZero) {
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    m_w.mSeries[1][0] = {1, 0};       // last 0: out
    m_w.mSeries[2][0] = {0, 1};       // in
    m_w.mSeries[3][0] = {};           // empty: out
    // NaN is not equal to 0, so the test for a last value other than zero lets it through.
    m_w.mSeries[4][0] = {0, dNaN};    // NaN passes
    m_w.mSeries[9999][0] = {1};       // an index: skipped
    C_FS2Engine e;
    char sz[260] = {};
    ASSERT_TRUE(e.bAddSearchFormula(tFS2Ref("0"), sz));
    std::vector<T_FS2Result> v;
    int iStop = -1;
    ASSERT_TRUE(e.bRun({tFS2Key(0, 1), tFS2Key(0, 2), tFS2Key(0, 3), tFS2Key(1, 4), tFS2Key(0, 9999), tFS2Key(0, 0)}, v,
                       iStop));
    EXPECT_EQ(iStop, 0);
    EXPECT_EQ(aCodes(v), (std::vector<uint16_t>{2, 4}));
    // With no display formula added, the rows of the found stocks hold zeros in all six slots.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[0].dValue(i), 0.0);
    // The rejected index and the key without a commodity are passed over before the template runs,
    // so neither is executed.
    EXPECT_EQ(m_w.vExecuted, (std::vector<uint16_t>{1, 2, 3, 4}));
}

TEST_F(FS2Engine, AllZeroSearchGivesNoRowsAndTheDisplayPassRunsOnNothing) {
    for (uint16_t w : {1, 2, 3}) m_w.mSeries[w][0] = {0, 0};
    C_FS2Engine e;
    char sz[260] = {};
    ASSERT_TRUE(e.bAddSearchFormula(tFS2Ref("0"), sz));
    ASSERT_TRUE(e.bAddDisplayFormula(2, tFS2Ref("5"), sz));
    std::vector<T_FS2Result> v;
    int iStop = 0;
    ASSERT_TRUE(e.bRun({tFS2Key(0, 1), tFS2Key(0, 2), tFS2Key(0, 3)}, v, iStop));
    EXPECT_TRUE(v.empty());
    // A display pass over the old candidates would have made six runs. It works on the stocks that
    // the search kept, and here there are none.
    EXPECT_EQ(m_w.vExecuted.size(), 3u) << "only the search template ran";
}

// Without a search formula each candidate gets a row, in the order given, even the key that names
// no commodity. Slots are filled by the index passed to bAddDisplayFormula, here 1 and 4, with the
// last value of the series: {1, 2} gives 2 and an empty one 0.
TEST_F(FS2Engine, DisplayItemsGiveARowPerCandidateWithZerosInUnsetSlots) {
    m_w.mSeries[1][7] = {3, 4.5};
    m_w.mSeries[1][8] = {};  // empty: 0
    m_w.mSeries[2][7] = {6};
    m_w.mSeries[2][8] = {1, 2};
    C_FS2Engine e;
    char sz[260] = {};
    ASSERT_TRUE(e.bAddDisplayFormula(1, tFS2Ref("7"), sz));
    ASSERT_TRUE(e.bAddDisplayFormula(4, tFS2Ref("8"), sz));
    std::vector<T_FS2Result> v;
    int iStop = 0;
    // The key that names no commodity keeps zeros and does not take the stock before it.
    ASSERT_TRUE(e.bRun({tFS2Key(0, 2), tFS2Key(0, 0), tFS2Key(0, 1)}, v, iStop));
    ASSERT_EQ(aCodes(v), (std::vector<uint16_t>{2, 0, 1}));
    const std::vector<std::vector<double>> aExpected = {{0, 6, 0, 0, 2, 0}, {0, 0, 0, 0, 0, 0}, {0, 4.5, 0, 0, 0, 0}};
    for (size_t r = 0; r < v.size(); ++r)
        for (int i = 0; i < 6; ++i) EXPECT_EQ(v[r].dValue(i), aExpected[r][size_t(i)]) << r << " " << i;
}

// The index would pass by its series, which ends in 1, but is rejected as an index, and stock 2
// falls out on its 0. The 42 has to land in row 0 although stock 1 was the second candidate, so
// display values go by the kept rows, not by the position in the candidate list.
TEST_F(FS2Engine, SearchThenDisplaySkipsAnIndexInTheList) {
    m_w.mSeries[1][0] = {1};
    m_w.mSeries[1][3] = {42};
    m_w.mSeries[9999][0] = {1};
    m_w.mSeries[2][0] = {0};
    C_FS2Engine e;
    char sz[260] = {};
    ASSERT_TRUE(e.bAddSearchFormula(tFS2Ref("0"), sz));
    ASSERT_TRUE(e.bAddDisplayFormula(0, tFS2Ref("3"), sz));
    std::vector<T_FS2Result> v;
    int iStop = 0;
    ASSERT_TRUE(e.bRun({tFS2Key(0, 9999), tFS2Key(0, 1), tFS2Key(0, 2)}, v, iStop));
    ASSERT_EQ(aCodes(v), (std::vector<uint16_t>{1}));
    EXPECT_EQ(v[0].dValue(0), 42.0);
}

TEST_F(FS2Engine, AddingPassesThePeriodAndParametersAndReportsErrors) {
    C_FS2Engine e;
    char sz[260] = {};
    // The engine passes the period on as it gets it, 2 and 10 reaching the template as 2/10.
    // Converting screen codes is a separate step that has to come before this call.
    T_FS2FormulaRef r = tFS2Ref("0", 2, 10);
    r.vSetParam(0, 12);
    ASSERT_TRUE(e.bAddSearchFormula(r, sz));
    EXPECT_EQ(m_w.vAdded, (std::vector<std::string>{"_KIVFor0.0 2/10 12"}));
    // The slots run from 0 to 5. Index 6 is refused with the engine's own message, while a formula
    // the template refuses brings the template's error text into the same buffer.
    EXPECT_FALSE(e.bAddDisplayFormula(6, tFS2Ref("1"), sz));
    EXPECT_STREQ(sz, "!!! Error !!!, iIndex >= 6\n");
    m_w.bFailAdd = true;
    EXPECT_FALSE(e.bAddDisplayFormula(0, tFS2Ref("1"), sz));
    EXPECT_STREQ(sz, "設定公式[ G.F ]失敗\n");
}

TEST_F(FS2Engine, EscAndTheRobotsStopRequestStopTheRun) {
    for (uint16_t w : {1, 2, 3}) m_w.mSeries[w][0] = {1};
    // The first way presses ESC at the second poll, the second sets the robot's flag before the
    // run.
    for (int iWay = 0; iWay < 2; ++iWay) {
        m_w.vExecuted.clear();
        std::vector<std::string> vShown;
        // Counted in the first way only, since && stops at iWay. The first poll lets stock 1 run
        // and the second returns 27, so exactly one stock is executed.
        int iPolls = 0;
        vSetFS2Callbacks([&](const std::string& s) { vShown.push_back(s); },
                         [&] { return iWay == 0 && ++iPolls == 2 ? 27 : 0; });
        if (iWay == 1) N_Alarm::g_bRobotAbort = true;
        C_FS2Engine e;
        char sz[260] = {};
        ASSERT_TRUE(e.bAddSearchFormula(tFS2Ref("0"), sz));
        std::vector<T_FS2Result> v;
        int iStop = 0;
        EXPECT_FALSE(e.bRun({tFS2Key(0, 1), tFS2Key(0, 2), tFS2Key(0, 3)}, v, iStop)) << iWay;
        // bRun returns false for the stop, and iStop tells the caller that it was one.
        EXPECT_EQ(iStop, 1) << iWay;
        EXPECT_EQ(m_w.vExecuted.size(), iWay == 0 ? 1u : 0u) << iWay;
        // The name is shown before the stop is looked at: even the run that executes no stock has
        // shown N1.
        EXPECT_EQ(vShown.front(), "N1");
        N_Alarm::g_bRobotAbort = false;
    }
}

namespace {

// A small name table: group "00" over the market categories; 2330 in "0"
// and "5000", 6488 in "1" and "5001", 2002 only in "0"; an index row.
class FS2Pool : public FS2Engine {
protected:
    void SetUp() override {
        // This override hides the base one, so the commodities and the template maker have to be
        // installed from here.
        FS2Engine::SetUp();
        using W = C_NameTableWriter;
        W w;
        w.vAddHeader({0, 3, 0, 0, 0, 0, 0, 0});
        w.vAddStocks({W::tStock(0, 2330, "2330", "台積電"), W::tStock(1, 6488, "6488", "環球晶"),
                      W::tStock(0, 2002, "2002", "中鋼"), W::tStock(0, 0xFFC1, "IX01", "指數")});
        // One list per stock, in the order they were added: 2330 is in categories 0 and 2, 6488 in
        // 1 and 3, 2002 in 0. The index row is in category 0 too, yet no scope may list it.
        w.vAddCategoryBits({{0, 2}, {1, 3}, {0}, {0}}, 4);
        w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "櫃檯", "K1", "1"),
                          W::tCategory(2, "甲", "50A", "5000"), W::tCategory(3, "乙", "50B", "5001")});
        // Zeroed first, because only two characters are copied into the code and no terminator
        // comes with them. The group takes in categories 0 to 3, the last one included.
        T_NameCategoryGroup g{};
        g.iFirst = 0;
        g.iLast = 3;
        std::memcpy(g.szCode, "00", 2);
        w.vAddGroups({g});
        const std::vector<uint8_t> a = w.aImage();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test works
        // on a table that did not load.
        ASSERT_TRUE(m_tTable.bLoadImage(a.data(), static_cast<int64_t>(a.size()), 8));
    }
    std::vector<uint16_t> aScope(int iScope, bool bExpect = true) {
        std::vector<T_StockInfoKeys> v;
        C_FS2StockPool p(&m_tTable);
        EXPECT_EQ(p.bCollectByScope(iScope, v), bExpect) << iScope;
        std::vector<uint16_t> a;
        for (const T_StockInfoKeys& k : v) a.push_back(k.wCode());
        return a;
    }
    C_StockNameTable m_tTable;
};

}  // namespace

TEST_F(FS2Pool, ScopesListTheirCategoriesInOrderWithoutDeDuplicating) {
    // Category "0" gives 2330 and 2002, then "5000" gives 2330 again, and "1" and "5001" give 6488
    // each. A stock in two categories therefore comes twice.
    EXPECT_EQ(aScope(kFS2ScopeAll), (std::vector<uint16_t>{2330, 2002, 2330, 6488, 6488}));
    EXPECT_EQ(aScope(kFS2ScopeListed), (std::vector<uint16_t>{2330, 2002, 2330}));
    EXPECT_EQ(aScope(kFS2ScopeOtc), (std::vector<uint16_t>{6488, 6488}));
    EXPECT_EQ(aScope(kFS2ScopeListed50), (std::vector<uint16_t>{2330}));
    EXPECT_EQ(aScope(kFS2ScopeOtc50), (std::vector<uint16_t>{6488}));
    // The self-select scope is not filled from the name table, so the pool answers it like the
    // unknown scope 42: false and an empty list.
    EXPECT_EQ(aScope(kFS2ScopeSelf, false), (std::vector<uint16_t>{}));
    EXPECT_EQ(aScope(42, false), (std::vector<uint16_t>{}));
}

TEST_F(FS2Pool, AMissingCategoryFailsWithTheScopesTrace) {
    C_FS2StockPool p(&m_tTable);
    std::vector<T_StockInfoKeys> v;
    EXPECT_FALSE(p.bCollectCategory(-1, v, -1));
    // Never loaded, so it has no category to find; the scope fails and adds nothing to the list.
    C_StockNameTable tEmpty;
    C_FS2StockPool pNone(&tEmpty);
    EXPECT_FALSE(pNone.bCollectByScope(kFS2ScopeListed, v));
    EXPECT_TRUE(v.empty());
}

TEST(FS2ListNames, SelfSelectAndPotentialLists) {
    EXPECT_EQ(sFS2SelfListName(0), "USERST0.DAT");
    EXPECT_EQ(sFS2SelfListName(9), "USERST9.DAT");
    // List 0 has no number and an extension in capitals, the others two digits and small letters.
    // The names have to match to the letter.
    EXPECT_EQ(sFS2PotentialListName(0), "FS_STK.DAT");
    EXPECT_EQ(sFS2PotentialListName(1), "FS_STK01.dat");
    EXPECT_EQ(sFS2PotentialListName(9), "FS_STK09.dat");
}

namespace {

class FS2Files : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        // The folder name is global, so the old one is kept and put back in TearDown, before the
        // temporary folder is removed.
        m_sOldNames = sNameTableFolder();
        vSetNameTableFolder("SYSTEM\\");
    }
    void TearDown() override {
        vSetNameTableFolder(m_sOldNames);
        vRemoveRoot();
    }
    std::string sPath(const char* psz) const { return m_sRoot + "/SYSTEM/" + psz; }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before vAge or a reader opens it.
    void vPut(const char* psz, const std::string& s) const { std::ofstream(sPath(psz), std::ios::binary) << s; }
    // The file's time moved by the seconds against the result file's.
    void vAge(const char* psz, int iSeconds) const {
        // The result file has to exist by now, since its time is the base. Negative seconds make
        // the other file older than the result, positive ones newer.
        const auto t = std::filesystem::last_write_time(sPath(kFS2ResultFile));
        std::filesystem::last_write_time(sPath(psz), t + std::chrono::seconds(iSeconds));
    }
    // The base request: self-select list 1, a condition on output 0 and one display item on output
    // 4 in slot 2. Each call gives a fresh copy that a test can change.
    static T_FS2SearchSetting tSetting() {
        T_FS2SearchSetting t;
        t.iScope = kFS2ScopeSelf;
        t.iList = 1;
        t.tSearch = tFS2Ref("0");
        t.atDisplay[2] = tFS2Ref("4");
        return t;
    }
    std::string m_sOldNames;
};

}  // namespace

TEST_F(FS2Files, ResultAndKeyFilesRoundTripAndCheckTheirLength) {
    T_FS2Result r;
    r.tKey = tFS2Key(0, 2330);
    r.vSetValue(5, 1.25);
    const T_FS2SearchSetting t = tSetting();
    ASSERT_TRUE(bWriteFS2Result({r, r}, t, -1));
    // A row is 59 bytes: a key of 11 and six doubles of 8. The 1235 bytes before the rows begin
    // with the two-byte count.
    EXPECT_EQ(std::filesystem::file_size(sPath(kFS2ResultFile)), 1235u + 2 * 59);
    std::vector<T_FS2Result> v;
    T_FS2SearchSetting tRead;
    ASSERT_TRUE(bReadFS2Result(v, tRead, -1));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].dValue(5), 1.25);
    EXPECT_EQ(std::memcmp(&tRead, &t, sizeof t), 0);

    ASSERT_TRUE(bWriteSelfIDFile({tFS2Key(0, 1), tFS2Key(1, 2), tFS2Key(0, 3)}, -1));
    // Two bytes of count, then 11 for each key: 35 bytes for three keys.
    EXPECT_EQ(std::filesystem::file_size(sPath(kFS2SelfIDFile)), 2u + 3 * 11);
    std::vector<T_StockInfoKeys> vKeys;
    ASSERT_TRUE(bReadSelfIDFile(vKeys, -1));
    ASSERT_EQ(vKeys.size(), 3u);
    EXPECT_EQ(vKeys[1].wKind(), 1);

    // Damaged: one byte more, a count larger than the file, one byte alone, a negative count.
    const std::string sGood = sFS2ResultBytes({r}, t);
    std::string sBig = sGood;
    // The count stands first with its low byte in front, so the file now claims five rows and
    // holds one.
    sBig[0] = 5;
    for (const std::string& s : {sGood + '\0', sBig, std::string(1, '\1'), std::string("\xFF\xFF") + sGood.substr(2)}) {
        vPut(kFS2ResultFile, s);
        EXPECT_FALSE(bReadFS2Result(v, tRead, -1)) << s.size();
        // The vector held the rows of the good read above. A failed read has to empty it, so that
        // a caller cannot take old rows for new ones.
        EXPECT_TRUE(v.empty());
        vPut(kFS2SelfIDFile, s);
        EXPECT_FALSE(bReadSelfIDFile(vKeys, -1)) << s.size();
        EXPECT_TRUE(vKeys.empty());
    }
}

TEST_F(FS2Files, AStoredResultIsReusedOnlyWhenNothingThatDecidesItChanged) {
    struct T_Case {
        const char* pszWhat;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*fnChange)(T_FS2SearchSetting&);
        const char* pszNewer;  // a file made newer than the result
        bool bReused;
    };
    const T_Case aCases[] = {
        {"unchanged", [](T_FS2SearchSetting&) {}, nullptr, true},
        {"a parameter", [](T_FS2SearchSetting& t) { t.tSearch.vSetParam(0, 20); }, nullptr, false},
        {"a display item's period", [](T_FS2SearchSetting& t) { t.atDisplay[2].wPeriod = 3; }, nullptr, false},
        {"the minutes", [](T_FS2SearchSetting& t) { t.tSearch.wMinutes = 5; }, nullptr, false},
        {"potential group 1 to 2",
         [](T_FS2SearchSetting& t) {
             t.iScope = kFS2ScopePotential;
             t.iList = 2;
         },
         nullptr, false},
        {"the list number", [](T_FS2SearchSetting& t) { t.iList = 2; }, nullptr, false},
        {"a newer name table", [](T_FS2SearchSetting&) {}, "XNAME8.STK", false},
        {"a newer TELTRANS.TIM", [](T_FS2SearchSetting&) {}, "TELTRANS.TIM", false},
    };
    for (const T_Case& c : aCases) {
        T_FS2SearchSetting tStored = tSetting();
        // Puts the stored setting into the potential scope as well, so that the list number, 1
        // against 2, is the only difference in this case.
        if (std::string(c.pszWhat) == "potential group 1 to 2") tStored.iScope = kFS2ScopePotential;
        // The rows do not matter here, so an empty result is stored. It has to be written before
        // vAge, which measures from its time.
        ASSERT_TRUE(bWriteFS2Result({}, tStored, -1));
        // Older marker files are there in every case.
        for (const char* psz : {"XNAME8.STK", "TELTRANS.TIM"}) {
            vPut(psz, "x");
            vAge(psz, -10);
        }
        if (c.pszNewer) vAge(c.pszNewer, 10);
        T_FS2SearchSetting tCurrent = tStored;
        c.fnChange(tCurrent);
        EXPECT_EQ(bSameFS2Setting(tStored, tCurrent, -1), +c.bReused) << c.pszWhat;
        // The comparison also acts: when the stored result no longer fits, bSameFS2Setting deletes
        // the file, and when it fits the file stays.
        EXPECT_EQ(std::filesystem::exists(sPath(kFS2ResultFile)), +c.bReused) << c.pszWhat;
    }
}

TEST_F(FS2Files, ACategoryNumberCountsOnlyForTheCategoryScope) {
    T_FS2SearchSetting a = tSetting(), b = tSetting();
    a.iScope = b.iScope = kFS2ScopeListed;
    // The numbers differ in both checks, 3 against the default; only the scope decides whether
    // that counts.
    a.iCategory = 3;
    EXPECT_TRUE(bSameFS2References(a, b));
    a.iScope = b.iScope = kFS2ScopeCategory;
    EXPECT_FALSE(bSameFS2References(a, b));
    // This test has stored no result, and deleting one that is not there still counts as success.
    EXPECT_TRUE(bDeleteFS2Result(-1));
}

namespace {

// Keeps the calls as text in their order, so one comparison covers which calls came, with what
// arguments, and that no others did.
class C_FS2FakeResultTarget : public I_FS2ResultTarget {
public:
    bool bShowResult(int iWindow) override {
        m_vCalls.push_back("show " + std::to_string(iWindow));
        return true;
    }
    void vShowError(const std::string& s) override { m_vCalls.push_back("error " + s); }
    int iSaveResultsAsPotential(int iGroup, int iWindow) override {
        m_vCalls.push_back("save " + std::to_string(iGroup) + " " + std::to_string(iWindow));
        // A number that no search here would find, so a test can tell that the caller passes on
        // this return value and not its own count.
        return 7;
    }
    std::vector<std::string> m_vCalls;
};

// The driver over the fakes, with self-select list 1 of the calling window
// and the small name table installed for the lists' keys.
class FS2Driver : public FS2Files {
protected:
    void SetUp() override {
        FS2Files::SetUp();
        vSetFS2Commodities(&m_tCommodities);
        vSetFS2TemplateMaker([this] { return std::make_unique<C_FS2FakeTemplate>(m_w); });
        vSetFS2ResultTarget(&m_tTarget);
        // Stocks 1 and 3 end in 1 and pass the condition, stock 2 ends in 0 and does not. Output
        // 4, the display item's, has no canned series and so reads as 0.
        for (uint16_t w : {1, 2, 3}) m_w.mSeries[w][0] = {double(w % 2)};
    }
    void TearDown() override {
        vSetFS2ResultTarget(nullptr);
        vSetFS2Commodities(nullptr);
        vSetFS2TemplateMaker(nullptr);
        vSetFS2Callbacks(nullptr, nullptr);
        FS2Files::TearDown();
    }
    void vSelfList(const std::vector<uint16_t>& aCodes) {
        std::vector<T_StockInfoKeys> v;
        for (uint16_t w : aCodes) v.push_back(tFS2Key(0, w));
        // A fatal assertion inside a helper leaves only the helper; the test that called it goes
        // on.
        ASSERT_TRUE(bWriteSelfIDFile(v, -1)) << "scratch";
        // The list itself, written as the list editor does.
        C_StockListFile f;
        // The name that goes with list number 1, the one tSetting asks for.
        f.m_sListName = "USERST1.DAT";
        f.vSetGroupKeys(v);
        ASSERT_TRUE(f.bSave(f.m_sListName));
        // The scratch key file goes away again, so whatever vStoredKeys finds later was written by
        // the search itself.
        std::filesystem::remove(sPath(kFS2SelfIDFile));
    }
    std::vector<T_StockInfoKeys> vStoredKeys() {
        std::vector<T_StockInfoKeys> v;
        // The return value is not needed: a failed read leaves the list empty, and the size checks
        // show it.
        bReadSelfIDFile(v, -1);
        return v;
    }
    C_FS2FakeCommodities m_tCommodities;
    T_FS2FakeWorld m_w;
    C_FS2FakeResultTarget m_tTarget;
};

}  // namespace

TEST_F(FS2Driver, ASelfSelectSearchIsReusedUntilItsListChanges) {
    vSelfList({1, 2, 3});
    C_FS2Searcher s;
    ASSERT_TRUE(s.bSearch(tSetting()));
    EXPECT_FALSE(s.bReusedLast());
    EXPECT_EQ(m_w.vExecuted.size(), 3u + 2u) << "the condition over three, the display item over two";
    EXPECT_EQ(vStoredKeys().size(), 3u);
    std::vector<T_FS2Result> v;
    T_FS2SearchSetting t;
    ASSERT_TRUE(bReadFS2Result(v, t, -1));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].tKey.wCode(), 3);
    // Slot 2 has a display item and carries 1, the unused slot 0 carries -1.
    EXPECT_EQ(+t.aiCompiled[2], 1);
    EXPECT_EQ(+t.aiCompiled[0], -1);
    EXPECT_EQ(+t.tSearch.wPeriod, 3) << "the file carries the platform's period";
    EXPECT_EQ(m_tTarget.m_vCalls, (std::vector<std::string>{"show -1"}));

    // Emptied so that the next check can show that no template ran at all.
    m_w.vExecuted.clear();
    // The request again holds the screen's period 0 while the stored file holds 3. It is still
    // reused, so the two are compared after conversion.
    ASSERT_TRUE(s.bSearch(tSetting()));
    EXPECT_TRUE(s.bReusedLast());
    EXPECT_TRUE(m_w.vExecuted.empty());

    vSelfList({1, 3});
    ASSERT_TRUE(s.bSearch(tSetting()));
    EXPECT_FALSE(s.bReusedLast());
    // Both remaining stocks pass the condition, so each runs once for it and once for the display
    // item.
    EXPECT_EQ(m_w.vExecuted.size(), 2u + 2u);
    EXPECT_EQ(vStoredKeys().size(), 2u) << "the key file follows the list";
}

TEST_F(FS2Driver, EscLeavesNoResultAndShowsNothing) {
    vSelfList({1, 2, 3});
    C_FS2Searcher s;
    ASSERT_TRUE(s.bSearch(tSetting()));
    m_tTarget.m_vCalls.clear();
    T_FS2SearchSetting t = tSetting();
    // Without a changed parameter the stored result would be reused, and the run that is to be
    // stopped would not start.
    t.tSearch.vSetParam(1, 3);
    m_w.mSeries.clear();
    // A stop during the run (the stop request; ESC takes the same way out of the engine).
    N_Alarm::g_bRobotAbort = true;
    // A stop is not a failure, so the search returns true. The result of the first search is gone
    // all the same, and nothing is shown.
    EXPECT_TRUE(s.bSearch(t));
    // The driver's TearDown does not reset this flag, so the test has to.
    N_Alarm::g_bRobotAbort = false;
    EXPECT_FALSE(std::filesystem::exists(sPath(kFS2ResultFile)));
    EXPECT_TRUE(m_tTarget.m_vCalls.empty());
}

TEST_F(FS2Driver, FailuresAndTheRobotsEntry) {
    vSelfList({1, 2, 3});
    C_FS2Searcher s;
    m_w.bFailAdd = true;
    EXPECT_FALSE(s.bSearch(tSetting()));
    EXPECT_EQ(s.iSearchForRobot(tSetting(), 3, 0), 0);
    // One error from each of the two entries. The plain search reports it and returns false, the
    // robot's reports it and returns 0.
    EXPECT_EQ(m_tTarget.m_vCalls, (std::vector<std::string>(2, "error 設定公式[ G.F ]失敗\n")));
    m_tTarget.m_vCalls.clear();
    m_w.bFailAdd = false;
    T_FS2SearchSetting t = tSetting();
    // An unknown scope fails while the candidates are collected: no error is shown and no result
    // is stored.
    t.iScope = 42;
    EXPECT_FALSE(s.bSearch(t));
    EXPECT_FALSE(std::filesystem::exists(sPath(kFS2ResultFile)));
    EXPECT_TRUE(m_tTarget.m_vCalls.empty());

    // Neither a condition nor display items: the candidates, no stock run, an empty result stored.
    T_FS2SearchSetting tEmpty;
    tEmpty.iScope = kFS2ScopeSelf;
    tEmpty.iList = 1;
    // Having nothing to compute is a finished search, not a failure, so a readable file with no
    // rows is written.
    ASSERT_TRUE(s.bSearch(tEmpty));
    EXPECT_TRUE(m_w.vExecuted.empty());
    std::vector<T_FS2Result> v;
    T_FS2SearchSetting tRead;
    EXPECT_TRUE(bReadFS2Result(v, tRead, -1));
    EXPECT_TRUE(v.empty());

    // The search finds two stocks, but the 7 comes from the target that saves them. The group, 3,
    // and the window, 0, are passed on as given.
    EXPECT_EQ(s.iSearchForRobot(tSetting(), 3, 0), 7);
    EXPECT_EQ(m_tTarget.m_vCalls.back(), "save 3 0");
}

// The robot's search tells a failure (-1) and a stop (0) from a finished
// search (1), whatever number of stocks it found.
TEST_F(FS2Driver, TheRobotsSearchGivesItsOutcomeApartFromTheCount) {
    vSelfList({1, 2, 3});
    // All three stocks pass, so a returned 1 cannot be mistaken for the number found.
    for (uint16_t w : {1, 2, 3}) m_w.mSeries[w][0] = {1};
    C_FS2Searcher s;
    m_w.bFailAdd = true;
    EXPECT_EQ(s.iRunForRobot(tSetting(), 0), -1);
    m_w.bFailAdd = false;
    N_Alarm::g_bRobotAbort = true;
    EXPECT_EQ(s.iRunForRobot(tSetting(), 0), 0);
    N_Alarm::g_bRobotAbort = false;
    // Neither the failure nor the stop may leave a result; only the finished search below does.
    EXPECT_FALSE(std::filesystem::exists(sPath(kFS2ResultFile)));
    EXPECT_EQ(s.iRunForRobot(tSetting(), 0), 1);
    EXPECT_TRUE(std::filesystem::exists(sPath(kFS2ResultFile)));
    EXPECT_EQ(m_tTarget.m_vCalls.size(), 1u) << "only the failure's error, no result screen and no saving";
}

TEST_F(FS2Engine, TheTestMarketsScopesListListedBeforeOtc) {
    const N_QuoteServer::C_MarketData tMarket(1, N_QuoteServer::E_Universe::kSmall, 5000, 12, 2026, 17);
    const std::vector<uint8_t> a = tMarket.vNameTable();
    C_StockNameTable tTable;
    ASSERT_TRUE(tTable.bLoadImage(a.data(), static_cast<int64_t>(a.size()), 8));
    std::vector<uint16_t> aListed, aOtc;
    // The expected lists are taken from the universe in its own order, apart from the name table,
    // so they check both which stocks a scope lists and in what order.
    for (const auto& s : tMarket.rUniverse().vStocks()) {
        if (s.byMarket == N_QuoteServer::kMarketListed) aListed.push_back(s.wCode);
        if (s.byMarket == N_QuoteServer::kMarketOtc) aOtc.push_back(s.wCode);
    }
    // Two empty lists would be equal too and the comparisons below would prove nothing.
    ASSERT_FALSE(aListed.empty());
    ASSERT_FALSE(aOtc.empty());
    auto aScope = [&](int iScope) {
        std::vector<T_StockInfoKeys> v;
        C_FS2StockPool p(&tTable);
        EXPECT_TRUE(p.bCollectByScope(iScope, v)) << iScope;
        std::vector<uint16_t> aCodes;
        for (const T_StockInfoKeys& k : v) aCodes.push_back(k.wCode());
        return aCodes;
    };
    // The scope over all markets has to be the listed stocks followed by the OTC ones. The
    // comparison is exact, so a stock listed twice would fail it, unlike in the small table above
    // where repeats are expected.
    std::vector<uint16_t> aAll = aListed;
    aAll.insert(aAll.end(), aOtc.begin(), aOtc.end());
    EXPECT_EQ(aScope(kFS2ScopeListed), aListed);
    EXPECT_EQ(aScope(kFS2ScopeOtc), aOtc);
    EXPECT_EQ(aScope(kFS2ScopeAll), aAll);
}
