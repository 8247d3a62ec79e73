// The two housekeeping commands end to end on throwaway data roots: the
// question, the legacy folders, the sweep of HIS\, the expired-commodity
// record and its per-commodity deletion, and the database compaction.
#include "HisCheckFixture.h"
#include "support/HisTestUtil.h"

#include "chart/datasource/JpRecordFormat.h"
#include "download/FileArrAccessor.h"
#include "download/FileArrReader.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/SQLiteDb.h"
#include "history/DeleteUselessHistory.h"
#include "history/ExpiredHistory.h"
#include "history/HisKinds.h"
#include "history/PQHisFile.h"
#include "history/RingFile.h"
#include "kernel/CommoditySet.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

using namespace his_check_test;
using namespace KIV;

namespace {

// The reply the fake question hands back. SetUp resets the counter but not this value, so a test
// that runs a command behind the question sets it first.
bool g_bAnswer = false;
int g_iAsked = 0;
// Stands in for the yes/no question. It ignores the text and counts the call, so a test can tell
// "asked once and refused" from "not asked at all".
bool bFakeAsk(const std::string&) {
    ++g_iAsked;
    return g_bAnswer;
}

class HousekeepingTest : public C_HisCheckTest {
protected:
    // The base fixture prepares the data root first, then the hooks go in on top of it. The
    // question, the settings and the JP trimming are global hooks, so they have to be set anew for
    // each test.
    void SetUp() override {
        C_HisCheckTest::SetUp();
        g_iAsked = 0;
        vSetHisAsk(&bFakeAsk);
        m_settings.m_map = {{"GHR_HIS", 50}, {"TWF_HIS", 50}, {"OI_HIS", 50}};
        vSetHisSettings(&m_settings);
        vSetJpFileTrim(&iTrimJpRecordFile);
    }
    // Takes the hooks out in reverse order before the base cleans up. The settings hook holds the
    // address of m_settings, which dies with this fixture, so leaving it set would give the next
    // caller a dangling pointer.
    void TearDown() override {
        vSetJpFileTrim(nullptr);
        vSetHisSettings(nullptr);
        vSetHisAsk(nullptr);
        C_HisCheckTest::TearDown();
    }
    // Runs SQL on the database at a backslash path, creating the database if needed. SQLite does
    // not create folders, so the parent is made first, from a copy of the path with forward
    // slashes for std::filesystem. A failed ASSERT here leaves the helper but not the calling
    // test.
    void vSql(const std::string& sPath, const std::string& sSql) {
        std::string sRel = sPath;
        std::replace(sRel.begin(), sRel.end(), '\\', '/');
        std::filesystem::create_directories(std::filesystem::path(sNative(sRel)).parent_path());
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen(sPath.c_str()));
        db.iExec(sSql.c_str());
    }
    // Collects the first column of the select as text. A database that does not open, or a
    // statement that does not prepare, gives an empty list, so compare with expected rows rather
    // than with emptiness. The column must not be NULL, because its pointer goes straight into a
    // std::string.
    std::vector<std::string> vRows(const std::string& sPath, const std::string& sSelect) {
        std::vector<std::string> v;
        C_SQLiteDb db;
        if (!db.bOpen(sPath.c_str(), true)) return v;
        sqlite3_stmt* p = db.pPrepare(sSelect.c_str());
        while (p && sqlite3_step(p) == SQLITE_ROW) v.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(p, 0)));
        sqlite3_finalize(p);
        return v;
    }
    // Reads a whole file in blocks of 4096 bytes. A missing file and an empty one both give an
    // empty string.
    static std::string sBytes(const std::string& sPath) {
        std::FILE* f = N_Platform::pOpenFile(sPath, "rb");
        std::string s;
        if (!f) return s;
        char ab[4096];
        for (size_t n; (n = std::fread(ab, 1, sizeof ab, f)) > 0;) s.append(ab, n);
        std::fclose(f);
        return s;
    }
    // Compares the first occurrence of each text. A text that was not shown at all makes the
    // result false, so the check also proves that both were shown.
    bool bStatusBefore(const std::string& a, const std::string& b) const {
        const auto& v = m_market.m_vStatus;
        auto ia = std::find(v.begin(), v.end(), a), ib = std::find(v.begin(), v.end(), b);
        return ia != v.end() && ib != v.end() && ia < ib;
    }
    // Writes one day record per given day, in the order of the list. The key is cast to 16 bits,
    // so a day number must not exceed 32767. The prices are arbitrary, since the tests look at the
    // days.
    static void vDays(const char* pszId, const std::vector<int32_t>& vDays) {
        DayHisFile day(false);
        ASSERT_TRUE(day.bOpen(pszId));
        for (int32_t d : vDays) {
            DayRecord46 r;
            r.m_Key = static_cast<int16_t>(d);
            r.m_aValue[0] = r.m_aValue[1] = r.m_aValue[2] = r.m_aValue[3] = 100;
            r.m_aValue[4] = 10;
            ASSERT_EQ(1, day.iWrite(r));
        }
    }
    // First and last day of a day file. The pair {0, 0} means that the file did not open or has no
    // date range, so a test expecting it accepts a removed file as well as an emptied one.
    static std::pair<int, int> tFirstLast(const char* pszId) {
        DayHisFile day(true);
        int a = 0, b = 0;
        if (!day.bOpen(pszId) || !day.bGetFirstLastDate(a, b)) return {0, 0};
        return {a, b};
    }

    his_test::C_FakeSettings m_settings;
};

