/*
 * Opens the history file classes against a temporary folder and checks which file an open reaches,
 * which opens are refused, what limits apply, and how records are trimmed, deleted or renamed on
 * disk. Most tests are tables: a row holds a lambda that builds a new object and opens it, and a
 * loop below the table compares the result with the row and with the files then present. The
 * fixture supplies the shared state: the root folder, an in-memory source for the id map (m_xml)
 * and one for the limits (m_settings). Both must be filled before an object is built, since some
 * constructors load the map or read a limit. A single object is reused only where the test is
 * about state that lasts from one open to the next.
 */
#include "history/HisKinds.h"
#include "history/KindIndex.h"

#include "support/HisTestUtil.h"

#include "foundation/IniFile.h"

#include <functional>

namespace {

using his_test::C_Bytes;
using namespace KIV;

// Raw 11-byte key handed to the futures, option, institutional and large-trader opens. Its bytes
// decide the folders and the file name, so positions matter more than meaning here.
struct T_Key {
    uint8_t a[11] = {};
};
// Stops a member from being added or widened unnoticed, which would shift or lengthen the bytes
// the opens receive.
static_assert(sizeof(T_Key) == 11);

// Builds a key from the parts that show up in paths. The word is stored low byte first, so
// tKey(0x03, 0x0102, 0x12) gives bytes 03 02 01 12 and the path ".../12/0102/03": byte 3 is the
// outer folder, the word comes next as four hex digits, byte 0 names the file. Byte 4 is set by
// the tests that concern options.
T_Key tKey(uint8_t b0, uint16_t w1, uint8_t b3, uint8_t b4 = 0) {
    T_Key k;
    k.a[0] = b0;
    k.a[1] = static_cast<uint8_t>(w1 & 0xFF);
    k.a[2] = static_cast<uint8_t>(w1 >> 8);
    k.a[3] = b3;
    k.a[4] = b4;
    // A non-zero filler: if an open began to use this byte, 77 would turn up in a path or change
    // the outcome, where a zero could go unnoticed.
    k.a[7] = 0x77;  // bytes the paths do not use
    return k;
}

// Adds folder clearing and map loading to the shared fixture, for tests that run many cases in a
// single test body.
class HisKindsTest : public his_test::C_HisDirTest {
protected:
    // Removes the content but keeps the root itself, because the fixture and the opens go on using
    // that folder.
    void vEmptyRoot() {
        for (auto& e : std::filesystem::directory_iterator(m_sRoot)) std::filesystem::remove_all(e.path());
    }
    bool bRootEmpty() { return std::filesystem::is_empty(m_sRoot); }
    // Replaces the pairs and loads them at once, so the map is in force when the call returns.
    // Pairs keep their order, which matters when an id occurs twice.
    void vMap(std::vector<std::pair<std::string, std::string>> v) {
        m_xml.m_vPairs = std::move(v);
        vLoadKindIndexXml();
    }
};

// One open and the single file it must lead to. The record size is compared with the file's
// header, so a row pins the layout as well as the place.
struct T_PathCase {
    const char* pszName;
    std::function<bool()> fnOpen;
    const char* pszPath;  // created file, relative, '/'
    uint32_t uRecordSize;
    bool bMustExist;  // an existing-only open: it creates nothing
};

// Covers the path rules. A plain id is filed under its first two characters (2330 in 2/3/2330), a
// one-character id under just that one (5/5), and ids such as M_010300 go to Index unless the
// no-map open is used, which gives M/_/M_01 for M_01. Objects are mostly built read-only, yet rows
// with bMustExist false still expect the file to be created, holding a header and no records.
TEST_F(HisKindsTest, EachOpenReachesItsPath) {
    const T_Key kFut = tKey(0x03, 0x0102, 0x12);
    // The large-trader file is FF.TLD in both cases: the plain open wants FF in byte 0, while the
    // by-contract open takes a month such as 05 and still ends at FF.TLD.
    const T_Key kTop = tKey(0xFF, 0x0102, 0x12);
    const T_Key kMonth = tKey(0x05, 0x0102, 0x12);
    // A word below 0x100 has two accepted folder spellings, 0034 and 34, and the rows try both.
    // kWide, with 0x1234, has only the four-digit one.
    const T_Key kTfe = tKey(0xAB, 0x0034, 0x12);
    const T_Key kOpt = tKey(0x0C, 0x0034, 0x12, 1);
    const T_Key kWide = tKey(0xAB, 0x1234, 0x12);
    const std::vector<T_PathCase> vCases = {
        {"day", [] { return DayHisFile(true).bOpen("2330"); }, "HIS/DAY/2/3/2330", 46, false},
        {"day, one-character id", [] { return DayHisFile(false).bOpen("5"); }, "HIS/DAY/5/5", 46, false},
        {"day, index name", [] { return DayHisFile(true).bOpen("M_010300"); }, "HIS/DAY/Index/M_010300", 46, false},
        {"day, index open", [] { return DayHisFile(true).bOpenIndex("XYZ"); }, "HIS/DAY/Index/XYZ", 46, false},
        {"day, no map", [] { return DayHisFile(true).bOpenNoMap("M_01"); }, "HIS/DAY/M/_/M_01", 46, false},
        {"5-minute", [] { return MinHisFile(true).bOpen("2330", true); }, "HIS/MIN5/2/3/2330", 32, false},
        {"1-minute", [] { return MinHisFile(true).bOpen("2330", false); }, "HIS/MIN1/2/3/2330", 32, false},
        {"1-minute index", [] { return MinHisFile(true).bOpenIndex("A", false); }, "HIS/MIN1/Index/A", 32, false},
        {"minute, no map", [] { return MinHisFile(true).bOpenNoMap("2330"); }, "HIS/MIN5/2/3/2330", 32, false},
        {"minute MT", [] { return MinHisFile(true).bOpenMT("2330", false); }, "MT0116/His/Min1/2/3/2330", 32, false},
        {"month", [] { return WMHisFile(true).bOpen("2330", false); }, "HIS/MONTH/2/3/2330", 26, false},
        {"week index", [] { return WMHisFile(true).bOpenIndex("Q", true); }, "HIS/WEEK/Index/Q", 26, false},
        {"big volume day", [] { return BigVolDayHisFile(true).bOpen("2330"); }, "HIS/DD4/DAY/2/3/2330.DD4", 18, false},
        {"big volume week", [] { return WMBigVolHisFile(true).bOpen("2330", true); }, "HIS/DD4/WEEK/2/3/2330.DD4",
         22, false},
        {"big volume month index", [] { return WMBigVolHisFile(true).bOpenIndex("Q", false); },
         "HIS/DD4/MONTH/Index/Q.DD4", 22, false},
        {"remain", [] { return OIRemainDayHisFile(true).bOpen("2330"); }, "HIS/OOW/DAY/2/3/2330.OOW", 34, false},
        {"long/short day", [] { return IndexDayHisFile(true).bOpen("1000"); }, "HIS/IBS/DAY/1/0/1000.IBS", 108, false},
        {"long/short month", [] { return WMIndexHisFile(true).bOpen("M_020300", false); },
         "HIS/IBS/MONTH/Index/M_020300.IBS", 110, false},
        {"long/short 5-minute, always a writer", [] { return MinUInt32HisFile(true).bOpen("4000"); },
         "HIS/IBS/MIN5/4/0/4000", 108, false},
        {"long/short 5-minute index name", [] { return MinUInt32HisFile(true).bOpen("M_010300"); },
         "HIS/IBS/MIN5/Index/M_010300.IBS", 108, false},
        {"long/short 5-minute index open", [] { return MinUInt32HisFile(true).bOpenIndex("M_020300"); },
         "HIS/IBS/MIN5/Index/M_020300.IBS", 108, false},
        {"64-bit day", [] { return DayBigHisFile(true).bOpen("2330"); }, "MT0116/His/Day/2/3/2330", 90, false},
        {"64-bit month", [] { return WMBigHisFile(true).bOpen("2330", false); }, "MT0116/His/MONTH/2/3/2330", 46, false},
        {"advance/decline", [] { return ADLHisFile(true).bOpen("TSE"); }, "HIS/MISC/ADL/TSE.ADL", 18, false},
        {"institutional", [&] { return JPFutureHisFile(true).bOpen(kFut); }, "HIS/FOQ/DAY/future/12/0102/03.FOQ", 26, false},
        {"institutional month", [&] { return WMFutureHisJPFile(true).bOpen("TXF", kFut, false); },
         "HIS/FOQ/MONTH/future/12/0102/03.FOQ", 30, false},
        {"large traders", [&] { return JPTOPisFile(true).bOpen(kTop); }, "HIS/TLD/DAY/future/12/0102/FF.TLD", 22, false},
        {"large traders by contract", [&] { return JPTOPisFile(true).bOpenContract(kMonth); },
         "HIS/TLD/DAY/future/12/0102/FF.TLD", 22, false},
        {"large traders week", [&] { return WMFutureTOPHisJPFile(true).bOpenTLD(kTop, true); },
         "HIS/TLD/WEEK/future/12/0102/FF.TLD", 26, false},
        {"large traders month by contract", [&] { return WMFutureTOPHisJPFile(true).bOpen(kMonth, false); },
         "HIS/TLD/MONTH/future/12/0102/FF.TLD", 26, false},
        {"FX day", [] { return DayFloatHisFile(true).bOpen("EURUSD", 1024); }, "HIS/DAY/0400/EURUSD", 46, false},
        {"market 480 day", [] { return DayFloatHisFile(true).bOpen("X1", 480); }, "HIS/DAY/01E0/X1", 46, false},
        {"international day", [] { return DayFloatHisFile(true).bOpen("DJI", 1584); }, "HIS/DAY/0630/DJI", 46, false},
        {"market 464 day", [] { return DayFloatHisFile(true).bOpen("NAME;FOLD", 464); }, "HIS/DAY/01D0/FOLD/NAME",
         46, false},
        {"market 464, empty parts skipped", [] { return DayFloatHisFile(true).bOpen(";NAME;;FOLD;", 464); },
         "HIS/DAY/01D0/FOLD/NAME", 46, false},
        {"FX 5-minute", [] { return MinFloatHisFile(true).bOpen("EURUSD", 1024, true); }, "HIS/MIN5/0400/EURUSD", 32, false},
        {"international 1-minute", [] { return MinFloatHisFile(true).bOpen("DJI", 1584, false); },
         "HIS/MIN1/0630/DJI", 32, false},
        {"futures day", [&] { return TFEHisFile(true).bOpenFuture(kTfe); }, "HIS/DAY/future/12/0034/ab", 46, true},
        {"futures day, short folder", [&] { return TFEHisFile(true).bOpenFuture(kTfe); }, "HIS/DAY/future/12/34/ab",
         46, true},
        {"futures day, wide contract", [&] { return TFEHisFile(true).bOpenFuture(kWide); },
         "HIS/DAY/future/12/1234/ab", 46, true},
        {"option day", [&] { return TFEHisFile(true).bOpenOption(kOpt, 9000, 'C'); },
         "HIS/DAY/Option/12/0034/0c/9000C", 46, true},
        {"option day, negative strike", [&] { return TFEHisFile(true).bOpenOption(kOpt, -5, 'P'); },
         "HIS/DAY/Option/12/34/0c/-5P", 46, true},
        {"futures 5-minute", [&] { return MinHisFile(true).bOpenFuture(kTfe, true); }, "HIS/MIN5/future/12/0034/AB",
         32, true},
        {"option 1-minute", [&] { return MinHisFile(true).bOpenOption(kOpt, 9000, 'P', false); },
         "HIS/MIN1/Option/12/0034/0C/9000P", 32, true},
        {"buy/sell 5-minute", [&] { return BuySellHisFile(true).bOpen(kTfe, true); },
         "HIS/MIN5/future/BS/12/0034/AB", 16, true},
        {"buy/sell 1-minute, short folder", [&] { return BuySellHisFile(true).bOpen(kTfe, false); },
         "HIS/MIN1/future/BS/12/34/AB", 16, true},
    };
    // The order inside the loop matters: the root is emptied first, so the file list at the end
    // can hold only what this case created or wrote.
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        vEmptyRoot();
        // Existing-only opens are tried three times: on an empty root, with just the parent folder
        // there, and with a header-only file in place. Only the last may succeed, and the first
        // must not leave folders behind.
        if (c.bMustExist) {
            EXPECT_FALSE(c.fnOpen());
            EXPECT_TRUE(bRootEmpty()) << "an open of an existing file creates nothing";
            std::filesystem::create_directories(std::filesystem::path(sNative(c.pszPath)).parent_path());
            EXPECT_FALSE(c.fnOpen()) << "the folder alone is not enough";
            vWrite(c.pszPath, sHeader(8, c.uRecordSize, 0));
        }
        EXPECT_TRUE(c.fnOpen());
        // Exactly one file may exist, so an open that reached the right file but also created a
        // second one elsewhere fails here.
        EXPECT_EQ(std::vector<std::string>{c.pszPath}, vFiles());
        // The content must be a bare header with a record count of 0. For a file the test wrote,
        // this also shows that opening did not alter it.
        EXPECT_EQ(sHeader(8, c.uRecordSize, 0), sRead(c.pszPath));
    }
}

