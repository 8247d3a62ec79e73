// The checks of the useless-history clean-up on throwaway data roots: what
// each leaves on disk, what it registers as kept and what it traces.
#include "HisCheckFixture.h"

#include "foundation/IdText.h"
#include "foundation/SQLiteDb.h"
#include "history/HisCheckBroker.h"
#include "history/HisCheckPrice.h"
#include "history/HisKinds.h"
#include "history/HisPath.h"
#include "foundation/FolderUtil.h"

#include <algorithm>

#include <sqlite3.h>

using namespace his_check_test;
using namespace KIV;

namespace {

// ---- the framework ------------------------------------------------------------

struct T_TradeFileCase {
    // One size of CVS_TI.DAT and whether the trade date should be known after reading it.
    const char* pszName;
    size_t uSize;
    bool bKnown;
};

class CheckHistoryTradeFile : public C_HisCheckTest, public ::testing::WithParamInterface<T_TradeFileCase> {};

TEST_P(CheckHistoryTradeFile, OnlyASixByteFileSetsTheCutOff) {
    vTradeFile(kTradeTime, GetParam().uSize);
    // The constructor reads CVS_TI.DAT, so the file has to be written before the check is built.
    // The same order holds in the tests below that use the date rule.
    C_CheckHistory c;
    EXPECT_EQ(GetParam().bKnown, c.m_bTradeDateKnown);
    // An unknown trade date leaves the cut-off at 0 instead of some day worked out from a file of
    // the wrong size.
    EXPECT_EQ(GetParam().bKnown ? kCutOffDay : 0, c.m_iCutOffDay);
    if (GetParam().bKnown) {
        EXPECT_EQ("20131003", c.sCutOffDate());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CheckHistoryTradeFile,
                         ::testing::Values(T_TradeFileCase{"five", 5, false}, T_TradeFileCase{"six", 6, true},
                                           T_TradeFileCase{"seven", 7, false}),
                         [](const auto& i) { return std::string(i.param.pszName); });

TEST_F(C_HisCheckTest, MissingTradeFileLeavesTheDateRuleOff) {
    // No file at all ends in the same state as a file of the wrong size.
    C_CheckHistory c;
    EXPECT_FALSE(c.m_bTradeDateKnown);
    EXPECT_EQ(0, c.m_iCutOffDay);
}

TEST_F(C_HisCheckTest, MoveKeepSetAddsOnlyMissingPathsAndEmptiesTheCheck) {
    C_CheckHistory c;
    std::set<std::string> driver = {"HIS\\A"};
    // A check with nothing registered returns false and leaves the driver's set as it was.
    EXPECT_FALSE(c.bMoveKeepSet(driver));
    EXPECT_EQ(1u, driver.size());
    c.m_setKeepFiles = {"HIS\\A", "HIS\\B"};
    // A is already in the driver's set and B is new, so the call returns true and the set grows
    // from one path to two.
    EXPECT_TRUE(c.bMoveKeepSet(driver));
    EXPECT_EQ((std::set<std::string>{"HIS\\A", "HIS\\B"}), driver);
    EXPECT_TRUE(c.m_setKeepFiles.empty());
}

TEST_F(C_HisCheckTest, UpperCaseLeavesBig5TrailBytesAlone) {
    // "許" is B3 5C and "功" A5 5C... a trail byte 0x61-0x7A must stay as it is.
    const std::string s = std::string("his\\") + "\xA4\x61" + "x";
    // A4 61 is one Big5 character whose second byte looks like the letter a. Turning it into A4 41
    // would name another character and so another file, while the single-byte x after it does
    // become X.
    EXPECT_EQ(std::string("HIS\\") + "\xA4\x61" + "X", sHisUpper(s));
}

// ---- futures ------------------------------------------------------------------

class FutureCheck : public C_HisCheckTest {
protected:
    // Gives one listed contract to each of the three futures kernels. All three need keys here,
    // because an incomplete list makes the check delete nothing.
    void vKernels() {
        m_market.m_kernels.rAdd("台指").m_vKeys = {tFutureKey(0x94, 0x0102, 0x31)};
        m_market.m_kernels.rAdd("摩根").m_vKeys = {tFutureKey(0x95, 0x0007, 0x32)};
        m_market.m_kernels.rAdd("國際金融").m_vKeys = {tFutureKey(0x96, 0x0003, 0x33)};
    }
};

TEST_F(FutureCheck, UnknownRouteFolderGoesEvenWithoutTradeDate) {
    vKernels();
    // Route 77 belongs to no listed key. No trade file is written, so its removal cannot come from
    // the date rule.
    vFile("HIS/DAY/FUTURE/77/0001/31", kCutOffDay - 400);
    // Just as old as the file above, but its contract is listed and that alone keeps it.
    vFile("HIS/DAY/FUTURE/94/0102/31", kCutOffDay - 400);
    C_CheckFutureHistoryFile c;
    EXPECT_TRUE(c.bCheck());
    EXPECT_FALSE(bExists("HIS/DAY/FUTURE/77"));
    EXPECT_TRUE(bExists("HIS/DAY/FUTURE/94/0102/31"));
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][期貨][刪除]目錄[HIS\\DAY\\FUTURE\\77\\]"));
}

TEST_F(FutureCheck, AnEmptyKernelListDeletesNothing) {
    m_market.m_kernels.rAdd("台指").m_vKeys = {tFutureKey(0x94, 0x0102, 0x31)};
    // This kernel has no keys and the third one is not added. Both files below would go under a
    // full list, one for its route and one for its date, so their survival shows that the walk was
    // skipped.
    m_market.m_kernels.rAdd("摩根");
    vTradeFile();
    vFile("HIS/DAY/FUTURE/77/0001/31", kCutOffDay + 5);
    vFile("HIS/DAY/FUTURE/94/0102/39", kCutOffDay + 5);
    C_CheckFutureHistoryFile c;
    // Skipping the deletion still counts as success.
    EXPECT_TRUE(c.bCheck());
    EXPECT_TRUE(bExists("HIS/DAY/FUTURE/77/0001/31"));
    EXPECT_TRUE(bExists("HIS/DAY/FUTURE/94/0102/39"));
    EXPECT_TRUE(bTracedPart("[刪除無用歷史資料][期貨]商品清單不完整"));
}

TEST_F(FutureCheck, StrayContractFilesGoOnlyWhenNewerThanTheCutOff) {
    vKernels();
    vTradeFile();
    vFile("HIS/DAY/FUTURE/94/0102/31", kCutOffDay + 5);  // current contract
    vFile("HIS/DAY/FUTURE/94/0102/39", kCutOffDay + 1);  // newer: this check deletes
    vFile("HIS/DAY/FUTURE/94/0102/3A", kCutOffDay);      // on the cut-off day: survives
    vFile("HIS/DAY/FUTURE/94/0102/3B", kCutOffDay - 1);  // older: left to the sweep
    vFile("HIS/MIN5/FUTURE/95/07/32", kCutOffDay + 5);   // the short folder form of a contract
    C_CheckFutureHistoryFile c;
    c.bCheck();
    EXPECT_TRUE(bExists("HIS/DAY/FUTURE/94/0102/31"));
    EXPECT_FALSE(bExists("HIS/DAY/FUTURE/94/0102/39"));
    EXPECT_TRUE(bExists("HIS/DAY/FUTURE/94/0102/3A"));
    EXPECT_TRUE(bExists("HIS/DAY/FUTURE/94/0102/3B"));
    EXPECT_TRUE(bExists("HIS/MIN5/FUTURE/95/07/32"));
    // The traced day is the file's last write: 15981 + 1 = 15982, which is 2013-10-04.
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][期貨][刪除][HIS\\DAY\\FUTURE\\94\\0102\\39], lastDay[20131004]"));
    EXPECT_TRUE(c.m_setKeepFiles.count("HIS\\DAY\\FUTURE\\94\\0102\\31"));
    // No such file was written. The keep paths are built from the key list, not from what the walk
    // finds on disk, and they are in upper case.
    EXPECT_TRUE(c.m_setKeepFiles.count("HIS\\MIN1\\FUTURE\\96\\0003\\33"));
    EXPECT_TRUE(c.m_setKeepFiles.count("HIS\\MIN5\\FUTURE\\95\\07\\32"));
}

