/*
 * Drives the alarm log, its popup and the mailbox decoder with hand-set clocks and recording
 * fakes, then checks what was shown, played and stored. A hit given to vAddMessage waits for two
 * things: vRoutine shows it in a popup, and a flush (after a minute, on request or when the log
 * ends) writes it to a SQLite day file. The fixture sets the time zone and the clock before it
 * builds the log, because the day file is named after the local date. Rows are read back through
 * plain SQLite, apart from the log's own query method, which has its own test.
 */
#include "alarm/AlarmMessage.h"
#include "alarm/AlarmPopup.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/KeyScript.h"
#include "foundation/DataSetTableBody.h"
#include "gui/GuiEvent.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include "support/GuiTestScreen.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using namespace N_Alarm;

namespace {

// The tick count and the Unix time are separate fields: a test can let the flush minute pass
// without changing the time stamped on a hit, or the reverse. Local time is derived from m_llUnix,
// so it depends on the TZ the fixture sets.
class C_MessageClock : public N_Platform::I_Clock {
public:
    uint32_t dwTickCount() override { return m_dwTick; }
    N_Platform::T_LocalTime tLocalTime() override { return N_Platform::tToLocalTime(m_llUnix); }
    int64_t llUnixTime() override { return m_llUnix; }
    uint32_t m_dwTick = 1000;
    // 2026-12-29 09:30:00 in Taipei.
    int64_t m_llUnix = 1798507800;
};

// Returns at once instead of waiting for the display time, so one vRoutine call shows one batch
// and comes straight back to the test.
class C_RecordingPopup : public I_AlarmPopup {
public:
    void vShowPopup(const std::string& sText, int32_t iDisplayMs) override {
        m_vTexts.push_back(sText);
        m_iLastMs = iDisplayMs;
    }
    std::vector<std::string> m_vTexts;
    int32_t m_iLastMs = 0;
};

struct T_Row {
    std::string sTime, sCode, sGroup, sCondition, sMessage, sName;
};

// Reads the day file through the SQLite C library, not the program's wrappers.
std::vector<T_Row> vReadRows(const std::string& sNative) {
    std::vector<T_Row> v;
    sqlite3* db = nullptr;
    // Read-only opening never creates the file, so a missing day file gives an empty list and
    // leaves the folder as it was. The handle is closed on failure too, since SQLite normally
    // allocates one even when the open fails.
    if (sqlite3_open_v2(sNative.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return v;
    }
    sqlite3_stmt* st = nullptr;
    // If there is no Message table the prepare fails and st stays null; the loop is then skipped
    // and the result is empty, the same as for a table without rows.
    sqlite3_prepare_v2(db,
                       "SELECT Time,StockId,GroupName,strConditionText,AlarmMessage,StockName FROM Message "
                       "ORDER BY DataSerial",
                       -1, &st, nullptr);
    // SQLite returns a null pointer for a NULL column, and building a std::string from that is
    // undefined, so NULL is read as an empty text.
    auto col = [&](int i) {
        const unsigned char* p = sqlite3_column_text(st, i);
        return std::string(p ? reinterpret_cast<const char*>(p) : "");
    };
    while (st && sqlite3_step(st) == SQLITE_ROW) v.push_back({col(0), col(1), col(2), col(3), col(4), col(5)});
    // The statement goes before the connection: sqlite3_close refuses to close while a statement
    // is open. Finalizing a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

// Sets no time. The times in the expected texts are those of the clock when vAddMessage is called,
// so a test moves the clock before it adds the hit.
T_AlarmMessage tHit(const std::string& sCode, const std::string& sMsg, const std::string& sSound) {
    T_AlarmMessage t;
    t.sConditionText = "成交價大於";
    t.sAlarmMsg = sMsg;
    t.sSound = sSound;
    t.sName = "台積電";
    t.sCode = sCode;
    t.sGroupName = "我的群組";
    return t;
}

class AlarmMessageLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into m_sTz because the pointer from getenv may no longer be valid
        // after setenv. The flag keeps an unset TZ apart from one set to an empty text.
        const char* psz = std::getenv("TZ");
        m_bHadTz = psz != nullptr;
        if (psz) m_sTz = psz;
        ::setenv("TZ", "Asia/Taipei", 1);
        ::tzset();
        N_Platform::vSetClock(&m_clock);
        // Files left by an aborted run would otherwise be opened as today's log and add rows to
        // the counts.
        fs::remove_all(N_Platform::sNativePath("UserAlam"));
        m_pLog = std::make_unique<C_AlarmMessage>();
        m_pLog->vSetPopup(&m_popup);
        // Takes the place of real playback and reports success, so m_vPlayed holds just the paths
        // that passed the log's own checks.
        m_pLog->vSetSoundPlayer([this](const std::string& s) {
            m_vPlayed.push_back(s);
            return true;
        });
    }
    void TearDown() override {
        // The log ends first: its destructor still writes pending rows, so the fake clock must be
        // installed and the folder must not have been removed yet.
        m_pLog.reset();
        N_Platform::vSetClock(nullptr);
        // This flag is global and outlives the fixture; left set, it would keep later tests'
        // popups from opening.
        g_bAlarmStockScreenOpen = false;
        fs::remove_all(N_Platform::sNativePath("UserAlam"));
        if (m_bHadTz)
            ::setenv("TZ", m_sTz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // The date is the fake clock's start in Taipei. Under another TZ the same second could fall on
    // another day and give the file another name.
    std::string sDayNative() { return N_Platform::sNativePath("UserAlam\\LOG\\20261229.AM"); }
    void vAfterOneMinute() {
        // Moves just the tick count, by 60000 ms, so hits added afterwards still carry the same
        // time of day. The routine call is what notices the minute; without it nothing is written.
        m_clock.m_dwTick += 60000;
        m_pLog->vRoutine();
    }

    C_MessageClock m_clock;
    C_RecordingPopup m_popup;
    std::vector<std::string> m_vPlayed;
    // Declared after the clock, the popup and the played list it refers to, so it is destroyed
    // before them even without TearDown.
    std::unique_ptr<C_AlarmMessage> m_pLog;
    bool m_bHadTz = false;
    std::string m_sTz;
};

TEST_F(AlarmMessageLog, SevenHitsMakeAPopupOfSixThenOneAndSevenRowsAfterAMinute) {
    ASSERT_TRUE(m_pLog->bOpenDayFile(".\\UserAlam\\"));
    EXPECT_EQ(m_pLog->sDayFilePath(), ".\\UserAlam\\LOG\\20261229.AM");
    std::vector<std::string> vDisplays;
    for (int i = 1; i <= 7; ++i) {
        // Hit 1 is stamped 09:30:59 and hit 7 09:30:53. Arrival order and time order are thus
        // opposite, and the checks below can tell which one the log used.
        m_clock.m_llUnix = 1798507800 + 60 - i;  // later hits carry earlier times: rows come in time order
        m_pLog->vAddMessage(tHit(std::to_string(2300 + i), "訊息" + std::to_string(i), ".\\s" + std::to_string(i) + ".wav"));
        char sz[16];
        std::snprintf(sz, sizeof sz, "09:30:%02d", 60 - i);
        vDisplays.push_back(std::string(sz) + " 台積電(" + std::to_string(2300 + i) + ") 我的群組 \r\n訊息" +
                            std::to_string(i));
    }
    m_pLog->vSetMessageTimer(3000);
    // One call takes at most six waiting hits, here 1 to 6, and leaves the seventh for the next
    // call.
    m_pLog->vRoutine();
    ASSERT_EQ(m_popup.m_vTexts.size(), 1u);
    // The texts of a batch are joined in arrival order by a space and a line break, with none
    // after the last.
    std::string sSix = vDisplays[0];
    for (int i = 1; i < 6; ++i) sSix += " \r\n" + vDisplays[i];
    EXPECT_EQ(m_popup.m_vTexts[0], sSix);
    EXPECT_EQ(m_popup.m_iLastMs, 3000);
    ASSERT_EQ(m_vPlayed.size(), 1u);
    // A batch plays one sound, not six. Just the file name is compared because the player gets the
    // resolved native path, not the relative one of the hit.
    EXPECT_EQ(fs::path(m_vPlayed[0]).filename(), "s6.wav") << "the sixth's sound";
    m_pLog->vRoutine();
    ASSERT_EQ(m_popup.m_vTexts.size(), 2u);
    EXPECT_EQ(m_popup.m_vTexts[1], vDisplays[6]);
    EXPECT_TRUE(vReadRows(sDayNative()).empty()) << "nothing written before the minute";

    vAfterOneMinute();
    // Showing a hit does not take it off the pending list; the write does, so the count reaches
    // zero here and not after the popups.
    EXPECT_EQ(m_pLog->uPendingCount(), 0u);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(sDayNative().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name='Message'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // SQLite keeps the text of the CREATE statement, so this comparison is exact down to the odd
    // spaces. Changing the layout or spacing of the statement in the log fails here.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                 "CREATE TABLE Message ( DataSerial INTEGER PRIMARY KEY ,Time TEXT ,StockId TEXT,GroupName TEXT,"
                 "strConditionText TEXT,AlarmMessage TEXT ,StockName TEXT)");
    sqlite3_finalize(st);
    std::vector<std::string> vTimes;
    // Time is a text column, but fixed-width HH:MM:SS sorts as text in the same order as the
    // clock, 53 to 59.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT Time,AlarmMessage,StockId FROM Message ORDER BY Time", -1, &st, nullptr),
              SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) vTimes.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(vTimes, (std::vector<std::string>{"09:30:53", "09:30:54", "09:30:55", "09:30:56", "09:30:57",
                                                "09:30:58", "09:30:59"}));
    // vReadRows sorts by DataSerial, so row 0 is the first hit to arrive, 2301, although its time
    // is the latest.
    const std::vector<T_Row> vRows = vReadRows(sDayNative());
    ASSERT_EQ(vRows.size(), 7u);
    // The message column holds the whole text shown in the popup, with time, name, code and group,
    // not just the text the hit came with.
    EXPECT_EQ(vRows[0].sMessage, vDisplays[0]);
    EXPECT_EQ(vRows[0].sCode, "2301");
    EXPECT_EQ(vRows[0].sGroup, "我的群組");
    EXPECT_EQ(vRows[0].sCondition, "成交價大於");
    EXPECT_EQ(vRows[0].sName, "台積電");
}

// A popup's event loop runs the background routine, which is the message
// routine again: no popup opens inside another, the waiting hits come in
// the next popup once the first has closed.
TEST_F(AlarmMessageLog, APopupsOwnEventLoopOpensNoSecondPopup) {
    // Calls the routine from inside vShowPopup, as a real popup's event loop does, and records how
    // deeply the calls nest.
    class C_ReenteringPopup : public I_AlarmPopup {
    public:
        void vShowPopup(const std::string& sText, int32_t) override {
            m_vTexts.push_back(sText);
            // Counted before the nested routine call, so a popup opened from within it would
            // record a depth of 2.
            ++m_iDepth;
            m_iDeepest = std::max(m_iDeepest, m_iDepth);
            if (m_pLog) m_pLog->vRoutine();  // the loop's background step
            --m_iDepth;
        }
        C_AlarmMessage* m_pLog = nullptr;
        std::vector<std::string> m_vTexts;
        int m_iDepth = 0, m_iDeepest = 0;
    } popup;
    popup.m_pLog = m_pLog.get();
    m_pLog->vSetPopup(&popup);
    // Codes 2300 to 2307 make eight hits: the first popup takes 2300 to 2305, and 2306 and 2307
    // stay waiting.
    for (int i = 0; i < 8; ++i) m_pLog->vAddMessage(tHit(std::to_string(2300 + i), "訊息", ".\\s.wav"));
    m_pLog->vRoutine();
    EXPECT_EQ(popup.m_iDeepest, 1);
    // The nested routine call ran while two hits were waiting, yet left them alone. They are
    // neither shown nor dropped until a call made after the popup has closed.
    ASSERT_EQ(popup.m_vTexts.size(), 1u) << "the other two wait";
    m_pLog->vRoutine();
    ASSERT_EQ(popup.m_vTexts.size(), 2u);
    EXPECT_NE(popup.m_vTexts[1].find("(2307)"), std::string::npos);
    EXPECT_EQ(popup.m_iDeepest, 1);
}

// The log is written once a minute: the hits since the last write reach the
// day file when the log ends (a stop, or the new core of a settings save).
TEST_F(AlarmMessageLog, TheLastMinutesHitsAreWrittenWhenTheLogEnds) {
    ASSERT_TRUE(m_pLog->bOpenDayFile(".\\UserAlam\\"));
    m_pLog->vAddMessage(tHit("2330", "訊息1", ".\\s.wav"));
    // Writes the first hit and starts a new minute, so the two hits added next are still only in
    // memory when the file is read.
    vAfterOneMinute();
    m_pLog->vAddMessage(tHit("2317", "訊息2", ".\\s.wav"));
    m_pLog->vAddMessage(tHit("1101", "訊息3", ".\\s.wav"));
    ASSERT_EQ(vReadRows(sDayNative()).size(), 1u);
    // The destructor writes before it returns, so the file can be read at once. The new rows
    // follow the one already there and do not replace it.
    m_pLog.reset();
    const std::vector<T_Row> vRows = vReadRows(sDayNative());
    ASSERT_EQ(vRows.size(), 3u);
    EXPECT_EQ(vRows[1].sCode, "2317");
    EXPECT_EQ(vRows[2].sCode, "1101");
}

TEST_F(AlarmMessageLog, MessageTextsReachTheTableUnchangedAndOnlySafeSoundsPlay) {
    // A null folder selects the default one: the rows turn up in the same day file that the tests
    // with an explicit folder read.
    ASSERT_TRUE(m_pLog->bOpenDayFile(nullptr));
    // Holds both kinds of quote, an SQL statement and the \",.\" that divides text from sound in
    // the old mailbox form. It must arrive whole in the popup and in the table.
    const std::string sTricky = "it's \"up\",.\\evil.wav'); DROP TABLE Message;--";
    struct Case {
        std::string sSound;
        bool bShown;
        bool bPlayed;
    };
    const Case aCases[] = {
        {"", false, false},                      // no sound: logged, not shown
        {"AlarmWav.wav", false, false},          // not starting with ".": logged, not shown
        {"..\\..\\x.wav", true, false},          // leaves the data root: shown, never played
        {".\\..\\x.wav", true, false},
        {"./../../etc/x.wav", true, false},
        {".\\AlarmWav.wav", true, true},
    };
    // Each round adds one hit and runs the routine once, so the cleared lists count that case
    // alone. No minute passes in the loop, so all six hits are pending at its end.
    for (const Case& c : aCases) {
        // A new capture for each case, so a refusal traced for an earlier sound cannot satisfy the
        // check for a later one.
        C_TraceCapture trace;
        m_popup.m_vTexts.clear();
        m_vPlayed.clear();
        m_pLog->vAddMessage(tHit("2330", sTricky, c.sSound));
        m_pLog->vRoutine();
        ASSERT_EQ(m_popup.m_vTexts.size(), c.bShown ? 1u : 0u) << c.sSound;
        if (c.bShown) EXPECT_NE(m_popup.m_vTexts[0].find(sTricky), std::string::npos) << "not cut at ,.";
        EXPECT_EQ(m_vPlayed.size(), c.bPlayed ? 1u : 0u) << c.sSound;
        if (c.bShown && !c.bPlayed) EXPECT_TRUE(trace.bHasLineStarting("[Alarm] sound " + c.sSound + " refused"));
    }
    vAfterOneMinute();
    const std::vector<T_Row> vRows = vReadRows(sDayNative());
    ASSERT_EQ(vRows.size(), std::size(aCases)) << "every hit is logged, shown or not";
    // The clock stood still, so all rows carry 09:30:00. The sound path is not part of the stored
    // text.
    for (const T_Row& r : vRows) EXPECT_EQ(r.sMessage, "09:30:00 台積電(2330) 我的群組 \r\n" + sTricky);
}

TEST_F(AlarmMessageLog, AnAbsoluteSoundPathIsNeverPlayed) {
    // The first character decides whether a hit is shown at all, so this one is dropped from
    // display before its path could be resolved.
    m_pLog->vAddMessage(tHit("2330", "m", "/tmp/x.wav"));
    m_pLog->vRoutine();
    EXPECT_TRUE(m_popup.m_vTexts.empty()) << "an absolute path does not start with \".\"";
    m_pLog->vAddMessage(tHit("2330", "m", "./x.wav"));
    m_pLog->vRoutine();
    EXPECT_EQ(m_popup.m_vTexts.size(), 1u) << "shown without a log";
    // The leading \"./\" is resolved against the data root. The list holds exactly this one entry,
    // so the absolute path above was not played either.
    EXPECT_EQ(m_vPlayed, std::vector<std::string>{N_Platform::sDataRoot() + "/x.wav"});
}

// The other days' files go, and so do the other days' damaged files set
// aside: today's stays for whoever looks into it.
TEST_F(AlarmMessageLog, OpeningTheDayFileDeletesTheOtherDayFilesOnly) {
    const fs::path folder = N_Platform::sNativePath("UserAlam") + "/LOG";
    fs::create_directories(folder);
    // A name must hold \".AM\", in either case and with or without a further \".bad\", to count as
    // a day file. \"20261227.bad\" has a date but no \".AM\", so it stays, as does the text file.
    for (const char* psz : {"20261228.AM", "20200101.am", "notes.txt", "20261229.AM.bad", "20261227.AM.bad",
                            "20200102.am.BAD", "20261227.bad"})
        std::ofstream(folder / psz) << "x";
    C_TraceCapture trace;
    ASSERT_TRUE(m_pLog->bOpenDayFile(nullptr));
    EXPECT_FALSE(fs::exists(folder / "20261228.AM"));
    EXPECT_FALSE(fs::exists(folder / "20200101.am"));
    EXPECT_FALSE(fs::exists(folder / "20261227.AM.bad"));
    EXPECT_FALSE(fs::exists(folder / "20200102.am.BAD"));
    EXPECT_TRUE(fs::exists(folder / "20261227.bad"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(fs::exists(folder / "20261229.AM.bad"));
    // Today's file was not among those created above, so its presence shows that opening creates
    // it.
    EXPECT_TRUE(fs::exists(folder / "20261229.AM"));
    EXPECT_TRUE(trace.bHasLineStarting("砍log檔[.\\UserAlam\\LOG\\20261228.AM]砍檔OK"));
    EXPECT_TRUE(trace.bHasLineStarting("alarm file done"));

    // A run past midnight keeps writing to the file it opened.
    m_clock.m_llUnix += 86400;
    m_pLog->vAddMessage(tHit("2330", "m", ".\\a.wav"));
    vAfterOneMinute();
    // The hit is stamped on the 30th but lands in the file of the 29th: the name is fixed when the
    // file is opened and not worked out again at each write.
    EXPECT_EQ(vReadRows(sDayNative()).size(), 1u);
}

// A database of another schema format: its header is SQLite's, its schema unreadable.
std::string sUnsupportedSchemaFile(const fs::path& p) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    // SQLite writes nothing to a new file until something is stored. Without this table the file
    // would be empty and the at(47) below would throw.
    sqlite3_exec(db, "CREATE TABLE t(a);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string s;
    {
        std::ifstream in(p, std::ios::binary);
        s.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The format number takes four bytes, most significant first, from offset 44, so byte 47 alone
    // turns a small number into 9. The rest of the header stays valid, which makes this a
    // different failure from random bytes.
    s.at(47) = 9;  // the schema format number (1-4 known)
    fs::remove(p);
    return s;
}

TEST_F(AlarmMessageLog, ADamagedDayFileIsSetAsideAndANewOneWritten) {
    const fs::path folder = N_Platform::sNativePath("UserAlam") + "/LOG";
    fs::create_directories(folder);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string sJunk(4096, '\0');
    for (char& c : sJunk) c = static_cast<char>(rng());
    const std::pair<const char*, std::string> kFiles[] = {
        {"no database", sJunk},
        {"a schema format SQLite does not read", sUnsupportedSchemaFile(folder / "schema.db")},
    };
    for (const auto& [pszWhat, sBytes] : kFiles) {
        SCOPED_TRACE(pszWhat);
        // The set-aside copy of the previous case must go, or the comparison below could read old
        // bytes.
        fs::remove(folder / "20261229.AM.bad");
        fs::remove(folder / "20261229.AM");  // the last case's log, still open
        // The temporary stream is destroyed at the end of the statement, which flushes the bytes
        // to disk before the log opens the file.
        std::ofstream(folder / "20261229.AM", std::ios::binary) << sBytes;
        C_TraceCapture trace;
        ASSERT_TRUE(m_pLog->bOpenDayFile(nullptr));
        EXPECT_TRUE(trace.bHasLineStarting("[Alarm] day file .\\UserAlam\\LOG\\20261229.AM is no database"));
        std::ifstream in(folder / "20261229.AM.bad", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), sBytes) << "the damaged bytes are kept";
        m_pLog->vAddMessage(tHit("2330", "m", ".\\a.wav"));
        vAfterOneMinute();
        // One row, not two: the second case opens a fresh file, and the row written in the first
        // is not written again.
        EXPECT_EQ(vReadRows(sDayNative()).size(), 1u);
    }
}

TEST_F(AlarmMessageLog, ADayFileThatCannotBeOpenedIsLeftWhereItIs) {
    // A folder in the day file's place: no database, but nothing damaged either.
    const fs::path folder = N_Platform::sNativePath("UserAlam") + "/LOG";
    // The inner folder makes the outer one non-empty, so its survival shows that the obstacle was
    // neither deleted nor emptied.
    fs::create_directories(folder / "20261229.AM" / "kept");
    C_TraceCapture trace;
    EXPECT_FALSE(m_pLog->bOpenDayFile(nullptr));
    EXPECT_TRUE(trace.bHasLineStarting("[Alarm] day file .\\UserAlam\\LOG\\20261229.AM cannot be opened"));
    EXPECT_TRUE(fs::exists(folder / "20261229.AM" / "kept"));
    // Setting aside is for files that open but are no database. A failed open says nothing about
    // damage, so nothing is renamed.
    EXPECT_FALSE(fs::exists(folder / "20261229.AM.bad"));
    m_pLog->vAddMessage(tHit("2330", "m", ".\\a.wav"));
    m_pLog->vRoutine();
    EXPECT_EQ(m_popup.m_vTexts.size(), 1u) << "still shown";
}

TEST_F(AlarmMessageLog, AFailedCommitKeepsThePendingRowsForTheNextMinute) {
    ASSERT_TRUE(m_pLog->bOpenDayFile(nullptr));
    m_pLog->vAddMessage(tHit("2330", "one", ".\\a.wav"));
    m_pLog->vAddMessage(tHit("2317", "two", ".\\a.wav"));
    bool bRefuse = true;
    // A non-zero result from the commit hook makes SQLite roll the transaction back. The hook
    // reads bRefuse through its pointer, so the test can allow commits again later without
    // installing another hook.
    sqlite3_commit_hook(m_pLog->pLogHandle(), [](void* p) { return *static_cast<bool*>(p) ? 1 : 0; }, &bRefuse);
    EXPECT_EQ(m_pLog->iFlushToLog(), -1);
    // The rows leave the pending list only after a successful commit; removing them at insert time
    // would lose both here.
    EXPECT_EQ(m_pLog->uPendingCount(), 2u);
    m_pLog->vAddMessage(tHit("1101", "three", ".\\a.wav"));
    bRefuse = false;
    vAfterOneMinute();
    EXPECT_EQ(m_pLog->uPendingCount(), 0u);
    const std::vector<T_Row> vRows = vReadRows(sDayNative());
    // The rollback took back the two rows of the failed attempt, so the retry gives three rows and
    // not five.
    ASSERT_EQ(vRows.size(), 3u) << "each record once";
    EXPECT_EQ(vRows[0].sCode, "2330");
    EXPECT_EQ(vRows[2].sCode, "1101");
    // The hook points at a local variable, and the log can commit once more when the fixture ends
    // it, so it is removed before the variable is gone.
    sqlite3_commit_hook(m_pLog->pLogHandle(), nullptr, nullptr);
}

TEST_F(AlarmMessageLog, WithoutADayFileMessagesAreShownAndKept) {
    // The result is -1 even with nothing pending: a missing file is told apart from a write of
    // zero rows.
    EXPECT_EQ(m_pLog->iFlushToLog(), -1);
    m_pLog->vAddMessage(tHit("2330", "m", ".\\a.wav"));
    vAfterOneMinute();
    EXPECT_EQ(m_popup.m_vTexts.size(), 1u);
    // The minute's write had no file to go to, so the hit stays pending although it has been
    // shown.
    EXPECT_EQ(m_pLog->uPendingCount(), 1u);
    C_DataSetTableBody t;
    EXPECT_FALSE(m_pLog->bQueryMessages({}, t));
}

TEST_F(AlarmMessageLog, WhileTheOldSetupScreenIsOpenNoMessageIsLost) {
    for (int i = 1; i <= 3; ++i) m_pLog->vAddMessage(tHit(std::to_string(i), "m" + std::to_string(i), ".\\a.wav"));
    g_bAlarmStockScreenOpen = true;
    // Two calls, so that a hit taken off the queue and dropped by either one would be missing from
    // the popup later.
    m_pLog->vRoutine();
    m_pLog->vRoutine();
    EXPECT_TRUE(m_popup.m_vTexts.empty());
    g_bAlarmStockScreenOpen = false;
    m_pLog->vRoutine();
    ASSERT_EQ(m_popup.m_vTexts.size(), 1u);
    const std::string& s = m_popup.m_vTexts[0];
    const size_t a = s.find("m1"), b = s.find("m2"), c = s.find("m3");
    // npos is the largest size_t, so a missing \"m3\" would pass b < c; it is ruled out first. A
    // missing \"m1\" or \"m2\" fails the comparison by itself.
    ASSERT_NE(c, std::string::npos);
    EXPECT_TRUE(a < b && b < c) << s;
}

TEST_F(AlarmMessageLog, QueriesFilterByBoundValuesInTimeOrder) {
    ASSERT_TRUE(m_pLog->bOpenDayFile(nullptr));
    struct Hit {
        int iSecond;
        const char* pszCode;
        const char* pszGroup;
    };
    // Added in the order 30, 10, 20, 40 seconds, so a result in arrival order would not pass for
    // one in time order.
    for (const Hit& h : {Hit{30, "2330", "甲"}, Hit{10, "2317", "乙"}, Hit{20, "2330", "乙"}, Hit{40, "1101", "甲"}}) {
        m_clock.m_llUnix = 1798507800 + h.iSecond;
        T_AlarmMessage t = tHit(h.pszCode, "m", ".\\a.wav");
        t.sGroupName = h.pszGroup;
        m_pLog->vAddMessage(t);
    }
    // A direct flush needs no minute to pass, and it returns the number of rows written.
    ASSERT_EQ(m_pLog->iFlushToLog(), 4);
    struct Case {
        T_AlarmMessageQuery q;
        std::vector<std::string> vTimes;
    };
    // An end time alone does not narrow the result: all four rows come back. A start alone matches
    // that exact second, and both together form a range that includes its ends. Several codes are
    // alternatives, so 2330 and 1101 give three rows. The values with quotes match nothing, as
    // they are compared as plain text.
    const Case aCases[] = {
        {{}, {"09:30:10", "09:30:20", "09:30:30", "09:30:40"}},
        {{"", "09:30:20", {}, "", "", ""}, {"09:30:10", "09:30:20", "09:30:30", "09:30:40"}},  // end alone
        {{"", "09:30:20", {}, "", "乙", ""}, {"09:30:10", "09:30:20"}},
        {{"09:30:20", "09:30:30", {}, "", "", ""}, {"09:30:20", "09:30:30"}},  // inclusive
        {{"09:30:20", "", {}, "", "", ""}, {"09:30:20"}},                     // start alone: equal
        {{"", "", {"2330", "1101"}, "", "", ""}, {"09:30:20", "09:30:30", "09:30:40"}},
        {{"", "", {"2330' OR '1'='1"}, "", "", ""}, {}},
        {{"", "", {}, "台積電", "甲", "成交價大於"}, {"09:30:30", "09:30:40"}},
        {{"", "", {}, "", "甲' OR 1=1 --", ""}, {}},
    };
    for (const Case& c : aCases) {
        C_DataSetTableBody t;
        // A query that finds no rows still succeeds, and its table still has all the columns;
        // false is for a log without a day file.
        ASSERT_TRUE(m_pLog->bQueryMessages(c.q, t));
        const int iTime = t.iFindColumn("時間");
        ASSERT_GE(iTime, 0);
        for (const char* psz : {"商品代碼", "商品名稱", "群組名稱", "條件名稱", "警示訊息"}) EXPECT_GE(t.iFindColumn(psz), 0);
        std::vector<std::string> v;
        // A negative row number ends the walk, and an empty table starts with one.
        for (int r = t.iFirstRow(); r >= 0; r = t.iNextRow(r)) v.push_back(*t.pText(iTime, r));
        EXPECT_EQ(v, c.vTimes) << c.q.sStartTime << "-" << c.q.sEndTime << " " << c.q.sGroupName;
    }
}

TEST(AlarmMailbox, DecodesBothFormsAndRefusesMessagesWithoutASound) {
    struct Case {
        std::string sBytes;
        bool bOk;
        std::string sDisplay, sSound;
    };
    // The text itself contains \",.\", yet must come back whole: the encoded form does not find
    // the sound by searching for that pair.
    const std::string sNew = sEncodeAlarmMailbox("a,.b \"c\"", ".\\s.wav");
    // In the old form the comma is the divider and the dot already belongs to the sound:
    // \"msg,.\\w.wav\" gives \"msg\" and \".\\w.wav\". Bytes after the NUL are ignored. The
    // explicit length 16 (11 characters, the NUL, \"tail\") keeps the tail in the string.
    const Case aCases[] = {
        {sNew, true, "a,.b \"c\"", ".\\s.wav"},
        {sEncodeAlarmMailbox("text", ""), false, "", ""},
        {sEncodeAlarmMailbox("text", "s.wav"), false, "", ""},
        {std::string("09:00:00 x(1) g \r\nmsg,.\\w.wav") + '\0', true, "09:00:00 x(1) g \r\nmsg", ".\\w.wav"},
        {std::string("msg,.\\w.wav\0tail", 16), true, "msg", ".\\w.wav"},
        {std::string("no sound") + '\0', false, "", ""},
        {sNew.substr(0, sNew.size() - 1), false, "", ""},  // short: read as old text, no ",." before the NUL
        {"", false, "", ""},
    };
    for (const Case& c : aCases) {
        // Filled beforehand so that a successful decode must overwrite both. After a failure they
        // are not checked, and callers should not rely on them.
        std::string sDisplay = "x", sSound = "y";
        const bool bOk = bDecodeAlarmMailbox(reinterpret_cast<const unsigned char*>(c.sBytes.data()),
                                             static_cast<int>(c.sBytes.size()), sDisplay, sSound);
        EXPECT_EQ(bOk, c.bOk) << c.sBytes;
        if (c.bOk) {
            EXPECT_EQ(sDisplay, c.sDisplay);
            EXPECT_EQ(sSound, c.sSound);
        }
    }
}

class C_PopupClock : public N_Platform::I_Clock {
public:
    uint32_t dwTickCount() override { return m_dwTick; }
    N_Platform::T_LocalTime tLocalTime() override { return {}; }
    int64_t llUnixTime() override { return 0; }
    // The wrap comes after 256 ms, well inside the 1500 ms cases. Comparing against a computed end
    // tick would go wrong there; an unsigned difference does not.
    uint32_t m_dwTick = 0xFFFFFF00u;  // the popup's time wraps the tick counter
};

TEST(AlarmPopup, StaysItsDisplayTimeUnlessEscOrGClosesIt) {
    struct Case {
        int iKey;  // the key pressed at the fifth event, 0 for none
        int32_t iMs;
        int iEvents;
        std::vector<int> vGivenBack;  // the keys the screen under it gets back
    };
    // At 10 ms a step, 1500 ms takes 150 events and 200 ms takes 20. The codes are case-sensitive:
    // 'G' closes the popup, while 'g' leaves it up and is given back.
    const Case aCases[] = {{0, 1500, 150, {}},
                           {KEY_ESC, 1500, 5, {}},
                           {'G', 1500, 5, {}},
                           {'g', 200, 20, {'g'}},
                           {0, 0, 0, {}}};
    for (const Case& c : aCases) {
        C_PopupClock clock;
        N_Platform::vSetClock(&clock);
        C_AlarmPopup popup;
        int iEvents = 0;
        std::vector<int> vGivenBack;
        popup.vSetEventSource(
            [&] {
                N_GUI::T_GuiEvent e;
                // Counted before the comparison, so the key comes with the fifth event. The others
                // have code 0, meaning no input, and must not show up among the keys given back.
                e.iCode = ++iEvents == 5 ? c.iKey : 0;
                return e;
            },
            [&](uint32_t dw) { clock.m_dwTick += dw; },
            [&](const std::vector<N_GUI::T_GuiEvent>& v) {
                for (const N_GUI::T_GuiEvent& e : v) vGivenBack.push_back(e.iCode);
            });
        popup.vShowPopup("09:30:00 台積電(2330) 群組 \r\n訊息", c.iMs);
        // The clock is local to the loop body, so the global pointer to it is cleared before it
        // goes out of scope.
        N_Platform::vSetClock(nullptr);
        // A closing key ends the reading at once, so the count stops at five. With no display time
        // not a single event is read.
        EXPECT_EQ(iEvents, c.iEvents) << c.iKey << " " << c.iMs;
        EXPECT_EQ(vGivenBack, c.vGivenBack) << c.iKey;
        EXPECT_EQ(popup.sLastText(), "09:30:00 台積電(2330) 群組 \r\n訊息");
    }
}

// The popup comes unasked while the user types (here the key script of the
// headless runs, which gives a key to whatever waits for one): the keys and
// characters it does not close on are the screen's, in their order, once it
// is gone; ESC and G close it and are its own.
TEST(AlarmPopup, KeysTypedWhileItIsUpReachTheScreenAfterIt) {
    struct Case {
        const char* pszScript;
        int32_t iMs;
        const char* pszQueueAfter;  // the screen's queue once the popup is gone
        int iScriptLeft;
    };
    // In \"1,ESC,2\" the 1 goes back to the screen, ESC is used up and the 2 is never read, which
    // leaves one entry in the script. The same holds for the 2 after G.
    const Case aCases[] = {
        {"F8,[,ENTER", 200, "F8 [ '[' ENTER", 0},  // a punctuation key comes as its key, then its character
        {"TEXT:ab,ENTER", 200, "'a' A 'b' B ENTER", 0},
        {"1,ESC,2", 1500, "'1' 1", 1},
        {"G,2", 1500, "'g'", 1},  // the G key closes it; its character, come first, is the screen's
        {"DOWN", 0, "", 1},  // no display time: it reads nothing
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszScript);
        guitest::C_ScriptedHost host;
        vCreateInputQueues(1);
        vSetKeyScript(c.pszScript);
        C_AlarmPopup popup;
        // No event source is set, so the popup reads through its default one, and keys it does not
        // want have to arrive in the real input queue.
        popup.vShowPopup("09:30:00 台積電(2330) 群組 \r\n訊息", c.iMs);
        std::string sQueue;
        T_InputEvent ev;
        while (iReadInputEvent(ev) != 0) {
            if (!sQueue.empty()) sQueue += ' ';
            // A character event carries its character in the low byte of nX and is printed in
            // quotes; other events are printed by key name. This keeps the character 'a' apart
            // from the key A.
            if (ev.wCode == KEY_CHAR_EVENT)
                sQueue += std::string("'") + static_cast<char>(ev.nX & 0xFF) + "'";
            else
                sQueue += sKeyCodeToNameSafe(ev.wCode);
        }
        EXPECT_EQ(sQueue, c.pszQueueAfter);
        EXPECT_EQ(iScriptedKeysLeft(), c.iScriptLeft);
        // The script and the queues are global, so keys left over by this case would otherwise
        // reach the next one.
        vSetKeyScript("");
        vCreateInputQueues(0);
    }
}

}  // namespace