// Refusals that depend on the id, key or market number. Long/short kinds turn down 2330 but take
// ids such as 1000, 4000 or M_020300. The two large-trader classes use their names the other way
// round: JPTOPisFile.bOpen wants FF in byte 0 and bOpenContract a month, while in the week/month
// class bOpenTLD wants FF and bOpen a month.
TEST_F(HisKindsTest, OpensThatTheirRulesRefuse) {
    const std::vector<std::pair<const char*, std::function<bool()>>> vCases = {
        {"null id", [] { return DayHisFile(true).bOpen(nullptr); }},
        {"empty minute id", [] { return MinHisFile(true).bOpen("", true); }},
        {"long/short day of a stock", [] { return IndexDayHisFile(true).bOpen("2330"); }},
        {"long/short week of a stock", [] { return WMIndexHisFile(true).bOpen("2330", true); }},
        {"long/short 5-minute of a stock", [] { return MinUInt32HisFile(true).bOpen("2330"); }},
        {"large traders of a month", [] { return JPTOPisFile(true).bOpen(tKey(0x05, 1, 2)); }},
        {"large traders by contract of all months", [] { return JPTOPisFile(true).bOpenContract(tKey(0xFF, 1, 2)); }},
        {"large traders week of a month", [] { return WMFutureTOPHisJPFile(true).bOpenTLD(tKey(0x05, 1, 2), true); }},
        {"large traders week of all months", [] { return WMFutureTOPHisJPFile(true).bOpen(tKey(0xFF, 1, 2), true); }},
        {"outside market of another kind", [] { return DayFloatHisFile(true).bOpen("X", 999); }},
        {"minute outside market 480", [] { return MinFloatHisFile(true).bOpen("X", 480, true); }},
        {"64-bit week without id", [] { return WMBigHisFile(true).bOpen(nullptr, true); }},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.first);
        EXPECT_FALSE(c.second());
        // A refused open must leave no file. The root is not emptied between cases, so a stray
        // file also fails the cases after the one that made it.
        EXPECT_TRUE(vFiles().empty());
    }
}

