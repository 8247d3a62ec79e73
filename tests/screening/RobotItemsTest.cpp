// The robot's item record and ROBOT.DAT, and the texts of its channels.
#include "screening/RobotItems.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

template <typename T>
T tRobotAt(const std::string& s, size_t uAt) {
    T v;
    std::memcpy(&v, s.data() + uAt, sizeof v);
    return v;
}

std::string sRobotRecord(const T_RobotItem& t) { return std::string(reinterpret_cast<const char*>(&t), sizeof t); }

T_RobotItems aRobotSample() {
    T_RobotItems a;
    for (int i = 0; i < kRobotItemCount; ++i) {
        T_RobotItem& t = a[static_cast<size_t>(i)];
        t.vMakeNew();
        t.iEnabled = 1;
        t.iGroup = i % 10;
        t.iCondition = i * 7;
        std::strcpy(t.szName, "cond");
    }
    a[3].iEngine = kRobotEngineGold;
    a[3].iGoldIndex = 2;
    a[4].iEngine = kRobotEngineAdvanced;
    a[4].tSetting.iScope = kFS2ScopeSelf;
    a[4].tSetting.iList = 3;
    a[5].tSchedule.vSetRepeatDefaults();
    a[5].tSchedule.vSetCompletion(3, 5, 9, 2);
    return a;
}

}  // namespace

// The fields lie where the file has them.
TEST(RobotItem, NewAndRepeatedItemsHaveTheirBytesInPlace) {
    T_RobotItem t;
    t.vMakeNew();
    std::string s = sRobotRecord(t);
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(tRobotAt<int32_t>(s, 1), 0);   // not enabled
    EXPECT_EQ(tRobotAt<int32_t>(s, 5), kRobotEngineSmart);
    EXPECT_EQ(tRobotAt<int32_t>(s, 9), -1);  // no group
    EXPECT_EQ(tRobotAt<int32_t>(s, 13), kRobotModeTimed);
    EXPECT_EQ(tRobotAt<int32_t>(s, 17), 64800);
    EXPECT_EQ(tRobotAt<int32_t>(s, 21), 0);
    EXPECT_EQ(tRobotAt<int32_t>(s, 25), 0);
    EXPECT_EQ(std::string(s.data() + 29), "-");
    EXPECT_EQ(tRobotAt<uint16_t>(s, 59), 0);
    EXPECT_EQ(tRobotAt<int32_t>(s, 67), 0);
    EXPECT_EQ(tRobotAt<int32_t>(s, 75), -1);
    EXPECT_EQ(s[79], 0);
    EXPECT_EQ(s.substr(89), std::string(1233, '\0'));  // the search setting all zero

    t.tSchedule.vSetRepeatDefaults();
    s = sRobotRecord(t);
    EXPECT_EQ(tRobotAt<int32_t>(s, 13), kRobotModeRepeated);
    EXPECT_EQ(tRobotAt<int32_t>(s, 17), 32400);
    EXPECT_EQ(tRobotAt<int32_t>(s, 21), 48600);
    EXPECT_EQ(tRobotAt<int32_t>(s, 25), 3600);

    t.tSchedule.vSetCompletion(12, 29, 14, 5);
    s = sRobotRecord(t);
    EXPECT_EQ(std::string(s.data() + 29), "12/29 14:05");
    EXPECT_EQ(tRobotAt<uint16_t>(s, 59), 12);
    EXPECT_EQ(tRobotAt<uint16_t>(s, 61), 29);
    EXPECT_EQ(tRobotAt<uint16_t>(s, 63), 14);
    EXPECT_EQ(tRobotAt<uint16_t>(s, 65), 5);
}

TEST(RobotItem, ClearKeepsTheScheduleAndInitZeroes) {
    T_RobotItem t;
    EXPECT_EQ(+t.iGroup, -1);
    EXPECT_EQ(+t.iGoldIndex, -1);
    t.vMakeNew();
    t.iEnabled = 1;
    t.iGroup = 4;
    t.tSchedule.vSetRepeatDefaults();
    t.vClear();
    EXPECT_EQ(t.byInUse, 0);
    EXPECT_EQ(+t.iEnabled, 0);
    EXPECT_EQ(+t.iGroup, -1);
    EXPECT_EQ(+t.tSchedule.iStart, 32400);
    t.vZero();
    EXPECT_EQ(sRobotRecord(t), std::string(sizeof t, '\0'));
}