// The buy/sell minutes of a contract lie in BS\ beside its minute bars; the
// minute chart reads them, and only a download makes them again. Written by
// the kind's own writer, as the download's conversion and the history maker
// write them: those of a listed contract stay and read whole; those of no
// listed contract go by the contract folders' and the date rule's ways.
TEST_F(FutureCheck, TheBuySellMinutesOfAListedContractStayAndReadWhole) {
    enum E_Fate { kKept, kStays, kGoes };  // kKept: a listed contract's, kept for the final sweep too
    // The rows set the two rules against each other. Contract 0777 and route 77 are one day older
    // than the cut-off and still go, since an unlisted folder is removed whatever its date. Month
    // 39 under a listed contract goes because it is newer than the cut-off, and 3A stays because
    // it is older.
    const struct {
        const char* pszFolder;  // below HIS\MIN1|MIN5\future\BS\, the month file's folder
        uint8_t byRoute;
        uint16_t wIndex;
        uint8_t byMonth;
        bool bFive;
        int32_t iDay;  // last written
        E_Fate eFate;
    } aCases[] = {
        {"94\\0102\\", 0x94, 0x0102, 0x31, false, kCutOffDay + 5, kKept},
        {"94\\0102\\", 0x94, 0x0102, 0x31, true, kCutOffDay + 5, kKept},
        {"95\\0007\\", 0x95, 0x0007, 0x32, false, kCutOffDay - 300, kKept},
        {"95\\07\\", 0x95, 0x0007, 0x32, true, kCutOffDay + 5, kKept},  // the short folder form
        {"96\\0003\\", 0x96, 0x0003, 0x33, true, kCutOffDay + 1, kKept},
        // another month of a listed contract: by the date rule
        {"94\\0102\\", 0x94, 0x0102, 0x39, false, kCutOffDay + 1, kGoes},
        {"94\\0102\\", 0x94, 0x0102, 0x3A, true, kCutOffDay - 1, kStays},
        // a contract, or a route, of none listed: its folder goes
        {"94\\0777\\", 0x94, 0x0777, 0x31, false, kCutOffDay - 1, kGoes},
        {"77\\0001\\", 0x77, 0x0001, 0x31, true, kCutOffDay - 1, kGoes},
    };
    vKernels();
    vTradeFile();
    std::vector<CommonInt32Record<long, 3>> vBook;
    for (int i = 0; i < 30; ++i) {
        CommonInt32Record<long, 3> r{};
        // Keys are minutes since day 0, one minute apart from 09:00: 15981 * 1440 + 540 = 23013180
        // for the first record.
        r.m_Key = kCutOffDay * 1440 + 540 + i;
        r.m_aValue[0] = 100 + i;
        r.m_aValue[1] = 2000 + i;
        r.m_aValue[2] = 3500 + i;
        vBook.push_back(r);
    }
    // The folder is spelled future in lower case as on disk, so a lookup in the keep set has to go
    // through sHisUpper first.
    auto sFile = [](const auto& c) {
        return std::string(c.bFive ? "HIS\\MIN5\\future\\BS\\" : "HIS\\MIN1\\future\\BS\\") + c.pszFolder +
               sHisFormat("%02X", c.byMonth);
    };
    for (const auto& c : aCases) {
        ASSERT_TRUE(bMakeDirectoryTree(std::string(c.bFive ? "HIS\\MIN5\\future\\BS\\" : "HIS\\MIN1\\future\\BS\\") +
                                       c.pszFolder));
        BuySellHisFile f(false);
        // The qualified call opens the literal path instead of deriving one from a key, which is
        // how the short folder 95\07 gets its file.
        ASSERT_TRUE(f.C_HisFileCore::bOpen(sFile(c).c_str(), false)) << sFile(c);
        ASSERT_EQ(f.iWrite(vBook.data(), uint32_t(vBook.size())), int(vBook.size()));
        // Closed before the date is set below, so that no late write moves the modification time
        // again.
        f.vClose();
        std::string sRel = sFile(c);
        std::replace(sRel.begin(), sRel.end(), '\\', '/');
        vSetDay(sRel, c.iDay);
    }
    C_CheckFutureHistoryFile check;
    EXPECT_TRUE(check.bCheck());
    for (const auto& c : aCases) {
        SCOPED_TRACE(sFile(c));
        std::string sRel = sFile(c);
        std::replace(sRel.begin(), sRel.end(), '\\', '/');
        EXPECT_EQ(bExists(sRel), c.eFate != kGoes);
        // A file that stays but is not registered, such as month 3A, must be absent here; it has
        // survived this check without being kept for the final sweep.
        EXPECT_EQ(check.m_setKeepFiles.count(sHisUpper(sFile(c))), c.eFate == kKept ? 1u : 0u);
        // A deleted file has nothing to read back.
        if (c.eFate == kGoes) continue;
        BuySellHisFile f(true);
        // Opened by key this time, so the case in the short folder also shows that the reader
        // finds that form.
        ASSERT_TRUE(f.bOpen(tFutureKey(c.byRoute, c.wIndex, c.byMonth), c.bFive));
        std::vector<CommonInt32Record<long, 3>> vRead(vBook.size() + 1);
        // Asks for 31 records and expects 30, which would expose an extra record as well as a lost
        // one.
        ASSERT_EQ(f.iRead(0, vRead.data(), uint32_t(vRead.size())), int(vBook.size()));
        for (size_t i = 0; i < vBook.size(); ++i) {
            EXPECT_EQ(vRead[i].m_Key, vBook[i].m_Key) << i;
            for (int k = 0; k < 3; ++k) EXPECT_EQ(vRead[i].m_aValue[k], vBook[i].m_aValue[k]) << i;
        }
    }
}

