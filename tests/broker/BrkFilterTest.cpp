// The broker filter conditions: the record files and their damaged forms,
// the value texts and the entry rules, adding and deleting conditions, and
// the two dialogs driven by keys on a headless screen.
#include "BrokerFixture.h"
#include "support/GuiTestScreen.h"

#include "broker/BrkFilter.h"
#include "broker/BrkStkScreen.h"
#include "broker/BrokerScreens.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "frame/ScreenHelpers.h"
#include "platform/WinPath.h"
#include "shell/ScreenEntries.h"
#include "support/TraceCapture.h"

#include <filesystem>
#include <fstream>

using namespace N_BRKFILTER;

namespace {

std::string sNative(const std::string& s) { return N_Platform::sNativePath(s); }

// A missing file reads as an empty string, so an expected "" does not tell a missing file from an
// empty one.
std::string sReadAll(const std::string& sWin) {
    std::ifstream in(sNative(sWin), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the folders and replaces old content. The stream is a temporary that closes at the end
// of the statement, so the bytes are there for the next read.
void vWriteAll(const std::string& sWin, const std::string& s) {
    const std::filesystem::path p(sNative(sWin));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

// Writes each value as two bytes, low byte first, independent of the machine's byte order: 200
// becomes C8 00 and -3 becomes FD FF. Anything above 16 bits is cut off.
std::string sInt16s(std::initializer_list<int> l) {
    std::string s;
    for (int n : l) {
        s.push_back(static_cast<char>(n & 0xFF));
        s.push_back(static_cast<char>((n >> 8) & 0xFF));
    }
    return s;
}

TEST(BrkFilterTextTest, ValueTextsByKind) {
    // Kind 0 holds hundredths of a percent, so 1550 reads 15.50%; kinds 1 and 2 are whole numbers
    // of lots and ranks. The number is padded to five places, and a kind outside 0 to 2 gives an
    // empty text.
    const struct {
        int iKind;
        const char* pszValue;
        const char* pszWant;
    } kCases[] = {
        {0, "200", " 2.00%"}, {0, "1550", "15.50%"}, {0, "50", "0.50%"},  {0, "5", "0.05%"},
        {0, "9999", "99.99%"}, {1, "200", "  200張"}, {1, "32767", "32767張"}, {2, "5", "    5名"},
        {3, "5", ""},         {-1, "5", ""},
    };
    for (const auto& c : kCases) EXPECT_EQ(sFilterValueText(c.iKind, c.pszValue), c.pszWant) << c.iKind << " " << c.pszValue;
}

TEST(BrkFilterTextTest, EntryRulesByKind) {
    // Kind 0 is typed in percent and stored in hundredths, cut rather than rounded: 12.345 becomes
    // 1234. More than two digits before the point are refused, so 150 keeps the old value. Kinds 1
    // and 2 are not refused for size but lowered to 32767 and 300. Empty input and an unknown kind
    // change nothing.
    const struct {
        int iKind;
        const char* pszTyped;
        bool bAccepted;
        const char* pszWant;   // the value text afterwards (old "200")
    } kCases[] = {
        {0, "2.5", true, "250"},      {0, "5", true, "500"},       {0, "15", true, "1500"},
        {0, "150", false, "200"},     {0, "12.345", true, "1234"}, {0, "123.4", false, "200"},
        {0, "0.05", true, "5"},       {0, "3.", true, "300"},      {0, ".5", true, "50"},
        {2, "400", true, "300"},      {2, "300", true, "300"},     {2, "12", true, "12"},
        {1, "99999", true, "32767"},  {1, "32767", true, "32767"}, {1, "150", true, "150"},
        {1, "", false, "200"},        {0, "", false, "200"},       {5, "12", false, "200"},
    };
    for (const auto& c : kCases) {
        // Set again for each case, so a refused entry shows as an untouched "200".
        std::string s = "200";
        EXPECT_EQ(bAcceptFilterEntry(c.iKind, c.pszTyped, s), c.bAccepted) << c.iKind << " " << c.pszTyped;
        EXPECT_EQ(s, c.pszWant) << c.iKind << " " << c.pszTyped;
    }
}

TEST(BrkFilterListTest, WholeRecordsAtMostEleven) {
    // bTrimmed is expected whenever bytes are left over: 13 bytes are two records and one byte,
    // and 72 bytes are a twelfth record that is not taken. 66 bytes are exactly eleven records.
    const struct {
        size_t uBytes;
        size_t uRecords;
        bool bTrimmed;
    } kCases[] = {{0, 0, false}, {5, 0, true}, {6, 1, false}, {13, 2, true}, {66, 11, false}, {72, 11, true}, {1200, 11, true}};
    for (const auto& c : kCases) {
        std::string s;
        // Fills each six-byte record with its own number, so the second record reads 0x0202 in all
        // three fields and a shifted read would mix two numbers.
        for (size_t i = 0; i < c.uBytes; ++i) s.push_back(static_cast<char>(i / 6 + 1));
        bool bTrimmed = false;
        const auto v = vParseFilterList(s, bTrimmed);
        EXPECT_EQ(v.size(), c.uRecords) << c.uBytes;
        EXPECT_EQ(bTrimmed, c.bTrimmed) << c.uBytes;
        // Guarded, because v[1] exists only from two records on.
        if (v.size() >= 2) EXPECT_EQ(v[1], (T_BrkFilterEntry{0x0202, 0x0202, 0x0202}));
        // Writing the parsed list back gives the bytes it was read from, without the trimmed tail.
        EXPECT_EQ(sFilterListBytes(v), s.substr(0, c.uRecords * 6));
    }
}

TEST(BrkFilterListTest, AddingAConditionToTheList) {
    using V = std::vector<T_BrkFilterEntry>;
    // Ten rows use up the file numbers 0 to 9. They run downward from 9, so row 4 has file number
    // 5 and a mix-up of row and file number would show.
    V vFull;
    for (int16_t i = 0; i < 10; ++i) vFull.push_back({1, static_cast<int16_t>(100 + i), static_cast<int16_t>(9 - i)});
    V vFullWant = vFull;
    // The replaced row takes the new kind and value but keeps file number 5, since no number is
    // free.
    vFullWant[4] = {2, 7, 5};
    const struct {
        // The third number of a row is its file number. A new row gets the lowest of 0 to 9 not in
        // use: with 0, 1 and 3 taken it gets 2, while 12 and -1 block nothing. A condition already
        // listed leaves the selection where it was.
        const char* pszWhat;
        V vStart;
        int iSelected;
        T_BrokerFilter t;
        bool bChanged;
        V vWant;
        int iWantSelected;
    } kCases[] = {
        {"a listed condition changes nothing", {{0, 200, 0}, {1, 50, 1}}, 0, {1, 50}, false, {{0, 200, 0}, {1, 50, 1}}, 0},
        {"the same value of another kind is new", {{0, 200, 0}}, 0, {1, 200}, true, {{0, 200, 0}, {1, 200, 1}}, 1},
        {"the first free file number", {{0, 1, 0}, {0, 2, 1}, {0, 3, 3}}, 0, {2, 5}, true,
         {{0, 1, 0}, {0, 2, 1}, {0, 3, 3}, {2, 5, 2}}, 3},
        {"a file number outside 0-9 is free", {{0, 1, 12}, {0, 2, -1}}, 1, {2, 5}, true,
         {{0, 1, 12}, {0, 2, -1}, {2, 5, 0}}, 2},
        {"an empty list", {}, -1, {0, 200}, true, {{0, 200, 0}}, 0},
        {"a full list replaces the selected row", vFull, 4, {2, 7}, true, vFullWant, 4},
    };
    for (const auto& c : kCases) {
        // Copies, because bAddFilterCondition changes both the list and the selection.
        V v = c.vStart;
        int iSel = c.iSelected;
        EXPECT_EQ(bAddFilterCondition(v, iSel, c.t), c.bChanged) << c.pszWhat;
        EXPECT_EQ(v, c.vWant) << c.pszWhat;
        EXPECT_EQ(iSel, c.iWantSelected) << c.pszWhat;
    }
}

class BrkFilterFileTest : public C_BrokerTest {};

TEST_F(BrkFilterFileTest, DefaultsAndConditionFilesReadWholeOrAsMissing) {
    const std::string sCfg = sSystemFile("FILTER.CFG");
    // Missing, short and long files: only six whole bytes are taken.
    const struct {
        const char* pszWhat;
        bool bPresent;
        std::string sBytes;
        T_FilterDefaults aWant;
        // A missing or short file is replaced by the defaults on loading, while a longer one keeps
        // its extra bytes.
        std::string sFileAfter;
    } kCases[] = {
        {"missing", false, "", {200, 200, 100}, sInt16s({200, 200, 100})},
        {"short", true, sInt16s({5, 6}), {200, 200, 100}, sInt16s({200, 200, 100})},
        {"whole", true, sInt16s({5, 6, 7}), {5, 6, 7}, sInt16s({5, 6, 7})},
        {"longer", true, sInt16s({5, 6, 7, 8}), {5, 6, 7}, sInt16s({5, 6, 7, 8})},
    };
    for (const auto& c : kCases) {
        // Each case starts without the file, or the defaults written by the case before would be
        // read.
        std::filesystem::remove(sNative(sCfg));
        if (c.bPresent) vWriteAll(sCfg, c.sBytes);
        EXPECT_EQ(tLoadFilterDefaults(sCfg), c.aWant) << c.pszWhat;
        EXPECT_EQ(sReadAll(sCfg), c.sFileAfter) << c.pszWhat;
    }

    const std::string sDat = sSystemFile("FILTERF8.DAT");
    // 7 is a marker: it must still be there after both failed reads.
    T_BrokerFilter t{7, 7};
    EXPECT_FALSE(bReadBrkFilter(sDat, t));
    // Three bytes, one short of the four that a kind and a value need.
    vWriteAll(sDat, sInt16s({2}) + "\x01");
    EXPECT_FALSE(bReadBrkFilter(sDat, t));
    // The unary plus passes the value as a plain int instead of a reference to the member.
    EXPECT_EQ(+t.nKind, 7) << "a short file sets nothing";
    // The negative value checks that the sign survives the two-byte form.
    ASSERT_TRUE(bWriteBrkFilter({2, -3}, sDat));
    EXPECT_EQ(sReadAll(sDat), sInt16s({2, -3}));
    ASSERT_TRUE(bReadBrkFilter(sDat, t));
    EXPECT_EQ(+t.nKind, 2);
    EXPECT_EQ(+t.nValue, -3);
    // The folder holds no half-written leftovers.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(sNative(sDat)).parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tq"), std::string::npos) << e.path();
}

TEST_F(BrkFilterFileTest, ALongOrDamagedListIsReadAsItsFirstWholeRecordsWithATrace) {
    const std::string sGrp = sSystemFile("FILTER.GRP");
    C_TraceCapture trace;
    EXPECT_TRUE(vLoadFilterList(sGrp).empty()) << "missing";
    std::string s;
    // 200 records make 1200 bytes, far over the limit. The value counts up, so the eleventh record
    // must read {1, 10, 0}.
    for (int i = 0; i < 200; ++i) s += sInt16s({1, i, i % 10});
    vWriteAll(sGrp, s);
    auto v = vLoadFilterList(sGrp);
    ASSERT_EQ(v.size(), 11u);
    EXPECT_EQ(v[10], (T_BrkFilterEntry{1, 10, 0}));
    // Eleven records are 66 bytes; the 67th byte read is enough to tell that the file goes on.
    EXPECT_TRUE(trace.bHasLineStarting("FILTER.GRP: 67 bytes read, 11 whole records taken"));
    // Two whole records and one byte over.
    vWriteAll(sGrp, s.substr(0, 13));
    v = vLoadFilterList(sGrp);
    EXPECT_EQ(v.size(), 2u);
    EXPECT_TRUE(trace.bHasLineStarting("FILTER.GRP: 13 bytes read, 2 whole records taken"));
    EXPECT_EQ(sReadAll(sGrp), s.substr(0, 13)) << "reading changes nothing stored";
}

TEST_F(BrkFilterFileTest, DeletingAConditionRemovesItsFourResultFiles) {
    // Files for two numbers, so that deleting condition 3 can be seen to spare those of condition
    // 4.
    for (int n : {3, 4})
        for (const std::string& f : vFilterResultFiles(n)) vWriteAll(f, "x");
    const auto vFiles = vFilterResultFiles(3);
    ASSERT_EQ(vFiles.size(), 4u);
    EXPECT_EQ(vFiles[0], sQuickFile("xfilter3.quk"));
    EXPECT_EQ(vFiles[1], sQuickFile("xfilter3.new"));
    EXPECT_EQ(vFiles[2], sQuickFile("ofilter3.quk"));
    EXPECT_EQ(vFiles[3], sQuickFile("ofilter3.new"));
    // The row to delete has index 1 but file number 3: the result files go by the number stored in
    // the row, not by its position.
    std::vector<T_BrkFilterEntry> v = {{0, 200, 4}, {1, 50, 3}};
    int iSel = 1;
    ASSERT_TRUE(bDeleteFilterCondition(v, iSel));
    EXPECT_EQ(v, (std::vector<T_BrkFilterEntry>{{0, 200, 4}}));
    EXPECT_EQ(iSel, 0) << "the selection moves to the last row";
    for (const std::string& f : vFiles) EXPECT_FALSE(N_Platform::bPathExists(f)) << f;
    for (const std::string& f : vFilterResultFiles(4)) EXPECT_TRUE(N_Platform::bPathExists(f)) << f;
    ASSERT_TRUE(bDeleteFilterCondition(v, iSel));
    EXPECT_TRUE(v.empty());
    // -1 stands for no selection; deleting then fails and leaves the list empty.
    EXPECT_EQ(iSel, -1);
    EXPECT_FALSE(bDeleteFilterCondition(v, iSel)) << "nothing to delete";
}

// ---- the dialogs ----------------------------------------------------------------------------

class C_CountingBeeper : public N_Frame::I_Beeper {
public:
    // Logs pitch and length of each beep in order, so a test checks the number of beeps along with
    // their sound.
    void vBeep(int iHz, int iMs) override { m_s += std::to_string(iHz) + "/" + std::to_string(iMs) + ";"; }
    std::string m_s;
};

// Runs the dialogs on queued keys. Since a dialog reads until a key ends it, each test must post a
// full sequence, ending with one that chooses or leaves.
class BrkFilterDialogTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        vMakeRoot();
        N_BRKBRK::vResetBrkScreenEnv();
        // Records the question and answers with m_bYes, which a test may change between two
        // dialogs.
        N_BRKBRK::rBrkScreenEnv().fnAskYesNo = [this](const std::string& s) {
            m_vAsked.push_back(s);
            return m_bYes;
        };
        N_Frame::vSetBeeper(&m_beeper);
        // Fills the surface with colour 2 rather than 0, so a dialog that merely blanked its area
        // on closing would differ from m_before.
        vClear(2);
        m_before = vSurface();
    }
    // The beeper and the yes/no hook refer to this fixture and must be gone before its members
    // are. The filter and the statistics are global state that the chart chooser test sets.
    void TearDown() override {
        N_Frame::vSetBeeper(nullptr);
        vResetBrokerFilter();
        vSetBrokerStatistics(nullptr);
        N_BRKBRK::vResetBrkScreenEnv();
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    void vKeys(std::initializer_list<int> l) {
        for (int k : l) m_pHost->vPost(k);
    }
    // Worked out on each call, as the path depends on the root that SetUp makes.
    static std::string sGrp() { return sSystemFile("FILTER.GRP"); }
    static std::string sCfg() { return sSystemFile("FILTER.CFG"); }
    std::vector<std::string> m_vAsked;
    bool m_bYes = true;
    C_CountingBeeper m_beeper;
    std::vector<unsigned char> m_before;
};

TEST_F(BrkFilterDialogTest, WithoutAListTheRatioRowIsChosenAndBothFilesWritten) {
    // With no list there is nothing to pick from, so the kind chooser comes at once and a single
    // ENTER takes the ratio row with its default of 200, or 2.00%.
    vKeys({KEY_ENTER});
    T_BrokerFilter t{0, 0};
    // The answer is the file number of the chosen condition, here the first free one, 0.
    EXPECT_EQ(iChooseBrkFilter(t), 0);
    EXPECT_EQ(+t.nKind, 0);
    EXPECT_EQ(+t.nValue, 200);
    EXPECT_EQ(sReadAll(sGrp()), sInt16s({0, 200, 0}));
    EXPECT_EQ(sReadAll(sCfg()), sInt16s({200, 200, 100}));
    EXPECT_EQ(vSurface(), m_before) << "the screen comes back";
}

// The list there but unreadable (a folder in its place): the chooser says so
// once, over the choice, and the condition chosen is not written over it.
TEST_F(BrkFilterDialogTest, AnUnreadableListIsSaidOnceAndNotWrittenOver) {
    const std::string sNative = N_Platform::sNativePath(sGrp());
    std::filesystem::create_directories(sNative);
    // Two runs in one test, because what is checked is kept between calls: the message appears in
    // the first run only.
    for (int i = 0; i < 2; ++i) {
        // A new capture per run, or the line of the first run would be found again in the second.
        C_TraceCapture trace;
        // The first key takes the message away (the second run has none).
        if (i == 0) vKeys({KEY_ESC, KEY_ENTER});
        else vKeys({KEY_ENTER});
        T_BrokerFilter t{0, 0};
        // The choice is still answered with a file number, although the list could not be stored.
        EXPECT_EQ(iChooseBrkFilter(t), 0);
        EXPECT_EQ(+t.nValue, 200);
        bool bSaid = false;
        for (const std::string& s : trace.vLines()) bSaid |= s.find("[券商過濾] FILTER.GRP 不是檔案, 不寫入") != std::string::npos;
        EXPECT_EQ(bSaid, i == 0) << "run " << i;
    }
    EXPECT_TRUE(std::filesystem::is_directory(sNative));
    EXPECT_TRUE(std::filesystem::is_empty(sNative));
    EXPECT_EQ(vSurface(), m_before) << "the screen comes back";
}

TEST_F(BrkFilterDialogTest, TheKindChooserKeys) {
    const struct {
        const char* pszWhat;
        // A digit starts an entry on the current row. The first ENTER closes the entry and the
        // second chooses the row, so after the refused 150 the second ENTER still picks the ratio
        // with 200.
        std::vector<int> vKeys;
        bool bChosen;
        T_BrokerFilter tWant;
        std::string sCfgAfter;   // empty: not written
    } kCases[] = {
        {"rank 400 becomes 300", {KEY_DOWN, KEY_DOWN, '4', '0', '0', KEY_ENTER, KEY_ENTER}, true, {2, 300},
         sInt16s({200, 200, 300})},
        {"150 on ratio is refused", {'1', '5', '0', KEY_ENTER, KEY_ENTER}, true, {0, 200}, sInt16s({200, 200, 100})},
        {"2.5 on ratio", {'2', '.', '5', KEY_ENTER, KEY_ENTER}, true, {0, 250}, sInt16s({250, 200, 100})},
        {"99999 lots", {KEY_DOWN, '9', '9', '9', '9', '9', '9', KEY_ENTER, KEY_ENTER}, true, {1, 32767},
         sInt16s({200, 32767, 100})},
        {"backspace and a second point", {KEY_DOWN, '1', '2', KEY_BACKSPACE, '.', '.', '5', KEY_ENTER, KEY_ENTER}, true,
         {1, 1}, sInt16s({200, 1, 100})},
        {"UP wraps to the rank row", {KEY_UP, KEY_ENTER}, true, {2, 100}, sInt16s({200, 200, 100})},
        {"DOWN wraps to the ratio row", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}, true, {0, 200},
         sInt16s({200, 200, 100})},
        {"an entry left with ESC", {'5', KEY_ESC, KEY_ENTER}, true, {0, 200}, sInt16s({200, 200, 100})},
        {"ESC writes nothing typed", {'5', KEY_ENTER, KEY_ESC}, false, {9, 9}, sInt16s({200, 200, 100})},
        {"closing", {KEY_CLOSING}, false, {9, 9}, sInt16s({200, 200, 100})},
    };
    for (const auto& c : kCases) {
        // Every case begins with the defaults 200, 200 and 100, which the dialog writes when it
        // finds no file.
        std::filesystem::remove(sNative(sCfg()));
        for (int k : c.vKeys) m_pHost->vPost(k);
        // 9 is no valid kind, so an unchanged {9, 9} shows that leaving the dialog sets nothing.
        T_BrokerFilter t{9, 9};
        EXPECT_EQ(bAskFilterKind(100, 100, t, sCfg()), c.bChosen) << c.pszWhat;
        EXPECT_EQ(+t.nKind, +c.tWant.nKind) << c.pszWhat;
        EXPECT_EQ(+t.nValue, +c.tWant.nValue) << c.pszWhat;
        // Typed values are stored only when a row is chosen: '5', ENTER and then ESC leaves the
        // defaults in the file.
        EXPECT_EQ(sReadAll(sCfg()), c.sCfgAfter) << c.pszWhat << " (missing defaults are created at the start)";
        EXPECT_EQ(vSurface(), m_before) << c.pszWhat;
    }
}

TEST_F(BrkFilterDialogTest, OtherKeysBeepAndWaitAndTheMouseChoosesRows) {
    // The rows are one font size high from the top passed in, so 100 + F + F / 2 is the middle of
    // the second row, the lots.
    const int F = iGetFontSize();
    // 'x' is no key of the dialog: it beeps once and the dialog stays open for ENTER.
    vKeys({'x', KEY_ENTER});
    T_BrokerFilter t;
    EXPECT_TRUE(bAskFilterKind(100, 100, t, sCfg()));
    EXPECT_EQ(m_beeper.m_s, "1000/200;");
    EXPECT_NE(m_pHost->m_log.find("sleep20;"), std::string::npos) << m_pHost->m_log;
    // A double click on the lots row chooses it; a click outside cancels.
    m_pHost->vPost(MOUSE_MOVE, 0, 100 + F, 100 + F + F / 2);
    m_pHost->vPost(MOUSE_LBUTTON_DBLCLK, 0, 100 + F, 100 + F + F / 2);
    EXPECT_TRUE(bAskFilterKind(100, 100, t, sCfg()));
    EXPECT_EQ(+t.nKind, 1);
    m_pHost->vPost(MOUSE_MOVE, 0, 10, 10);
    m_pHost->vPost(MOUSE_LBUTTON_DOWN, 0, 10, 10);
    EXPECT_FALSE(bAskFilterKind(100, 100, t, sCfg()));
    EXPECT_EQ(vSurface(), m_before);
}

TEST_F(BrkFilterDialogTest, TheListPreselectsTheConditionAndAddsAndDeletes) {
    // Row 1 has file number 3, which keeps the two apart in the answers below.
    vWriteAll(sGrp(), sInt16s({0, 200, 0, 1, 50, 3}));
    // The passed condition's row is preselected; ENTER answers its file number.
    vKeys({KEY_ENTER});
    T_BrokerFilter t{1, 50};
    EXPECT_EQ(iChooseBrkFilter(t), 3);
    EXPECT_EQ(+t.nKind, 1);
    EXPECT_EQ(+t.nValue, 50);
    EXPECT_EQ(vSurface(), m_before);

    // INS with a listed condition changes nothing; INS with rank adds it.
    vKeys({KEY_INS, KEY_ENTER, KEY_INS, KEY_UP, KEY_ENTER, KEY_ENTER});
    t = T_BrokerFilter{0, 0};
    // The first INS takes the ratio with 200, which is listed already. The second goes UP from the
    // ratio and wraps to the rank, added as {2, 100} with file number 1, the lowest free one. The
    // last ENTER picks that new row.
    EXPECT_EQ(iChooseBrkFilter(t), 1);
    EXPECT_EQ(+t.nKind, 2);
    EXPECT_EQ(+t.nValue, 100);
    EXPECT_EQ(sReadAll(sGrp()), sInt16s({0, 200, 0, 1, 50, 3, 2, 100, 1}));
    EXPECT_EQ(vSurface(), m_before);

    // DEL on no: kept; DEL on yes: the row goes; ESC leaves.
    for (const std::string& f : vFilterResultFiles(3)) vWriteAll(f, "x");
    m_bYes = false;
    vKeys({KEY_DOWN, KEY_DEL, KEY_ESC});
    // Preselects the first row, so one DOWN reaches the row with file number 3, both here and in
    // the run that answers yes.
    t = T_BrokerFilter{0, 200};
    EXPECT_EQ(iChooseBrkFilter(t), -1);
    EXPECT_EQ(sReadAll(sGrp()), sInt16s({0, 200, 0, 1, 50, 3, 2, 100, 1}));
    m_bYes = true;
    vKeys({KEY_DOWN, KEY_DEL, KEY_ENTER});
    EXPECT_EQ(iChooseBrkFilter(t), 1) << "the selection stays on the row that moved up";
    EXPECT_EQ(sReadAll(sGrp()), sInt16s({0, 200, 0, 2, 100, 1}));
    // One question from each of the two runs.
    EXPECT_EQ(m_vAsked, (std::vector<std::string>{"確定刪除嗎?", "確定刪除嗎?"}));
    for (const std::string& f : vFilterResultFiles(3)) EXPECT_FALSE(N_Platform::bPathExists(f)) << f;
    EXPECT_EQ(vSurface(), m_before);
}

TEST_F(BrkFilterDialogTest, AnEmptiedListAcceptsOnlyInsert) {
    vWriteAll(sGrp(), sInt16s({1, 50, 0}));
    // DEL empties the list; ENTER, DEL and UP then do nothing. INS opens the kind chooser, DOWN
    // and ENTER take the lots, and the last ENTER picks the new row.
    vKeys({KEY_DEL, KEY_ENTER, KEY_DEL, KEY_UP, KEY_INS, KEY_DOWN, KEY_ENTER, KEY_ENTER});
    T_BrokerFilter t;
    EXPECT_EQ(iChooseBrkFilter(t), 0);
    EXPECT_EQ(+t.nKind, 1);
    // 200 is the default for lots, not the 50 of the deleted row, and file number 0 is free again.
    EXPECT_EQ(+t.nValue, 200);
    EXPECT_EQ(sReadAll(sGrp()), sInt16s({1, 200, 0}));
    EXPECT_EQ(m_vAsked.size(), 1u) << "DEL on the empty list asks nothing";
}

TEST_F(BrkFilterDialogTest, TheChartChooserStartsOnTheSavedKindAndSetsTheProgramFilter) {
    // The chart's choice has files of its own, apart from the condition list and its defaults.
    const std::string sDat = sTaskFile("FILTERF8.DAT"), sCfg8 = sTaskFile("FILTERF8.CFG");
    // Without FILTERF8.DAT it starts on the ratio row.
    vKeys({KEY_ENTER});
    EXPECT_TRUE(bChooseChartFilter(sCfg8, sDat));
    EXPECT_EQ(sReadAll(sDat), sInt16s({0, 200}));
    EXPECT_EQ(sReadAll(sCfg8), sInt16s({200, 200, 100}));
    // On the saved kind; ESC writes nothing.
    vWriteAll(sDat, sInt16s({2, 50}));
    vKeys({KEY_ESC});
    EXPECT_FALSE(bChooseChartFilter(sCfg8, sDat));
    EXPECT_EQ(sReadAll(sDat), sInt16s({2, 50}));
    vKeys({KEY_ENTER});
    EXPECT_TRUE(bChooseChartFilter(sCfg8, sDat));
    // The saved file decides only the starting row. The value comes from the defaults file, so the
    // saved 50 turns into 100.
    EXPECT_EQ(sReadAll(sDat), sInt16s({2, 100}));
    EXPECT_EQ(vSurface(), m_before);

    // The program's broker statistics answer the charts' editor with it.
    N_BRKBRK::vRegisterBrokerScreens();
    // Starts the program's filter on the rank, so the change to the ratio below can only come from
    // the editor.
    vSetBrokerFilter({2, 100});
    vKeys({KEY_DOWN, KEY_ENTER});
    EXPECT_TRUE(rBrokerStatistics().bEditBrokerFilter(sCfg8, sDat));
    EXPECT_EQ(tBrokerFilter().nKind, 0) << "from the rank row one down wraps to the ratio row";
    EXPECT_EQ(tBrokerFilter().nValue, 200);
    // Leaving with ESC keeps the filter set before.
    vKeys({KEY_ESC});
    EXPECT_FALSE(rBrokerStatistics().bEditBrokerFilter(sCfg8, sDat));
    EXPECT_EQ(tBrokerFilter().nKind, 0);
    // Empties these four entries, which TearDown does not touch, so that nothing registered here
    // stays for later tests.
    for (const char* psz : {"iBrokerStockRanking", "iUserBrokerGroups", "bLoadBrokerDateRange", "bLoadFloatingShares"})
        vRegisterEntry(psz, {});
}

}  // namespace