// ---- the expired-commodity record ---------------------------------------------

TEST_F(HousekeepingTest, HisCheckSetRoundTripsItsThreeTables) {
    // Each id has its own day and the three tables differ in size, so a mix-up of tables, ids or
    // days would show when the whole maps are compared.
    C_DeleteExpiredHistoryData a;
    a.m_mapLastSeen = {{"上市", {{"2330", 16600}, {"1101", 16590}}}, {"櫃檯", {{"5483", 16601}}}, {"權證", {{"03001", 16500}}}};
    ASSERT_TRUE(a.bSaveHisCheckSet());
    C_DeleteExpiredHistoryData b;
    ASSERT_TRUE(b.bLoadHisCheckSet());
    EXPECT_EQ(a.m_mapLastSeen, b.m_mapLastSeen);
    // The tables carry the two columns by name.
    std::ifstream f(sNative("His/HisCheck.set"), std::ios::binary);
    // Parses the raw file without the record class. A renamed column would still survive a round
    // trip if saving and loading changed together; here it would fail.
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    C_DataSet set;
    ASSERT_TRUE(bLoadDataSetFromBuffer(reinterpret_cast<const uint8_t*>(s.data()), s.size(), set));
    C_DataSetTableRef ref(set.pFindTable("櫃檯"));
    EXPECT_EQ(DSTYPE_STRING, ref.iColumnType("商品ID"));
    EXPECT_EQ(DSTYPE_INT32, ref.iColumnType("存在日期"));
}

TEST_F(HousekeepingTest, DamagedHisCheckSetStartsAnEmptyRecord) {
    vFile("His/HisCheck.set", 0, "\x05garbage");
    C_DeleteExpiredHistoryData a;
    EXPECT_FALSE(a.bLoadHisCheckSet());
    EXPECT_TRUE(a.m_mapLastSeen.empty());
}

TEST_F(HousekeepingTest, ExpirySettingRowMustMatchExactly) {
    // The second name differs from the first by one trailing space, and the third is another
    // setting. Neither may match, so both leave the default of 90 days in place.
    struct T_Case {
        const char* pszName;
        const char* pszValue;
        int32_t iExpect;
    } cases[] = {{"刪除過期商品時限", "30", 30}, {"刪除過期商品時限 ", "30", 90}, {"其他", "5", 90}};
    for (const T_Case& t : cases) {
        C_DataSet set;
        // The columns are added through this view and the row through another view of the same
        // table. The columns have to exist before the row's cells are set by name.
        C_DataSetTableRef ref(set.pTable("電傳作業參數設定"));
        ref.bAddStringColumn("參數名", "");
        ref.bAddStringColumn("參數值", "");
        C_DataSetRow r(set.pFindTable("電傳作業參數設定"));
        r.iAppendRow();
        r.tGetCell("參數名").vSetString(t.pszName);
        r.tGetCell("參數值").vSetString(t.pszValue);
        C_DeleteExpiredHistoryData o;
        o.vReadExpirySetting(set);
        EXPECT_EQ(t.iExpect, o.m_iExpiryDays) << t.pszName;
    }
}