TEST_F(FutureCheck, Series7003AKeepsItsFoqFilesOnly) {
    vKernels();
    // Two series under the same route: 7003A is registered for its FOQ files but not for TLD,
    // while 7000A does get its TLD path.
    m_market.tAdd("7003A", tFutureKey(0x94, 0x0E03, 0xFF));
    m_market.tAdd("7000A", tFutureKey(0x94, 0x0E00, 0xFF));
    C_CheckFutureHistoryFile c;
    c.bCheck();
    EXPECT_TRUE(c.m_setKeepFiles.count("HIS\\FOQ\\WEEK\\FUTURE\\94\\0E03\\FF.FOQ"));
    EXPECT_FALSE(c.m_setKeepFiles.count("HIS\\TLD\\WEEK\\FUTURE\\94\\0E03\\FF.TLD"));
    EXPECT_TRUE(c.m_setKeepFiles.count("HIS\\TLD\\MONTH\\FUTURE\\94\\0E00\\FF.TLD"));
}

TEST_F(FutureCheck, NoKernelManagerWalksNothing) {
    m_market.m_bManager = false;
    // The route is not listed and would go if the folder were walked. Without a kernel manager
    // there is no list to judge by, so the check returns true and leaves it.
    vFile("HIS/DAY/FUTURE/77/0001/31", kCutOffDay);
    C_CheckFutureHistoryFile c;
    EXPECT_TRUE(c.bCheck());
    EXPECT_TRUE(bExists("HIS/DAY/FUTURE/77/0001/31"));
}

