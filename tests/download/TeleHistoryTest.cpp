// The kinds framework: the table's rows, the stored days of TELEDATE.SET,
// the default ranges, a kind's requests of a range of days, and TELE.SET
// with its one-time import from SYSTEM\TELE.ST.
#include "download/TeleHistory.h"
#include "download/TeleKinds.h"

#include "support/TeleTestSupport.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace N_TeleHistory;

namespace {

// Default ranges below are reckoned from this day, so it has to agree with the date the fixture
// gives out as today.
constexpr int32_t kToday = 19730;  // 2024-01-08

// The rows of TELEDATE.SET as a plain map, read with the data set alone.
std::map<std::string, int32_t> mapTeleDateFile() {
    std::map<std::string, int32_t> m;
    C_DataSet ds;
    // A file that cannot be read, one without the table and an empty table all give an empty map;
    // a test that then asks for a row through at() gets an exception.
    if (!C_ScreenSetting::bLoadSharedSettingNoRoot(ds, "TELEDATE.SET")) return m;
    C_DataSetTable* t = ds.pFindTable("TeleDate");
    if (!t) return m;
    for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row)
        m[row.tGetCell("Key").sGetString()] = row.tGetCell("Date").lGetInt32();
    return m;
}

// The file is written whole from m, so rows of an earlier call are gone afterwards. A failed
// ASSERT ends just this helper: the calling test runs on.
void vWriteTeleDateFile(const std::map<std::string, int32_t>& m) {
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable("TeleDate");
    C_DataSetTableRef(t).bAddStringColumn("Key", "");
    C_DataSetTableRef(t).bAddInt32Column("Date");
    C_DataSetRow row = t->tBegin();
    for (const auto& [k, d] : m) {
        row.vAppendRow();
        row.tGetCell("Key").vSetString(k);
        row.tGetCell("Date").vSetInt32(d);
    }
    ASSERT_TRUE(C_ScreenSetting::bSaveSharedSettingNoRoot(ds, "TELEDATE.SET"));
}

// A kind whose conversion log holds a day.
class C_ConvertedKind : public C_StockOiHisData {
public:
    // As an OI kind it stores its day under the key OI. m_l is public, so a test can move the
    // converted day between two calls.
    explicit C_ConvertedKind(int32_t l) : m_l(l) {}
    int32_t lLastConvertedDay() override { return m_l; }
    int32_t m_l;
};

using TeleKinds = C_TeleTest;

TEST_F(TeleKinds, TheTableHoldsItsRowsInOrder) {
    struct Row {
        const char* pszKey;
        const char* pszName;
        bool bChosen;
    };
    const Row rows[] = {
        {"DM", "技術分析", true},           {"OI", "融資融券", true},        {"PQ", "分價量表", true},
        {"TWF", "外資分析", true},          {"JP", "三大法人", true},        {"TFEINDEX", "台指期貨", true},
        {"SIMEX", "富台期貨", true},        {"NATIONAL_INDEX", "國際指數", true}, {"BAS", "基本分析", true},
        {"HIS_NEWS", "個股新聞", true},     {"IMD", "國際原物料", true},     {"TOP", "券商進出", true},
        {"BigVol", "含鉅額量", true},       {"OCS", "興櫃日線", true},       {"TFESTOCK", "個股期貨", true},
        {"TFE_OPTION", "台指選擇權", true}, {"STOCK_OPTION", "個股選擇權", false}, {"GHR", "集保庫存", true},
        {"GLOBAL_FINANCE", "國際金融", true}, {"SUBS", "權證資訊", false},   {"USER_TICK", "自選走勢圖", false},
        {"RESERVE", "保留中間檔", false},
    };
    C_AllHisData all;
    ASSERT_EQ(all.iCount(), 22);
    // Rows 0 to 18 are kinds with a class behind them; 19 to 21 (SUBS, USER_TICK, RESERVE) are
    // options with a null pHisData, which a caller has to check before using it. Being chosen is
    // independent of this: STOCK_OPTION is a kind, yet starts unchosen.
    for (int i = 0; i < 22; ++i) {
        SCOPED_TRACE(rows[i].pszKey);
        const T_TeleKindItem& r = all.rRow(i);
        EXPECT_EQ(r.sKey, rows[i].pszKey);
        EXPECT_EQ(r.sName, rows[i].pszName);
        EXPECT_EQ(r.bChosen, rows[i].bChosen);
        EXPECT_EQ(r.bIsDataKind, i < 19);
        EXPECT_EQ(all.bIsDataKind(i), i < 19);
        EXPECT_EQ(r.pHisData != nullptr, i < 19);
        if (r.pHisData) EXPECT_STREQ(r.pHisData->pszKindKey(), rows[i].pszKey);
        EXPECT_EQ(r.lStartDay, 0);
        EXPECT_EQ(r.lEndDay, 0);
        EXPECT_TRUE(r.bResult);
        // The addresses are compared: the search hands out the row itself, not a copy, so a change
        // made through it stays in the table.
        EXPECT_EQ(all.pFindKind(rows[i].pszKey), &all.rRow(i));
    }
    // An unknown key, one in the wrong case and an empty one do not give null but a spare row, the
    // same that rRow returns for an index past the end. It is marked chosen and has no kind, so
    // bChosen does not tell whether a key was found.
    for (const char* psz : {"XYZ", "dm", ""}) {
        const T_TeleKindItem* p = all.pFindKind(psz);
        EXPECT_EQ(p, &all.rRow(22));
        EXPECT_TRUE(p->bChosen);
        EXPECT_EQ(p->lStartDay, 0);
        EXPECT_TRUE(p->bResult);
        EXPECT_EQ(p->pHisData, nullptr);
    }
    // The twentieth class is no row of its own.
    EXPECT_NE(pMakeTeleKind("TFE"), nullptr);
    EXPECT_EQ(all.pFindKind("TFE"), &all.rRow(99));
}

