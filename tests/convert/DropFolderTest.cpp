// The drop folder "cvstrans": the day of a file name, the category its
// extension names, each category's steps, labels, switches and deletions
// (recorded by a fake), and the walk over a folder of every kind, which
// ends empty without following a link.
#include "convert/DropFolder.h"

#include "download/TeleHistory.h"
#include "shell/ExitCheck.h"

#include "support/TeleTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kDropDay = 19727;  // 2024-01-05

// Records every call as a short token: "T:label", "C" (label cleared),
// "M:message", "W:key" (switch read), "D:.ext" (deletion) and the steps'
// names with their argument, "@day" when the day is not kDropDay.
class C_StepRecorder : public I_DropFolderSteps {
public:
    // Builds the token from name, text argument and number, as in "FUTURES_PAIR(fm3/mf3)/1", logs
    // it, and looks up the answer under that same token.
    bool bStep(E_DropStep e, int32_t lDay, const char* pszArg, int iArg) override {
        std::string s = pszDropStepName(e);
        if (pszArg) s += std::string("(") + pszArg + ")";
        // A zero argument is left out, so "PQ_UNZIP" stands for argument 0 and "PQ_UNZIP/1" for 1.
        if (iArg) s += "/" + std::to_string(iArg);
        if (lDay != kDropDay) s += "@" + std::to_string(lDay);
        vLog.push_back(s);
        vDays.push_back(lDay);
        // The whole token is the key, so a test can make "MARGIN_CHECK/1" fail while
        // "MARGIN_CHECK" succeeds. A step without an entry succeeds.
        auto it = mapAnswers.find(s);
        return it == mapAnswers.end() ? true : it->second;
    }
    // The read is logged even for a key without a value. The result -1 stands for a setting that
    // could not be read, as opposed to 0 for off.
    int iReadTeleSwitch(const char* pszKey) override {
        vLog.push_back(std::string("W:") + pszKey);
        auto it = mapSwitches.find(pszKey);
        return it == mapSwitches.end() ? -1 : it->second;
    }
    // Neither this call nor the setter leaves a token; tests look at bSubs itself to see what the
    // conversion stored.
    bool bSubsChosen() override { return bSubs; }
    void vSetSubsChosen(bool b) override { bSubs = b; }
    void vTransType(const std::string& s) override { vLog.push_back("T:" + s); }
    void vTransTypeClear() override { vLog.push_back("C"); }
    void vMessage(const std::string& s) override { vLog.push_back("M:" + s); }
    // Only records the request and deletes nothing. A dropped file that is gone afterwards was
    // therefore removed by the walk itself.
    void vDeleteIntermediate(int32_t, const char* pszExt) override { vLog.push_back(std::string("D:") + pszExt); }
    // Keeps the length of the pause without waiting, so tests can check pauses and still run
    // quickly.
    void vSleep(uint32_t dw) override { vSleeps.push_back(dw); }

    // Joins the tokens with single blanks, so one string comparison checks which calls were made
    // and in what order.
    std::string sLog() const {
        std::string s;
        for (const std::string& x : vLog) s += (s.empty() ? "" : " ") + x;
        return s;
    }
    std::vector<std::string> vLog;
    std::vector<int32_t> vDays;
    std::vector<uint32_t> vSleeps;
    std::map<std::string, bool> mapAnswers;
    std::map<std::string, int> mapSwitches;
    // Starts as chosen, so the warrant steps run unless a test or a switch value of 0 turns them
    // off.
    bool bSubs = true;
};