// ---- options ------------------------------------------------------------------

TEST_F(C_HisCheckTest, OptionFilesOfNoSeriesGoByDate) {
    T_StockInfoKeys k;
    // The parts of the key become the path 90\0201\31\9000C: route, index, month, then strike and
    // call letter.
    k.vSet(0x90, 0x0201, 0x31, 9000, 'C');
    m_market.m_kernels.rAdd("選擇權").m_vKeys = {k};
    vTradeFile();
    vFile("HIS/DAY/Option/90/0201/31/9000C", kCutOffDay - 50);
    // One day before the cut-off and of no listed series, so it goes, while 9200C on the cut-off
    // day itself stays. The direction is the reverse of the futures check, where unlisted months
    // go when they are newer.
    vFile("HIS/DAY/Option/90/0201/31/9100C", kCutOffDay - 1);
    vFile("HIS/DAY/Option/90/0201/31/9200C", kCutOffDay);
    C_CheckOptionHistoryFile c;
    // The listed series must be known before a folder is checked, since 9000C is 50 days too old
    // and survives through the list alone.
    ASSERT_TRUE(c.bBuildKeepList());
    c.bCheckFolder("HIS\\DAY\\Option\\");
    EXPECT_TRUE(bExists("HIS/DAY/Option/90/0201/31/9000C"));
    EXPECT_FALSE(bExists("HIS/DAY/Option/90/0201/31/9100C"));
    EXPECT_TRUE(bExists("HIS/DAY/Option/90/0201/31/9200C"));
    EXPECT_TRUE(c.m_setKeepFiles.count("HIS\\MIN1\\OPTION\\90\\0201\\31\\9000C"));
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][選擇權][刪除][HIS\\DAY\\Option\\90\\0201\\31\\9100C], lastDay[20131002]"));
}

// ---- warrants -----------------------------------------------------------------

TEST_F(C_HisCheckTest, WarrantFolderFilesByIdClass) {
    // The warrant needs a key in the kernel's list and a code for that key in the market; the
    // check gets from the one to the other.
    m_market.m_kernels.rAdd("權證").m_vKeys = {m_market.tAdd("03001", tStockKey(2, 3001))};
    vNameTable({{2, "03001"}, {0, "0300"}});
    vTradeFile();
    struct T_Case {
        const char* pszFile;
        int32_t iDay;
        bool bStays;
    } cases[] = {
        {"03001", kCutOffDay - 10, true},   // current warrant, effective day 0: not cut
        {"0300", kCutOffDay - 10, true},    // a listed stock: kept by the name table
        {"0399", kCutOffDay - 10, true},    // absent, 4 characters
        {"03A123", kCutOffDay - 10, false}, // absent, 6 characters, old
        {"03B123", kCutOffDay + 1, true},   // absent, newer
        {"03x.log", kCutOffDay - 10, true}, // passed over
    };
    // The folder 0\3 comes from the first two characters of the ids, as 2330 lies in 2\3.
    for (const T_Case& t : cases) vFile(std::string("HIS/DAY/0/3/") + t.pszFile, t.iDay);
    C_CheckSubsHistoryFile c;
    EXPECT_TRUE(c.bCheck());
    for (const T_Case& t : cases) EXPECT_EQ(t.bStays, bExists(std::string("HIS/DAY/0/3/") + t.pszFile)) << t.pszFile;
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][權證][保留][上市id][0300]"));
    // An absent id of four characters is traced and kept even though it is ten days too old. The
    // six-character 03A123 of the same age is deleted, and 03B123 stays because it is newer than
    // the cut-off.
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][權證][不存在id][0399]"));
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][權證][保留][HIS\\DAY\\0\\3\\0399]"));
    // Ten days before 2013-10-03.
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][權證][刪除][HIS\\DAY\\0\\3\\03A123], Last Modified Day[20130923]"));
    EXPECT_TRUE(c.m_setKeepFiles.count("HIS\\DD4\\MIN5\\0\\3\\03001.DD4"));
    // The stock's file stays on disk, but this check does not register it.
    EXPECT_FALSE(c.m_setKeepFiles.count("HIS\\DAY\\0\\3\\0300"));
}