TEST_F(TeleKinds, AKindLineShowsTheNameInElevenBytesAndItsRange) {
    C_AllHisData all;
    // The width counts two bytes a character: four characters make 8 bytes and get 3 blanks, the
    // five of row 10 make 10 and get 1. Without a range the line ends after the padded name.
    EXPECT_EQ(all.sKindLine(0), "技術分析   ");
    all.vSetKindDates(0, 19727, 19730);
    EXPECT_EQ(all.sKindLine(0), "技術分析   2024-01-05 至 2024-01-08");
    all.vSetKindDates(10, 10957, 19000);
    EXPECT_EQ(all.sKindLine(10), "國際原物料 2000-01-01 至 2022-01-08");
    all.vSetKindDates(20, 19727, 19730);  // an option row takes no range
    EXPECT_EQ(all.lGetStartDate(20), 0);
    EXPECT_EQ(all.lGetStartDate(99), 0);
}

TEST_F(TeleKinds, ANewKindIsStoredAtYesterdayAndOffersTodayToToday) {
    vWriteTeleDateFile({{"OTHER", 12345}});
    C_AllHisData all;
    int32_t lFirst = -1, lLast = -1;
    // DM has no row yet: yesterday, 19729, is stored for it, and the range starts the day after
    // that, 19730, which is also today. The row OTHER must survive the save.
    all.vFileLastDate("DM", lFirst, lLast);
    EXPECT_EQ(lFirst, kToday);
    EXPECT_EQ(lLast, kToday);
    EXPECT_EQ(mapTeleDateFile(), (std::map<std::string, int32_t>{{"DM", kToday - 1}, {"OTHER", 12345}}));
    // An option row has no kind: no first day, nothing stored.
    all.vFileLastDate("SUBS", lFirst, lLast);
    EXPECT_EQ(lFirst, 0);
    EXPECT_EQ(lLast, kToday);
    EXPECT_EQ(mapTeleDateFile().count("SUBS"), 0u);
}

