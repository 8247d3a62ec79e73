// The hot-stock page: its settings record "rt_sort.dat" (corrections and
// write-back), the ranking values and box texts, the intersection of the two
// top lists over a small universe, the shared check clock with its wrap
// rule, the settings form and key M on the quote main screen.
#include "QuoteTestFixture.h"
#include "support/FakeRecordKernel.h"
#include "support/FakeRecordLink.h"
#include "support/TraceCapture.h"
#include "support/TestOutput.h"

#include "decode/CurStatus.h"
#include "decode/NameTableWriter.h"
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/SurfacePng.h"
#include "foundation/AppFolders.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CurValueReader.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/quote/HotStockPage.h"
#include "screens/quote/QuoteMain.h"
#include "shell/AppAccessors.h"

#include <filesystem>
#include <climits>
#include <cstring>
#include <fstream>
#include <map>

namespace {

// The old current tables of the test: one plain array per kind.
class C_Tables : public I_StatusTables {
public:
    const T_OldCurTable* pOldCurTable(int iKind) override {
        auto it = m_mTables.find(iKind);
        return it == m_mTables.end() ? nullptr : &it->second;
    }
    bool bTradeSession(uint16_t&, uint32_t&) override { return false; }
    C_DyCommodityTable* pRecordTable(bool) override { return nullptr; }
    bool bHasDynamicNameTable() override { return false; }
    bool bFindDynamicName(const uint8_t (&)[10], int32_t&, uint16_t&) override { return false; }
    int iDynamicNameCount() override { return 0; }
    bool bDynamicNameEntry(int, std::string&, uint16_t&, int32_t&) override { return false; }
    int iOldNameCount(int) override { return 0; }
    bool bOldNameEntry(int, int, std::string&, uint16_t&) override { return false; }
    int iFindStockRow(int, uint16_t) override { return -1; }
    int iGetRowInfo(const T_CommodityLocator&) override { return -1; }
    void vShowCommodityBox(const T_CommodityLocator&) override {}
    bool bListIndexMembers(const char*, std::vector<T_IndexMember>&) override { return false; }
    int iSendPacketToTS(int, const uint8_t*, int) override { return 0; }

    // Kind-0 rows of 92 bytes, each starting with its 76-byte record.
    void vSetKind0(const std::vector<T_CUR_STATUS>& v) {
        m_vKind0.assign(v.size() * 92, 0);
        for (size_t i = 0; i < v.size(); ++i) std::memcpy(m_vKind0.data() + i * 92, &v[i], sizeof v[i]);
        m_mTables[0] = T_OldCurTable{static_cast<int32_t>(v.size()), static_cast<int32_t>(v.size()), {m_vKind0.data()}};
    }
    std::map<int, T_OldCurTable> m_mTables;
    std::vector<uint8_t> m_vKind0;
};

T_CUR_STATUS tRecord(int32_t ref, int32_t last, int32_t volume) {
    T_CUR_STATUS r{};
    r.lRefPrice = ref;
    r.lPrice = last;
    r.lHigh = std::max(ref, last);
    r.lLow = std::min(ref, last);
    r.lTotalVolume = volume;
    r.lYestVolume = 1000;
    return r;
}

// A name table of kind-0 stocks with codes "S00", "S01" ...
void vInstallNames(int n) {
    using W = C_NameTableWriter;
    W w;
    // The kind directory: categories 0-2 name the markets of kinds 0-2.
    w.vAddHeader({0, 2, 0, 0, 0, 0, 0, 0});
    std::vector<T_StockNameRecord> v;
    for (int i = 0; i < n; ++i) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "S%02d", i);
        v.push_back(C_NameTableWriter::tStock(0, static_cast<uint16_t>(1000 + i), sz, sz));
    }
    w.vAddStocks(v);
    w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "上櫃", "K1", "1"),
                      W::tCategory(2, "權證", "K2", "2")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
    vInstallStockNameTable(p.release());
    vSetOldKindCount(0, n);
}

std::string sFileBytes(const std::string& sWin) {
    std::ifstream f(N_Platform::sNativePath(sWin), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void vWriteFile(const std::string& sWin, const std::string& s) {
    std::ofstream f(N_Platform::sNativePath(sWin), std::ios::binary | std::ios::trunc);
    f.write(s.data(), std::streamsize(s.size()));
}

std::string sRecordBytes(std::initializer_list<int16_t> v) {
    std::string s;
    for (int16_t x : v) {
        s.push_back(static_cast<char>(static_cast<uint16_t>(x) & 0xFF));
        s.push_back(static_cast<char>(static_cast<uint16_t>(x) >> 8));
    }
    return s;
}

// A text with the small digits marked: 0x10-0x19 read as "_0" ... "_9".
std::string sMarked(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c >= 0x10 && c <= 0x19) {
            o += '_';
            o += static_cast<char>(c + 0x20);
        } else {
            o += c;
        }
    }
    return o;
}