TEST_F(C_HisCheckTest, SubsDocumentsMatchDocInExactCase) {
    m_market.m_kernels.rAdd("權證");
    // Makes 2330 a known code, so its document stays. 123456 is unknown and its document goes, and
    // no trade file is present, so dates play no part.
    m_market.tAdd("2330", tStockKey(0, 2330));
    for (const char* psz : {"0501.DOC", "123456.DOC", "123456.TXT", "123456.doc", "2330.DOC"})
        vFile(std::string("Subs/") + psz, kCutOffDay);
    C_CheckSubsHistoryFile c;
    c.bCheck();
    EXPECT_TRUE(bExists("Subs/0501.DOC"));
    EXPECT_TRUE(bExists("Subs/2330.DOC"));
    EXPECT_FALSE(bExists("Subs/123456.DOC"));
    EXPECT_FALSE(bExists("Subs/123456.TXT"));
    EXPECT_FALSE(bExists("Subs/123456.doc"));
    // Two forms of trace line: a name without the exact .DOC ending is logged bare, whereas a
    // document of an unknown id is logged with its folder.
    EXPECT_TRUE(bTraced("砍檔：[123456.TXT]"));
    EXPECT_TRUE(bTraced("砍檔：[Subs\\123456.DOC]"));
}

// A reused warrant code: its history before the current listing is cut.
TEST_F(C_HisCheckTest, ReusedWarrantCodeIsCutAtItsEffectiveDay) {
    const int32_t iEffective = iDayOf(2013, 6, 3);
    m_market.m_kernels.rAdd("權證").m_vKeys = {m_market.tAdd("03001", tStockKey(2, 3001))};
    // The third field dates the current listing of the code. No trade file is written, so the cut
    // depends on this day alone.
    vNameTable({{2, "03001", iEffective}});
    {
        // The writer lives in its own block and is closed before the check opens the same file.
        DayHisFile day(false);
        ASSERT_TRUE(day.bOpen("03001"));
        // Two records before the effective day and two from it on. The cut is exclusive, so the
        // first day left is the effective day itself, 2013-06-03.
        for (int32_t d : {iEffective - 3, iEffective - 1, iEffective, iEffective + 1}) {
            DayRecord46 r;
            // The key is a 16-bit day number; 15859 for the effective day fits well below 32767.
            r.m_Key = static_cast<int16_t>(d);
            r.m_aValue[0] = r.m_aValue[1] = r.m_aValue[2] = r.m_aValue[3] = 100;
            ASSERT_EQ(1, day.iWrite(r));
        }
    }
    C_CheckSubsHistoryFile c;
    c.bCheck();
    DayHisFile day(true);
    ASSERT_TRUE(day.bOpen("03001"));
    int iFirst = 0, iLast = 0;
    ASSERT_TRUE(day.bGetFirstLastDate(iFirst, iLast));
    EXPECT_EQ(iEffective, iFirst);
    EXPECT_EQ(iEffective + 1, iLast);
    EXPECT_TRUE(bTraced("[刪除無用歷史資料] 砍權證歷史資料[03001], Effective Date[20130603]"));
}

// ---- technical analysis -------------------------------------------------------

TEST_F(C_HisCheckTest, TechnicalKeepSetCoversStocksAndIndexes) {
    // The index M_010300 is added beside a stock to show that its files are looked for under
    // INDEX, not under the first two characters of its id.
    m_market.m_kernels.rAdd("上市").m_vKeys = {m_market.tAdd("2330", tStockKey(0, 2330)),
                                               m_market.tAdd("M_010300", tStockKey(0, 0xFFE0))};
    m_market.m_kernels.rAdd("興櫃").m_vKeys = {m_market.tAdd("6999", tStockKey(112, 6999))};
    vFile("HIS/DAY/9/9/9999", kCutOffDay - 500);
    C_CheckDMHistoryFile c;
    EXPECT_TRUE(c.bCheck());
    // None of these files exists on disk, so the paths come from the kernels' keys and cover
    // several kinds of history for one id.
    for (const char* psz : {"HIS\\DAY\\2\\3\\2330", "HIS\\MIN5\\2\\3\\2330", "HIS\\DD4\\MONTH\\2\\3\\2330.DD4",
                            "HIS\\WEEK\\INDEX\\M_010300", "HIS\\IBS\\DAY\\INDEX\\M_010300.IBS", "HIS\\DAY\\6\\9\\6999"})
        EXPECT_TRUE(c.m_setKeepFiles.count(psz)) << psz;
    EXPECT_FALSE(c.m_setKeepFiles.count("HIS\\MIN5\\6\\9\\6999")) << "emerging stocks have no 5-minute file";
    EXPECT_TRUE(bExists("HIS/DAY/9/9/9999")) << "a delisted stock is left to the final sweep";
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][技術分析][保留][上市][2330]"));
}

// ---- statistics ---------------------------------------------------------------

enum class E_Fate { kKept, kDeleted, kStays, kPassed };

// One file with its age and expected fate; the test writes just this file and runs the check for
// its folder.
struct T_StatCase {
    const char* pszName;
    const char* pszFolder;  // with '/'
    const char* pszFile;
    int32_t iDayOffset;  // from the cut-off day
    E_Fate eFate;        // kKept: stays and registered; kStays: stays unregistered
};

class StatCheck : public C_HisCheckTest, public ::testing::WithParamInterface<T_StatCase> {};