TEST_F(TeleKinds, AStoredDayStaysAndTheDefaultRangeStartsTheDayAfter) {
    vWriteTeleDateFile({{"DM", 19725}, {"ZZ", 7}});
    // The file is not written again (the list opens it for every kind).
    const std::filesystem::path path(sAt("SYSTEM/01/TELEDATE.SET"));
    // With the time set back by 48 hours, a new save would show even if it wrote the same rows.
    const auto tOld = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(path, tOld);
    C_AllHisData all;
    int32_t lFirst = 0, lLast = 0;
    all.vFileLastDate("DM", lFirst, lLast);
    EXPECT_EQ(lFirst, 19726);
    EXPECT_EQ(lLast, kToday);
    EXPECT_EQ(mapTeleDateFile(), (std::map<std::string, int32_t>{{"DM", 19725}, {"ZZ", 7}}));
    EXPECT_EQ(std::filesystem::last_write_time(path), tOld);
    // A stored day after today: the range is that day alone.
    vWriteTeleDateFile({{"DM", kToday + 3}});
    // 19733 is stored, so the first day is 19734, and ending at today's 19730 would make an empty
    // range; the last day is lifted to the first. The same object has to read the changed file,
    // not repeat its earlier answer.
    all.vFileLastDate("DM", lFirst, lLast);
    EXPECT_EQ(lFirst, kToday + 4);
    EXPECT_EQ(lLast, kToday + 4);
}

TEST_F(TeleKinds, AConvertedDayIsStoredAndRaisedButNeverLowered) {
    C_ConvertedKind k(19700);
    // No day is stored yet, so the log's day is taken and not yesterday.
    EXPECT_EQ(k.lInitKind(), 19700);
    k.m_l = 19720;
    EXPECT_TRUE(k.bRaiseTeleDate());
    EXPECT_EQ(mapTeleDateFile().at("OI"), 19720);
    k.m_l = 19710;
    // 19710 lies below the stored 19720, so nothing changes, and the call still returns true: the
    // result does not say that the day moved.
    EXPECT_TRUE(k.bRaiseTeleDate());
    EXPECT_EQ(mapTeleDateFile().at("OI"), 19720);
}

TEST_F(TeleKinds, EveryLoadGivesTheDaysTheFileHoldsThen) {
    C_ConvertedKind k(0);
    // The day goes up and back in files with the same single row, then a row comes and goes. A
    // load that kept old rows, or took an equal size for an unchanged file, would fail here: OI
    // must fall from 5 to 0 in the last step.
    struct { std::map<std::string, int32_t> m; } steps[] = {
        {{{"DM", 19700}}}, {{{"DM", 19701}}}, {{{"DM", 19700}}}, {{{"DM", 19700}, {"OI", 5}}}, {{{"DM", 19700}}},
    };
    for (const auto& st : steps) {
        vWriteTeleDateFile(st.m);
        ASSERT_TRUE(k.bLoadTeleDate());
        EXPECT_EQ(k.lGetTeleDate("DM"), st.m.at("DM"));
        EXPECT_EQ(k.lGetTeleDate("OI"), st.m.count("OI") ? st.m.at("OI") : 0);
        // A second kind reading the same file, and the first again.
        C_ConvertedKind other(0);
        ASSERT_TRUE(other.bLoadTeleDate());
        EXPECT_EQ(other.lGetTeleDate("DM"), st.m.at("DM"));
    }
    // Damaged after it was read whole: not read, and kept aside as it was.
    const std::string sWhole = sRead("SYSTEM/01/TELEDATE.SET");
    // One missing last byte is enough for the load to refuse the file. The days read before are
    // dropped too, so DM answers 0 and not 19700; a file that is gone has the same effect further
    // down.
    vWrite("SYSTEM/01/TELEDATE.SET", sWhole.substr(0, sWhole.size() - 1));
    EXPECT_FALSE(k.bLoadTeleDate());
    EXPECT_EQ(k.lGetTeleDate("DM"), 0);
    EXPECT_EQ(sRead("SYSTEM/01/TELEDATE.SET.bad"), sWhole.substr(0, sWhole.size() - 1));
    // Whole again, then gone.
    vWrite("SYSTEM/01/TELEDATE.SET", sWhole);
    ASSERT_TRUE(k.bLoadTeleDate());
    EXPECT_EQ(k.lGetTeleDate("DM"), 19700);
    std::filesystem::remove(sAt("SYSTEM/01/TELEDATE.SET"));
    EXPECT_FALSE(k.bLoadTeleDate());
    EXPECT_EQ(k.lGetTeleDate("DM"), 0);
}