// A name without a dash is read as year, month and day digits; one with dashes needs exactly three
// parts that are not empty. The year 113 is counted from 1911, so 113 + 1911 = 2024 and both forms
// give the same day.
TEST(DropFolderNames, TheDayComesFromEitherNameForm) {
    struct T_Case {
        const char* pszName;
        bool bDay;
        int32_t lDay;
    } aCases[] = {
        {"20240105.DD5", true, kDropDay},
        {"113-01-05.DD5", true, kDropDay},
        {"113-01-05.FOQ", true, kDropDay},
        {"113--01---05.DD5", true, kDropDay},  // empty parts are dropped
        {"-113-01-05", true, kDropDay},
        {"113-0105.DD5", false, 0},
        {"113-01-05-1.DD5", false, 0},
        {"2024010", true, kDropDay - 5},  // day "0": the day before the 1st
        {"19700101.X", true, 0},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The start value is none of the expected days, so a parser that returned true without
        // setting the day would be noticed.
        int32_t l = -99;
        ASSERT_EQ(c.bDay, bParseTransFileDate(c.pszName, l));
        if (c.bDay) EXPECT_EQ(c.lDay, l);
    }
    int32_t l = 0;
    EXPECT_TRUE(bParseTransFileDate("README.TXT", l));  // a meaningless day, never a failure
}

// Upper and lower case count: ".DD5" is category 1 and ".dd5" none, while ".fd1" is 18 and ".FD1"
// none. The result 0 means that no category matches.
TEST(DropFolderNames, TheFirstExtensionHitInTableOrderNamesTheCategory) {
    const std::pair<const char*, int> aCases[] = {
        {"cvstrans\\20240105.DD5", 1},  {"cvstrans\\20240105.5M5", 1},  {"cvstrans\\20240105.dd5", 0},
        {"cvstrans\\20240105.D_5", 0},  {"cvstrans\\20240105.DD4", 2},  {"cvstrans\\20240105.PQ5", 3},
        {"cvstrans\\20240105.OOW", 4},  {"cvstrans\\20240105.TWT", 5},  {"cvstrans\\20240105.GHX", 6},
        {"cvstrans\\20240105.GHR", 7},  {"cvstrans\\20240105.SQ4", 8},  {"cvstrans\\20240105.SQ3", 0},
        {"cvstrans\\20240105.SMX", 9},  {"cvstrans\\20240105.FM3", 10}, {"cvstrans\\20240105.FBM", 11},
        {"cvstrans\\20240105.FD5", 12}, {"cvstrans\\20240105.FM6", 13}, {"cvstrans\\20240105.FM_", 14},
        {"cvstrans\\20240105.MTO", 15}, {"cvstrans\\20240105.DO1", 16}, {"cvstrans\\20240105.XML", 17},
        {"cvstrans\\20240105.fd1", 18}, {"cvstrans\\20240105.FD1", 0},  {"cvstrans\\20240105.FFI", 19},
        {"cvstrans\\20240105.FOQ", 20}, {"cvstrans\\20240105.OTI", 0},  {"cvstrans\\20240105.TL_", 0},
        {"cvstrans\\20240105.IMD2", 21}, {"cvstrans\\20240105.imd", 21}, {"cvstrans\\20240105.HLY", 22},
        {"cvstrans\\20240105.D_2", 23}, {"cvstrans\\README.TXT", 0},
        // A substring anywhere in the path, the first category's first.
        {"cvstrans\\20240105.DD5.QSD", 1},
    };
    // A path holding both ".DD5" and ".QSD" gives 1, so the order of the table decides and not the
    // end of the name.
    for (const auto& [psz, i] : aCases) EXPECT_EQ(i, iFindDropCategory(psz)) << psz;
}