TEST_F(HousekeepingTest, ExpiryKeepsEightyNineDaysAndSelectsNinety) {
    const int32_t iTrade = iDayOf(2015, 6, 30);
    vNameTable({{0, "2330"}});
    vTradeFile(iTrade * 86400);
    C_DeleteExpiredHistoryData seed;
    // April 2 lies 28 + 31 + 30 = 89 days before June 30 and April 1 lies 90 days before it. With
    // the default limit of 90, 1101 stays and 1102 is selected, which pins the comparison to "90
    // or more".
    seed.m_mapLastSeen = {{"上市", {{"1101", iDayOf(2015, 4, 2)}, {"1102", iDayOf(2015, 4, 1)}}}};
    ASSERT_TRUE(seed.bSaveHisCheckSet());
    C_DeleteExpiredHistoryData o;
    ASSERT_TRUE(o.bLoad());
    EXPECT_EQ(iTrade, o.m_iTradeDay);
    EXPECT_EQ((std::vector<std::string>{"1102"}), o.m_mapDeleteIds["上市"]);
    // 2330 was not in the saved record. Being in the name table is enough to enter it with the
    // trade day as its last-seen day.
    EXPECT_EQ(iTrade, o.m_mapLastSeen["上市"]["2330"]);
    EXPECT_TRUE(bTraced("DeleteID[上市][1102]"));
    o.vDeleteSelected();
    // The second run of the day selects nothing, and 1102 has left the record.
    C_DeleteExpiredHistoryData again;
    // A fresh object knows just what is on disk, so the checks below hold only if the record
    // without 1102 was saved by now.
    ASSERT_TRUE(again.bLoad());
    EXPECT_TRUE(again.m_mapDeleteIds["上市"].empty());
    EXPECT_FALSE(again.m_mapLastSeen["上市"].count("1102"));
    EXPECT_TRUE(again.m_mapLastSeen["上市"].count("1101"));
}

// With no list of current names, a listed commodity cannot be told from a vanished one. Loading
// must fail, and the full command must then end without writing a record file.
TEST_F(HousekeepingTest, WithoutNameTableNothingIsSelectedOrRewritten) {
    vTradeFile();
    C_DeleteExpiredHistoryData o;
    EXPECT_FALSE(o.bLoad());
    vDeleteInvalidFiles();
    EXPECT_FALSE(bExists("His/HisCheck.set"));
}

TEST_F(HousekeepingTest, ExpiredWarrantLeavesTheRecordButKeepsItsFiles) {
    vFile("HIS/DAY/0/3/03001", 0);
    vNameTable({{0, "2330"}});
    C_DeleteExpiredHistoryData o;
    o.m_mapLastSeen = {{"權證", {{"03002", 1}}}};
    // The id is put straight into the selection, bypassing bLoad, so the test covers just what
    // vDeleteSelected does with an id of the warrant table: its day file stays on disk.
    o.m_mapDeleteIds = {{"權證", {"03001"}}};
    o.vDeleteSelected();
    EXPECT_TRUE(bExists("HIS/DAY/0/3/03001"));
}

// ---- the per-commodity deletion -----------------------------------------------

TEST_F(HousekeepingTest, ExpiredIdLosesItsFilesAndRows) {
    // One path for each kind of file a commodity can own. The HIS kinds sort files into folders by
    // the first two characters of the id, so 2330 lies under 2\3; the others use a flat folder and
    // their own extension.
    const char* const kFiles[] = {"HIS/DAY/2/3/2330",         "HIS/WEEK/2/3/2330", "HIS/MONTH/2/3/2330",
                                  "HIS/MIN5/2/3/2330",        "HIS/MIN1/2/3/2330", "HIS/DD4/DAY/2/3/2330.DD4",
                                  "HIS/DD4/WEEK/2/3/2330.DD4", "YLOAN/2330.TOI",   "TWF/2330.TWF",
                                  "GHR/2330.GHR",             "JP/2330.JP",        "OTHER/2330.OTH",
                                  "His/PQL/2/3/2330",         "HIS/News/2/3/2330"};
    for (const char* psz : kFiles) vFile(psz, 0);
    // The neighbour shares folder 2\3 with the expired id, so a deletion by folder instead of by
    // file would take it too.
    vFile("HIS/DAY/2/3/2317", 0);
    // Each entry packs a database path and its table name, split at the bar. The stores share the
    // columns StockId and Date, so one statement pattern fills them.
    for (const char* psz : {"HIS\\BROKER\\TOP.DB|Top", "HIS\\BROKER\\StkVol.DB|StkVol", "HIS\\MII\\MII.DB|MII"}) {
        const std::string s = psz;
        const std::string sPath = s.substr(0, s.find('|')), sTable = s.substr(s.find('|') + 1);
        vSql(sPath, "create table " + sTable + "(StockId text, Date text); insert into " + sTable +
                        " values('2330', '2015-01-02'); insert into " + sTable + " values('2317', '2015-01-02');");
    }
    // The notes sit in a store of their own without a Date column, so it is filled apart from the
    // three above.
    vSql("NOTE\\NoteDB.DB", "create table note(stockId text, text text); insert into note values('2330', 'a');"
                            "insert into note values('2317', 'b');");
    C_DeleteExpiredHistoryData o;
    o.vDeleteCommodities({"2330"}, "上市");
    for (const char* psz : kFiles) EXPECT_FALSE(bExists(psz)) << psz;
    EXPECT_TRUE(bExists("HIS/DAY/2/3/2317"));
    EXPECT_EQ((std::vector<std::string>{"2317"}), vRows("HIS\\BROKER\\TOP.DB", "select StockId from Top"));
    EXPECT_EQ((std::vector<std::string>{"2317"}), vRows("HIS\\BROKER\\StkVol.DB", "select StockId from StkVol"));
    EXPECT_EQ((std::vector<std::string>{"2317"}), vRows("HIS\\MII\\MII.DB", "select StockId from MII"));
    EXPECT_EQ((std::vector<std::string>{"2317"}), vRows("NOTE\\NoteDB.DB", "select stockId from note"));
    EXPECT_TRUE(bTraced("砍檔成功[HIS\\DAY\\2\\3\\2330]"));
    // There is no MIN1 file for 2317, so an attempt to delete it would leave exactly this failure
    // trace. Its absence shows that the run did not touch ids it was not given.
    EXPECT_TRUE(bTraced("砍檔失敗[HIS\\MIN1\\2\\3\\2317]") == false);
    EXPECT_TRUE(bTraced("刪除券商進出[2330]"));
}