TEST_F(TeleKinds, AKindsUnsavedDayIsItsOwnUntilSaved) {
    vWriteTeleDateFile({{"DM", 19700}, {"OI", 19701}});
    C_ConvertedKind a(0), b(0);
    ASSERT_TRUE(a.bLoadTeleDate());
    ASSERT_TRUE(b.bLoadTeleDate());
    // Each object has loaded the file for itself. What one sets is seen by that one alone until it
    // is saved and another loads again.
    a.vSetTeleDate("DM", 5);
    a.vSetTeleDate("NEW", 6);
    EXPECT_EQ(a.lGetTeleDate("DM"), 5);
    EXPECT_EQ(b.lGetTeleDate("DM"), 19700);
    EXPECT_EQ(b.lGetTeleDate("NEW"), 0);
    // A kind reading the file now reads the file, not the other's change.
    C_ConvertedKind c(0);
    ASSERT_TRUE(c.bLoadTeleDate());
    EXPECT_EQ(c.lGetTeleDate("DM"), 19700);
    b.vSetTeleDate("OI", 7);
    EXPECT_EQ(a.lGetTeleDate("OI"), 19701);
    EXPECT_EQ(c.lGetTeleDate("OI"), 19701);
    // Saved, every later load reads it.
    ASSERT_TRUE(a.bSaveTeleDate());
    EXPECT_EQ(mapTeleDateFile(), (std::map<std::string, int32_t>{{"DM", 5}, {"NEW", 6}, {"OI", 19701}}));
    ASSERT_TRUE(c.bLoadTeleDate());
    EXPECT_EQ(c.lGetTeleDate("DM"), 5);
    EXPECT_EQ(b.lGetTeleDate("DM"), 19700);
    // A kind that never read the file starts from no day.
    C_ConvertedKind d(0);
    EXPECT_EQ(d.lGetTeleDate("DM"), 0);
    d.vSetTeleDate("DM", 1);
    EXPECT_EQ(d.lGetTeleDate("DM"), 1);
}

TEST_F(TeleKinds, AnUnreadableTeleDateIsWrittenAnewWithTheCallersRow) {
    vWrite("SYSTEM/01/TELEDATE.SET", "not a data set at all");
    C_ConvertedKind k(0);
    // The log's day is 0, so yesterday is stored, and since the old content cannot be read, the
    // new file has the row OI alone.
    EXPECT_EQ(k.lInitKind(), kToday - 1);
    EXPECT_EQ(mapTeleDateFile(), (std::map<std::string, int32_t>{{"OI", kToday - 1}}));
    // A raise on an unreadable file changes nothing.
    vWrite("SYSTEM/01/TELEDATE.SET", "damaged");
    // A raise, unlike lInitKind, does not replace what it cannot read: it returns false and the
    // bytes stay in place.
    EXPECT_FALSE(k.bRaiseTeleDate());
    EXPECT_EQ(sRead("SYSTEM/01/TELEDATE.SET"), "damaged");
}

// One download of a single day. vAnswers are the transfer's replies in order, and requests beyond
// the list succeed, so an empty list means no failure. vCodes are the request codes expected over
// all attempts together.
struct T_DownloadCase {
    const char* pszName;
    const char* pszKey;
    bool bSubs;
    std::vector<bool> vAnswers;
    std::vector<int> vCodes;
    bool bResult;
};

class TeleDownload : public C_TeleTest, public ::testing::WithParamInterface<T_DownloadCase> {};

TEST_P(TeleDownload, OneDayIsRequestedWithTheKindsCodes) {
    const T_DownloadCase& c = GetParam();
    // The flag is global and acts during the download, so it is set before the call and put back
    // ahead of the checks.
    g_bTeleSubs = c.bSubs;
    m_tTransfer.qAnswers.assign(c.vAnswers.begin(), c.vAnswers.end());
    auto p = pMakeTeleKind(c.pszKey);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->bDownloadDays(19727, 19727), c.bResult);
    g_bTeleSubs = false;
    EXPECT_EQ(m_tTransfer.vCodes(), c.vCodes);
    for (const auto& call : m_tTransfer.vCalls) {
        EXPECT_EQ(std::get<0>(call), 19727);
        EXPECT_EQ(std::get<1>(call), 19727);
    }
    EXPECT_TRUE(m_vSleeps.empty());  // attempts follow each other with no pause
}