TEST_P(StatCheck, FileFateFollowsItsKindsRules) {
    const T_StatCase& t = GetParam();
    // 123456 is listed on purpose: in YLOAN/ an id of six characters is deleted when old although
    // the name table knows it.
    vNameTable({{0, "2330"}, {1, "5483"}, {0, "123456"}, {0, "701234"}});
    vTradeFile();
    const std::string sRel = std::string(t.pszFolder) + t.pszFile;
    vFile(sRel, kCutOffDay + t.iDayOffset);
    std::string sFolder = t.pszFolder;
    std::replace(sFolder.begin(), sFolder.end(), '/', '\\');
    std::set<std::string> keep;
    // The check is a temporary, so its keep set is moved into keep before it is destroyed. It is
    // built after the trade file and the name table are in place, because it depends on both.
    auto run = [&](auto&& check) {
        check.bCheckFolder(sFolder);
        check.bMoveKeepSet(keep);
    };
    // The folder text picks the check. A row with a new folder needs its own line here, or no
    // check runs and a row that expects the file to stay would pass untested.
    const std::string f = t.pszFolder;
    if (f == "JP/") run(C_CheckJPHistoryFile());
    if (f == "OTHER/") run(C_CheckOtherHistoryFile());
    if (f == "YLOAN/") run(C_CheckYLOANHistoryFile());
    if (f == "His/News/") run(C_CheckNewsHistoryFile());
    if (f == "GHR/") run(C_CheckGHRHistoryFile());
    if (f == "His/PQL/") run(C_CheckPQLHistoryFile());
    if (f == "TWF/") run(C_CheckTWFHistoryFile());
    // The keep set holds upper-case paths with backslashes, so His/News/2330 is looked up as
    // HIS\NEWS\2330.
    std::string sKey = sHisUpper(sFolder + t.pszFile);
    EXPECT_EQ(t.eFate != E_Fate::kDeleted, bExists(sRel));
    EXPECT_EQ(t.eFate == E_Fate::kKept, keep.count(sKey) != 0);
}

// Offsets around 0 pin down the date rule: 9999.JP one day before the cut-off goes, and on the
// cut-off day it stays. A wrong extension goes at +30 days too. An unlisted but new file is left
// unregistered in JP/ and is registered in OTHER/.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StatCheck,
    ::testing::Values(
        T_StatCase{"JpListed", "JP/", "2330.JP", -30, E_Fate::kKept},
        T_StatCase{"JpWrongExtension", "JP/", "2330.TXT", 30, E_Fate::kDeleted},
        T_StatCase{"JpConvDate", "JP/", "CONVDATE", -30, E_Fate::kPassed},
        T_StatCase{"JpTbx", "JP/", "x.TBX", -30, E_Fate::kPassed},
        T_StatCase{"JpDelistedOld", "JP/", "9999.JP", -1, E_Fate::kDeleted},
        T_StatCase{"JpDelistedOnCutOff", "JP/", "9999.JP", 0, E_Fate::kStays},
        T_StatCase{"OtherThreeParts", "OTHER/", "2330.OTH.BAK", 30, E_Fate::kDeleted},
        T_StatCase{"OtherNoExtension", "OTHER/", "2330", 30, E_Fate::kDeleted},
        T_StatCase{"OtherDelistedNewIsKept", "OTHER/", "9999.OTH", 30, E_Fate::kKept},
        T_StatCase{"YloanSixCharacters", "YLOAN/", "123456.TOI", -1, E_Fate::kDeleted},
        T_StatCase{"YloanListed", "YLOAN/", "5483.TOI", -1, E_Fate::kKept},
        T_StatCase{"YloanOic", "YLOAN/", "2330.OIC", -100, E_Fate::kPassed},
        T_StatCase{"NewsDelistedOld", "His/News/", "9999", -1, E_Fate::kDeleted},
        T_StatCase{"NewsDelistedNew", "His/News/", "9999", 1, E_Fate::kStays},
        T_StatCase{"NewsListed", "His/News/", "2330", -100, E_Fate::kKept},
        T_StatCase{"GhrStore", "GHR/", "GHR.db", -100, E_Fate::kPassed},
        T_StatCase{"GhrWrongExtension", "GHR/", "2330.TXT", 10, E_Fate::kDeleted},
        T_StatCase{"GhrListed", "GHR/", "2330.GHR", -100, E_Fate::kKept},
        T_StatCase{"PqlWarrantPrefix", "His/PQL/", "H-1234", -100, E_Fate::kKept},
        T_StatCase{"PqlDelisted", "His/PQL/", "8888", -1, E_Fate::kDeleted},
        T_StatCase{"TwfOnlyDots", "TWF/", "...", -100, E_Fate::kPassed},
        T_StatCase{"TwfWrongExtension", "TWF/", "2330.TXT", 10, E_Fate::kDeleted},
        T_StatCase{"TwfListed", "TWF/", "2330.TWF", -100, E_Fate::kKept}),
    [](const auto& i) { return std::string(i.param.pszName); });