// A file that will not go is tried once, followed by one 50 ms pause.
std::vector<uint32_t> g_vPauses;
TEST_F(HousekeepingTest, AFileIsTriedOnceThenOnePause) {
    g_vPauses.clear();
    // The hook takes a plain function pointer, so the lambda can capture nothing and records into
    // a global list instead.
    KIV::vSetHisSleep([](uint32_t dw) { g_vPauses.push_back(dw); });
    vFile("HIS/DAY/9/9/9999", 0);
    C_DeleteExpiredHistoryData o;
    o.vDeleteCommodities({"9999"}, "上市");
    // The usual no-wait hook goes back in before the checks, so an ASSERT that ends the test early
    // cannot leave the recording one behind.
    KIV::vSetHisSleep(&vNoSleep);
    EXPECT_TRUE(bTraced("砍檔成功[HIS\\DAY\\9\\9\\9999]"));
    size_t nFailed = 0;
    for (const std::string& s : vTraces()) nFailed += s.rfind("砍檔失敗[", 0) == 0;
    ASSERT_GT(nFailed, 0u) << "the other kinds have no file";
    // One pause of 50 for each failure trace: a second try would add pauses or traces, and a pause
    // after a successful deletion would make the pause count too high.
    EXPECT_EQ(size_t(std::count(g_vPauses.begin(), g_vPauses.end(), 50u)), nFailed);
}