// An attempt sends the kind's codes in order and ends at the first failure; at most five are made.
// DmFirstFails: 132 fails, 156 is not sent, and the second attempt sends both. DmFiveFailures: 132
// five times, then false. The flag adds 156 to DM and 157 to PQ, while OI ignores it and JP sends
// its second code, 149, without it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TeleDownload,
    ::testing::Values(T_DownloadCase{"DmSubsOff", "DM", false, {}, {132}, true},
                      T_DownloadCase{"DmSubsOn", "DM", true, {}, {132, 156}, true},
                      // A failed warrant request starts the attempt again with 132.
                      T_DownloadCase{"DmSecondFails", "DM", true, {true, false}, {132, 156, 132, 156}, true},
                      T_DownloadCase{"DmFirstFails", "DM", true, {false}, {132, 132, 156}, true},
                      T_DownloadCase{"DmFiveFailures", "DM", false, {false, false, false, false, false},
                                     {132, 132, 132, 132, 132}, false},
                      T_DownloadCase{"JpAlwaysTwo", "JP", false, {}, {137, 149}, true},
                      T_DownloadCase{"PqSubsOff", "PQ", false, {}, {135}, true},
                      T_DownloadCase{"PqSubsOn", "PQ", true, {}, {135, 157}, true},
                      T_DownloadCase{"OiIgnoresSubs", "OI", true, {}, {134}, true},
                      T_DownloadCase{"Ghr", "GHR", false, {}, {130}, true},
                      T_DownloadCase{"StockOption", "STOCK_OPTION", false, {}, {151}, true},
                      T_DownloadCase{"Tfe", "TFE", false, {}, {139}, true}),
    [](const ::testing::TestParamInfo<T_DownloadCase>& i) { return std::string(i.param.pszName); });

TEST_F(TeleKinds, AnEmptyRangeAsksNeitherTheServerNorTheDisk) {
    C_StockDmHisData k;
    // The first day lies after the last. The range is checked before the disk is asked, but the
    // old message is cleared even so.
    EXPECT_FALSE(k.bDownloadDays(19728, 19727));
    EXPECT_TRUE(m_tTransfer.vCalls.empty());
    EXPECT_EQ(m_iDiskQueries, 0);
    EXPECT_EQ(m_tBoxes.vEvents, (std::vector<std::string>{"clear"}));
}

TEST_F(TeleKinds, TheDiskGuardStopsBeforeTheDaysFirstRequest) {
    const std::string sText = "磁碟空間不足, 請先刪除不必要的檔案後再繼續電傳";
    // One byte below the limit of 104857600, which is 100 * 1024 * 1024. The refusal ends the
    // whole range of three days with one message, shown in the box first and in the status line
    // after the key.
    m_llFree = 104857599;
    C_StockDmHisData k;
    EXPECT_FALSE(k.bDownloadDays(19727, 19729));
    EXPECT_TRUE(m_tTransfer.vCalls.empty());
    EXPECT_EQ(m_tBoxes.vEvents, (std::vector<std::string>{"clear", "box2:" + sText, "key", "status:" + sText}));
    // The limit itself is enough. Three days then make three requests, as DM sends one code a day
    // while the warrant flag is off.
    m_llFree = 104857600;
    m_tBoxes.vEvents.clear();
    EXPECT_TRUE(k.bDownloadDays(19727, 19729));
    EXPECT_EQ(m_tTransfer.vCalls.size(), 3u);
    EXPECT_EQ(m_tBoxes.vEvents, (std::vector<std::string>{"clear"}));
}

TEST_F(TeleKinds, TheRangesResultIsItsLastDays) {
    C_StockTwfHisData k;
    // Day 1 fails all five attempts, day 2 succeeds.
    m_tTransfer.qAnswers = {false, false, false, false, false, true};
    EXPECT_TRUE(k.bDownloadDays(19727, 19728));
    // Day 1 succeeds, day 2 fails.
    m_tTransfer.vCalls.clear();
    // The reverse: 19727 takes one reply and 19728 the five failures. That makes six calls, and
    // the earlier success does not save the result.
    m_tTransfer.qAnswers = {true, false, false, false, false, false};
    EXPECT_FALSE(k.bDownloadDays(19727, 19728));
    ASSERT_EQ(m_tTransfer.vCalls.size(), 6u);
    EXPECT_EQ(std::get<0>(m_tTransfer.vCalls[0]), 19727);
    EXPECT_EQ(std::get<0>(m_tTransfer.vCalls[5]), 19728);
    // Without a published transfer every attempt fails.
    vSetTeleTransfer(nullptr);
    EXPECT_FALSE(k.bDownloadDays(19727, 19727));
}