class DropFolderTest : public C_TeleTest {
protected:
    // The folder is created after the base class has set up its root. The flag is global, so it is
    // cleared here to show that the walk sets it.
    void SetUp() override {
        C_TeleTest::SetUp();
        fs::create_directories(sAt("cvstrans"));
        g_bTeleConverting = false;
    }
    void TearDown() override {
        // The walk leaves the flag set, so without this it would carry over into tests that run
        // later in the same process.
        g_bTeleConverting = false;
        C_TeleTest::TearDown();
    }
    // The content is a single byte because the recorder reads no file; only the name chooses the
    // steps.
    void vDrop(const std::string& sName, const std::string& sBytes = "x") { vWrite("cvstrans/" + sName, sBytes); }
    // Lists the names directly in the folder. A link counts as an entry by its own name, whether
    // or not its target exists.
    std::set<std::string> setLeft() const {
        std::set<std::string> s;
        for (const auto& e : fs::directory_iterator(sAt("cvstrans"))) s.insert(e.path().filename().string());
        return s;
    }
    C_StepRecorder m_tSteps;
};

// One file of a category starts that category's whole run, including the deletions for its other
// extensions. The logs are compared as complete strings, so an added, dropped or reordered call
// fails the case.
TEST_F(DropFolderTest, EachCategoryRunsItsStepsLabelsAndDeletions) {
    struct T_Case {
        const char* pszFile;
        std::string sLog;
    };
    // Not every run has both a label and a clearing: FBM sets no label yet ends with C, and IMD2,
    // HLY and DD2 have neither. Names without a category or without a readable day expect an empty
    // log.
    const T_Case aCases[] = {
        {"20240105.5M4", "T:技術分析 W:SUBS STOCK_DAY WARRANT_DAY MIN5 WARRANT_MIN IBS D:.DD5 D:.D_5 D:.5M4 D:.5_4 D:.DD6 "
                         "D:.D_6 D:.5M5 D:.5_5 D:.IBS C"},
        {"20240105.DD4", "T:定價鉅額 BIG_VOL_DAY(cvstrans\\20240105.DD4) D:.DD4 C"},
        {"20240105.PQ4", "T:分價量表 PQ_UNZIP PQ_CONVERT D:.P_4 D:.PQ4 PQ_UNZIP/1 PQ_CONVERT/1 D:.PQ5 D:.P_5 C"},
        {"20240105.OOY", "T:融資融券 MARGIN_CHECK MARGIN_CONVERT D:.OOY MARGIN_CHECK/1 MARGIN_CONVERT/1 D:.OOT BORROW "
                         "D:.OOW C"},
        {"20240105.TWO", "T:外資分析 FOREIGN D:.TWF FOREIGN/1 D:.TWO FOREIGN/2 D:.TWT C"},
        {"20240105.GHX", "T:集保庫存 GHX D:.GHX C"},
        {"20240105.GHR", "M:20240105.GHR GHR C"},
        {"20240105.PSQ", "T:基本分析 BAS_CHECK BAS_IMPORT D:.PSQ D:.PSZ D:.PSX D:.PSY D:.SQL D:.SQ2 D:.SQ3 D:.SQ4 "
                         "M:個股比較資料轉檔中... BAS_SUMMARY M:完成 C"},
        {"20240105.BK0", "T:券商進出 BROKER_DROP BROKER_SMX T:整理券商歷史資料 BROKER_MAINTAIN "
                         "T:整理券商資料結束 C"},
        {"20240105.FD3", "T:台灣期貨 FUTURES_PAIR(fd3/df3) FUTURES_PAIR(fm3/mf3)/1 D:.fd3 D:.df3 D:.fm3 D:.mf3 C"},
        {"20240105.FBM", "FUTURES_PAIR(fbm/bfm)/2 D:.fbm D:.bfm C"},
        {"20240105.FM5", "T:股票期貨 FUTURES_PAIR(fd5/df5) FUTURES_PAIR(fm5/mf5)/1 D:.fd5 D:.df5 D:.fm5 D:.mf5 C"},
        {"20240105.FD6", "T:台指期貨 FUTURES_PAIR(fd4/df4) FUTURES_PAIR(fm4/mf4)/1 FUTURES_PAIR(fd6/df6) "
                         "FUTURES_PAIR(fm6/mf6)/1 D:.fd4 D:.df4 D:.fm4 D:.mf4 D:.fd6 D:.df6 D:.fm6 D:.mf6 C"},
        {"20240105.FD0", "T:富台期貨 FUTURES_PAIR(fd0/df0) FUTURES_PAIR(fm0/mf0)/3 D:.fd0 D:.df0 D:.fm0 D:.mf0 C"},
        {"20240105.TOD", "T:期貨選擇權 OPTION_DAY OPTION_MIN W:STOCK_OPTION T:個股選擇權 OPTION_DAY/1 OPTION_MIN/1 "
                         "D:.TOD D:.DTO D:.TOM D:.MTO C"},
        {"20240105.OD3", "T:期貨選擇權 OPTION_DAY OPTION_MIN T:個股選擇權 OPTION_DAY/1 OPTION_MIN/1 D:.OD3 D:.DO3 "
                         "D:.OM3 D:.MO3 D:.OM4 D:.MO4 D:.OM1 D:.OD1 D:.MO1 D:.DO1 C"},
        {"20240105.BNS", "T:個股新聞 M:轉 20240105 個股新聞 STOCK_NEWS M:個股新聞轉檔完畢 C"},
        {"20240105.fm2", "T:國際金融 INTL_FINANCE C"},
        {"20240105.FFA", "T:國際指數 INTL_INDEX D:.FFA D:.FFI C"},
        {"20240105.TLD", "T:三大法人 INSTITUTIONAL_QSD D:.QSD INSTITUTIONAL_QS1 D:.QS1 OTHER_ITEMS D:.OTH "
                         "OTHER_ITEMS/1 D:.OTT OTHER_ITEMS/6 D:.OTI LARGE_TRADE FUTURES_JP C"},
        {"20240105.IMD2", "RAW_MATERIALS D:.IMD D:.IMD2"},
        {"20240105.HLY", "HLY D:.HLY"},
        {"20240105.DD2", "EMERGING_DAY D:.DD2 D:.D_2"},
        // Names that start nothing.
        {"20240105.dd5", ""},
        {"20240105.FD1", ""},
        {"20240105.OTI", ""},
        {"113-0105.DD5", ""},
        {"README.TXT", ""},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszFile);
        // A new recorder for each case keeps the log and the SUBS choice from running over into
        // the next.
        C_StepRecorder t;
        // Both switches are on, so the technical and option cases show their longest list of
        // steps. The shorter lists are tested separately below.
        t.mapSwitches = {{"SUBS", 1}, {"STOCK_OPTION", 1}};
        vDrop(c.pszFile);
        vConvertDropFolder(t);
        EXPECT_EQ(c.sLog, t.sLog());
        // Only the broker conversion deletes a broker day file, and the
        // recorder converts nothing: that file is all that stays.
        const bool bBrokerDay = std::string(c.pszFile).ends_with(".BK0");
        EXPECT_EQ(bBrokerDay ? std::set<std::string>{c.pszFile} : std::set<std::string>{}, setLeft());
        // Removed by hand, as the file would otherwise start the broker steps again in the next
        // case.
        if (bBrokerDay) fs::remove(sAt(std::string("cvstrans/") + c.pszFile));
        // From the second case on the flag is already set when the walk begins, so the cases also
        // show that a set flag does not stop a conversion.
        EXPECT_TRUE(g_bTeleConverting);
    }
}