// The tree is prepared with spellings that differ from those the classes use when they create
// folders (his/Day against HIS/DAY). The opens must find it instead of starting a second tree
// beside it.
TEST_F(HisKindsTest, FoldersAreFoundWhateverTheirCase) {
    vWrite("his/Day/FUTURE/12/0034/AB", sHeader(8, 46, 0));
    vWrite("his/Day/2/3/2330", sHeader(8, 46, 1) + std::string(46, '\x01'));
    TFEHisFile tfe(true);
    EXPECT_TRUE(tfe.bOpenFuture(tKey(0xAB, 0x34, 0x12)));
    DayHisFile day(false);
    ASSERT_TRUE(day.bOpen("2330"));
    // The count of 1 comes from the prepared file; a newly created one would report 0.
    EXPECT_EQ(1u, day.m_iRecordCount);
    EXPECT_TRUE(day.bOpenNoMap("2330"));
    // Still the same two files in their original spelling: neither the mapped nor the no-map open
    // added a HIS/DAY folder.
    EXPECT_EQ((std::vector<std::string>{"his/Day/2/3/2330", "his/Day/FUTURE/12/0034/AB"}), vFiles());
}

// Id 2330 is listed twice, as XYZ and later as ABC, and the lookup must give XYZ. A mapped id then
// opens Index/XYZ in place of 2/3/2330, and long/short kinds add their extension to the mapped
// name, as in TSEIDX.IBS.
TEST_F(HisKindsTest, IndexMapSendsIdsToTheIndexFolderAndTheFirstEntryWins) {
    vMap({{"2330", "XYZ"}, {"1000", "TSEIDX"}, {"2330", "ABC"}});
    EXPECT_EQ("SKINDIDX.XML", m_xml.m_sFile);
    std::string sName;
    ASSERT_TRUE(bGetKindIndexName("2330", sName));
    EXPECT_EQ("XYZ", sName);
    EXPECT_TRUE(DayHisFile(false).bOpen("2330"));
    EXPECT_TRUE(IndexDayHisFile(false).bOpen("1000"));
    // The no-map open ignores the entry, so the same id reaches 2/3/2330 and both files exist side
    // by side.
    EXPECT_TRUE(DayHisFile(false).bOpenNoMap("2330"));
    EXPECT_EQ((std::vector<std::string>{"HIS/DAY/2/3/2330", "HIS/DAY/Index/XYZ", "HIS/IBS/DAY/Index/TSEIDX.IBS"}),
              vFiles());

    // A load that fails keeps the map; one that succeeds replaces it.
    m_xml.m_bLoads = false;
    vLoadKindIndexXml();
    EXPECT_TRUE(bGetKindIndexName("2330", sName));
    m_xml.m_bLoads = true;
    vMap({{"2317", "HH"}});
    // The new pairs are not merged into the old ones: 2330 is gone once a map holding only 2317
    // has loaded.
    EXPECT_FALSE(bGetKindIndexName("2330", sName));
}