TEST_F(HousekeepingTest, EffectiveDayCutsWhatAnEarlierCommodityLeft) {
    // The effective day is the first day to keep. For each kind of data the test writes records
    // before it and on it, so an error of one day in either direction shows.
    const int32_t e = iDayOf(2015, 6, 1);
    // 2330 straddles the effective day and must be shortened. 2317 below ends the day before it,
    // so nothing of its day history may remain.
    vDays("2330", {e - 3, e - 1, e, e + 1});
    vDays("2317", {e - 3, e - 1});
    {
        MinHisFile m(false);
        ASSERT_TRUE(m.bOpen("2330", true));
        // Minute keys are day * 1440 + minute. The three are 10:00 on the day before, midnight of
        // the effective day and five minutes later; the middle one is the exact boundary and has
        // to stay.
        for (int32_t k : {(e - 1) * 1440 + 600, e * 1440, e * 1440 + 5}) {
            MinRecord32 r;
            r.m_Key = k;
            r.m_aValue[0] = r.m_aValue[1] = r.m_aValue[2] = r.m_aValue[3] = 100;
            ASSERT_EQ(1, m.iWrite(r));
        }
    }
    // Institutional records as the download writes them, a day at a time.
    {
        const C_CommodityFilePath oJp("JP", ".JP");
        for (int d : {e - 1, e, e + 2}) {
            C_FileArrAccessor<T_JP_DATA, short> a(oJp.szGetPath("2330", 255), 50);
            ASSERT_TRUE(a.bWrite(T_JP_DATA{static_cast<int16_t>(d), d, 0, 0}));
        }
        // A three-character id whose one record is nine days too old. It would be cut if it were
        // handled like 2330, so an unchanged file proves the exception for short ids.
        C_FileArrAccessor<T_JP_DATA, short> a(oJp.szGetPath("233", 255), 50);
        ASSERT_TRUE(a.bWrite(T_JP_DATA{static_cast<int16_t>(e - 9), 0, 0, 0}));
    }
    const std::string sShortJp = sBytes("JP\\233.JP");
    // Depository rings: one wholly older, one straddling the day.
    {
        // The day is passed beside the record. 2317 gets two days before the effective day, 2330
        // gets the day before, the day itself and the day after, so two of its three records
        // should survive.
        C_FILE_GHR f;
        T_GHRRecord r{0, {1, 2}};
        ASSERT_TRUE(f.bWriteRecord("2317", &r, e - 2));
        ASSERT_TRUE(f.bWriteRecord("2317", &r, e - 1));
        ASSERT_TRUE(f.bWriteRecord("2330", &r, e - 1));
        ASSERT_TRUE(f.bWriteRecord("2330", &r, e));
        ASSERT_TRUE(f.bWriteRecord("2330", &r, e + 1));
    }
    // Price-volume and other-data files: one straddling the day, one wholly older.
    for (const char* pszId : {"2330", "2317"}) {
        PQHisFile pq(pszId);
        C_FILE_OTHER oth;
        const std::vector<uint8_t> vRecord(C_FILE_OTHER::kRecordSize, 7);
        for (int32_t d : {e - 2, e - 1}) {
            pq.putDayPQ(d, std::vector<T_PQ_ITEM>{{d, 1}});
            ASSERT_TRUE(oth.bAppend(pszId, vRecord.data(), d));
        }
        // 2317 stops here with e - 2 and e - 1, which makes it the wholly older case. 2330 goes on
        // to receive the effective day itself.
        if (std::string(pszId) == "2317") continue;
        pq.putDayPQ(e, std::vector<T_PQ_ITEM>{{e, 1}});
        ASSERT_TRUE(oth.bAppend(pszId, vRecord.data(), e));
    }
    // The news time is text with a time of day. The two rows lie a minute before and a second
    // after midnight of the effective day, so the cut has to fall on the day's start.
    vSql("HIS\\News\\2\\3\\2330", "create table news(publishTime text, title text);"
                                   "insert into news values('2015-05-31 23:59:00', 'old');"
                                   "insert into news values('2015-06-01 00:00:01', 'new');");
    for (const char* psz : {"HIS\\BROKER\\TOP.DB|Top", "HIS\\BROKER\\StkVol.DB|StkVol", "HIS\\MII\\MII.DB|MII"}) {
        const std::string s = psz;
        const std::string sPath = s.substr(0, s.find('|')), sTable = s.substr(s.find('|') + 1);
        vSql(sPath, "create table " + sTable + "(StockId text, Date text); insert into " + sTable +
                        " values('2330', '2015-05-29'); insert into " + sTable + " values('2330', '2015-06-01');");
    }
    C_DeleteExpiredHistoryData o;
    // 2317, 2330 and 233 belong to the market of the call below. 9999 stands under the other
    // market and has no files.
    o.m_mapEffectiveDays = {{"上市", {{"2330", e}, {"2317", e}, {"233", e}}}, {"櫃檯", {{"9999", e}}}};
    // With an empty id list no commodity is deleted as a whole, so the changes checked below come
    // from the effective days.
    o.vDeleteCommodities({}, "上市");

    EXPECT_EQ(std::make_pair(int(e), int(e + 1)), tFirstLast("2330"));
    EXPECT_EQ(std::make_pair(0, 0), tFirstLast("2317")) << "every day was older";
    {
        WMHisFile w(true);
        ASSERT_TRUE(w.bOpen("2330", true));
        WMRecord r;
        // The day file began at e - 3 before the cut. A first week record starting at e therefore
        // shows that the week file was derived after the day file had been cut, not before.
        ASSERT_EQ(1, w.iReadRecords(&r, 1));
        EXPECT_EQ(e, r.m_sFirstDay) << "the week file is rebuilt from the cut day file";
    }
    {
        MinHisFile m(true);
        ASSERT_TRUE(m.bOpen("2330", true));
        int a = 0, b = 0;
        ASSERT_TRUE(m.bGetFirstLastDate(a, b));
        // The first minute left is midnight itself, so the boundary is inclusive.
        EXPECT_EQ(e * 1440, a);
    }
    {
        C_FileArrReaderBase<short> r("JP\\2330.JP", sizeof(T_JP_DATA), kFileArrHeaderSize);
        std::vector<int> vDays;
        for (T_JP_DATA t; r.bReadNext(&t);) vDays.push_back(t.sDate);
        EXPECT_EQ((std::vector<int>{e, e + 2}), vDays) << "the days from the effective day stay";
    }
    // Compares the whole file byte by byte, so even a rewrite that kept the record but altered the
    // header would be noticed.
    EXPECT_EQ(sShortJp, sBytes("JP\\233.JP")) << "short ids keep their JP file";
    EXPECT_FALSE(bExists("GHR/2317.GHR"));
    C_FILE_GHR g;
    EXPECT_EQ(2, g.iCount("2330"));
    g.vClose();
    {
        PQHisFile pq("2330", PQHisFile::READER);
        ASSERT_EQ(1, pq.iGetDayCount());
        EXPECT_EQ(e, pq.iGetDay(0)) << "the price-volume file keeps the days from the effective day on";
    }
    EXPECT_FALSE(bExists("HIS/PQL/2/3/2317")) << "a wholly older price-volume file goes";
    {
        C_FILE_OTHER oth;
        EXPECT_EQ(1, oth.iCount("2330")) << "the other-data ring keeps the effective day's record";
    }
    EXPECT_FALSE(bExists("OTHER/2317.OTH"));
    EXPECT_EQ((std::vector<std::string>{"new"}), vRows("HIS\\News\\2\\3\\2330", "select title from news"));
    for (const char* psz : {"HIS\\BROKER\\TOP.DB|Top", "HIS\\BROKER\\StkVol.DB|StkVol", "HIS\\MII\\MII.DB|MII"}) {
        const std::string s = psz;
        EXPECT_EQ((std::vector<std::string>{"2015-06-01"}),
                  vRows(s.substr(0, s.find('|')), "select Date from " + s.substr(s.find('|') + 1)))
            << psz;
    }
}

