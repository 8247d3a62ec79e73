/*
 * Checks that alarm settings survive the trip between memory and their compressed file form, and
 * that damaged input is refused or partly recovered. The helpers build input from the inside out:
 * condition texts go into a group, groups into a document, and the document into the single cell
 * of a compressed data set. Those bytes can go straight to the reader, while tests on the fixture
 * class use real files under UserAlam, a folder set up before a test and removed after it. Reading
 * appends to the caller's list, so a test that indexes from zero starts with an empty list or
 * clears it first.
 */
#include "alarm/AlarmSettingFile.h"

#include "alarm/AlarmSetFormat.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace N_Alarm;

// Binary mode keeps the bytes as stored, which the byte-for-byte comparisons below rely on. The
// path must already be native. A file that cannot be opened gives an empty string, not a failure.
std::string sReadAll(const std::string& sNative) {
    std::ifstream in(sNative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file's bytes around a document text, as any writer of the format makes them.
std::string sSettingBytes(const std::string& sXml, const char* pszTable = kszAlarmSettingTable) {
    // The document travels as one string cell: one table, one column, one row. Passing another
    // table name makes a file that is sound as a stream but lacks the table the reader looks for.
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable(pszTable);
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn(kszAlarmSettingColumn, "");
    C_DataSetRow row = t->tBegin();
    row.vAppendRow();
    row.tGetCell(kszAlarmSettingColumn).vSetString(sXml);
    std::ostringstream out;
    {
        // The inner scope destroys the compressing stream before the bytes are taken from out, so
        // whatever it still writes on its way out is part of the result.
        N_System::N_IO::C_ZlibOutStream z(out.rdbuf());
        ds.vWrite(z);
        z.flush();
    }
    return out.str();
}

// The outer AlarmSetting is the root and an inner element of the same name carries the timer.
// pszTimer is pasted in as raw attribute text with its own leading space, so an empty string gives
// an inner element without MessageTimer.
std::string sDocument(const std::string& sGroups, const char* pszTimer = " MessageTimer=\"1500\"") {
    return std::string("<?xml version=\"1.0\" ?>\r\n<AlarmSetting>\r\n<AlarmSetting") + pszTimer +
           "/>\r\n<AlarmGroupList>\r\n" + sGroups + "</AlarmGroupList>\r\n</AlarmSetting>\r\n";
}

// The attributes are pasted in unescaped, so the caller supplies valid XML. The stamps are fixed
// at 1, 2 and 3, three different values, so that a reader that mixed them up would be noticed;
// false leaves the whole ModifyTime element out.
std::string sCondition(const std::string& sAttributes, bool bModifyTime = true) {
    return "<OneCondition>\r\n<Condition " + sAttributes + "/>\r\n" +
           (bModifyTime ? "<ModifyTime Condition=\"1\" Action=\"2\" StockID=\"3\"/>\r\n" : "") + "</OneCondition>\r\n";
}

// The name goes in unescaped as well, and sConditions may be empty, which gives a group with no
// conditions.
std::string sGroup(const std::string& sName, const std::string& sConditions) {
    return "<OneGroup>\r\n<Group Switch=\"1\" Name=\"" + sName + "\" Type=\"使用者群組\" Index=\"00012345\"/>\r\n" +
           sConditions + "</OneGroup>\r\n";
}

class AlarmSettingFile : public ::testing::Test {
protected:
    // The writer does not create a missing folder, as the NoSuchFolder case below shows, so the
    // folder has to exist before a test saves.
    void SetUp() override { std::filesystem::create_directories(N_Platform::sNativePath("UserAlam")); }
    void TearDown() override { std::filesystem::remove_all(N_Platform::sNativePath("UserAlam")); }

    // Writes the list to the standard file and returns what a fresh read gives. The timer is
    // compared here, the groups by the caller. Both calls are checked with EXPECT, so a failed
    // write still goes on to the read and the test reports both.
    T_AlarmGroupList vRoundTrip(const T_AlarmGroupList& v, int32_t iTimer = 1500) {
        EXPECT_TRUE(bWriteAlarmSettingFile(kszAlarmSettingFile, iTimer, v));
        T_AlarmGroupList vBack;
        // Starts at a value no caller passes, so a read that leaves the timer alone fails the
        // comparison.
        int32_t iBack = -1;
        EXPECT_TRUE(bReadAlarmSettingFile(kszAlarmSettingFile, iBack, vBack));
        EXPECT_EQ(iBack, iTimer);
        return vBack;
    }
    // Gives the XML text inside the saved file, so that a test can compare layout and escaping,
    // which a read into records would hide.
    std::string sWrittenText() {
        C_AlarmSettingXml x;
        EXPECT_TRUE(x.bLoad(kszAlarmSettingFile));
        return x.sDocumentText();
    }
};

// Fills the fields with values that differ from one another and are awkward to store: markup
// characters and both kinds of quote in the text, a backslash in the sound path, and set members
// given out of order.
T_AlarmCondition tSample() {
    T_AlarmCondition c;
    c.Switch = 0;
    c.ActionMode = 1;
    c.PeriodType = 3;
    c.PeriodCount = 2;
    c.ModifyTime = {11, 22, 33};
    c.DecFile = "Default_Condition";
    c.DecCondID = "成交價高於";
    c.Text = "成交價 > \"12.5\" & '許'";
    c.AlarmConditionID = "01A00100";
    c.Argument = {12.5};
    c.StockID = {"02330", "02317"};
    c.KeyID = {"2330", "2317"};
    c.AlarmMsg = "<到價>";
    c.Sound = ".\\AlarmWav.wav";
    c.Authority = {"robot"};
    return c;
}

// Pins the exact text: attribute order, line ends and escapes. StockID is given as 02330 then
// 02317 but is written \"02317,02330,\", because sets are written in sorted order with a comma
// after each member. The number 12.5 becomes \"12.500000,\" in the same manner.
TEST_F(AlarmSettingFile, WrittenLayout) {
    T_AlarmGroupList v(1);
    v[0].Name = "黃金股";
    v[0].Type = "使用者群組";
    v[0].Index = "00012345";
    v[0].Conditions = {tSample()};
    ASSERT_TRUE(bWriteAlarmSettingFile(kszAlarmSettingFile, 1500, v));
    EXPECT_EQ(sWrittenText(),
              "<?xml version=\"1.0\" ?>\r\n<AlarmSetting>\r\n<AlarmSetting MessageTimer=\"1500\"/>\r\n"
              "<AlarmGroupList>\r\n<OneGroup>\r\n"
              "<Group Switch=\"1\" Name=\"黃金股\" Type=\"使用者群組\" Index=\"00012345\"/>\r\n"
              "<OneCondition>\r\n"
              "<Condition Switch=\"0\" DecFile=\"Default_Condition\" DecCondID=\"成交價高於\" "
              "AlarmConditionID=\"01A00100\" Text=\"成交價 &gt; &quot;12.5&quot; &amp; &apos;許&apos;\" "
              "PeriodType=\"3\" PeriodCount=\"2\" Argument=\"12.500000,\" StockID=\"02317,02330,\" "
              "KeyID=\"2317,2330,\" AlarmMsg=\"&lt;到價&gt;\" ActionMode=\"1\" Sound=\".\\AlarmWav.wav\" "
              "Authority=\"robot,\"/>\r\n"
              "<ModifyTime Condition=\"11\" Action=\"22\" StockID=\"33\"/>\r\n"
              "</OneCondition>\r\n</OneGroup>\r\n</AlarmGroupList>\r\n</AlarmSetting>\r\n");
}

// There are two ways to produce the document, one building the string directly and one through
// C_AlarmSettingXml. They must agree byte for byte, so a change to layout or escaping in one has
// to be made in the other too.
TEST_F(AlarmSettingFile, OnePassTextEqualsTheElementByElementDocument) {
    // The first list stays empty, which covers a document with no groups.
    std::vector<T_AlarmGroupList> vLists(3);
    vLists[1].resize(1);  // one group, no conditions
    vLists[2].resize(2);
    vLists[2][0].Name = "黃金股";
    vLists[2][0].Conditions = {tSample(), T_AlarmCondition()};
    // Puts the five characters XML escapes into a group attribute; the sample condition covers
    // them for condition attributes.
    vLists[2][1].Index = "0'<>&\"";
    vLists[2][1].Conditions = {tSample()};
    for (size_t i = 0; i < vLists.size(); ++i) {
        C_AlarmSettingXml x;
        ASSERT_TRUE(bWriteAlarmSettingDocument(x, 42, vLists[i]));
        EXPECT_EQ(sAlarmSettingText(42, vLists[i]), x.sDocumentText()) << "list " << i;
    }
}

// Equality of whole records covers each compared field at once. The arguments used are exact at
// the six decimals of the written form, so they return unchanged.
TEST_F(AlarmSettingFile, RecordsSurviveAWriteAndARead) {
    T_AlarmGroupList v(3);
    v[0].Name = "空群組";  // a group without conditions
    v[0].Index = "00000001";
    v[1].Name = "黃金股";
    v[1].Switch = 0;
    v[1].Conditions = {tSample(), T_AlarmCondition()};  // the second: no arguments, empty sets
    v[2].Name = "大數";
    T_AlarmCondition c = tSample();
    c.Argument = {1e300, -0.5, 0};  // a value whose text is far beyond 29 characters keeps its comma
    v[2].Conditions = {c};
    T_AlarmGroupList vBack = vRoundTrip(v);
    // Argument names are not stored.
    v[1].Conditions[0].ArgumentNames = {"參數"};
    for (T_AlarmGroup& g : v)
        for (T_AlarmCondition& d : g.Conditions) d.ArgumentNames.clear();
    EXPECT_EQ(vBack, v);
    ASSERT_EQ(vBack.size(), 3u);
    EXPECT_TRUE(vBack[0].Conditions.empty());
    EXPECT_TRUE(vBack[1].Conditions[1].Argument.empty());
    EXPECT_EQ(vBack[2].Conditions[0].Argument[0], 1e300);
}

// The stored form has no escape for a comma. The member \"a,b\" is therefore split into \"a\" and
// \"b\" when read, and the empty member is dropped, so three members go in and three different
// ones come out.
TEST_F(AlarmSettingFile, SetMembersWithCommasOrEmptyAreLost) {
    T_AlarmGroupList v(1);
    T_AlarmCondition c;
    c.StockID = {"", "a,b", "c"};
    v[0].Conditions = {c};
    const T_AlarmGroupList vBack = vRoundTrip(v);
    EXPECT_EQ(vBack[0].Conditions[0].StockID, (T_TextSet{"a", "b", "c"}));
}

TEST(AlarmSettingText, AttributeForms) {
    struct Row {
        const char* psz;
        int32_t i;
    };
    // The number is read as far as it goes: leading spaces and one sign are accepted, \"+3x\"
    // stops at the x and gives 3, and text without a leading number gives 0. In \"- 4\" the space
    // after the sign ends the attempt. Values outside 32 bits stop at the nearest limit instead of
    // wrapping.
    for (const Row& r : {Row{"12", 12}, Row{"  -7", -7}, Row{"+3x", 3}, Row{"x3", 0}, Row{"", 0},
                         Row{"99999999999", INT32_MAX}, Row{"-99999999999", INT32_MIN}, Row{"- 4", 0}})
        EXPECT_EQ(iAlarmAttributeInt(r.psz), r.i) << "[" << r.psz << "]";
    EXPECT_EQ(sAlarmArgumentText({}), "");
    EXPECT_EQ(sAlarmArgumentText({12.5}), "12.500000,");
    EXPECT_EQ(sAlarmSetText({"b", "a"}), "a,b,");
    // The 9 put in beforehand must be gone afterwards: this function replaces the vector, unlike
    // the file readers, which append to their list.
    std::vector<double> v{9};
    vAlarmArgumentsFromText(",1.5,,abc,-2,", v);
    EXPECT_EQ(v, (std::vector<double>{1.5, 0, -2})) << "empty items dropped; no number reads 0";
}

TEST(AlarmSettingText, DocumentsReadAsThePartsSay) {
    const std::string sBuiltIn =
        "Switch=\"5\" DecFile=\"Default_Condition\" DecCondID=\"成交價高於\" AlarmConditionID=\"00000001\" "
        "Argument=\"12.500000,\" StockID=\"a,b,\"";
    // Nine arguments with this DecCondID mark the older form, whose last two arguments hold the
    // period. Here 2.9 and 5 win over the attributes' 7 and 7, giving PeriodType 2 and PeriodCount
    // 5.
    const std::string sLegacy =
        "Switch=\"1\" DecFile=\"x\" DecCondID=\"趨勢線\" PeriodType=\"7\" PeriodCount=\"7\" "
        "Argument=\"1,2,3,4,5,6,0,2.9,5,\"";
    // One argument fewer, so the older form does not apply and the attributes 7 and 8 stand,
    // although the last argument is again 2.9.
    const std::string sEight = "DecCondID=\"趨勢線\" PeriodType=\"7\" PeriodCount=\"8\" Argument=\"1,2,3,4,5,6,0,2.9,\"";
    // bRead is the reader's expected answer and iTimer the timer afterwards, where -1 means it was
    // left untouched. A failed read may still have set the timer.
    struct Row {
        const char* pszWhat;
        std::string sXml;
        bool bRead;
        int32_t iTimer;
        std::vector<size_t> vConditionsPerGroup;
        size_t nUnreadConditions = 0;  // of OneGroups without Group, kept aside
    };
    // The rows separate what is fatal from what is skipped. A missing root, inner AlarmSetting or
    // AlarmGroupList fails the read; a missing Group, Condition or ModifyTime costs at most that
    // one element. In the cut case, 140 bytes end right after the opening quote of the group's
    // Type, well past the complete timer element, and yet the timer stays at -1 because the text
    // is refused as a whole.
    const std::vector<Row> vRows = {
        {"a built-in condition", sDocument(sGroup("g", sCondition(sBuiltIn))), true, 1500, {1}},
        {"no MessageTimer reads 0", sDocument(sGroup("g", ""), ""), true, 0, {0}},
        {"no inner AlarmSetting", "<?xml version=\"1.0\" ?>\r\n<AlarmSetting>\r\n<AlarmGroupList>\r\n" +
                                      sGroup("g", "") + "</AlarmGroupList>\r\n</AlarmSetting>\r\n",
         false, -1, {}},
        {"no AlarmGroupList keeps the timer", "<AlarmSetting><AlarmSetting MessageTimer=\"9\"/></AlarmSetting>", false,
         9, {}},
        {"no root", "<Other/>", false, -1, {}},
        {"a condition without ModifyTime is kept",
         sDocument(sGroup("g", sCondition(sBuiltIn, false) + sCondition(sBuiltIn)) + sGroup("h", sCondition(sBuiltIn))),
         true, 1500, {2, 1}},
        {"a OneGroup without Group is no group, its conditions kept aside",
         sDocument("<OneGroup>\r\n" + sCondition(sBuiltIn) + sCondition(sBuiltIn, false) + "</OneGroup>\r\n" +
                   sGroup("h", "")),
         true, 1500, {0}, 2},
        {"an empty OneGroup without Group holds nothing to keep",
         sDocument("<OneGroup>\r\n</OneGroup>\r\n" + sGroup("h", "")), true, 1500, {0}, 0},
        {"a OneCondition without Condition is skipped",
         sDocument(sGroup("g", "<OneCondition>\r\n<ModifyTime Condition=\"1\"/>\r\n</OneCondition>\r\n")), true, 1500,
         {0}},
        {"text cut inside an element", sDocument(sGroup("g", sCondition(sBuiltIn))).substr(0, 140), false, -1, {}},
        {"legacy trend line", sDocument(sGroup("g", sCondition(sLegacy) + sCondition(sEight))), true, 1500, {2}},
    };
    for (const Row& r : vRows) {
        // The group already present must survive and keep its place, so the groups read begin at
        // index 1.
        T_AlarmGroupList v(1);  // one group already in the caller's list
        T_AlarmGroupList vUnread;
        int32_t iTimer = -1;
        EXPECT_EQ(bReadAlarmSettingBytes(sSettingBytes(r.sXml), iTimer, v, &vUnread), r.bRead) << r.pszWhat;
        EXPECT_EQ(iTimer, r.iTimer) << r.pszWhat;
        ASSERT_EQ(v.size(), 1 + r.vConditionsPerGroup.size()) << r.pszWhat;
        for (size_t i = 0; i < r.vConditionsPerGroup.size(); ++i)
            EXPECT_EQ(v[i + 1].Conditions.size(), r.vConditionsPerGroup[i]) << r.pszWhat << " group " << i;
        size_t nUnread = 0;
        // Conditions are counted, not groups, so this check does not depend on how the reader
        // bundles the ones kept aside.
        for (const T_AlarmGroup& g : vUnread) nUnread += g.Conditions.size();
        EXPECT_EQ(nUnread, r.nUnreadConditions) << r.pszWhat;
    }

    {
        // The stamps a condition lacks read as a new condition's.
        T_AlarmGroupList vStampless;
        int32_t iStampless = 0;
        ASSERT_TRUE(bReadAlarmSettingBytes(sSettingBytes(sDocument(sGroup("g", sCondition(sBuiltIn, false)))),
                                           iStampless, vStampless));
        ASSERT_EQ(vStampless.size(), 1u);
        ASSERT_EQ(vStampless[0].Conditions.size(), 1u);
        EXPECT_EQ(vStampless[0].Conditions[0].ModifyTime, (T_ModifyTime{0, 0, 0}));
        EXPECT_EQ(vStampless[0].Conditions[0].Argument, std::vector<double>{12.5});
    }

    // Looks at the values of one condition; the table above checked just how many there are. The
    // comma at the end of \"12.500000,\" must not produce a second argument.
    T_AlarmGroupList v;
    int32_t iTimer = 0;
    ASSERT_TRUE(bReadAlarmSettingBytes(sSettingBytes(sDocument(sGroup("g", sCondition(sBuiltIn)))), iTimer, v));
    const T_AlarmCondition& c = v[0].Conditions[0];
    EXPECT_EQ(c.Switch, 1) << "any non-zero Switch reads as 1";
    EXPECT_EQ(c.Argument, std::vector<double>{12.5});
    EXPECT_EQ(c.StockID, (T_TextSet{"a", "b"}));
    EXPECT_EQ(c.ModifyTime, (T_ModifyTime{1, 2, 3}));
    EXPECT_EQ(c.Text, "") << "an absent attribute reads empty";

    // Without the clear, the new group would land at index 1 and the checks below would look at
    // the earlier condition.
    v.clear();
    ASSERT_TRUE(bReadAlarmSettingBytes(sSettingBytes(sDocument(sGroup("g", sCondition(sLegacy) + sCondition(sEight)))),
                                       iTimer, v));
    EXPECT_EQ(v[0].Conditions[0].PeriodType, 2) << "2.9 truncated";
    EXPECT_EQ(v[0].Conditions[0].PeriodCount, 5);
    EXPECT_EQ(v[0].Conditions[1].PeriodType, 7) << "eight arguments keep the attributes";
    EXPECT_EQ(v[0].Conditions[1].PeriodCount, 8);

    // Reading twice into one list doubles it.
    const std::string sBytes = sSettingBytes(sDocument(sGroup("g", "") + sGroup("h", "")));
    v.clear();
    ASSERT_TRUE(bReadAlarmSettingBytes(sBytes, iTimer, v));
    ASSERT_TRUE(bReadAlarmSettingBytes(sBytes, iTimer, v));
    EXPECT_EQ(v.size(), 4u);
}

// For these inputs the caller's list and timer must both stay as they were. That is stricter than
// a document without AlarmGroupList, which fails but does set the timer.
TEST(AlarmSettingText, DamagedFilesFailAndAddNothing) {
    const std::string sGood = sSettingBytes(sDocument(sGroup("g", sCondition("DecCondID=\"x\""))));
    std::vector<std::pair<std::string, std::string>> vCases = {
        {"no table", sSettingBytes(sDocument(sGroup("g", "")), "OtherTable")},
        {"empty", ""},
        {"not zlib", "not a settings file at all"},
    };
    // The cuts run from a single byte left to a single byte lost, so a file that misses just its
    // last byte must be refused too.
    for (size_t n : {size_t(1), size_t(5), sGood.size() / 2, sGood.size() - 1})
        vCases.emplace_back("truncated at " + std::to_string(n), sGood.substr(0, n));
    for (const auto& [sWhat, sBytes] : vCases) {
        T_AlarmGroupList v(2);
        int32_t iTimer = 77;
        EXPECT_FALSE(bReadAlarmSettingBytes(sBytes, iTimer, v)) << sWhat;
        EXPECT_EQ(v.size(), 2u) << sWhat;
        EXPECT_EQ(iTimer, 77) << sWhat;
    }
}

// Reads a stored settings file with group types, quoted set members, absent stamps and a
// group-less OneGroup together, then shows that saving it loses nothing and settles at once.
TEST_F(AlarmSettingFile, FixtureReadsAndWritesBackStable) {
    const std::string sFixture = std::string(TQ_TEST_DATA_DIR) + "/ALARM.SET";
    T_AlarmGroupList v;
    int32_t iTimer = 0;
    // Collects the conditions of a OneGroup that has no Group element. They are handed back to the
    // writer below; otherwise a load followed by a save would drop them.
    T_AlarmGroupList vUnread;
    ASSERT_TRUE(bReadAlarmSettingBytes(sReadAll(sFixture), iTimer, v, &vUnread));
    EXPECT_EQ(iTimer, 3000);
    ASSERT_EQ(v.size(), 5u) << "the OneGroup without Group is no group";
    ASSERT_EQ(vUnread.size(), 1u);
    ASSERT_EQ(vUnread[0].Conditions.size(), 1u);
    EXPECT_EQ(vUnread[0].Conditions[0].Text, "lost");
    EXPECT_EQ(vUnread[0].Conditions[0].ModifyTime, (T_ModifyTime{1, 1, 1}));
    std::vector<std::string> vTypes;
    for (const T_AlarmGroup& g : v) vTypes.push_back(g.Type);
    EXPECT_EQ(vTypes, (std::vector<std::string>{"使用者群組", "趨勢線群組", "基本群組", "預設群組", "隱藏群組"}));
    EXPECT_EQ(v[0].Name, "黃金股設定一");
    ASSERT_EQ(v[0].Conditions.size(), 2u) << "the condition without ModifyTime is kept";
    EXPECT_EQ(v[0].Conditions[0].AlarmMsg, "台積電 & 鴻海 <高>");
    EXPECT_EQ(v[0].Conditions[0].StockID, (T_TextSet{"02317", "02330"}));
    const T_AlarmCondition& tStampless = v[0].Conditions[1];
    EXPECT_EQ(tStampless.DecCondID, "總量大於");
    // A set with a single member, in contrast to the two-member set of the condition before it.
    EXPECT_EQ(tStampless.StockID, (T_TextSet{"01101"}));
    EXPECT_EQ(tStampless.Argument, std::vector<double>{1000.9});
    EXPECT_EQ(tStampless.Switch, 0);
    EXPECT_EQ(tStampless.ActionMode, 1);
    EXPECT_EQ(tStampless.ModifyTime, (T_ModifyTime{0, 0, 0}));
    ASSERT_EQ(v[1].Conditions.size(), 2u);
    // This trend line has eight arguments, so its period comes from the attributes; the next
    // condition is of the older form and takes 2 and 5 from its arguments. The two also fall into
    // different categories.
    const T_AlarmCondition& tChart = v[1].Conditions[0];
    EXPECT_EQ(tChart.DecFile, "趨勢線");
    EXPECT_EQ(tChart.DecCondID, "C_KCHART<日線>2330_60000_90000");
    EXPECT_EQ(tChart.Argument.size(), 8u);
    EXPECT_EQ(iConditionCategory(tChart), 0);
    const T_AlarmCondition& tLegacy = v[1].Conditions[1];
    EXPECT_EQ(tLegacy.PeriodType, 2);
    EXPECT_EQ(tLegacy.PeriodCount, 5);
    EXPECT_EQ(iConditionCategory(tLegacy), 1);
    EXPECT_EQ(v[2].Switch, 0);
    // A member with an apostrophe and a double quote must come back unescaped and in one piece.
    EXPECT_EQ(v[2].Conditions[0].StockID, (T_TextSet{"02330", "0'2454\""}));
    EXPECT_EQ(v[2].Conditions[0].Authority, (T_TextSet{"robot", "user"}));
    EXPECT_EQ(v[3].Switch, 1) << "Switch 7 reads as 1";
    EXPECT_TRUE(v[3].Conditions.empty());
    EXPECT_EQ(v[4].Conditions[0].PeriodType, -2);
    EXPECT_EQ(v[4].Conditions[0].PeriodCount, 7);
    EXPECT_EQ(v[4].Conditions[0].ActionMode, 0);

    // Written and read back: equal record by record; a second save writes the same bytes.
    ASSERT_TRUE(bWriteAlarmSettingFile(kszAlarmSettingFile, iTimer, v, &vUnread));
    // The first save may differ from the fixture's bytes, so stability is measured from here:
    // reading this file and saving it again must reproduce it exactly.
    const std::string sFirst = sReadAll(N_Platform::sNativePath(kszAlarmSettingFile));
    T_AlarmGroupList vBack, vBackUnread;
    int32_t iBack = 0;
    ASSERT_TRUE(bReadAlarmSettingFile(kszAlarmSettingFile, iBack, vBack, &vBackUnread));
    EXPECT_EQ(vBack, v);
    EXPECT_EQ(vBackUnread, vUnread);
    ASSERT_TRUE(bWriteAlarmSettingFile(kszAlarmSettingFile, iBack, vBack, &vBackUnread));
    EXPECT_EQ(sReadAll(N_Platform::sNativePath(kszAlarmSettingFile)), sFirst);

    // Every condition the fixture's text holds is in the saved text.
    C_AlarmSettingXml xFixture, xSaved;
    ASSERT_TRUE(xFixture.bLoad(sFixture));
    ASSERT_TRUE(xSaved.bLoad(kszAlarmSettingFile));
    // Collects the AlarmConditionID values straight from the text, independent of the record
    // reader. Each value runs from the key's opening quote to the next quote. Sorting makes the
    // comparison ignore order, while duplicates stay in the list, so a condition lost or written
    // twice would show.
    const auto vIds = [](const std::string& sText) {
        std::vector<std::string> vOut;
        const std::string sKey = " AlarmConditionID=\"";
        for (size_t i = sText.find(sKey); i != std::string::npos; i = sText.find(sKey, i + 1)) {
            const size_t b = i + sKey.size();
            vOut.push_back(sText.substr(b, sText.find('"', b) - b));
        }
        std::sort(vOut.begin(), vOut.end());
        return vOut;
    };
    EXPECT_EQ(vIds(xSaved.sDocumentText()), vIds(xFixture.sDocumentText()));
    // The count keeps two empty lists from passing as equal if the attribute were ever spelled
    // otherwise.
    EXPECT_EQ(vIds(xFixture.sDocumentText()).size(), 7u);
}

// The documents, converted from CP950, are well-formed for Python's own parser.
TEST_F(AlarmSettingFile, DocumentsAreWellFormedForAnIndependentParser) {
    // Without a working python3 the test is skipped, not failed. The later pipeline also needs
    // iconv, which is not probed here.
    if (std::system("python3 -c 'import xml.dom.minidom' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    C_AlarmSettingXml xFixture;
    ASSERT_TRUE(xFixture.bLoad(std::string(TQ_TEST_DATA_DIR) + "/ALARM.SET"));
    T_AlarmGroupList v;
    int32_t iTimer = 0;
    ASSERT_TRUE(bReadAlarmSettingFile(std::string(TQ_TEST_DATA_DIR) + "/ALARM.SET", iTimer, v));
    ASSERT_TRUE(bWriteAlarmSettingFile(kszAlarmSettingFile, iTimer, v));
    const std::string sTexts[2] = {xFixture.sDocumentText(), sWrittenText()};
    for (const std::string& sText : sTexts) {
        const std::string sPath = N_Platform::sNativePath("UserAlam") + "/check.xml";
        // The stream is a temporary, closed at the end of this statement, so the text is fully on
        // disk before the command reads it.
        std::ofstream(sPath, std::ios::binary) << sText;
        // The declaration names no encoding, and an XML parser then assumes UTF-8, hence the
        // conversion first. The pipeline's status is that of its last command, python3, which
        // exits with an error when parsing fails and with 1 when the root has another name.
        const std::string sCommand = "iconv -f CP950 -t UTF-8 '" + sPath +
                                     "' | python3 -c 'import sys, xml.dom.minidom as m; "
                                     "d = m.parseString(sys.stdin.buffer.read()); "
                                     "sys.exit(0 if d.documentElement.tagName == \"AlarmSetting\" else 1)'";
        EXPECT_EQ(std::system(sCommand.c_str()), 0) << sText.substr(0, 200);
    }
}

// Two different failures, a target that cannot be replaced and a folder that does not exist, must
// both answer false and leave an earlier saved file untouched.
TEST_F(AlarmSettingFile, AFailedWriteKeepsTheOldFile) {
    T_AlarmGroupList v(1);
    v[0].Name = "舊";
    ASSERT_TRUE(bWriteAlarmSettingFile(kszAlarmSettingFile, 1, v));
    const std::string sOld = sReadAll(N_Platform::sNativePath(kszAlarmSettingFile));
    // The target replaced by a folder: the new file cannot be renamed over it.
    const std::string sBlocked = "UserAlam\\BLOCKED.SET";
    // The inner folder keeps the target from being empty, and its survival shows that the writer
    // did not clear the way by deleting.
    std::filesystem::create_directories(N_Platform::sNativePath(sBlocked) + "/inside");
    EXPECT_FALSE(bWriteAlarmSettingFile(sBlocked, 2, v));
    EXPECT_TRUE(std::filesystem::is_directory(N_Platform::sNativePath(sBlocked) + "/inside"));
    EXPECT_FALSE(bWriteAlarmSettingFile("NoSuchFolder\\ALARM.SET", 2, v));
    EXPECT_EQ(sReadAll(N_Platform::sNativePath(kszAlarmSettingFile)), sOld);
    T_AlarmGroupList vOld;
    int32_t iTimer = 0;
    ASSERT_TRUE(bReadAlarmSettingFile(kszAlarmSettingFile, iTimer, vOld)) << "the old settings stay readable";
    ASSERT_EQ(vOld.size(), 1u);
    EXPECT_EQ(vOld[0].Name, "舊");
    // No temporary file is left beside it.
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(N_Platform::sNativePath("UserAlam"))) {
        (void)e;
        ++n;
    }
    // The two entries are the settings file and the blocked folder. The listing does not descend,
    // so the folder's own content is not counted.
    EXPECT_EQ(n, 2u);
}

}  // namespace

namespace {

// Loading the user's file is more forgiving than the plain reader: it still reports damage, but
// keeps the groups that were complete and sets the original bytes aside under a second name.
TEST_F(AlarmSettingFile, ADamagedUserFileGivesTheGroupsWholeBeforeTheDamageAndKeepsACopy) {
    const std::string sWhole = sDocument(sGroup("一", sCondition("DecCondID=\"a\"")) + sGroup("二", sCondition("DecCondID=\"b\"")) +
                                         sGroup("三", sCondition("DecCondID=\"c\"")));
    // The text cut inside the third group, and garbled after the second.
    const size_t uThird = sWhole.find("<Group Switch=\"1\" Name=\"三\"");
    ASSERT_NE(uThird, std::string::npos);
    const struct {
        const char* pszWhat;
        std::string sBytes;
        size_t uGroups;
    } aCases[] = {
        {"text cut in the third group", sSettingBytes(sWhole.substr(0, uThird + 20)), 2},
        {"text garbled after the second group", sSettingBytes(sWhole.substr(0, uThird) + "<<\x01\xff>"), 2},
        {"stream cut", sSettingBytes(sWhole).substr(0, 30), 0},
        {"empty", "", 0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // Clears away the previous case's file and its .bad copy, so the copy checked below must
        // come from this load.
        std::filesystem::remove_all(N_Platform::sNativePath("UserAlam"));
        std::filesystem::create_directories(N_Platform::sNativePath("UserAlam"));
        std::ofstream(N_Platform::sNativePath(kszAlarmSettingFile), std::ios::binary) << c.sBytes;
        T_AlarmGroupList v;
        int32_t iTimer = 0;
        std::string sCopy;
        EXPECT_EQ(eLoadUserAlarmSettings(kszAlarmSettingFile, iTimer, v, nullptr, sCopy), E_AlarmSetRead::kDamaged);
        EXPECT_EQ(sCopy, std::string(kszAlarmSettingFile) + ".bad");
        // The copy must hold the damaged bytes as they were, even when there are none, as in the
        // empty case.
        EXPECT_EQ(sReadAll(N_Platform::sNativePath(sCopy)), c.sBytes);
        ASSERT_EQ(v.size(), c.uGroups);
        if (c.uGroups > 0) {
            // The timer stands before the groups in the document, so it is expected whenever
            // groups were recovered; the cases without groups make no claim about it.
            EXPECT_EQ(iTimer, 1500);
            EXPECT_EQ(v[1].Name, "二");
            ASSERT_EQ(v[1].Conditions.size(), 1u);
            EXPECT_EQ(v[1].Conditions[0].DecCondID, "b");
        }
    }
    // With the folder gone there is no file at all. That counts as missing, not damaged, and no
    // copy is named, whereas a file of zero bytes counted as damaged above.
    std::filesystem::remove_all(N_Platform::sNativePath("UserAlam"));
    std::string sCopy;
    T_AlarmGroupList v;
    int32_t iTimer = 0;
    EXPECT_EQ(eLoadUserAlarmSettings(kszAlarmSettingFile, iTimer, v, nullptr, sCopy), E_AlarmSetRead::kMissing);
    EXPECT_EQ(sCopy, "");
}

}  // namespace