TEST_F(C_HisCheckTest, StatisticsFilesStayAndAreKeptWithoutTradeDate) {
    vNameTable({{0, "2330"}});
    // The id is not listed and the file is 100 days old, so it would go if the trade date were
    // known. With the date unknown it is kept and registered.
    vFile("JP/9999.JP", kCutOffDay - 100);
    vFile("JP/9999.TXT", kCutOffDay - 100);
    C_CheckJPHistoryFile c;
    c.bCheckFolder("JP\\");
    EXPECT_TRUE(bExists("JP/9999.JP"));
    EXPECT_FALSE(bExists("JP/9999.TXT")) << "a wrong extension goes whatever the date";
    EXPECT_TRUE(c.m_setKeepFiles.count("JP\\9999.JP"));
    for (const char* psz : {"HIS\\MISC\\TJP\\TOPJP", "HIS\\TJP\\TOPJP", "HIS\\MII\\MII.DB", "HIS\\MISC\\FUOPJP.JP",
                            "HIS\\MISC\\FOQ\\FUOPJP.JP"})
        EXPECT_TRUE(c.m_setKeepFiles.count(psz)) << psz;
}

TEST_F(C_HisCheckTest, StatisticsWithoutNameTablePassFilesOver) {
    vTradeFile();
    // Old enough to be deleted by date, but without a name table no id can be called delisted, so
    // the file is neither deleted nor registered.
    vFile("YLOAN/9999.TOI", kCutOffDay - 100);
    C_CheckYLOANHistoryFile c;
    c.bCheckFolder("YLOAN\\");
    EXPECT_TRUE(bExists("YLOAN/9999.TOI"));
    EXPECT_TRUE(c.m_setKeepFiles.empty());
}

TEST_F(C_HisCheckTest, StatisticsKeepLinesNameTheMarket) {
    vNameTable({{1, "5483"}});
    vFile("His/PQL/5483", kCutOffDay);
    C_CheckPQLHistoryFile c;
    c.bCheckFolder("His\\PQL\\");
    // The row's kind 1 is what puts 上櫃 in the line.
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][分價量表][保留][上櫃id][5483]"));
}

TEST_F(C_HisCheckTest, GhrDateDeletionAlsoDeletesTheIdsShareholdingRows) {
    vNameTable({{0, "2330"}});
    vTradeFile();
    // Both files are five days too old, and the listed 2330 is the control: it stays, and no row
    // deletion is asked for it.
    vFile("GHR/9999.GHR", kCutOffDay - 5);
    vFile("GHR/2330.GHR", kCutOffDay - 5);
    // Makes the row deletion report failure. The file is deleted all the same, the store is still
    // closed, and the failure ends up as a trace line.
    m_stores.m_bShareFails = true;
    C_CheckGHRHistoryFile c;
    c.bCheckFolder("GHR\\");
    EXPECT_FALSE(bExists("GHR/9999.GHR"));
    EXPECT_EQ((std::vector<std::string>{"share open", "share delete 9999", "share close"}), m_stores.m_vCalls);
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][股權結構][刪除][9999]失敗"));
}

TEST_F(C_HisCheckTest, BorrowStoreCheckRunsInOneTransaction) {
    C_CheckYLOANHistoryFile c;
    c.vCheckBorrowStore();
    // The order matters: the deletion lies between BEGIN and COMMIT, and the info is written after
    // the commit while the store is still open.
    EXPECT_EQ((std::vector<std::string>{"borrow open", "borrow BEGIN TRANSACTION", "borrow delete unlisted",
                                        "borrow COMMIT TRANSACTION", "borrow dbinfo", "borrow close"}),
              m_stores.m_vCalls);
    EXPECT_TRUE(c.m_setKeepFiles.count("HIS\\OOW\\OIBRO.DB"));
    EXPECT_EQ("券商進出完成", m_market.m_vStatus.back());
}

// ---- broker branches ----------------------------------------------------------

class BrokerCheck : public C_HisCheckTest {
protected:
    void vDb(const char* pszRel, const char* pszTable, const std::vector<std::pair<std::string, std::string>>& rows) {
        // SQLite creates a missing database file but not its folder.
        vFolder("HIS/BROKER");
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen((std::string("HIS\\BROKER\\") + pszRel).c_str()));
        db.iExec((std::string("create table ") + pszTable + "(StockId text, Date text, Vol int)").c_str());
        for (const auto& [id, date] : rows) {
            // Id and date are bound as values, so an id that contains quotes is stored exactly as
            // given. Parameters count from 1.
            C_SQLiteStmt st = db.tGenStatement((std::string("insert into ") + pszTable + " values(?, ?, 1)").c_str());
            st.bBindText(1, id);
            st.bBindText(2, date);
            st.iExecute();
        }
    }
    std::vector<std::string> vRows(const char* pszRel, const char* pszTable) {
        std::vector<std::string> v;
        C_SQLiteDb db;
        db.bOpen((std::string("HIS\\BROKER\\") + pszRel).c_str());
        // Joins id and date into one text and sorts them, so that the result can be compared with
        // a plain list whatever order the rows were inserted in.
        sqlite3_stmt* p = db.pPrepare((std::string("select StockId || ' ' || Date from ") + pszTable +
                                       " order by StockId, Date").c_str());
        while (p && sqlite3_step(p) == SQLITE_ROW) v.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(p, 0)));
        // A failed prepare leaves p null: the loop is skipped, finalizing null does nothing, and
        // the caller gets an empty list.
        sqlite3_finalize(p);
        return v;
    }
};