TEST(RobotItem, ScheduleCellTexts) {
    T_RobotSchedule s;
    s.vSetRepeatDefaults();
    struct {
        int iColumn;
        const char* psz;
    } const aCases[] = {{6, "重複"}, {7, "01:00"}, {8, "09:00"}, {9, "13:30"}, {10, "-"}, {5, ""}, {11, ""}};
    for (const auto& c : aCases) EXPECT_EQ(s.sText(c.iColumn), c.psz) << c.iColumn;
    s.iMode = kRobotModeTimed;
    s.iEnd = 0;
    s.iStart = 64859;  // the seconds are not shown
    s.vSetCompletion(0, 5, 10, 0);  // no month: no completion
    EXPECT_EQ(s.sText(6), "定時");
    EXPECT_EQ(s.sText(8), "18:00");
    EXPECT_EQ(s.sText(9), "-");
    EXPECT_EQ(s.sText(10), "-");
}

// ---- the file

class RobotFile : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(sAt("SYSTEM"));
    }
    void TearDown() override { vRemoveRoot(); }
};

TEST_F(RobotFile, WrittenItemsReadBackByteForByte) {
    const T_RobotItems a = aRobotSample();
    ASSERT_TRUE(bWriteRobotItems(a, 0));
    EXPECT_EQ(sRead("SYSTEM/ROBOT.DAT").size(), 13220u);
    T_RobotItems b;
    int iDamaged = -1;
    ASSERT_TRUE(bReadRobotItems(b, 0, true, &iDamaged));
    EXPECT_EQ(iDamaged, 0);
    EXPECT_EQ(sRobotItemBytes(b), sRobotItemBytes(a));
}

TEST_F(RobotFile, NoRunScreenTouchesNoDisk) {
    T_RobotItems a = aRobotSample();
    EXPECT_FALSE(bWriteRobotItems(a, -1));
    EXPECT_FALSE(bReadRobotItems(a, -1));
    EXPECT_FALSE(bExists("SYSTEM/ROBOT.DAT"));
}

// All or nothing: a file of another length changes no item.
TEST_F(RobotFile, AFileOfAnotherLengthIsNotRead) {
    const std::string sGood = sRobotItemBytes(aRobotSample());
    for (const size_t n : {size_t(0), size_t(1322), size_t(13219), size_t(13221)}) {
        std::string s = sGood;
        s.resize(n, '\x01');
        vWrite("SYSTEM/ROBOT.DAT", s);
        T_RobotItems b;
        b[0].vMakeNew();
        const std::string sBefore = sRobotItemBytes(b);
        EXPECT_FALSE(bReadRobotItems(b, 0)) << n;
        EXPECT_EQ(sRobotItemBytes(b), sBefore) << n;
    }
    std::filesystem::remove(sAt("SYSTEM/ROBOT.DAT"));
    T_RobotItems b;
    EXPECT_FALSE(bReadRobotItems(b, 0));
}