// Here the map comes from a real XML file in the root and not from the fixture's in-memory pairs.
TEST_F(HisKindsTest, ProgramReaderTakesKindIdsFromTheSectorIndexFile) {
    // Takes the fixture's source out, so the load below has to go through the program's own
    // reader.
    KIV::vSetKindIndexXml(nullptr);
    std::filesystem::copy_file(std::string(TQ_TEST_DATA_DIR) + "/SKINDIDX.XML", sNative("skindidx.xml"));
    vLoadKindIndexXml();
    struct T_Case {
        const char* pszId;
        const char* pszName;  // null: not in the map
    };
    for (const auto& c : std::vector<T_Case>{{"2330", "XYZ"}, {"M_020300", "TSE020300"}, {"1000", "TSE"},
                                             {"4000", "OTC"}, {"9999", nullptr}}) {
        std::string sName;
        // For 9999 the lookup must return false; the name is compared only for ids expected in the
        // map.
        EXPECT_EQ(c.pszName != nullptr, bGetKindIndexName(c.pszId, sName)) << c.pszId;
        if (c.pszName) {
            EXPECT_EQ(c.pszName, sName);
        }
    }
    // A broken file is traced and keeps the map.
    vWrite("skindidx.xml", "<MARKETS><MARKET>");
    vTraces();
    vLoadKindIndexXml();
    EXPECT_TRUE(bTraced("[SKINDIDX]"));
    std::string sName;
    // 4000 was in the good file, so finding it shows the failed load did not clear the map first.
    EXPECT_TRUE(bGetKindIndexName("4000", sName));
}

// The load happens in the constructor, before any open. TFEHisFile does not trigger it, DayHisFile
// does because the map is still empty, and MinHisFile finds it filled and leaves the count at 1.
// The counts hold only if the map is empty when the test begins.
TEST_F(HisKindsTest, MappingKindsLoadTheMapOnlyWhenItIsEmpty) {
    m_xml.m_vPairs = {{"2330", "XYZ"}};
    TFEHisFile tfe(true);
    EXPECT_EQ(0, m_xml.m_iLoads);
    DayHisFile a(false);
    EXPECT_EQ(1, m_xml.m_iLoads);
    MinHisFile b(true);
    EXPECT_EQ(1, m_xml.m_iLoads);
    EXPECT_TRUE(a.bOpen("2330"));
    EXPECT_TRUE(bExists("HIS/DAY/Index/XYZ"));
}

// The settings are put in force before fnLimits runs, so the lambda has to build its object
// itself; one built earlier would carry limits from other settings.
struct T_LimitCase {
    const char* pszName;
    std::map<std::string, int> mSettings;
    std::function<std::pair<uint32_t, uint32_t>()> fnLimits;  // window, keep
    uint32_t uWindow, uKeep;
};

// Copies both limits into a pair, so the lambdas can pass a temporary object and keep nothing of
// it. A template, so one helper serves the different file classes.
template <class F>
std::pair<uint32_t, uint32_t> prLimits(const F& f) {
    return {f.m_iReadWindow, f.m_iKeepLimit};
}