// Three inputs change the list of steps: the switch values, the SUBS choice from before, and the
// results the steps return.
TEST_F(DropFolderTest, SwitchesAndConverterResultsDecideTheLaterSteps) {
    struct T_Case {
        const char* pszName;
        const char* pszFile;
        std::map<std::string, int> mapSwitches;
        bool bSubsBefore;
        std::map<std::string, bool> mapAnswers;
        std::string sLog;
        bool bSubsAfter;
    };
    // A SUBS value of 0 replaces the earlier choice, while an unreadable one keeps it. The
    // price-volume category reads no switch and goes by that stored choice, so a technical file
    // converted earlier can decide its steps.
    const T_Case aCases[] = {
        {"SUBS off: no warrant files", "20240105.DD5", {{"SUBS", 0}}, true, {},
         "T:技術分析 W:SUBS STOCK_DAY MIN5 IBS D:.DD5 D:.D_5 D:.5M4 D:.5_4 D:.DD6 D:.D_6 D:.5M5 D:.5_5 D:.IBS C", false},
        {"TELE.SET not loaded: the previous SUBS", "20240105.DD5", {}, true, {},
         "T:技術分析 W:SUBS STOCK_DAY WARRANT_DAY MIN5 WARRANT_MIN IBS D:.DD5 D:.D_5 D:.5M4 D:.5_4 D:.DD6 D:.D_6 "
         "D:.5M5 D:.5_5 D:.IBS C",
         true},
        {"SUBS off: the warrant price-volume data stays unconverted", "20240105.PQ5", {}, false, {},
         "T:分價量表 PQ_UNZIP PQ_CONVERT D:.P_4 D:.PQ4 D:.PQ5 D:.P_5 C", false},
        {"a failed unzip converts nothing of its kind", "20240105.PQ4", {}, true, {{"PQ_UNZIP", false}},
         "T:分價量表 PQ_UNZIP D:.P_4 D:.PQ4 PQ_UNZIP/1 PQ_CONVERT/1 D:.PQ5 D:.P_5 C", true},
        {"a margin file that does not check out", "20240105.OOT", {}, true, {{"MARGIN_CHECK/1", false}},
         "T:融資融券 MARGIN_CHECK MARGIN_CONVERT D:.OOY MARGIN_CHECK/1 D:.OOT BORROW D:.OOW C", true},
        {"fundamentals that do not check out keep their files", "20240105.SQL", {}, true, {{"BAS_CHECK", false}},
         "T:基本分析 BAS_CHECK C", true},
        {"STOCK_OPTION off", "20240105.DTO", {{"STOCK_OPTION", 0}}, true, {},
         "T:期貨選擇權 OPTION_DAY OPTION_MIN W:STOCK_OPTION D:.TOD D:.DTO D:.TOM D:.MTO C", true},
        {"TELE.SET not loaded: no stock options", "20240105.MTO", {}, true, {},
         "T:期貨選擇權 OPTION_DAY OPTION_MIN W:STOCK_OPTION D:.TOD D:.DTO D:.TOM D:.MTO C", true},
        {"an option day that fails skips its minutes", "20240105.OM1", {}, true, {{"OPTION_DAY", false}},
         "T:期貨選擇權 OPTION_DAY T:個股選擇權 OPTION_DAY/1 OPTION_MIN/1 D:.OD3 D:.DO3 D:.OM3 D:.MO3 D:.OM4 D:.MO4 "
         "D:.OM1 D:.OD1 D:.MO1 D:.DO1 C",
         true},
        {"the second raw-materials form when the first fails", "20240105.IMD", {}, true, {{"RAW_MATERIALS", false}},
         "RAW_MATERIALS RAW_MATERIALS/1 D:.IMD D:.IMD2", true},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        C_StepRecorder t;
        // Switches, answers and the earlier choice have to be in place before the walk, which asks
        // for them as it goes.
        t.mapSwitches = c.mapSwitches;
        t.mapAnswers = c.mapAnswers;
        t.bSubs = c.bSubsBefore;
        vDrop(c.pszFile);
        vConvertDropFolder(t);
        EXPECT_EQ(c.sLog, t.sLog());
        EXPECT_EQ(c.bSubsAfter, t.bSubs);
        // The dropped file is gone even where no deletion was logged, as after the failed check of
        // the fundamentals. The logged deletions concern the category's intermediate files and are
        // separate from the walk's own removal.
        EXPECT_TRUE(setLeft().empty());
    }
}

