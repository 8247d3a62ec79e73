// The day store: its files at start, the day switch, LAN clients, the item
// files for older clients and the cursors.
#include "support/NewsFixture.h"

#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"

namespace N_NewsTest {
namespace {

class NewsStore : public C_NewsFixture {};

// Starting alone opens no day: date and source stay empty until a header brings a time. The table
// definition is compared as SQLite stored it, so a changed column, order or key shows up here.
TEST_F(NewsStore, FirstHeaderCreatesTheDayFile) {
    vStart();
    EXPECT_EQ(C_NewsKernel::sGetNewsDate(), "");
    EXPECT_FALSE(C_NewsKernel::tGetSource(1020).bHasSource());
    vFeedItem(1020, 1, "h");
    EXPECT_EQ(C_NewsKernel::sGetNewsDate(), "26-01-02");
    sqlite3* pDb = nullptr;
    // Opening read-only without the create flag makes a missing day file an error instead of a
    // new, empty database.
    ASSERT_EQ(sqlite3_open_v2(sNative("NEWS/26-01-02.N").c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* p = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(pDb, "SELECT sql FROM sqlite_master WHERE name='RtNews'", -1, &p, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(p), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(p, 0)),
                 "CREATE TABLE RtNews(iSourceType INTEGER, iSerialNo INTEGER, tTime TEXT, tHeadline TEXT, tStory TEXT, "
                 "tStocks TEXT, tTypes TEXT, iImportance INTEGER, iColorFront INTEGER, PRIMARY KEY(iSourceType, "
                 "iSerialNo))");
    sqlite3_finalize(p);
    sqlite3_close(pDb);
}

// Of seven days the two oldest, 25-12-27 and 25-12-28, lose both their .N file and their item
// folder. Files that are not named after a day, such as 0BB9.Q01, are left alone.
TEST_F(NewsStore, StartKeepsTheNewestFiveDaysAndOpensTheNewest) {
    const char* apszDays[] = {"25-12-27", "25-12-28", "25-12-29", "25-12-30", "25-12-31", "26-01-01", "26-01-02"};
    for (const char* psz : apszDays) {
        vTouch(std::string("NEWS/") + psz + ".N");
        vTouch(std::string("NEWS/") + psz + "/1020/1.T");
    }
    vTouch("NEWS/0BB9.Q01");
    vStart();
    EXPECT_EQ(C_NewsKernel::sGetNewsDate(), "26-01-02");
    for (size_t i = 0; i < 7; ++i) {
        // Index 2 is the first day kept, since 7 - 5 = 2.
        EXPECT_EQ(std::filesystem::exists(sNative(std::string("NEWS/") + apszDays[i] + ".N")), i >= 2) << i;
        EXPECT_EQ(std::filesystem::exists(sNative(std::string("NEWS/") + apszDays[i])), i >= 2) << i;
    }
    EXPECT_TRUE(std::filesystem::exists(sNative("NEWS/0BB9.Q01")));
}

// The second start has only the day file to go by, so each field checked below has made the trip
// through it. The story count is 2 although the second item's story is empty: an item without a
// story counts as complete.
TEST_F(NewsStore, RestartLoadsTheDayAndAsksNothingItHas) {
    vStart();
    vFeedItem(1020, 1, "ABC\x7C\x60" "2330 2317;14;3", "story one", kDay1Time, 2);
    vFeedItem(1020, 2, "second", "", kDay1Time + 60);
    vRoutineAt(100001);
    C_NewsKernel::vStop();
    vStart();
    EXPECT_EQ(C_NewsKernel::sGetNewsDate(), "26-01-02");
    C_NewsCursor c = C_NewsKernel::tGetSource(1020);
    EXPECT_EQ(c.iGetSerial(), 2);
    c.tPrev();
    EXPECT_EQ(c.sGetHeadline(), "ABC");
    EXPECT_EQ(c.sGetStocks(), "2330 2317");
    EXPECT_EQ(c.sGetTypes(), "14");
    EXPECT_EQ(c.sGetStory(), "story one");
    EXPECT_EQ(c.iGetImportance(), 2);
    EXPECT_EQ(c.iGetSourceHeadlineCount(), 2);
    EXPECT_EQ(c.iGetSourceStoryCount(), 2);
    // The newest time's key is the latest.
    EXPECT_EQ(C_NewsKernel::tGetLatest().iGetSerial(), 2);
    // A later pass must find no gap to ask for, because the loaded serials 1 and 2 are marked as
    // received.
    vRoutineAt(101000);
    EXPECT_TRUE(m_vRequests.empty());
}

// The first run is an ordinary one that creates the day file and its item folder. The second run,
// as a LAN client, must show the new item from memory and leave the disk as it was.
TEST_F(NewsStore, LanClientReadsTheFileAndWritesNothing) {
    m_bHaveDosClient = true;
    vStart();
    vFeedItem(1020, 1, "served");
    vRoutineAt(100001);
    C_NewsKernel::vStop();
    // The folder is removed so that an item file written by the LAN client would bring it back and
    // be noticed.
    std::filesystem::remove_all(sNative("NEWS/26-01-02"));
    const auto tStamp = std::filesystem::last_write_time(sNative("NEWS/26-01-02.N"));
    const auto uSize = std::filesystem::file_size(sNative("NEWS/26-01-02.N"));

    m_bLanClient = true;
    vStart();
    EXPECT_EQ(C_NewsKernel::tGetSource(1020).sGetHeadline(), "served");
    vFeedItem(1020, 2, "new");
    // Twenty passes, one second apart, leave ample time for a delayed flush to show itself.
    for (uint32_t t = 101000; t <= 120000; t += 1000) vRoutineAt(t);
    EXPECT_EQ(C_NewsKernel::tGetSource(1020).sGetHeadline(), "new");
    EXPECT_EQ(std::filesystem::last_write_time(sNative("NEWS/26-01-02.N")), tStamp);
    EXPECT_EQ(std::filesystem::file_size(sNative("NEWS/26-01-02.N")), uSize);
    EXPECT_EQ(vRows("26-01-02").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(sNative("NEWS/26-01-02")));
    EXPECT_FALSE(std::filesystem::exists(sNative("NEWS/26-01-02.N-journal")));
}

// The path is built from day, source and serial, and the table has the same nine columns in the
// same order as RtNews. Text columns are read by pText, integers as 4 byte fixed values.
TEST_F(NewsStore, OlderClientsGetAnItemFile) {
    m_bHaveDosClient = true;
    vStart();
    vFeedItem(1020, 57, "ABC\x7C\x60" "2330;14;3", "body", kDay1Time, 1);
    vRoutineAt(100001);
    std::ifstream in(sNative("NEWS/26-01-02/1020/57.T"), std::ios::binary);
    ASSERT_TRUE(in);
    C_DataSetTable t;
    t.vRead(in);
    ASSERT_TRUE(in);
    EXPECT_EQ(t.sGetName(), "NEWS");
    const C_DataSetTableBody* p = t.pBody();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->iColumnCount(), 9);
    const char* apszNames[] = {"iSourceType", "iSerialNo", "tTime",       "tHeadline",  "tStory",
                               "tStocks",     "tTypes",    "iImportance", "iColorFront"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(p->sColumnNameAt(i, ""), apszNames[i]) << i;
    const int iRow = p->iFirstRow();
    ASSERT_TRUE(p->bIsRowValid(iRow));
    EXPECT_EQ(*p->pText(3, iRow), "ABC");
    EXPECT_EQ(*p->pText(4, iRow), "body");
    EXPECT_EQ(*p->pText(5, iRow), "2330");
    // The colour starts at -1 so that the expected 0 must come from the file. It is 0 even though
    // the headline's attributes say 3.
    int32_t iSerial = 0, iColor = -1;
    std::memcpy(&iSerial, p->pFixedValue(1, iRow), 4);
    std::memcpy(&iColor, p->pFixedValue(8, iRow), 4);
    EXPECT_EQ(iSerial, 57);
    EXPECT_EQ(iColor, 0);
}

// A header of a later day opens a new store, while one of an earlier day leaves the current store
// in place. The late serial 2 must therefore turn up neither under the cursor nor in the rows of
// either file.
TEST_F(NewsStore, DayMovesOnlyForwardAndCursorsOutliveTheSwitch) {
    vStart();
    vFeedItem(1020, 1, "day one");
    vRoutineAt(100001);
    // This cursor is taken before the switch and read after it, so it must hold on to the old
    // day's source by itself.
    C_NewsCursor cOld = C_NewsKernel::tGetSource(1020);
    vFeedItem(1020, 1, "day two", "", kDay2Time);
    EXPECT_EQ(C_NewsKernel::sGetNewsDate(), "26-01-03");
    EXPECT_EQ(cOld.sGetHeadline(), "day one");  // the old day's source lives on with its cursor
    EXPECT_EQ(C_NewsKernel::tGetSource(1020).sGetHeadline(), "day two");
    // A late answer of the day before: no switch back, no item.
    vFeedItem(1020, 2, "late", "", kDay1Time);
    EXPECT_EQ(C_NewsKernel::sGetNewsDate(), "26-01-03");
    C_NewsCursor c = C_NewsKernel::tGetSource(1020);
    c.vSeek(2);
    EXPECT_FALSE(c.bIsValid());
    vRoutineAt(105002);
    EXPECT_EQ(vRows("26-01-03"), (std::vector<std::string>{"1020/1|09:30:00|day two||||0"}));
    EXPECT_EQ(vRows("26-01-02"), (std::vector<std::string>{"1020/1|09:30:00|day one||||0"}));
}

// After the one flush no routine pass runs again, so the remaining items can reach the disk only
// through the day switch and vStop. Serial 2 of the first day must go to the old file, not to the
// one just opened.
TEST_F(NewsStore, ItemsQueuedBeforeADaySwitchOrTheEndAreWritten) {
    vStart();
    vFeedItem(1020, 1, "first");
    vRoutineAt(100001);
    vFeedItem(1020, 2, "last of the day");
    vFeedItem(1020, 1, "next day", "", kDay2Time);
    vFeedItem(1020, 2, "queued at the end", "", kDay2Time);
    C_NewsKernel::vStop();
    EXPECT_EQ(vRows("26-01-02"), (std::vector<std::string>{"1020/1|09:30:00|first||||0",
                                                            "1020/2|09:30:00|last of the day||||0"}));
    EXPECT_EQ(vRows("26-01-03"), (std::vector<std::string>{"1020/1|09:30:00|next day||||0",
                                                            "1020/2|09:30:00|queued at the end||||0"}));
}

// State 3 means before the first item and state 2 past the last; further steps outward stay there,
// and one step inward lands on the nearest end. Seeking the absent serial 5 gives state 2 as well,
// so tPrev then goes to 9 and not to 4.
TEST_F(NewsStore, CursorSteps) {
    vStart();
    for (uint16_t w : {uint16_t(2), uint16_t(4), uint16_t(9)}) vFeedItem(1020, w, "h" + std::to_string(w));
    C_NewsCursor c = C_NewsKernel::tGetSource(1020);
    EXPECT_EQ(c.iGetSerial(), 9);
    EXPECT_EQ(c.tPrev().iGetSerial(), 4);
    EXPECT_EQ(c.tPrev().iGetSerial(), 2);
    EXPECT_EQ(c.tPrev().iGetState(), 3);
    EXPECT_EQ(c.tPrev().iGetState(), 3);
    EXPECT_EQ(c.tNext().iGetSerial(), 2);
    c.vSeek(5);
    EXPECT_EQ(c.iGetState(), 2);
    EXPECT_EQ(c.tNext().iGetState(), 2);
    EXPECT_EQ(c.tPrev().iGetSerial(), 9);
    EXPECT_EQ(c.tNext().iGetState(), 2);
    // A copy keeps its own position: moving c to 4 leaves cCopy past the end, where its headline
    // is empty.
    C_NewsCursor cCopy = c;
    c.vSeek(4);
    EXPECT_EQ(cCopy.iGetState(), 2);
    EXPECT_EQ(c.sGetHeadline(), "h4");
    EXPECT_EQ(cCopy.sGetHeadline(), "");
    EXPECT_FALSE(C_NewsKernel::tGetSource(1021).bHasSource());
}

// No vStart is called here. Queries must answer empty values, and a packet or a routine pass must
// have no effect.
TEST_F(NewsStore, NotReadyKernelAnswersEmpty) {
    EXPECT_FALSE(C_NewsKernel::bIsReady());
    EXPECT_FALSE(C_NewsKernel::tOpenSource(1020).bHasSource());
    EXPECT_FALSE(C_NewsKernel::tGetLatest().bIsValid());
    EXPECT_EQ(C_NewsKernel::sGetNewsDate(), "");
    EXPECT_EQ(C_NewsKernel::iGetHeadlineCount(), 0);
    // The temporary vector lives until the end of the full expression, so the pointer stays valid
    // for the whole call.
    C_NewsKernel::vTakePacket(vHeader(1020, 1, 1, 0).data(), 21);
    C_NewsKernel::vRoutine();
    EXPECT_TRUE(m_vRequests.empty());
}

}  // namespace
}  // namespace N_NewsTest