TEST_F(HousekeepingTest, OtcCallUsesOnlyOtcEffectiveDays) {
    const int32_t e = iDayOf(2015, 6, 1);
    vDays("2330", {e - 3, e});
    C_DeleteExpiredHistoryData o;
    // The effective day for 2330 is listed under the other market, and the market of the call has
    // none. The record at e - 3 would be cut if the two lists were mixed.
    o.m_mapEffectiveDays = {{"上市", {{"2330", e}}}, {"櫃檯", {}}};
    o.vDeleteCommodities({}, "櫃檯");
    EXPECT_EQ(std::make_pair(int(e - 3), int(e)), tFirstLast("2330"));
}

// ---- the delete command -------------------------------------------------------

TEST_F(HousekeepingTest, NoAnswerChangesNothing) {
    vTradeFile();
    // Old enough to be swept, so it survives only because the answer was no.
    vFile("HIS/DAY/9/9/9999", kCutOffDay - 100);
    vFile("MIN5N/2330", 0);
    g_bAnswer = false;
    vDeleteDelistedHistory();
    EXPECT_EQ(1, g_iAsked);
    EXPECT_TRUE(bExists("HIS/DAY/9/9/9999"));
    EXPECT_TRUE(bExists("MIN5N/2330"));
    // No status text at all means that the command returns before its first step, not just before
    // the deletions.
    EXPECT_TRUE(m_market.m_vStatus.empty());
}