TEST_F(DropFolderTest, AFolderOfEveryKindEndsEmptyAndNothingOutsideChanges) {
    // A mix of names for different categories with some that match none or have no readable day.
    // The latter have to be removed too, though they start no step.
    const char* const apszFiles[] = {
        "20240105.DD5", "113-01-05.DD5", "113-0105.DD5", "20240105.dd5", "20240105.FD1", "20240105.OTI",
        "20240105.fd1", "20240105.IMD2", "20240105.FOQ", "20240105.QSD", "20240105.DD4", "20240105.PQ5",
        "20240105.OOY", "20240105.TWF", "20240105.GHX", "20240105.GHR", "20240105.PSQ", "20240105.BK0",
        "20240105.FD3", "20240105.FBM", "20240105.FD5", "20240105.FD4", "20240105.FD0", "20240105.TOD",
        "20240105.OD3", "20240105.BNS", "20240105.FFA", "20240105.HLY", "20240105.DD2", "README.TXT",
    };
    for (const char* psz : apszFiles) vDrop(psz);
    // This file is the target of the first link below, and its folder that of the second. Its
    // content is compared at the end to show that removing a link leaves the target alone.
    vWrite("outside/keep.DD5", "outside");
    // A folder whose name ends like a technical file, so the walk cannot go by the extension
    // alone.
    vWrite("cvstrans/SUB.DD5/inner.DD5", "inner");
    // The link's name has a valid day and category. If it were followed, the steps would run for 6
    // January and the log would hold tokens ending in "@19728".
    ASSERT_EQ(0, ::symlink(sAt("outside/keep.DD5").c_str(), sAt("cvstrans/20240106.DD5").c_str()));
    ASSERT_EQ(0, ::symlink(sAt("outside").c_str(), sAt("cvstrans/20240107.GHX").c_str()));

    m_tSteps.mapSwitches = {{"SUBS", 1}};
    C_TraceCapture tTrace;
    vConvertDropFolder(m_tSteps);

    EXPECT_TRUE(g_bTeleConverting);
    // The subfolder stays (its deletion fails, one 50 ms pause), and the
    // broker day file that the recorder did not convert; all else is gone.
    EXPECT_EQ((std::set<std::string>{"SUB.DD5", "20240105.BK0"}), setLeft());
    // Exactly one pause, for the subfolder: the other removals either succeed or, for the broker
    // file, are not tried by the walk.
    EXPECT_EQ(std::vector<uint32_t>{50}, m_tSteps.vSleeps);
    EXPECT_EQ("outside", sRead("outside/keep.DD5"));
    EXPECT_EQ("inner", sRead("cvstrans/SUB.DD5/inner.DD5"));
    EXPECT_TRUE(tTrace.bHasLineStarting("[cvstrans] link [20240106.DD5] removed, not followed"));
    EXPECT_TRUE(tTrace.bHasLineStarting("[cvstrans] [cvstrans\\SUB.DD5] is not a plain file: not converted"));
    EXPECT_TRUE(tTrace.bHasLineStarting("檢查cvstrans目錄"));

    // Both name forms of the technical file, and every step, ran on 2024-01-05;
    // category 20 twice (".FOQ" and ".QSD").
    std::map<std::string, int> mapRuns;
    // Tokens for another day carry a suffix and would be counted under another key, so the counts
    // below are for 2024-01-05 alone.
    for (const std::string& s : m_tSteps.vLog) ++mapRuns[s];
    // Two runs come from "20240105.DD5" and "113-01-05.DD5". The name with two parts, the
    // lower-case one, the link and the subfolder add none.
    EXPECT_EQ(2, mapRuns["STOCK_DAY"]);
    EXPECT_EQ(2, mapRuns["INSTITUTIONAL_QSD"]);
    EXPECT_EQ(1, mapRuns["INTL_FINANCE"]);
    EXPECT_EQ(1, mapRuns["RAW_MATERIALS"]);
    EXPECT_EQ(1, mapRuns["EMERGING_DAY"]);
    EXPECT_EQ(1, mapRuns["GHX"]);  // not through the link
    // The linked names stand for the 6th and 7th of January, so a single step run through either
    // would break this.
    for (int32_t l : m_tSteps.vDays) EXPECT_EQ(kDropDay, l);
}