// A wait that no scripted key ends is a fault of the page: after 1000 s on
// the manual clock the host asks the program to close, so the test fails
// instead of running on.
class C_GuardHost : public guitest::C_ScriptedHost {
public:
    void vSleep(uint32_t ms) override {
        C_ScriptedHost::vSleep(ms);
        if (++m_iSleeps > 100000) m_bExit = true;
        if (m_log.size() > (1u << 20)) m_log.clear();
    }
    int m_iSleeps = 0;
};

class HotStockTest : public quotetest::C_QuoteScreenTest {
protected:
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        m_pHost.reset();
        m_pHost.reset(new C_GuardHost());
        m_pHost->m_clock.m_dwTick = 100000;
        // The program's data folder always has SYSTEM\, where rt_sort.dat goes.
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        vSetStatusTables(&m_tables);
        vAttachOldKindCounts();
        vResetHotStockCheckClock();
    }
    void TearDown() override {
        vSetStatusTables(nullptr);
        vFreeNameTables();
        for (int k = 0; k < 8; ++k) vSetOldKindCount(k, 0);
        C_QuoteScreenTest::TearDown();
    }
    std::string sSettingsFile() const { return sTaskFile("rt_sort.dat"); }
    C_Tables m_tables;
};

}  // namespace

TEST_F(HotStockTest, AMissingOrShortFileGivesTheDefaultsWrittenBack) {
    const std::string sDefaults = sRecordBytes({0, -1, 0, 1, 99, 99, 990, 0, 0});
    for (const std::string& sBefore : {std::string(), std::string("\x01\x02\x03", 3)}) {
        if (sBefore.empty()) std::remove(N_Platform::sNativePath(sSettingsFile()).c_str());
        else vWriteFile(sSettingsFile(), sBefore);
        T_HotStockSettings t;
        EXPECT_FALSE(t.bRead());
        EXPECT_EQ(0, t.nFunction);
        EXPECT_EQ(sDefaults, sFileBytes(sSettingsFile())) << sBefore.size();
    }
}

TEST_F(HotStockTest, StoredFieldsAreCorrectedInRecordOrderAndWrittenBack) {
    struct {
        std::string sStored, sExpected;
    } cases[] = {
        // universe 7 -> 0; kind 9 -> 0 (condition 1) and 1 (condition 2)
        {sRecordBytes({7, -1, 9, 9, 10, 10, 990, 0, 1}), sRecordBytes({0, -1, 0, 1, 10, 10, 990, 0, 1})},
        // universe 5 stays; its category is only -1
        {sRecordBytes({5, 3, 0, 1, 10, 10, 990, 0, 1}), sRecordBytes({5, -1, 0, 1, 10, 10, 990, 0, 1})},
        // listed category 22 of 23 stays, 23 does not; OTC 27 of 28 stays
        {sRecordBytes({0, 23, 0, 1, 10, 10, 990, 0, 1}), sRecordBytes({0, -1, 0, 1, 10, 10, 990, 0, 1})},
        // N above 99, negative times and a time past 330 s, function 2
        {sRecordBytes({1, 30, 2, 3, 100, -1, -5, 32700, 2}), sRecordBytes({1, -1, 2, 3, 99, 99, 990, 0, 0})},
    };
    for (const auto& c : cases) {
        vWriteFile(sSettingsFile(), c.sStored);
        T_HotStockSettings t;
        EXPECT_FALSE(t.bRead());
        EXPECT_EQ(c.sExpected, sFileBytes(sSettingsFile()));
    }
    const std::string sGood = sRecordBytes({1, 27, 6, 5, 0, 0, 32670, 198, 1});
    vWriteFile(sSettingsFile(), sGood);
    T_HotStockSettings t;
    EXPECT_TRUE(t.bRead());
    EXPECT_EQ(27, t.nCategory);
    EXPECT_EQ(sGood, sFileBytes(sSettingsFile()));
}