// A damaged record is loaded empty with a trace line; its neighbours stay.
TEST_F(RobotFile, ADamagedItemIsLoadedEmpty) {
    struct {
        const char* pszName;
        void (*pDamage)(T_RobotItem&);
    } const aCases[] = {
        {"engine 7", [](T_RobotItem& t) { t.iEngine = 7; }},
        {"group 42", [](T_RobotItem& t) { t.iGroup = 42; }},
        {"group -2", [](T_RobotItem& t) { t.iGroup = -2; }},
        {"condition 200", [](T_RobotItem& t) { t.iCondition = 200; }},
        {"condition -6", [](T_RobotItem& t) { t.iCondition = -6; }},
        {"gold -2", [](T_RobotItem& t) { t.iGoldIndex = -2; }},
        {"mode 2", [](T_RobotItem& t) { t.tSchedule.iMode = 2; }},
        {"start beyond 29:59", [](T_RobotItem& t) { t.tSchedule.iStart = 30 * 3600; }},
        {"negative end", [](T_RobotItem& t) { t.tSchedule.iEnd = -60; }},
        {"unterminated name", [](T_RobotItem& t) { std::memset(t.szName, 'A', sizeof t.szName); }},
        {"unterminated completion", [](T_RobotItem& t) { std::memset(t.tSchedule.szDone, '9', 30); }},
        {"scope 8", [](T_RobotItem& t) { t.tSetting.iScope = 8; }},
        {"list 10", [](T_RobotItem& t) { t.tSetting.iList = 10; }},
        {"in use 2", [](T_RobotItem& t) { t.byInUse = 2; }},
    };
    for (const auto& c : aCases) {
        T_RobotItems a = aRobotSample();
        c.pDamage(a[2]);
        const std::string sWant = sRobotItemBytes(a);
        vWrite("SYSTEM/ROBOT.DAT", sWant);
        C_TraceCapture tTrace;
        T_RobotItems b;
        int iDamaged = -1;
        ASSERT_TRUE(bReadRobotItems(b, 0, true, &iDamaged)) << c.pszName;
        EXPECT_EQ(iDamaged, 1) << c.pszName;
        EXPECT_EQ(b[2].byInUse, 0) << c.pszName;
        EXPECT_EQ(+b[2].iEnabled, 0) << c.pszName;
        EXPECT_EQ(+b[2].iGroup, -1) << c.pszName;
        EXPECT_TRUE(bRobotItemValid(b[2])) << c.pszName;
        EXPECT_TRUE(tTrace.bHasLineStarting("[ROBOT] ROBOT.DAT item 3: bad")) << c.pszName;
        for (size_t i : {size_t(0), size_t(1), size_t(3), size_t(9)})
            EXPECT_EQ(sRobotRecord(b[i]), sWant.substr(i * 1322, 1322)) << c.pszName;
        // The file itself is left as it was.
        EXPECT_EQ(sRead("SYSTEM/ROBOT.DAT"), sWant) << c.pszName;
    }
}

// What the item's editors can store reads whole, each item with its
// schedule and group: the condition list's other answers (its scope codes
// and the published conditions), and a start or end the time field takes
// (its hours' digits go to 29).
TEST_F(RobotFile, AnItemAsItsEditorsCanStoreItReadsWhole) {
    struct {
        const char* pszName;
        void (*pSet)(T_RobotItem&);
    } const aCases[] = {
        {"scope code -5", [](T_RobotItem& t) { t.iCondition = -5; }},
        {"scope code -2", [](T_RobotItem& t) { t.iCondition = -2; }},
        {"condition 0", [](T_RobotItem& t) { t.iCondition = 0; }},
        {"condition 99", [](T_RobotItem& t) { t.iCondition = 99; }},
        {"published 100", [](T_RobotItem& t) { t.iCondition = 100; }},
        {"published 150", [](T_RobotItem& t) { t.iCondition = 150; }},
        {"published 199", [](T_RobotItem& t) { t.iCondition = 199; }},
        {"end 24:00", [](T_RobotItem& t) { t.tSchedule.iEnd = 24 * 3600; }},
        {"start 29:59", [](T_RobotItem& t) { t.tSchedule.iStart = 29 * 3600 + 59 * 60; }},
        {"end 23:59", [](T_RobotItem& t) { t.tSchedule.iEnd = 23 * 3600 + 59 * 60; }},
    };
    for (const auto& c : aCases) {
        T_RobotItems a = aRobotSample();
        a[2].tSchedule.vSetRepeatDefaults();
        c.pSet(a[2]);
        const std::string sWant = sRobotItemBytes(a);
        vWrite("SYSTEM/ROBOT.DAT", sWant);
        C_TraceCapture tTrace;
        T_RobotItems b;
        int iDamaged = -1;
        ASSERT_TRUE(bReadRobotItems(b, 0, true, &iDamaged)) << c.pszName;
        EXPECT_EQ(iDamaged, 0) << c.pszName;
        EXPECT_EQ(sRobotItemBytes(b), sWant) << c.pszName;
        EXPECT_FALSE(tTrace.bHasLineStarting("[ROBOT] ROBOT.DAT item")) << c.pszName;
    }
}