// Day kinds keep a window of 32767 and let HIS_DAYMAX change only the keep limit; 0 or a missing
// setting gives 32767. MinHisFile multiplies HIS_MINMAX by 60 and uses the result for both limits:
// 100 gives 6000 and 512 gives 30720, while 546 (32760) gives 32767, as does 0. Week, month and
// outside-market day kinds stay at kHisAll whatever the settings say.
TEST_F(HisKindsTest, ReadWindowsAndKeepLimits) {
    // The futures, option and buy/sell opens need an existing file, so header-only ones are laid
    // out before the lambdas run.
    vWrite("HIS/MIN1/future/12/0034/AB", sHeader(8, 32, 0));
    vWrite("HIS/MIN1/future/BS/12/0034/AB", sHeader(8, 16, 0));
    vWrite("HIS/MIN1/Option/12/0034/AB/100C", sHeader(8, 32, 0));
    const T_Key k = tKey(0xAB, 0x34, 0x12);
    const uint32_t kAll = KIV::kHisAll;
    // A 1-minute open can change the limits set at construction. With HIS_MINMAX at 100 it raises
    // 6000 to 30000, but at 103 it leaves 6180 alone, so the raise is no general minimum of 30000.
    auto fnMin1 = [] {
        MinHisFile f(false);
        f.bOpen("2330", false);
        return prLimits(f);
    };
    auto fnMin1Index = [] {
        MinHisFile f(false);
        f.bOpenIndex("A", false);
        return prLimits(f);
    };
    auto fnMin1Option = [&] {
        MinHisFile f(false);
        EXPECT_TRUE(f.bOpenOption(k, 100, 'C', false));
        return prLimits(f);
    };
    // 1-minute futures take their limits from HIS_TFEMIN1COUNT instead: 20000 is used as it
    // stands, while 30768 or a missing setting leaves the value from HIS_MINMAX, 6000 at 100. The
    // buy/sell row shows that 30767 is still accepted.
    auto fnMin1Future = [&] {
        MinHisFile f(false);
        EXPECT_TRUE(f.bOpenFuture(k, false));
        return prLimits(f);
    };
    // The raised limit belongs to the object, not to the open file: after a 1-minute open, a
    // 5-minute open of the same object still reports 30000.
    auto fnMin5After1 = [] {
        MinHisFile f(false);
        f.bOpen("2330", false);
        f.bOpen("2330", true);
        return prLimits(f);
    };
    auto fnBuySell1 = [&] {
        BuySellHisFile f(false);
        EXPECT_TRUE(f.bOpen(k, false));
        return prLimits(f);
    };
    const std::vector<T_LimitCase> vCases = {
        {"day, setting missing", {}, [] { return prLimits(DayHisFile(true)); }, 32767, 32767},
        {"day, 500", {{"HIS_DAYMAX", 500}}, [] { return prLimits(DayHisFile(true)); }, 32767, 500},
        {"day, 32766", {{"HIS_DAYMAX", 32766}}, [] { return prLimits(DayHisFile(true)); }, 32767, 32766},
        {"day, 0", {{"HIS_DAYMAX", 0}}, [] { return prLimits(DayHisFile(true)); }, 32767, 32767},
        {"futures day, 32767", {{"HIS_DAYMAX", 32767}}, [] { return prLimits(TFEHisFile(true)); }, 32767, 32767},
        {"64-bit day", {{"HIS_DAYMAX", 9}}, [] { return prLimits(DayBigHisFile(true)); }, 32767, 9},
        {"big volume", {{"HIS_DAYMAX", 9}}, [] { return prLimits(BigVolDayHisFile(true)); }, 32767, 9},
        {"remain", {{"HIS_DAYMAX", 9}}, [] { return prLimits(OIRemainDayHisFile(true)); }, 32767, 9},
        {"long/short day", {{"HIS_DAYMAX", 9}}, [] { return prLimits(IndexDayHisFile(true)); }, 32767, 9},
        {"institutional", {{"HIS_DAYMAX", 9}}, [] { return prLimits(JPFutureHisFile(true)); }, 32767, 9},
        {"large traders", {{"HIS_DAYMAX", 9}}, [] { return prLimits(JPTOPisFile(true)); }, 32767, 9},
        {"outside market day", {{"HIS_DAYMAX", 9}}, [] { return prLimits(DayFloatHisFile(true)); }, kAll, kAll},
        {"advance/decline", {{"HIS_DAYMAX", 9}}, [] { return prLimits(ADLHisFile(true)); }, kAll, kAll},
        {"week", {{"HIS_DAYMAX", 9}}, [] { return prLimits(WMHisFile(true)); }, kAll, kAll},
        {"64-bit week", {}, [] { return prLimits(WMBigHisFile(true)); }, kAll, kAll},
        {"big volume week", {}, [] { return prLimits(WMBigVolHisFile(true)); }, kAll, kAll},
        {"long/short week", {}, [] { return prLimits(WMIndexHisFile(true)); }, kAll, kAll},
        {"institutional week", {}, [] { return prLimits(WMFutureHisJPFile(true)); }, kAll, kAll},
        {"large traders week", {}, [] { return prLimits(WMFutureTOPHisJPFile(true)); }, kAll, kAll},
        {"outside market minute", {{"HIS_MINMAX", 9}}, [] { return prLimits(MinFloatHisFile(true)); }, 32767, 32767},
        {"long/short 5-minute", {{"HIS_MINMAX", 9}}, [] { return prLimits(MinUInt32HisFile(true)); }, 32767, 32767},
        {"buy/sell 5-minute", {{"HIS_TFEMIN1COUNT", 9}}, [] { return prLimits(BuySellHisFile(true)); }, kAll, kAll},
        {"5-minute at 500", {{"HIS_MINMAX", 500}}, [] { return prLimits(MinHisFile(true)); }, 30000, 30000},
        {"1-minute at 500 keeps 5-minute limit", {{"HIS_MINMAX", 500}}, fnMin1, 30000, 30000},
        {"5-minute at 100", {{"HIS_MINMAX", 100}}, [] { return prLimits(MinHisFile(true)); }, 6000, 6000},
        {"1-minute at 100", {{"HIS_MINMAX", 100}}, fnMin1, 30000, 30000},
        {"1-minute index at 100", {{"HIS_MINMAX", 100}}, fnMin1Index, 30000, 30000},
        {"1-minute option at 100", {{"HIS_MINMAX", 100}}, fnMin1Option, 30000, 30000},
        {"1-minute limit lasts", {{"HIS_MINMAX", 100}}, fnMin5After1, 30000, 30000},
        {"1-minute at 103", {{"HIS_MINMAX", 103}}, fnMin1, 6180, 6180},
        {"5-minute at 546", {{"HIS_MINMAX", 546}}, [] { return prLimits(MinHisFile(true)); }, 32767, 32767},
        {"5-minute out of range", {{"HIS_MINMAX", 0}}, [] { return prLimits(MinHisFile(true)); }, 32767, 32767},
        {"5-minute at 512", {{"HIS_MINMAX", 512}}, [] { return prLimits(MinHisFile(true)); }, 30720, 30720},
        {"1-minute futures", {{"HIS_MINMAX", 100}, {"HIS_TFEMIN1COUNT", 20000}}, fnMin1Future, 20000, 20000},
        {"1-minute futures above 30767", {{"HIS_MINMAX", 100}, {"HIS_TFEMIN1COUNT", 30768}}, fnMin1Future, 6000,
         6000},
        {"1-minute futures, setting missing", {{"HIS_MINMAX", 100}}, fnMin1Future, 6000, 6000},
        {"1-minute buy/sell", {{"HIS_TFEMIN1COUNT", 30767}}, fnBuySell1, 30767, 30767},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        // Assigns the whole map, so a setting from the previous case cannot linger; cases named
        // "setting missing" rely on that.
        m_settings.m_map = c.mSettings;
        EXPECT_EQ(std::make_pair(c.uWindow, c.uKeep), c.fnLimits());
    }
}