// The flag is set even when there is nothing to convert, so it says that the walk has run, not
// that it found files.
TEST_F(DropFolderTest, AnEmptyOrMissingFolderEndsAtOnce) {
    vConvertDropFolder(m_tSteps);
    EXPECT_TRUE(m_tSteps.vLog.empty());
    EXPECT_TRUE(g_bTeleConverting);
    // Cleared again so that the second call has to set it by itself, this time without a folder.
    g_bTeleConverting = false;
    fs::remove(sAt("cvstrans"));
    vConvertDropFolder(m_tSteps);
    EXPECT_TRUE(m_tSteps.vLog.empty());
    EXPECT_TRUE(g_bTeleConverting);
}

TEST_F(DropFolderTest, TheWalkStopsAfterItsEntryLimit) {
    // 60,000 files and "." and "..": the limit leaves one entry unhandled.
    for (int i = 0; i < kDropFolderEntryLimit - 1; ++i) {
        // The temporary stream creates an empty file and closes it at once, so no handles pile up
        // over the loop. The extension belongs to no category, so the walk only has to remove the
        // files.
        std::ofstream(sAt("cvstrans/F" + std::to_string(i) + ".X"));
    }
    C_TraceCapture tTrace;
    vConvertDropFolder(m_tSteps);
    // Which file is left depends on the order in which the system lists the folder, so only the
    // number is checked.
    EXPECT_EQ(1u, setLeft().size());
    EXPECT_TRUE(tTrace.bHasLineStarting("檔案太多了吧!!! ["));
}