TEST_F(BrokerCheck, DelistedRowsAndRowsBeforeTheEffectiveDayGo) {
    // 2330 has an effective day and 1101 has none, so the 2010 row of 1101 stays while the 2330
    // row of 2015-05-29 goes and the one of 2015-06-01 stays.
    vNameTable({{0, "2330", iDayOf(2015, 6, 1)}, {0, "1101"}});
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"2330", "2015-05-29"}, {"2330", "2015-06-01"}, {"1101", "2010-01-04"},
        {"9999", "2016-01-04"}, {"x' or '1'='1", "2015-01-01"}};
    vDb("TOP.DB", "Top", rows);
    vDb("StkVol.DB", "StkVol", rows);
    C_CheckBrokerHistoryFile c;
    EXPECT_TRUE(c.bCheck());
    // The id with quotes goes as one delisted id. Pasted into the statement as text it would turn
    // the condition into one that is true for every row, and the two rows expected here would be
    // lost as well.
    const std::vector<std::string> expect = {"1101 2010-01-04", "2330 2015-06-01"};
    EXPECT_EQ(expect, vRows("TOP.DB", "Top"));
    EXPECT_EQ(expect, vRows("StkVol.DB", "StkVol"));
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][券商進出][Top][9999]"));
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][券商進出][Top][id=2330][生效日=20150601]"));
    EXPECT_TRUE(c.m_setKeepFiles.count("HIS\\BROKER\\STKVOL.DB"));
}

TEST_F(BrokerCheck, AnIdOnlyInTopIsNotVisited) {
    vNameTable({{0, "2330"}});
    // 9999 is delisted but has no row in StkVol. The ids to visit come from that table, so this
    // row in Top survives.
    vDb("TOP.DB", "Top", {{"9999", "2015-01-01"}});
    vDb("StkVol.DB", "StkVol", {{"2330", "2015-01-01"}});
    C_CheckBrokerHistoryFile c;
    EXPECT_TRUE(c.bCheck());
    EXPECT_EQ((std::vector<std::string>{"9999 2015-01-01"}), vRows("TOP.DB", "Top"));
}

TEST_F(BrokerCheck, MissingDatabaseIsNotCreatedAndFilesStayRegistered) {
    C_CheckBrokerHistoryFile c;
    // A missing database makes the check return false. Its four paths are registered even so,
    // which keeps the files from looking useless later.
    EXPECT_FALSE(c.bCheck());
    EXPECT_FALSE(bExists("HIS/BROKER/TOP.DB"));
    EXPECT_EQ(4u, c.m_setKeepFiles.size());
}

// ---- international ------------------------------------------------------------

TEST_F(C_HisCheckTest, InternationalDayFilesAreRegistered) {
    // The market number is decimal in the map and four hex digits in the path: 464 is 01D0. "A;B"
    // becomes the folder B with the file A. The entries "464,C" and "bad" lack the needed form and
    // add nothing.
    m_market.m_mapIntlStocks = {{"464,A;B", "x"}, {"464,C", "y"}, {"bad", "z"}};
    m_market.m_mapIntlMaterials = {{"1584,DJI", "d"}};
    m_market.m_kernels.rAdd("國際外匯").m_vNameIDs = {T_NameID{0x400, "USDTWD"}};
    m_market.m_setInvalidIntl = {"1584,GONE"};
    C_CheckIMDHistoryFile c;
    EXPECT_TRUE(c.bCheck());
    // Compares the whole set, so a path made from one of the malformed entries would fail here.
    EXPECT_EQ((std::set<std::string>{"HIS\\DAY\\01D0\\B\\A", "HIS\\DAY\\0630\\DJI", "HIS\\DAY\\0400\\USDTWD"}),
              c.m_setKeepFiles);
    // Refused in three ways: an id the market calls invalid, a semicolon with nothing after it,
    // and a market number that is not accepted.
    EXPECT_FALSE(c.bKeepDayFile(T_IdText(0x630, "GONE")));
    EXPECT_FALSE(c.bKeepDayFile(T_IdText(0x1D0, "A;")));
    EXPECT_FALSE(c.bKeepDayFile(T_IdText(0x777, "X")));
    // An id in none of the maps can still be registered by a direct call, and its path is put in
    // upper case.
    EXPECT_TRUE(c.bKeepDayFile(T_IdText(0x1E0, "gold")));
    EXPECT_TRUE(c.m_setKeepFiles.count("HIS\\DAY\\01E0\\GOLD"));
}

}  // namespace