// Reads the limits through an ini file. HIS_MINMAX=7 stands under [OTHER] and must not be picked
// up.
TEST_F(HisKindsTest, LimitsComeFromTheSystemSectionOfConfig) {
    vWrite("SYSTEM/CONFIG.DAT", "[OTHER]\r\nHIS_MINMAX=7\r\n[SYSTEM]\r\nHIS_DAYMAX=500\r\nHIS_MINMAX=abc\r\n"
                                "HIS_TFEMIN1COUNT=99999999999\r\n");
    C_IniFile ini("SYSTEM\\CONFIG.DAT");
    KIV::C_IniHisSettings settings(ini);
    KIV::vSetHisSettings(&settings);
    EXPECT_EQ(500, KIV::iHisDayMax());
    // "abc" is no number, so the fallback 546 applies, the value that gives MinHisFile its 32767
    // limit.
    EXPECT_EQ(546, KIV::iHisMinMax());
    // 99999999999 does not fit in 32 bits; the result must be the fallback 32767 and not a wrapped
    // number.
    EXPECT_EQ(32767, KIV::iHisTfeMin1Count());
    EXPECT_EQ(500u, DayHisFile(true).m_iKeepLimit);
}

// With HIS_DAYMAX at 5, ten records go into three kinds. The day file ends with 5, while the
// outside-market day and week files, which have no keep limit, hold all 10.
TEST_F(HisKindsTest, OnlyLimitedKindsAreTrimmed) {
    m_settings.m_map = {{"HIS_DAYMAX", 5}};
    // Generic because the record type differs by kind. Keys run from 1 to 10 in ascending order.
    // iWrite must return 10 even when the file is trimmed, so its result counts records accepted,
    // not records left; the kept number comes from m_iRecordCount.
    auto fnWriteTen = [](auto& f) {
        using Rec = typename std::remove_reference_t<decltype(f)>::RecordType;
        std::vector<Rec> v(10);
        for (int i = 0; i < 10; ++i) v[i].m_Key = static_cast<int16_t>(i + 1);
        EXPECT_EQ(10, f.iWrite(v.data(), 10));
        return f.m_iRecordCount;
    };
    DayHisFile day(false);
    ASSERT_TRUE(day.bOpen("2330"));
    EXPECT_EQ(5u, fnWriteTen(day));
    DayFloatHisFile fx(false);
    ASSERT_TRUE(fx.bOpen("EURUSD", 1024));
    EXPECT_EQ(10u, fnWriteTen(fx));
    WMHisFile week(false);
    ASSERT_TRUE(week.bOpen("2330", true));
    EXPECT_EQ(10u, fnWriteTen(week));
}

// The constructor argument asks for read-only, but this kind overrides it, and the write must
// reach the disk: 12 bytes of header plus one record of 108.
TEST_F(HisKindsTest, LongShortFiveMinuteIsAlwaysWritable) {
    MinUInt32HisFile f(true);
    ASSERT_TRUE(f.bOpen("4000"));
    EXPECT_FALSE(f.m_bReadOnly);
    KIV::CommonRecord<long, 26> r;
    r.m_Key = 29000000;
    EXPECT_EQ(1, f.iWrite(r));
    EXPECT_EQ(12u + 108u, sRead("HIS/IBS/MIN5/4/0/4000").size());
}

// Files that earlier versions wrote without ".IBS" get it once at start,
// with their records; one whose new name is taken already stays as it is.
TEST_F(HisKindsTest, LongShortFiveMinuteIndexFilesWithoutExtensionAreRenamedOnce) {
    // Returns nothing because the ASSERT macros need a void function. The file object ends with
    // the lambda, so the file is no longer held by it when the test renames or copies it.
    auto fnWrite = [](const char* pszId, int32_t iKey) {
        MinUInt32HisFile f(false);
        ASSERT_TRUE(f.bOpen(pszId));
        KIV::CommonRecord<long, 26> r{};
        r.m_Key = iKey;
        ASSERT_EQ(1, f.iWrite(r));
    };
    // The earlier name: the writer's file moved to where an earlier version put it.
    fnWrite("M_010300", 29000000);
    std::filesystem::rename(sAt("HIS/IBS/MIN5/Index/M_010300.IBS"), sAt("HIS/IBS/MIN5/Index/M_010300"));
    // Sets up the conflict: the writer creates M_020300.IBS and the copy puts the same bytes under
    // the old name, so both exist when the renaming runs.
    fnWrite("M_020300", 29000005);
    const std::string sKept = sRead("HIS/IBS/MIN5/Index/M_020300.IBS");
    std::filesystem::copy_file(sAt("HIS/IBS/MIN5/Index/M_020300.IBS"), sAt("HIS/IBS/MIN5/Index/M_020300"));
    // Two files lack the extension but only M_010300 can be renamed, hence a result of 1.
    EXPECT_EQ(1, iAddPowerMin5Extensions());
    MinUInt32HisFile f(true);
    ASSERT_TRUE(f.bOpen("M_010300"));
    KIV::CommonRecord<long, 26> r{};
    // The record written under the old arrangement must be readable through the normal open, which
    // now looks for the .IBS name.
    ASSERT_EQ(1u, f.m_iRecordCount);
    ASSERT_EQ(1, f.iRead(0, &r, 1));
    EXPECT_EQ(29000000, r.m_Key);
    EXPECT_FALSE(std::filesystem::exists(sAt("HIS/IBS/MIN5/Index/M_010300")));
    EXPECT_TRUE(std::filesystem::exists(sAt("HIS/IBS/MIN5/Index/M_020300"))) << "both names held: left";
    EXPECT_EQ(sKept, sRead("HIS/IBS/MIN5/Index/M_020300.IBS"));
    // The second run finds M_020300 still without extension, yet its new name is still taken, so
    // nothing is counted.
    EXPECT_EQ(0, iAddPowerMin5Extensions()) << "once";
}