TEST(HotStockValues, KindsAndTheirZeroConditions) {
    T_CUR_STATUS up = tRecord(10000, 10500, 300);   // +5%
    up.lHigh = 10600;
    up.lLow = 9900;
    up.lOuterVolume = 50;   // the buy side
    up.lInnerVolume = 200;  // the sell side
    const T_CUR_STATUS flat = tRecord(10000, 10000, 400);
    T_CUR_STATUS huge = tRecord(10000, 10500, 300);
    huge.lOuterVolume = 1;
    huge.lInnerVolume = 100000000;
    struct {
        int32_t iKind;
        const T_CUR_STATUS* p;
        int32_t lValue;
    } cases[] = {
        {0, &up, 300},   {1, &up, 500},    {2, &up, -500},  {3, &up, 700},   {4, &up, 3000},
        {5, &up, 25},    {6, &up, 400000}, {1, &flat, 0},   {2, &flat, 0},   {3, &flat, 0},
        {0, nullptr, 0}, {1, nullptr, 0},  {6, &huge, INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(c.lValue, lHotRankValue(c.iKind, c.p)) << c.iKind << " " << c.lValue;
    EXPECT_EQ(0, lHotRankValue(5, &flat)) << "no sell side";
    EXPECT_EQ(-500, lHotFuturesValue(2, 9900, 10600, 10000, 10500, 7));
    EXPECT_EQ(0, lHotFuturesValue(4, 9900, 10600, 10000, 10500, 7));
}

TEST(HotStockValues, BoxTextsWithSmallDigitsAndColours) {
    struct {
        int32_t iKind, v;
        const char* pszText;
        int32_t iColor;
    } cases[] = {
        {0, 1234, "  1234", 15},
        {0, 0, "     0", 15},
        {1, 5, "0_0_5%", 12},
        {1, 1234, "12_3%", 12},
        {1, -567, "5_6_7%", 11},
        {1, 0, "", 11},
        {2, 250, "2_5_0%", 11},
        {2, -250, "2_5_0%", 12},
        {3, 50, " 0_5_0%", 15},
        {3, 5, " 0_0_5%", 15},
        {3, 1234, "12_3_4%", 15},
        {4, 12345, "123_4_5%", 15},
        {4, 50, "  0_5_0%", 15},
        {4, 123456, "1234_5%", 15},
        {5, 150, "   1_5_0", 12},
        {5, 25, "   0_2_5", 11},
        {6, 400000, "   0_2_5", 11},
        {6, 0, "", 15},
    };
    for (const auto& c : cases) {
        int32_t iColor = -1;
        EXPECT_EQ(c.pszText, sMarked(sHotRankValueText(c.iKind, c.v, iColor))) << c.iKind << " " << c.v;
        EXPECT_EQ(c.iColor, iColor) << c.iKind << " " << c.v;
    }
}

TEST(HotStockClock, TheDueTestAndItsCounterWrap) {
    struct {
        uint32_t dwNow, dwNext;
        bool bDue;
    } cases[] = {
        {1000, 1000, true},        {999, 1000, false},          {0x0FFFFFFF, 0xF0000000, true},
        {0x10000000, 0xF0000000, false}, {0x0FFFFFFF, 0xEFFFFFFF, false}, {0xFFFFFFFF, 0xF0000000, true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bDue, bHotCheckDue(c.dwNow, c.dwNext)) << std::hex << c.dwNow << " " << c.dwNext;
}

TEST_F(HotStockTest, AStockInBothTopListsIsShownOnceInItsFirstRankingRow) {
    // 12 stocks; by volume S00 is first ... S11 last. The rises are chosen
    // so that S04 (5th by volume) is 8th by rise, S02 (3rd by volume) is
    // 11th, S07 has last = reference (rise 0, 10th).
    const int32_t rises[12] = {900, 800, -100, 700, 200, 600, 500, 0, 400, 150, -200, 1000};
    std::vector<T_CUR_STATUS> v;
    for (int i = 0; i < 12; ++i) v.push_back(tRecord(10000, 10000 + rises[i], 2000 - 100 * i));
    vInstallNames(12);
    m_tables.vSetKind0(v);
    T_HotStockSettings t;
    t.nUniverse = 0;
    t.nKind1 = 0;
    t.nKind2 = 1;
    t.nTop1 = t.nTop2 = 10;
    C_HotStockPage page(t);
    ASSERT_EQ(12, page.iCandidateCount());
    const auto found = page.vRankAndIntersect();
    std::vector<std::string> vCodes;
    for (const auto& f : found) vCodes.push_back(f.sCode);
    // Top 10 by volume: S00..S09; top 10 by rise: all but S02 and S10.
    EXPECT_EQ((std::vector<std::string>{"S00", "S01", "S03", "S04", "S05", "S06", "S07", "S08", "S09"}), vCodes);
    ASSERT_GE(found.size(), 4u);
    EXPECT_EQ(1600, found[3].lValue1);
    EXPECT_EQ(200, found[3].lValue2);
    int32_t iColor = 0;
    EXPECT_EQ("", sHotRankValueText(1, found[6].lValue2, iColor)) << "S07's rise 0 is not written";
}

TEST_F(HotStockTest, NothingFoundOrNoCandidatesShowsNoBox) {
    vInstallNames(3);
    m_tables.vSetKind0({tRecord(100, 110, 10), tRecord(100, 90, 20), tRecord(100, 95, 30)});
    T_HotStockSettings t;
    t.nKind1 = 0;   // by volume the top one is the third stock
    t.nKind2 = 1;   // by rise the first
    t.nTop1 = t.nTop2 = 1;
    EXPECT_TRUE(C_HotStockPage(t).vRankAndIntersect().empty());
    t.nUniverse = 2;   // no warrants in the table
    C_HotStockPage none(t);
    EXPECT_EQ(0, none.iCandidateCount());
    EXPECT_TRUE(none.vRankAndIntersect().empty());
    t.nUniverse = 0;
    t.nTop1 = 0;
    EXPECT_TRUE(C_HotStockPage(t).vRankAndIntersect().empty());
}

TEST_F(HotStockTest, ChecksRunOnTheSharedClockAndTheBoxClearsAfterItsTime) {
    vInstallNames(2);
    m_tables.vSetKind0({tRecord(100, 110, 50), tRecord(100, 90, 20)});
    T_HotStockSettings t;
    t.nTop1 = t.nTop2 = 1;
    t.nInterval = 990;   // 10 s
    t.nClear = 198;      // 2 s
    C_HotStockPage page(t);
    m_pHost->m_clock.m_dwTick = 500000;
    EXPECT_TRUE(page.bCheck()) << "the first check of the process is due at once";
    const uint32_t dwShownUntil = m_pHost->m_clock.m_dwTick;
    EXPECT_GE(dwShownUntil - 500000, 2000u);
    EXPECT_LT(dwShownUntil - 500000, 2100u);
    // A second page of another screen shares the next-check time.
    C_HotStockPage other(t);
    m_pHost->m_clock.m_dwTick = dwShownUntil + 9000;
    EXPECT_FALSE(other.bCheck());
    m_pHost->m_clock.m_dwTick = dwShownUntil + 10101;
    m_pHost->vPost('x');
    EXPECT_TRUE(other.bCheck()) << "a key ends the box";
}

TEST_F(HotStockTest, TheFormStoresTheTypedValuesOnEscape) {
    // Field 1 (kind 1): RIGHT twice -> 漲/跌 -> kind 2; TAB; N1 "7"; TAB;
    // kind 2 stays; TAB; N2 "5"; TAB; universe RIGHT -> 上櫃股 (categories
    // follow); TAB: the category list; TAB; check time "1"; TAB; clear "3";
    // TAB; on; then ESC. The check time shows 10: BACKSPACE twice first,
    // a digit is appended to a field that is not full.
    for (int k : std::initializer_list<int>{135, 135, 9, '7', 9, 9, '5', 9, 135, 9, 9, 8, 8, '1', 9, '3', 9, 135, 27})
        m_pHost->vPost(k);
    T_HotStockSettings t;
    t.pEdit();
    EXPECT_EQ(2, t.nKind1);
    EXPECT_EQ(7, t.nTop1);
    EXPECT_EQ(1, t.nKind2);
    EXPECT_EQ(5, t.nTop2);
    EXPECT_EQ(1, t.nUniverse);
    EXPECT_EQ(-1, t.nCategory) << "所有股票";
    EXPECT_EQ(198, t.nInterval) << "1 s is raised to 2 s";
    EXPECT_EQ(297, t.nClear);
    EXPECT_EQ(1, t.nFunction);
    EXPECT_EQ(sRecordBytes({1, -1, 2, 1, 7, 5, 198, 297, 1}), sFileBytes(sSettingsFile()));
    // A time past the form's limit is stored as the limit.
    for (int k : std::initializer_list<int>{9, 9, 9, 9, 9, 9, 8, '9', '9', '9', 27}) m_pHost->vPost(k);
    t.pEdit();
    EXPECT_EQ(330 * 99, t.nInterval);
}

TEST_F(HotStockTest, KeyMOnTheQuoteMainScreenEditsTheSettingsAndTheBoxShows) {
    vInstallNames(2);
    m_tables.vSetKind0({tRecord(100, 110, 50), tRecord(100, 90, 20)});
    C_TraceCapture trace;
    // M, then in the form: N1 "1", N2 "1", TAB on to the last field, the
    // function on, ENTER there. The page then finds S00 (first by volume and by rise);
    // SPACE ends its box and ESC the screen.
    C_SHUTTLE shuttle;
    for (int k : std::initializer_list<int>{'M', 9, '1', 9, 9, '1', 9, 9, 9, 9, 9, 135, 13, 32, 27}) m_pHost->vPost(k);
    EXPECT_EQ(101, iQuoteMain(&shuttle));
    EXPECT_EQ(sRecordBytes({0, -1, 0, 1, 1, 1, 990, 0, 1}), sFileBytes(sSettingsFile()));
    EXPECT_TRUE(trace.bHasLineStarting("[C_HotStockPage] 找到熱門股 1 檔"));
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "hot_stock_box.png"));
}

TEST_F(HotStockTest, AStartWithTheFunctionOnRunsThePageAndTheBoxShowsOverTheGrid) {
    vInstallNames(2);
    m_tables.vSetKind0({tRecord(100, 110, 50), tRecord(100, 90, 20)});
    vWriteFile(sSettingsFile(), sRecordBytes({0, -1, 0, 1, 1, 1, 990, 0, 1}));
    C_TraceCapture trace;
    C_SHUTTLE shuttle;
    m_pHost->vPost(32);
    m_pHost->vPost(27);
    EXPECT_EQ(101, iQuoteMain(&shuttle));
    EXPECT_TRUE(trace.bHasLineStarting("[C_HotStockPage] 找到熱門股 1 檔"));
}

namespace {

// A futures kernel of the look-up list with its keys, and the record link's
// near/far value.
class C_FuturesKeys : public C_FakeRecordKernel {
public:
    explicit C_FuturesKeys(const char* pszName) : C_FakeRecordKernel(pszName) {}
    void vGetAllKeys(std::vector<T_StockInfoKeys>& v, const char*, const char*) override {
        v.insert(v.end(), m_vKeys.begin(), m_vKeys.end());
    }
    std::vector<T_StockInfoKeys> m_vKeys;
};
class C_KernelList : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};
class C_NearFarLink : public C_FakeLink {
public:
    int32_t iGetFuturesValue() override { return m_iValue; }
    int32_t m_iValue = 1;
};

T_StockInfoKeys tContractOf(uint8_t byMonth, uint8_t byRoute) {
    T_StockInfoKeys k;
    k.vSetNew(byRoute, 1, byMonth);
    return k;
}

}  // namespace