TEST_F(HousekeepingTest, YesRunsLegacyFoldersChecksAndTheSweep) {
    vTradeFile();
    vNameTable({{0, "2330"}});
    // Puts 2330 among the market's keys. That lets the technical check register its day file,
    // which is why this file outlives the sweep although it is older than the cut-off.
    m_market.m_kernels.rAdd("上市").m_vKeys = {m_market.tAdd("2330", tStockKey(0, 2330))};
    const int32_t iOld = kCutOffDay - 1;
    // The files in the two legacy folders are newer than the cut-off. The folders go regardless of
    // age, so the sweep's date rule does not protect them.
    vFile("MIN5N/2330", kCutOffDay + 10);
    vFile("PQL/2330", kCutOffDay + 10);
    vFile("HIS/DAY/2/3/2330", iOld);              // registered by the technical check
    vFile("HIS/DAY/9/9/9999", iOld);              // a delisted stock's history
    // Dated exactly on the cut-off day, one day later than 9999. It must stay, so the comparison
    // is "before the cut-off", not "up to it".
    vFile("HIS/DAY/9/8/9888", kCutOffDay);        // not old enough
    // Newer than the cut-off but without content: length zero is a reason for deletion of its own.
    vFile("HIS/DAY/7/7/7777", kCutOffDay + 5, ""); // empty
    vFile("HIS/BROKER/stkvol.db", iOld);          // a store, in another case on disk
    vFile("HIS/MISC/TJP/TOPJP", iOld);
    vFile("HIS/MISC/FOQ/FuOpJP.JP", iOld);
    vFile("HIS/BASIC/BASIC.DB", iOld);
    vFile("His/HisCheck.set", iOld);
    // Two names that differ in the case of the extension: the lower-case log stays and the
    // upper-case one goes, while stkvol.db above is kept whatever its case. The pair needs a file
    // system that tells case apart.
    vFile("HIS/LOG/20130101.log", iOld);
    vFile("HIS/LOG/20130101.LOG", iOld);
    // INNER is empty, and EMPTY becomes empty only once INNER is gone. Both vanish in one run if
    // the sweep handles a folder after its subfolders.
    vFolder("HIS/EMPTY/INNER");
    g_bAnswer = true;
    vDeleteDelistedHistory();
    EXPECT_FALSE(bExists("MIN5N"));
    EXPECT_FALSE(bExists("PQL"));
    EXPECT_TRUE(bExists("HIS/DAY/2/3/2330"));
    EXPECT_FALSE(bExists("HIS/DAY/9/9/9999"));
    EXPECT_FALSE(bExists("HIS/DAY/9/9")) << "a folder emptied by the sweep goes";
    EXPECT_TRUE(bExists("HIS/DAY/9/8/9888"));
    EXPECT_FALSE(bExists("HIS/DAY/7/7/7777"));
    EXPECT_TRUE(bExists("HIS/BROKER/stkvol.db"));
    EXPECT_TRUE(bExists("HIS/MISC/TJP/TOPJP"));
    EXPECT_TRUE(bExists("HIS/MISC/FOQ/FuOpJP.JP"));
    EXPECT_TRUE(bExists("HIS/BASIC/BASIC.DB"));
    EXPECT_TRUE(bExists("HIS/LOG/20130101.log"));
    EXPECT_FALSE(bExists("HIS/LOG/20130101.LOG"));
    EXPECT_FALSE(bExists("HIS/EMPTY"));
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][補充][刪除][HIS\\DAY\\9\\9\\9999], Last Modified Day[20131002]"));
    EXPECT_TRUE(bTraced("[刪除無用歷史資料][刪除][空的資料夾][HIS\\EMPTY\\INNER\\]"));
    // The steps in their order, then the expired-commodity deletion.
    const char* const kOrder[] = {"開始清理無用歷史資料", "期貨資料", "選擇權", "權證資料", "技術分析", "三大法人",
                                  "融資券", "集保庫存", "分價量表", "外資分析", "清理券商進出", "清理個股新聞",
                                  "國際原物料", "清理完成", "砍無效檔案中", "砍無效檔案完畢", "完成"};
    // Comparing neighbours is enough, since "before" carries over along the chain. Writing i + 1 <
    // size keeps the last pair inside the array.
    for (size_t i = 0; i + 1 < std::size(kOrder); ++i)
        EXPECT_TRUE(bStatusBefore(kOrder[i], kOrder[i + 1])) << kOrder[i] << " before " << kOrder[i + 1];
    EXPECT_TRUE(bExists("His/HisCheck.set"));
}

TEST_F(HousekeepingTest, WithoutTradeFileTheSweepOnlyRemovesEmptyFolders) {
    C_DeleteUselessHistoryData o;
    // Without a trade file, neither great age nor zero length is enough to remove a file. The
    // nested empty folders below still go.
    vFile("HIS/DAY/9/9/9999", kCutOffDay - 100);
    vFile("HIS/DAY/7/7/7777", kCutOffDay, "");
    vFolder("HIS/X/Y");
    o.bDeleteUnregisteredFiles("HIS\\");
    EXPECT_TRUE(bExists("HIS/DAY/9/9/9999"));
    EXPECT_TRUE(bExists("HIS/DAY/7/7/7777"));
    EXPECT_FALSE(bExists("HIS/X"));
}