// A non-zero byte 4 (0x43 here) marks the key as an option. The refusal sets m_bOptionRefused, and
// from then on the same object turns down even a valid contract key.
TEST_F(HisKindsTest, OptionKeyRefusesLargeTraderContractsForTheObjectsLife) {
    const T_Key kMonth = tKey(0x05, 0x0102, 0x12);
    JPTOPisFile f(false);
    EXPECT_FALSE(f.bOpenContract(tKey(0x05, 0x0102, 0x12, 0x43)));
    EXPECT_TRUE(f.m_bOptionRefused);
    EXPECT_FALSE(f.bOpenContract(kMonth));
    EXPECT_TRUE(f.bOpen(tKey(0xFF, 0x0102, 0x12))) << "the all-months open is not affected";
    // A new object opens the very key that was refused above, so the refusal lives in the object
    // and not in the file or in shared state.
    EXPECT_TRUE(JPTOPisFile(false).bOpenContract(kMonth));
}

// m_sId is empty until the first open and then follows the latest one, including one that fails:
// opening with null clears the 2317 left by the open before it.
TEST_F(HisKindsTest, WeekMonthKindsKeepTheIdOfTheLastOpen) {
    WMHisFile f(false);
    EXPECT_FALSE(f.m_sId.has_value());
    ASSERT_TRUE(f.bOpen("2330", false));
    EXPECT_EQ("2330", f.m_sId.value_or(""));
    EXPECT_FALSE(f.m_bWeek);
    WMBigHisFile big(false);
    ASSERT_TRUE(big.bOpen("2317", true));
    EXPECT_FALSE(big.bOpen(nullptr, true));
    EXPECT_FALSE(big.m_sId.has_value());
    WMFutureHisJPFile jp(false);
    ASSERT_TRUE(jp.bOpen("TXF", tKey(1, 2, 3), true));
    // The id is only remembered here. The path of this kind comes from the key, not from "TXF".
    EXPECT_EQ("TXF", jp.m_sId.value_or(""));
}

// The day opens refuse Windows device names in either case, and the match is on the whole name:
// COM1 is refused, while COM0, COM10 and CONSOLE open. The minute opens do not apply this rule, so
// aux and COM1 pass. Market 464 needs exactly two non-empty parts, so "A;" and "A;B;C" are both
// refused.
TEST_F(HisKindsTest, DeviceNamesAndMalformedSymbolsAreRefusedWithATrace) {
    struct T_Case {
        const char* pszName;
        std::function<bool()> fnOpen;
        const char* pszTrace;  // null: opens
    };
    const std::vector<T_Case> vCases = {
        {"com1", [] { return DayFloatHisFile(false).bOpen("com1", 1024); }, "SymbolID[COM1] invalid"},
        {"Clock$", [] { return DayFloatHisFile(false).bOpen("Clock$", 1584); }, "SymbolID[CLOCK$] invalid"},
        {"lpt9", [] { return DayFloatHisFile(false).bOpen("lpt9", 480); }, "SymbolID[LPT9] invalid"},
        {"nul", [] { return DayFloatHisFile(false).bOpen("nul", 1024); }, "SymbolID[NUL] invalid"},
        {"464 name con", [] { return DayFloatHisFile(false).bOpen("con;F", 464); }, "SymbolID[con] invalid"},
        {"464 three parts", [] { return DayFloatHisFile(false).bOpen("A;B;C", 464); }, "商品ID有誤？[464][A;B;C]"},
        {"464 one part", [] { return DayFloatHisFile(false).bOpen("A;", 464); }, "商品ID有誤？[464][A;]"},
        {"minute aux is a name", [] { return MinFloatHisFile(false).bOpen("aux", 1024, true); }, nullptr},
        {"minute com1 is a name", [] { return MinFloatHisFile(false).bOpen("COM1", 1584, false); }, nullptr},
        {"com0 is a name", [] { return DayFloatHisFile(false).bOpen("COM0", 1024); }, nullptr},
        {"com10 is a name", [] { return DayFloatHisFile(false).bOpen("COM10", 1024); }, nullptr},
        {"console is a name", [] { return DayFloatHisFile(false).bOpen("CONSOLE", 1024); }, nullptr},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        vTraces();
        // One expectation covers both outcomes: a row with no trace text must open, a row with one
        // must be refused.
        EXPECT_EQ(c.pszTrace == nullptr, c.fnOpen());
        if (c.pszTrace) {
            EXPECT_TRUE(bTraced(c.pszTrace));
        }
    }
}