TEST_F(TeleKinds, EachDayIsTracedWithTheKindsText) {
    struct Case {
        const char* pszKey;
        std::vector<std::string> vLines;
    };
    // The texts follow no common form: STOCK_OPTION traces the bare day number, the others
    // yyyymmdd. JP and TFE add a closing line, with the end word after the bracket in one and
    // before it in the other.
    const Case cases[] = {
        {"DM", {"電傳技術分析[20240105]"}},
        {"OI", {"[融資融券]傳檔日期[20240105]"}},
        {"JP", {"電傳三大法人[20240105]", "電傳三大法人[20240105]結束"}},
        {"STOCK_OPTION", {"電傳個股選擇權[19727]"}},
        {"TFE", {"電傳台指期貨[20240105]", "電傳台指期貨結束[20240105]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszKey);
        C_TraceCapture trace;
        pMakeTeleKind(c.pszKey)->bDownloadDays(19727, 19727);
        std::vector<std::string> v;
        for (const std::string& s : trace.vLines())
            if (s.find("[2024") != std::string::npos || s.find("[19727]") != std::string::npos) v.push_back(s);
        EXPECT_EQ(v, c.vLines);
    }
}

// ---- TELE.SET ----------------------------------------------------------

void vMakeTeleSt(const std::string& sNative, const char* pszSql) {
    // sqlite3_open creates a missing file and opens an existing one, so the same helper builds the
    // store and later changes it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(sNative.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, pszSql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

using TeleSetting = C_TeleTest;

TEST_F(TeleSetting, TheOldStoreIsImportedOnceWhenTheFileIsMissing) {
    // The columns stand in mixed order with a foreign one among them, so the import cannot go by
    // position. Y and Yes count as chosen; N, a small y and an empty text do not.
    vMakeTeleSt(sAt("SYSTEM/TELE.ST"),
                "create table tele(Extra text, StartDate int, Key text, EndDate int, IsChoice text);"
                "insert into tele values('x', 19000, 'DM', 19010, 'Y');"
                "insert into tele values('x', 1, 'OI', 2, 'N');"
                "insert into tele values('x', 3, 'PQ', 4, 'Yes');"
                "insert into tele values('x', 5, 'TWF', 6, 'y');"
                "insert into tele values('x', 7, 'JP', 8, '');");
    {
        C_TeleSetting s;
        struct Case {
            const char* pszKey;
            bool bChosen;
            int32_t lFirst, lLast;
        };
        for (const Case& c : {Case{"DM", true, 19000, 19010}, Case{"OI", false, 1, 2}, Case{"PQ", true, 3, 4},
                              Case{"TWF", false, 5, 6}, Case{"JP", false, 7, 8}}) {
            SCOPED_TRACE(c.pszKey);
            // Starting from the opposite value shows that bGetChoice really writes its result.
            bool b = !c.bChosen;
            int32_t f = 0, l = 0;
            ASSERT_TRUE(s.bGetChoice(c.pszKey, b));
            ASSERT_TRUE(s.bGetDates(c.pszKey, f, l));
            EXPECT_EQ(b, c.bChosen);
            EXPECT_EQ(f, c.lFirst);
            EXPECT_EQ(l, c.lLast);
        }
        EXPECT_EQ(s.mapChoices().size(), 5u);
    }
    EXPECT_TRUE(bExists("SYSTEM/01/TELE.SET"));
    // Once TELE.SET exists the old store is not read again.
    vMakeTeleSt(sAt("SYSTEM/TELE.ST"), "update tele set IsChoice='N';");
    C_TeleSetting again;
    bool b = false;
    ASSERT_TRUE(again.bGetChoice("DM", b));
    EXPECT_TRUE(b);
}

TEST_F(TeleSetting, AMissingOrDamagedOldStoreGivesAnEmptySettingWithOneTrace) {
    {
        // Even with nothing to import an empty TELE.SET is written. Its presence ends the import,
        // so the test removes it before each further try.
        C_TeleSetting s;
        EXPECT_TRUE(s.mapChoices().empty());
        EXPECT_TRUE(bExists("SYSTEM/01/TELE.SET"));
    }
    std::filesystem::remove(sAt("SYSTEM/01/TELE.SET"));
    vWrite("SYSTEM/TELE.ST", std::string(4096, 'z'));
    C_TraceCapture trace;
    C_TeleSetting s;
    EXPECT_TRUE(s.mapChoices().empty());
    int n = 0;
    for (const std::string& l : trace.vLines()) n += l.rfind("[TELE] SYSTEM\\TELE.ST not read", 0) == 0;
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(bExists("SYSTEM/01/TELE.SET"));
    // A table without the columns reads as empty rows.
    std::filesystem::remove(sAt("SYSTEM/01/TELE.SET"));
    std::filesystem::remove(sAt("SYSTEM/TELE.ST"));
    vMakeTeleSt(sAt("SYSTEM/TELE.ST"), "create table tele(a int); insert into tele values(1);");
    C_TeleSetting cols;
    bool b = true;
    // The one row has neither Key nor IsChoice, so it is kept under the empty key and counts as
    // not chosen.
    ASSERT_TRUE(cols.bGetChoice("", b));
    EXPECT_FALSE(b);
}

// TELE.SET as another writer (or the next start) sees it: its rows read
// with the data set alone, and written so.
using T_SetRows = std::map<std::string, C_TeleSetting::T_Choice>;

T_SetRows mapTeleSetFile() {
    T_SetRows m;
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadSharedSettingNoRoot(ds, "TELE.SET")) return m;
    C_DataSetTable* t = ds.pFindTable("TeleSet");
    if (!t) return m;
    for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row)
        m[row.tGetCell("Key").sGetString()] = {row.tGetCell("IsChoice").sGetString() == "Y",
                                               row.tGetCell("StartDate").lGetInt32(),
                                               row.tGetCell("EndDate").lGetInt32()};
    return m;
}

void vWriteTeleSetFile(const T_SetRows& m) {
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable("TeleSet");
    C_DataSetTableRef(t).bAddStringColumn("Key", "");
    C_DataSetTableRef(t).bAddStringColumn("IsChoice", "");
    C_DataSetTableRef(t).bAddInt32Column("StartDate");
    C_DataSetTableRef(t).bAddInt32Column("EndDate");
    C_DataSetRow row = t->tBegin();
    for (const auto& [k, c] : m) {
        row.vAppendRow();
        row.tGetCell("Key").vSetString(k);
        row.tGetCell("IsChoice").vSetString(c.bChosen ? "Y" : "N");
        row.tGetCell("StartDate").vSetInt32(c.lFirst);
        row.tGetCell("EndDate").vSetInt32(c.lLast);
    }
    ASSERT_TRUE(C_ScreenSetting::bSaveSharedSettingNoRoot(ds, "TELE.SET"));
}

// The direct comparisons below find this operator. The templates behind EXPECT_EQ would not, as it
// lies in the unnamed namespace, so the tests write EXPECT_TRUE(a == b).
bool operator==(const C_TeleSetting::T_Choice& a, const C_TeleSetting::T_Choice& b) {
    return a.bChosen == b.bChosen && a.lFirst == b.lFirst && a.lLast == b.lLast;
}

TEST_F(TeleSetting, EveryLoadGivesTheRowsTheFileHoldsThen) {
    // Each step: the list saves these rows, or another writer writes them
    // over the list's last save (the same sizes: only a day or a choice
    // differs), and a load then reads what the file holds.
    const std::string sLong(3000, 'k');
    struct Step {
        bool bOtherWriter;
        T_SetRows m;
    } steps[] = {
        {false, {{"DM", {true, 19700, 19710}}, {"OI", {false, 1, 2}}}},
        {true, {{"DM", {true, 19701, 19710}}, {"OI", {false, 1, 2}}}},
        {true, {{"DM", {false, 19701, 19710}}, {"OI", {false, 1, 2}}}},
        {false, {{"DM", {true, 19700, 19710}}, {"OI", {false, 1, 2}}}},
        {true, {{"DM", {true, 19700, 19710}}, {"OI", {false, 1, 2}}}},
        {false, {{"", {true, 0, 0}}, {"\xa5\x78\xab\xfc", {false, -1, 2147483647}}, {sLong, {true, 3, 4}}, {"a\nb", {false, 5, 6}}}},
        {false, {{"DM", {true, 19700, 19710}}}},
    };
    { C_TeleSetting first; }  // no TELE.SET: imported (nothing) and saved
    // The steps build on one another: the first save gives DM 19700, the other writer makes it
    // 19701 and then unchosen, and saving 19700 again must win over both.
    for (const Step& st : steps) {
        SCOPED_TRACE(st.m.begin()->first.substr(0, 8) + (st.bOtherWriter ? " by another writer" : ""));
        if (st.bOtherWriter) {
            vWriteTeleSetFile(st.m);
        } else {
            C_TeleSetting s;
            for (const auto& [k, c] : st.m) {
                s.vSetChoice(k, c.bChosen);
                s.vSetDates(k, c.lFirst, c.lLast);
            }
            ASSERT_TRUE(s.bSave());
        }
        ASSERT_EQ(mapTeleSetFile().count(st.m.begin()->first), 1u);
        C_TeleSetting s;
        for (const auto& [k, c] : st.m) {
            SCOPED_TRACE(k.substr(0, 8));
            ASSERT_EQ(s.mapChoices().count(k), 1u);
            EXPECT_TRUE(s.mapChoices().at(k) == c);
        }
        // What the list reads is what the file's bytes read as.
        const T_SetRows mFile = mapTeleSetFile();
        // A saved step may carry rows of earlier steps along, so the size is compared with the
        // file and not with st.m.
        ASSERT_EQ(s.mapChoices().size(), mFile.size());
        for (const auto& [k, c] : mFile) EXPECT_TRUE(s.mapChoices().at(k) == c);
    }
    // Damaged after it was read whole: not read, and kept aside as it was.
    const std::string sWhole = sRead("SYSTEM/01/TELE.SET");
    vWrite("SYSTEM/01/TELE.SET", sWhole.substr(0, sWhole.size() - 1));
    C_TeleSetting damaged;
    EXPECT_TRUE(damaged.mapChoices().empty());
    EXPECT_EQ(sRead("SYSTEM/01/TELE.SET.bad"), sWhole.substr(0, sWhole.size() - 1));
    // Whole again: read again.
    vWrite("SYSTEM/01/TELE.SET", sWhole);
    C_TeleSetting whole;
    EXPECT_TRUE(whole.mapChoices().at("DM") == (C_TeleSetting::T_Choice{true, 19700, 19710}));
    EXPECT_TRUE(whole.bLoad());
    // Gone: a load reads nothing.
    std::filesystem::remove(sAt("SYSTEM/01/TELE.SET"));
    // For a missing file bLoad returns false and drops the rows of the load before.
    EXPECT_FALSE(whole.bLoad());
    EXPECT_TRUE(whole.mapChoices().empty());
}

TEST_F(TeleSetting, ChoicesAndRangesRoundTripThroughTheTable) {
    {
        C_AllHisData all;
        // With no stored day for the kind either, the start day becomes the default: yesterday is
        // stored, today is offered.
        all.vLoadChoices();  // no TELE.SET: the table's own choices
        EXPECT_TRUE(all.rRow(0).bChosen);
        EXPECT_EQ(all.rRow(0).lStartDay, kToday);
        all.rRow(0).bChosen = false;
        // Row 16 is STOCK_OPTION and row 21 RESERVE, both unchosen at first; the second shows that
        // an option without a kind has its choice saved too.
        all.rRow(16).bChosen = true;
        all.rRow(21).bChosen = true;
        all.vSaveChoices();
        // Choices and dates are saved by separate calls into the same file. Saving the dates must
        // not undo the choices just saved, and row 1 must stay chosen.
        all.vSetKindDates(1, 19700, 19710);
        all.vSaveDates();
    }
    C_AllHisData all;
    all.vLoadChoices();
    EXPECT_FALSE(all.rRow(0).bChosen);
    EXPECT_TRUE(all.rRow(16).bChosen);
    EXPECT_TRUE(all.rRow(21).bChosen);
    EXPECT_TRUE(all.rRow(1).bChosen);
    // vLoadChoices gives the default start, 19730, although 19700 is stored; the saved range comes
    // in with vLoadDates.
    EXPECT_EQ(all.rRow(1).lStartDay, kToday);
    all.vLoadDates();
    EXPECT_EQ(all.rRow(1).lStartDay, 19700);
    EXPECT_EQ(all.rRow(1).lEndDay, 19710);
}

}  // namespace