TEST_F(HousekeepingTest, LinkedLegacyFolderIsNotFollowedOutOfTheRoot) {
    // The target lies beside the data root, not in it, so the base fixture's cleanup cannot be
    // relied on to remove it and the test does so itself.
    const std::string sOutside = m_sRoot + "-outside";
    std::filesystem::create_directories(sOutside);
    { std::ofstream(sOutside + "/keep") << "x"; }
    // MIN1 in the data root is a link to the outside folder. A recursive deletion that followed it
    // would destroy the file "keep" out there.
    std::filesystem::create_directory_symlink(sOutside, sNative("MIN1"));
    vTradeFile();
    g_bAnswer = true;
    vDeleteDelistedHistory();
    // EXPECT rather than ASSERT, so the removal of the outside folder still runs when the check
    // fails.
    EXPECT_TRUE(std::filesystem::exists(sOutside + "/keep"));
    std::filesystem::remove_all(sOutside);
}

// ---- compaction ---------------------------------------------------------------

TEST_F(HousekeepingTest, CompactionShowsItsEightStepsEvenWithoutDatabases) {
    // Two stores are switched off and two are set to throw. The run has to get past both kinds of
    // failure and still reach step 8 and the closing text.
    m_stores.m_bBorrow = m_stores.m_bShare = false;
    m_stores.m_bThrowBasic = m_stores.m_bThrowGhr = true;
    g_bAnswer = true;
    vCompactDatabases();
    const std::vector<std::string> expect = {"開始重整壓縮資料庫",     "重整壓縮券商進出",        "重整中(1/8)...TOP.DB",
                                             "重整中(2/8)...StkVol.DB", "重整中(3/8)...INFO.DB",   "重整中(4/8)...TURNOVER.DB",
                                             "重整壓縮基本分析",        "重整中(5/8)...BASIC.DB",  "重整壓縮三大法人",
                                             "重整中(6/8)...Mii.DB",    "重整壓縮融資融券",        "重整中(7/8)...OIBro.DB",
                                             "重整壓縮集保庫存",        "重整中(8/8)...GHR.DB",    "重整壓縮完成"};
    // Compares the entire list, so a missing, repeated or reordered text fails as well.
    EXPECT_EQ(expect, m_market.m_vStatus);
    EXPECT_FALSE(bExists("HIS/BROKER/TOP.DB")) << "a missing database is not created";
    EXPECT_TRUE(bTracedPart("[重整壓縮資料庫][BASIC.DB]失敗"));
    EXPECT_FALSE(bTraced("重整中(1/8)...TOP.DB")) << "a database that did not open gets no trace line";
}

// The depository step shows its text once the store is open, before the
// compaction runs.
TEST_F(HousekeepingTest, TheDepositoryStepShowsItsTextBeforeItsCompaction) {
    // Gives the fake store sight of the status list, so that it can note which text was showing at
    // the moment its compaction ran.
    m_stores.m_pStatus = &m_market.m_vStatus;
    g_bAnswer = true;
    vCompactDatabases();
    EXPECT_EQ(m_stores.m_sStatusAtVacuum, "重整中(8/8)...GHR.DB");
    // Together with the check above this fixes the order: the text came before the compaction and
    // was not shown a second time after it.
    EXPECT_EQ(std::count(m_market.m_vStatus.begin(), m_market.m_vStatus.end(), "重整中(8/8)...GHR.DB"), 1);
    m_stores.m_pStatus = nullptr;
}

TEST_F(HousekeepingTest, VacuumShrinksADatabaseWithDeletedRows) {
    vSql("HIS\\BROKER\\TOP.DB", "create table Top(StockId text, Date text, Pad text)");
    {
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen("HIS\\BROKER\\TOP.DB"));
        // A single transaction spares a commit to disk for each of the 2000 inserts.
        db.iExec("BEGIN");
        C_SQLiteStmt st = db.tGenStatement("insert into Top values(?, '2015-01-01', ?)");
        const std::string sPad(500, 'x');
        for (int i = 0; i < 2000; ++i) {
            st.bBindText(1, std::to_string(i));
            st.bBindText(2, sPad);
            st.iExecute();
        }
        db.iExec("COMMIT");
        // Deleting the rows frees pages inside the file but does not shrink it, so roughly 1 MB
        // (2000 rows of 500 padding characters) is left for the compaction to release.
        db.iExec("delete from Top");
    }
    // Measured after the block has closed the statement and the database, so the size is final and
    // no open connection stands in the way of the compaction.
    const auto before = std::filesystem::file_size(sNative("HIS/BROKER/TOP.DB"));
    bCompactBrokerDatabases();
    // The compacted file must be less than a quarter of its former size, a margin wide enough not
    // to depend on exact page counts.
    EXPECT_LT(std::filesystem::file_size(sNative("HIS/BROKER/TOP.DB")) * 4, before);
    EXPECT_TRUE(bTraced("重整中(1/8)...TOP.DB"));
}

}  // namespace