// Ids come from name tables and packets: none may name a file outside its
// folder, and a Big5 trail byte that equals '\' is no separator.
TEST_F(HisKindsTest, IdsThatWouldLeaveTheirFolderAreRefused) {
    // EVIL is a harmless id by itself; the name it maps to climbs out of the folder. The check
    // therefore has to cover the mapped name and not just the id passed in.
    vMap({{"EVIL", "../../x"}});
    // Other programs may own a folder of that name: only a new one counts.
    const bool bOutsideBefore = std::filesystem::exists(m_sRoot + "/../x");
    // Covers an empty id, the two dot names, both separators, a colon, and control characters
    // including 0x7F. M_/x begins like an index id, which must not exempt it.
    const std::vector<std::string> vIds = {"",    ".",    "..",  "a/b",   "a\\b", "..\\..\\x", "a:b",
                                           "a\x01", "\x7F", "a\tb", "M_/x", "EVIL"};
    const std::vector<std::pair<const char*, std::function<bool(const std::string&)>>> vOpens = {
        {"day", [](const std::string& s) { return DayHisFile(false).bOpen(s.c_str()); }},
        {"day no map", [](const std::string& s) { return DayHisFile(false).bOpenNoMap(s.c_str()); }},
        {"day index", [](const std::string& s) { return DayHisFile(false).bOpenIndex(s.c_str()); }},
        {"minute", [](const std::string& s) { return MinHisFile(false).bOpen(s.c_str(), true); }},
        {"week", [](const std::string& s) { return WMHisFile(false).bOpen(s.c_str(), true); }},
        {"64-bit", [](const std::string& s) { return DayBigHisFile(false).bOpen(s.c_str()); }},
        {"advance/decline", [](const std::string& s) { return ADLHisFile(false).bOpen(s.c_str()); }},
        {"FX day", [](const std::string& s) { return DayFloatHisFile(false).bOpen(s.c_str(), 1024); }},
        {"FX minute", [](const std::string& s) { return MinFloatHisFile(false).bOpen(s.c_str(), 1024, true); }},
        {"464 name", [](const std::string& s) { return DayFloatHisFile(false).bOpen((s + ";F").c_str(), 464); }},
        {"464 folder", [](const std::string& s) { return DayFloatHisFile(false).bOpen(("N;" + s).c_str(), 464); }},
    };
    for (const auto& o : vOpens) {
        for (const auto& sId : vIds) {
            const std::string sOpen = o.first;
            // An open that does not use the map would rightly accept EVIL as a plain file name, so
            // the refusal is expected only from the three mapping opens.
            if (sId == "EVIL" && sOpen != "day" && sOpen != "minute" && sOpen != "week")
                continue;  // the map only matters to mapping opens
            if (sId == "" && sOpen.find("464") == 0) continue;  // empty parts are skipped there
            SCOPED_TRACE(sOpen + " [" + sId + "]");
            EXPECT_FALSE(o.second(sId));
        }
    }
    // Checked once after the loops: no refused open, whichever kind, may have left a file in the
    // root.
    EXPECT_TRUE(vFiles().empty());
    EXPECT_EQ(bOutsideBefore, std::filesystem::exists(m_sRoot + "/../x"));
}

TEST_F(HisKindsTest, Big5SymbolKeepsItsTrailBytes) {
    const std::string sSymbol = "\xB3\x5C\xA5\x5C";  // two characters whose trail bytes are '\'
    DayFloatHisFile f(false);
    ASSERT_TRUE(f.bOpen(sSymbol.c_str(), 1024));
    // The symbol must come back byte for byte as one file name directly under 0400. Treating 0x5C
    // as a separator would split it into folders or have it refused.
    EXPECT_EQ(std::vector<std::string>{"HIS/DAY/0400/" + sSymbol}, vFiles());
}

// bDeleteBefore(k) drops records with a key below k and returns true only if it removed something:
// with keys 10, 20, 30, a cut at 20 leaves 20 and 30, and 31 leaves none. A negative key or a
// read-only object gives false and an unchanged file. Day and minute files run the same cases
// because their keys are 2 and 4 bytes wide.
TEST_F(HisKindsTest, DeleteBeforeKeepsTheNewerRecords) {
    struct T_Case {
        const char* pszName;
        int iKey;
        bool bReadOnly;
        bool bResult;
        std::vector<int> vAfter;
    };
    const std::vector<T_Case> vCases = {
        {"cut at an existing key", 20, false, true, {20, 30}},
        {"cut between keys", 25, false, true, {30}},
        {"nothing older", 10, false, false, {10, 20, 30}},
        {"everything older", 31, false, true, {}},
        {"negative key", -1, false, false, {10, 20, 30}},
        {"read-only", 20, true, false, {10, 20, 30}},
    };
    // Reads the keys straight from the file's bytes, so the check does not depend on the classes
    // under test. Records start after the 12-byte header.
    auto fnKeys = [&](const std::string& sRel, uint32_t uSize, uint32_t uKeyBytes) {
        std::string s = sRead(sRel);
        std::vector<int> v;
        for (size_t o = 12; o + uSize <= s.size(); o += uSize) {
            int32_t k = 0;
            std::memcpy(&k, s.data() + o, uKeyBytes);
            // A 2-byte key is copied into the low half of a zeroed 32-bit value, so its sign is
            // lost: -1 would read as 65535. The cast to int16_t restores it.
            v.push_back(uKeyBytes == 2 ? static_cast<int16_t>(k) : k);
        }
        return v;
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        {
            C_Bytes b;
            b.text(sHeader(8, 46, 3));
            // The key plus padding must add up to the record size in the header: 2 + 44 = 46 here,
            // 4 + 28 = 32 for the minute file. Both files are rewritten for each case because the
            // previous one may have shortened them.
            for (int k : {10, 20, 30}) b.i16(static_cast<int16_t>(k)).zeros(44);
            vWrite("HIS/DAY/2/3/2330", b.str());
            C_Bytes m;
            m.text(sHeader(8, 32, 3));
            for (int k : {10, 20, 30}) m.i32(k).zeros(28);
            vWrite("HIS/MIN5/2/3/2330", m.str());
        }
        vTraces();
        DayHisFile d(c.bReadOnly);
        ASSERT_TRUE(d.bOpen("2330"));
        EXPECT_EQ(c.bResult, d.bDeleteBefore(c.iKey));
        // The file is read while d is still open, so the deletion must already be visible on disk
        // and not wait for the object to close.
        EXPECT_EQ(c.vAfter, fnKeys("HIS/DAY/2/3/2330", 46, 2));
        MinHisFile m(c.bReadOnly);
        ASSERT_TRUE(m.bOpen("2330", true));
        EXPECT_EQ(c.bResult, m.bDeleteBefore(c.iKey));
        EXPECT_EQ(c.vAfter, fnKeys("HIS/MIN5/2/3/2330", 32, 4));
        // A negative key is also reported by a trace, unlike the other case that finds nothing to
        // delete.
        if (c.iKey < 0) {
            EXPECT_TRUE(bTraced("[Common\\kivhis]["));
        }
    }
    // With no file opened, the call must simply return false.
    DayHisFile closed(false);
    EXPECT_FALSE(closed.bDeleteBefore(5));
}

}  // namespace