// Uses the program's own steps in place of the recorder, here to read the switches from a setting
// file on disk.
TEST_F(DropFolderTest, TheProgramReadsTheSwitchesFromTeleSet) {
    I_DropFolderSteps& r = rProgramDropSteps();
    EXPECT_EQ(-1, r.iReadTeleSwitch("SUBS"));  // no TELE.SET
    {
        // The block ends the setting object's life after saving, so the values read below have to
        // come from the file.
        N_TeleHistory::C_TeleSetting t;
        t.vSetChoice("SUBS", true);
        t.vSetChoice("STOCK_OPTION", false);
        ASSERT_TRUE(t.bSave());
    }
    // The same object answered -1 a moment ago, so an absent file is not remembered: the setting
    // is looked up again on a later call.
    EXPECT_EQ(1, r.iReadTeleSwitch("subs"));  // the key without case
    EXPECT_EQ(0, r.iReadTeleSwitch("STOCK_OPTION"));
    // An unknown key gives -1 although the file is there, which keeps it apart from a switch that
    // is off.
    EXPECT_EQ(-1, r.iReadTeleSwitch("NO_SUCH_KIND"));
}

// The day's names are the full date and two short forms with a year of two digits: 24 from 2024,
// and 13 from 113, which is 2024 - 1911.
TEST_F(DropFolderTest, TheProgramDeletesADaysFileUnderItsThreeNames) {
    for (const char* psz : {"20240105.OOY", "24-01-05.OOY", "13-01-05.OOY", "20240106.OOY", "20240105.OOT"}) vDrop(psz);
    // Called directly and without a walk, so whatever disappears was deleted by this one call.
    rProgramDropSteps().vDeleteIntermediate(kDropDay, ".OOY");
    // The file of the next day and the one with another extension stay, so both the day and the
    // extension have to match.
    EXPECT_EQ((std::set<std::string>{"20240106.OOY", "20240105.OOT"}), setLeft());
}

}  // namespace