// A file the reader does not take whole is kept as ROBOT.DAT.bad, byte for
// byte, by the first read and by a write that finds it on disk; the write
// then replaces it and the copy stays.
TEST_F(RobotFile, ADamagedFileIsKeptAsideBeforeAnyWriteReplacesIt) {
    const std::string sGood = sRobotItemBytes(aRobotSample());
    struct {
        const char* pszName;
        std::string sBytes;
        bool bReads;
    } const aCases[] = {
        {"flipped bytes", [&] {
             std::string s = sGood;
             s[2 * sizeof(T_RobotItem) + offsetof(T_RobotItem, iEngine) + 3] ^= '\x40';
             return s;
         }(), true},
        {"cut in half", sGood.substr(0, sGood.size() / 2), false},
        {"emptied", std::string(), false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        for (const bool bReadFirst : {true, false}) {
            std::filesystem::remove(sAt("SYSTEM/ROBOT.DAT.bad"));
            vWrite("SYSTEM/ROBOT.DAT", c.sBytes);
            if (bReadFirst) {
                C_TraceCapture tTrace;
                T_RobotItems b;
                std::string sCopy;
                EXPECT_EQ(bReadRobotItems(b, 0, true, nullptr, &sCopy), c.bReads);
                EXPECT_EQ(sCopy, "SYSTEM\\ROBOT.DAT.bad");
                EXPECT_TRUE(tTrace.bHasLineStarting("檔案[SYSTEM\\ROBOT.DAT]讀取不完整，原檔存成[SYSTEM\\ROBOT.DAT.bad]"));
                EXPECT_EQ(sRead("SYSTEM/ROBOT.DAT"), c.sBytes) << "the read changes nothing";
            }
            T_RobotItems a = aRobotSample();
            a[0].vClear();
            ASSERT_TRUE(bWriteRobotItems(a, 0));
            ASSERT_TRUE(bExists("SYSTEM/ROBOT.DAT.bad")) << bReadFirst;
            EXPECT_EQ(sRead("SYSTEM/ROBOT.DAT.bad"), c.sBytes) << bReadFirst;
            EXPECT_EQ(sRead("SYSTEM/ROBOT.DAT"), sRobotItemBytes(a)) << bReadFirst;
        }
    }
    // A whole file is no damage: no copy, and a quiet read says so.
    std::filesystem::remove(sAt("SYSTEM/ROBOT.DAT.bad"));
    vWrite("SYSTEM/ROBOT.DAT", sGood);
    T_RobotItems b;
    std::string sCopy = "x";
    EXPECT_TRUE(bReadRobotItems(b, 0, true, nullptr, &sCopy));
    EXPECT_EQ(sCopy, "");
    EXPECT_TRUE(bWriteRobotItems(b, 0));
    EXPECT_FALSE(bExists("SYSTEM/ROBOT.DAT.bad"));
}

TEST_F(RobotFile, TheSearchTextsAreTerminated) {
    T_RobotItems a = aRobotSample();
    std::memset(a[4].tSetting.tSearch.szGroup, 'G', sizeof a[4].tSetting.tSearch.szGroup);
    a[4].tSetting.atDisplay[1].iParamCount = 99;
    vWrite("SYSTEM/ROBOT.DAT", sRobotItemBytes(a));
    T_RobotItems b;
    ASSERT_TRUE(bReadRobotItems(b, 0));
    EXPECT_EQ(b[4].byInUse, 1);
    EXPECT_EQ(std::strlen(b[4].tSetting.tSearch.szGroup), 32u);
    EXPECT_EQ(+b[4].tSetting.atDisplay[1].iParamCount, 0);
}

// The new file goes in by rename: a write that fails leaves the old one.
TEST_F(RobotFile, AFailedWriteLeavesTheGoodFileWhole) {
    const T_RobotItems a = aRobotSample();
    ASSERT_TRUE(bWriteRobotItems(a, 0));
    const std::string sBefore = sRead("SYSTEM/ROBOT.DAT");
    vReadOnlyFolder("SYSTEM");
    T_RobotItems b = a;
    b[0].vClear();
    const int rc = iRunUnprivileged([&] { return bWriteRobotItems(b, 0) ? 1 : 0; });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(sRead("SYSTEM/ROBOT.DAT"), sBefore);
}

// ---- channel texts

TEST(RobotTexts, CommandsAreReadByTheirFirstCharacterAfterTheComma) {
    struct {
        std::string s;
        bool bOk;
        int iCommand, iArgument;
    } const aCases[] = {
        {"6,0", true, 6, 0},
        {"7,12", true, 7, 1},      // only the character after the comma counts
        {"7,9", true, 7, 9},
        {"7,x", true, 7, -1},      // not an item index
        {"7,", true, 7, -1},
        {"7,-1", true, 7, -1},
        {std::string("9,0\0", 4), true, 9, 0},
        {"8", false, 0, 0},        // no comma
        {"", false, 0, 0},
        {std::string("\0,3", 3), false, 0, 0},
    };
    for (const auto& c : aCases) {
        int iCommand = 0, iArgument = 0;
        EXPECT_EQ(bParseRobotCommand(c.s, iCommand, iArgument), +c.bOk) << c.s;
        if (!c.bOk) continue;
        EXPECT_EQ(iCommand, +c.iCommand) << c.s;
        EXPECT_EQ(iArgument, +c.iArgument) << c.s;
    }
    EXPECT_EQ(sRobotCommandText(7, 3), "7,3");
}

TEST(RobotTexts, StatusTextsHaveFixedWidths) {
    struct {
        int iItem, iStatus;
        const char* psz;
    } const aCases[] = {
        {0, 4, "00,04,090501"}, {3, 0, "03,00,090501"}, {0, 10, "00,10,090501"}, {2, 11, "02,11,090501"},
        {3, 1, "03,01"},        {0, 2, "00,02"},        {0, 3, "00,03"},         {0, 5, "00,05"},
        {0, 6, ""},             {0, 12, ""},
    };
    for (const auto& c : aCases) EXPECT_EQ(sRobotStatusText(c.iItem, c.iStatus, 9, 5, 1), c.psz) << c.iStatus;
}

TEST(RobotTexts, StatusTextsAreReadByPosition) {
    struct {
        std::string s;
        bool bOk;
        int iItem, iStatus, iHour, iMinute, iSecond;
    } const aCases[] = {
        {"03,00,101502", true, 3, 0, 10, 15, 2},
        {std::string("00,04,090000\0", 13), true, 0, 4, 9, 0, 0},
        {"00,10,235959", true, 0, 10, 23, 59, 59},
        {"07,01", true, 7, 1, 0, 0, 0},
        {"00,05", true, 0, 5, 0, 0, 0},
        {"0,05", false, 0, 0, 0, 0, 0},       // under 5 characters
        {"00,04,0900", false, 0, 0, 0, 0, 0}, // a timed status under 12
        {"00,11", false, 0, 0, 0, 0, 0},
        {"x0,01", false, 0, 0, 0, 0, 0},
        {"12,01", false, 0, 0, 0, 0, 0},      // no such item
        {"00,00,09a000", false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : aCases) {
        T_RobotStatusText t;
        t.iItem = -7;
        EXPECT_EQ(bParseRobotStatus(c.s, t), +c.bOk) << c.s;
        if (!c.bOk) {
            EXPECT_EQ(+t.iItem, -7) << c.s;
            continue;
        }
        EXPECT_EQ(+t.iItem, +c.iItem) << c.s;
        EXPECT_EQ(+t.iStatus, +c.iStatus) << c.s;
        EXPECT_EQ(+t.iHour, +c.iHour) << c.s;
        EXPECT_EQ(+t.iMinute, +c.iMinute) << c.s;
        EXPECT_EQ(+t.iSecond, +c.iSecond) << c.s;
    }
}

TEST(RobotTexts, GroupFilesAndNotices) {
    EXPECT_EQ(sRobotGroupFile(0), "FS_STK.DAT");
    EXPECT_EQ(sRobotGroupFile(7), "FS_STK07.dat");
    EXPECT_EQ(sRobotGroupFile(9), "FS_STK09.dat");
    EXPECT_EQ(sRobotGroupFile(-1), "");
    EXPECT_EQ(sRobotGroupFile(10), "");
    EXPECT_EQ(sRobotNoticeText(0, 3), "0,3");
}