// Universes 3 (摩根) and 4 (台指): when the near and far months roll, the
// contracts are other ones though their number stays; the page collects them
// again when the futures kernel's near/far value changed, and on a change of
// their number, not otherwise.
TEST_F(HotStockTest, FuturesCandidatesAreCollectedAgainWhenTheMonthsRollOrTheirNumberChanges) {
    for (const auto& [iUniverse, pszKernel] : {std::pair{4, "台指"}, std::pair{3, "摩根"}}) {
        SCOPED_TRACE(pszKernel);
        C_FuturesKeys kernel(pszKernel);
        kernel.m_vKeys = {tContractOf(0x63, 0x94), tContractOf(0x64, 0x94)};
        C_KernelList list;
        list.vAdd(&kernel);
        N_ApKernel::vSetLookupManager(&list);
        C_NearFarLink link;
        vSetKernelRecordLink(&link);
        T_HotStockSettings t;
        t.nUniverse = static_cast<int16_t>(iUniverse);
        t.nKind1 = 0;
        t.nKind2 = 1;
        t.nTop1 = t.nTop2 = 10;
        C_HotStockPage page(t);
        auto vMonths = [&] {
            std::vector<int> v;
            for (const C_Commodity& c : page.vCommodities())
                v.push_back(c.pGetKey() ? c.pGetKey()->abyKey[0] : -1);
            return v;
        };
        EXPECT_EQ(vMonths(), (std::vector<int>{0x63, 0x64}));
        kernel.m_vKeys = {tContractOf(0x64, 0x94), tContractOf(0x65, 0x94)};
        page.vRankAndIntersect();
        EXPECT_EQ(vMonths(), (std::vector<int>{0x63, 0x64})) << "same number, no roll: the list stays";
        link.m_iValue = 2;
        page.vRankAndIntersect();
        EXPECT_EQ(vMonths(), (std::vector<int>{0x64, 0x65})) << "the roll: the new contracts";
        EXPECT_EQ(page.iCandidateCount(), 2);
        kernel.m_vKeys.push_back(tContractOf(0x66, 0x94));
        page.vRankAndIntersect();
        EXPECT_EQ(vMonths(), (std::vector<int>{0x64, 0x65, 0x66})) << "a new contract";
        vSetKernelRecordLink(nullptr);
        N_ApKernel::vSetLookupManager(nullptr);
    }
}
