/*
 * Drives C_FmaSetFile from formulas, built in memory or read from bytes, to what a save produces,
 * and compares that with bytes and text spelled out here. The fixture tests work on files in a
 * temporary root, where a normal save yields a set file (.dat), a names file (.nam) and a compiled
 * group (.fma). Most later tests need no file: they hand bytes or text to the readers and look at
 * the formulas or at sGroupSource. Expected records are copied straight from T_FmaToken and
 * T_FmaItem in memory, so their layout of 9 and 138 bytes is part of what is checked.
 */
#include "formula/FmaSetFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formula/FmaGroup.h"
#include "platform/WinPath.h"
#include "support/TraceCapture.h"
#include "support/TempRootFolder.h"

namespace {

namespace fs = std::filesystem;

// Low byte first, and two bytes even when one is zero: 28 gives 1C 00. Negative values keep their
// two's complement bits, so -3 gives FD FF.
std::string sSfLE16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string sSfLE32(int v) { return sSfLE16(v & 0xFFFF) + sSfLE16((v >> 16) & 0xFFFF); }
// The length is explicit because records hold zero bytes, at which a C string would stop.
std::string sSfRaw(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// Builds an item record; bars, kind and count left at 0 mean that part is not written in the
// source. args may hold at most eight values, the size of the local array.
T_FmaItem tSfItem(const char* ns, const char* name, std::vector<double> args = {}, int bars = 0, int kind = 0,
                int count = 0) {
    T_FmaItem t;
    std::strncpy(t.szNamespace, ns, 32);
    std::strncpy(t.szName, name, 32);
    t.nArgs = static_cast<int16_t>(args.size());
    double ad[8] = {};
    for (size_t i = 0; i < args.size(); ++i) ad[i] = args[i];
    // Copied as bytes at the member's offset, so no double is stored through an address that may
    // be unaligned. All eight go in, the unused ones as 0.
    std::memcpy(reinterpret_cast<char*>(&t) + offsetof(T_FmaItem, adArgs), ad, sizeof ad);
    t.nBarsAgo = static_cast<int16_t>(bars);
    t.nPeriodKind = static_cast<int16_t>(kind);
    t.nPeriodCount = static_cast<int16_t>(count);
    return t;
}

// Formula 12 of the examples: day 5, stk.c + 1.
void vSfFill12(T_ConvertedFormula& f) {
    f.iPeriodKind = 2;
    f.iPeriodCount = 5;
    // bAddItem appends the item and also a reference token to it, so this formula ends with three
    // tokens and one item.
    f.bAddItem(tSfItem("stk", "c"));
    f.vAddOperator("+");
    f.vAddNumber(1);
}

// Gives each test a fresh root with an empty USERFMA folder. The set is opened by a backslash path
// relative to that root, while the helpers below reach the same files with forward slashes.
class FmaSetFile : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        fs::create_directories(m_sRoot + "/USERFMA");
    }
    void TearDown() override {
        vRemoveRoot();
    }
    // Binary mode keeps "\r\r\n" as it is on disk. A file that cannot be opened also reads as "",
    // so tests that depend on absence ask bExists instead.
    std::string sRead(const std::string& sRel) const {
        std::ifstream f(m_sRoot + "/" + sRel, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the next line runs. An existing file is replaced.
    void vPut(const std::string& sRel, const std::string& s) const {
        std::ofstream(m_sRoot + "/" + sRel, std::ios::binary) << s;
    }
    bool bExists(const std::string& sRel) const { return fs::exists(m_sRoot + "/" + sRel); }

};

TEST_F(FmaSetFile, SavesTheSetFileByteForByteAndTheNamesFileWithDoubleCarriageReturns) {
    C_FmaSetFile s;
    ASSERT_TRUE(s.bOpen(C_FmaSetFile::kFormulas, "USERFMA\\A.dat"));
    // Asking for a number that the set does not hold creates the formula, with the default name.
    T_ConvertedFormula* f = s.pFormula(12);
    EXPECT_STREQ(f->szName, "公式");
    vSfFill12(*f);
    f->vSetName("五日");
    s.pFormula(3);  // no tokens: not stored
    T_ConvertedFormula* g = s.pFormula(20);
    g->vAddNumber(2);
    std::string sSource;
    // The hook has to be in place before bSave, which hands it the source text; no A.txt is left
    // on disk afterwards to read it from.
    s.vSetSourceHook([&](const std::string& t) { sSource = t; });
    ASSERT_TRUE(s.bSave()) << s.sLastError();

    // The set starts with its formula count in 16 bits: 12 and 20 are stored, 3 is not.
    std::string want = sSfLE16(2);
    const T_FmaItem stk = tSfItem("stk", "c");
    const T_FmaToken t0 = T_FmaToken::tReference(0), t1 = T_FmaToken::tOperator("+"), t2 = T_FmaToken::tNumber(1),
                     t3 = T_FmaToken::tNumber(2);
    // The 28 counts the seven 32-bit fields after it, not itself: number, token count, item count,
    // token size, item size, period kind, period count. Tokens follow, then items.
    want += sSfLE16(28) + sSfLE32(12) + sSfLE32(3) + sSfLE32(1) + sSfLE32(9) + sSfLE32(138) + sSfLE32(2) + sSfLE32(5);
    want += sSfRaw(&t0, 9) + sSfRaw(&t1, 9) + sSfRaw(&t2, 9) + sSfRaw(&stk, 138);
    want += sSfLE16(28) + sSfLE32(20) + sSfLE32(1) + sSfLE32(0) + sSfLE32(9) + sSfLE32(138) + sSfLE32(0) + sSfLE32(0) + sSfRaw(&t3, 9);
    EXPECT_EQ(sRead("USERFMA/A.dat"), want);
    // Only 12 was renamed, so only 12 gets a line; 20 keeps the default name and takes it again on
    // reading.
    EXPECT_EQ(sRead("USERFMA/A.nam"), "12=五日\r\r\n");
    // Kind 2 with count 5 is written as day5. Formula 20 has no period, so its brackets hold just
    // the name.
    EXPECT_EQ(sSource, "#public:\r\n[day5,\"五日\"]_12=stk.c+1;\r\n[\"公式\"]_20=2;\r\n");
    EXPECT_FALSE(bExists("USERFMA/A.txt"));

    CFmaGroup grp;
    // Loading the group shows that the text really was compiled: formula 12 is found there as _12.
    ASSERT_TRUE(grp.bLoadFile("USERFMA\\A.fma"));
    TFmaHeader h;
    ASSERT_TRUE(grp.bGetFormulaHeader("_12", h));
    EXPECT_STREQ(h.szPetName, "五日");
    EXPECT_EQ(h.cPeriodCount, 5);

    // Read back: numbers, tokens, items and names.
    C_FmaSetFile r;
    ASSERT_TRUE(r.bOpen(C_FmaSetFile::kFormulas, "USERFMA\\A.dat"));
    std::vector<int> v;
    EXPECT_EQ(r.iListNumbers(v), 2);
    EXPECT_EQ(v, (std::vector<int>{12, 20}));
    EXPECT_STREQ(r.pFormula(12)->szName, "五日");
    EXPECT_EQ(r.pFormula(12)->tToken(1).sOperator(), "+");
    EXPECT_EQ(r.pFormula(12)->tToken(2).dNumber(), 1.0);
    EXPECT_STREQ(r.pFormula(12)->tItem(0).szNamespace, "stk");
    // An index past the three tokens yields a token of kind 0 instead of failing.
    EXPECT_EQ(r.pFormula(12)->tToken(9).cKind, 0);
    EXPECT_STREQ(r.pFormula(20)->szName, "公式");
}

TEST_F(FmaSetFile, SavingFewerFormulasLeavesNoTraceOfTheRemovedOnes) {
    {
        C_FmaSetFile s;
        ASSERT_TRUE(s.bOpen(C_FmaSetFile::kConditions, "USERFMA\\B.dat"));
        // Both get a name of their own, since a default name would put no line in the names file.
        for (int n : {1, 2}) {
            s.pFormula(n)->vAddNumber(n);
            s.pFormula(n)->vSetName("名" + std::to_string(n));
        }
        ASSERT_TRUE(s.bSave());
        EXPECT_EQ(sRead("USERFMA/B.nam"), "1=名1\r\r\n2=名2\r\r\n");
    }
    C_FmaSetFile s;
    ASSERT_TRUE(s.bOpen(C_FmaSetFile::kConditions, "USERFMA\\B.dat"));
    // Emptying the tokens is how a formula is removed: the next save skips it in the set file and
    // drops its line from the names file.
    s.pFormula(2)->vTokens.clear();
    ASSERT_TRUE(s.bSave());
    EXPECT_EQ(sRead("USERFMA/B.nam"), "1=名1\r\r\n");
    EXPECT_EQ(sRead("USERFMA/B.dat").substr(0, 2), sSfLE16(1));
    EXPECT_EQ(sRead("USERFMA/B.dat").find("名2"), std::string::npos);
    C_FmaSetFile e;
    ASSERT_TRUE(e.bOpen(C_FmaSetFile::kConditions, "USERFMA\\C.dat"));
    // The formula exists but has no tokens, so the save succeeds and writes just the two bytes of
    // a zero count.
    e.pFormula(4);
    ASSERT_TRUE(e.bSave());
    EXPECT_EQ(sRead("USERFMA/C.dat"), sSfLE16(0));
}

// A names file the user may write but not read: the set opens without the
// names, and its save leaves the names file as it was instead of writing it
// without them.
TEST_F(FmaSetFile, ANamesFileThatCannotBeReadIsNotSavedOver) {
    {
        C_FmaSetFile s;
        ASSERT_TRUE(s.bOpen(C_FmaSetFile::kConditions, "USERFMA\\B.dat"));
        s.pFormula(1)->vAddNumber(1);
        s.pFormula(1)->vSetName("名1");
        ASSERT_TRUE(s.bSave());
    }
    // Taken while the file can still be read; after the change of permissions this would give "".
    const std::string sNames = sRead("USERFMA/B.nam");
    // Write without read for everyone. The write bit for others matters because the save runs as
    // another user: it could overwrite the file, so only its own decision keeps the names.
    fs::permissions(m_sRoot + "/USERFMA/B.nam", fs::perms::owner_write | fs::perms::others_write);
    // The set file and both folders are opened to all, so that reading the names is the one thing
    // that fails below.
    fs::permissions(m_sRoot + "/USERFMA/B.dat", fs::perms::all);
    fs::permissions(m_sRoot + "/USERFMA", fs::perms::all);
    fs::permissions(m_sRoot, fs::perms::all);
    // The result tells the outcomes apart: 1 if the set did not open, 2 if the save claimed
    // success, 0 if it reported failure as expected.
    const int iFailed = iRunUnprivileged([] {
        C_FmaSetFile s;
        if (!s.bOpen(C_FmaSetFile::kConditions, "USERFMA\\B.dat")) return 1;
        s.pFormula(2)->vAddNumber(2);
        return s.bSave() ? 2 : 0;
    });
    EXPECT_EQ(iFailed, 0);
    // Read permission has to come back before sRead, or the comparison would be made with "".
    fs::permissions(m_sRoot + "/USERFMA/B.nam", fs::perms::owner_all);
    EXPECT_EQ(sRead("USERFMA/B.nam"), sNames);
}

TEST_F(FmaSetFile, AFailedCompileKeepsTheOldGroupFileAndTracesTheError) {
    C_FmaSetFile s;
    ASSERT_TRUE(s.bOpen(C_FmaSetFile::kFormulas, "USERFMA\\A.dat"));
    s.pFormula(1)->vAddNumber(1);
    ASSERT_TRUE(s.bSave());
    const std::string old = sRead("USERFMA/A.fma");
    // Without this check two empty reads would compare equal at the end and prove nothing.
    ASSERT_FALSE(old.empty());
    s.pFormula(2)->vAddOperator("(");  // an open parenthesis alone does not parse
    // Started after the good save, so the captured lines come from the failing one.
    C_TraceCapture tTrace;
    EXPECT_FALSE(s.bSave());
    // The compiler's message at its line, with the line's text.
    EXPECT_TRUE(tTrace.bHasLineStarting("[公式編譯] USERFMA\\A.txt 第3行 [")) << ::testing::PrintToString(tTrace.vLines());
    EXPECT_EQ(sRead("USERFMA/A.fma"), old);
    EXPECT_FALSE(bExists("USERFMA/A.txt"));
    // rfind with position 0 is a test for the prefix: what follows the fixed part of the message
    // is left open.
    EXPECT_EQ(s.sLastError().rfind("a-USERFMA\\A.txt 語法錯誤", 0), 0u) << s.sLastError();
}

// A set file of one formula (number 7, day 1) holding these tokens and items.
std::string sSfOneFormula(const std::vector<T_FmaToken>& vTokens, const std::vector<T_FmaItem>& vItems) {
    // The counts come from the vectors, so the file is well formed whatever its records hold. That
    // lets it open, and the refusal has to come from the checks made on saving.
    std::string s = sSfLE16(1) + sSfLE16(28) + sSfLE32(7) + sSfLE32(static_cast<int>(vTokens.size())) +
                    sSfLE32(static_cast<int>(vItems.size())) + sSfLE32(9) + sSfLE32(138) + sSfLE32(2) + sSfLE32(1);
    for (const T_FmaToken& t : vTokens) s += sSfRaw(&t, 9);
    for (const T_FmaItem& t : vItems) s += sSfRaw(&t, 138);
    return s;
}

// Names, namespaces and operators of a set file come from outside: written
// as they are, ";" and a statement would define another function in the
// group. Such a set is refused with its message and the old group stays.
TEST_F(FmaSetFile, ACraftedSetIsRefusedWithItsMessageAndTheOldGroupStays) {
    const T_FmaToken ref0 = T_FmaToken::tReference(0), plus = T_FmaToken::tOperator("+"),
                     one = T_FmaToken::tNumber(1);
    // Each error names the formula and usually the offending text, in which ; and " appear as
    // their full-width forms. The plain case shows that the same layout compiles when its contents
    // are good.
    const struct {
        const char* pszWhat;
        std::string sBytes;
        const char* pszError;  // nullptr: compiles
    } cases[] = {
        {"plain", sSfOneFormula({ref0, plus, one}, {tSfItem("stk", "c")}), nullptr},
        {"a statement in the name", sSfOneFormula({ref0, plus, one}, {tSfItem("stk", "c;_9=1")}),
         "公式_7: 函式名稱不合法 [stk.c；_9=1]"},
        {"a statement in the namespace", sSfOneFormula({ref0}, {tSfItem("s;_9=1;t", "c")}),
         "公式_7: 函式名稱不合法 [s；_9=1；t.c]"},
        {"a name starting with a digit", sSfOneFormula({ref0}, {tSfItem("", "9c")}), "公式_7: 函式名稱不合法 [9c]"},
        {"a quote in the name", sSfOneFormula({ref0}, {tSfItem("", "c\"x")}), "公式_7: 函式名稱不合法 [c”x]"},
        {"a statement as operator", sSfOneFormula({ref0, T_FmaToken::tOperator(";_9"), one}, {tSfItem("stk", "c")}),
         "公式_7: 運算子不合法 [；_9]"},
        {"nan as number", sSfOneFormula({T_FmaToken::tNumber(std::nan(""))}, {}), "公式_7: 數值不合法"},
        {"inf as argument", sSfOneFormula({ref0}, {tSfItem("", "ma", {HUGE_VAL})}), "公式_7: 參數不合法 [ma]"},
        {"a reference past the items", sSfOneFormula({T_FmaToken::tReference(1)}, {tSfItem("stk", "c")}),
         "公式_7: 函式參照不存在"},
        {"an unknown token kind", sSfOneFormula({T_FmaToken{7, {}}}, {}), "公式_7: 未知的項目"},
    };
    for (const auto& c : cases) {
        vPut("USERFMA/X.dat", c.sBytes);
        // A known text in place of a compiled group: any rewrite shows as a difference from "old".
        vPut("USERFMA/X.fma", "old");
        C_FmaSetFile s;
        ASSERT_TRUE(s.bOpen(C_FmaSetFile::kFormulas, "USERFMA\\X.dat")) << c.pszWhat;
        EXPECT_EQ(s.bSave(), c.pszError == nullptr) << c.pszWhat;
        EXPECT_FALSE(bExists("USERFMA/X.txt")) << c.pszWhat;
        if (!c.pszError) {
            EXPECT_NE(sRead("USERFMA/X.fma"), "old") << c.pszWhat;
            continue;
        }
        EXPECT_EQ(s.sLastError(), std::string("a-USERFMA\\X.txt ") + c.pszError) << c.pszWhat;
        EXPECT_EQ(sRead("USERFMA/X.fma"), "old") << c.pszWhat;
        // The source is refused as a whole: asking for it directly gives "", not the part before
        // the bad token.
        EXPECT_EQ(s.sGroupSource(), "") << c.pszWhat;
    }
}

// The formula count of the set file and an item's reference are 16 bits
// wide: one more is refused, not wrapped into another set.
TEST_F(FmaSetFile, CountsPastTheirSixteenBitsAreRefusedNotWrapped) {
    C_FmaSetFile s;
    ASSERT_TRUE(s.bOpen(C_FmaSetFile::kFormulas, "USERFMA\\W.dat"));
    // 32767 is the largest count that a signed 16-bit field holds. One more would be stored as
    // 0x8000 and read back as -32768, and a negative count reads as an empty set.
    for (int i = 1; i <= 32767; ++i) s.pFormula(i)->vAddNumber(1);
    EXPECT_EQ(s.sSetBytes().substr(0, 2), sSfLE16(32767));
    s.pFormula(32768)->vAddNumber(1);
    EXPECT_EQ(s.sSetBytes(), "");
    // Written after the open, so the set in memory knows nothing of it; the failing save must
    // leave it alone.
    vPut("USERFMA/W.dat", "kept");
    EXPECT_FALSE(s.bSave());
    EXPECT_EQ(sRead("USERFMA/W.dat"), "kept");

    T_ConvertedFormula f;
    // References run from 0 to 65535, so 65536 items fit. The next would need 65536, which wraps
    // to 0 and would point at the first item.
    for (int i = 0; i < 65536; ++i) ASSERT_TRUE(f.bAddItem(tSfItem("stk", "c"))) << i;
    EXPECT_FALSE(f.bAddItem(tSfItem("stk", "h")));
    // A refused item leaves neither an item nor a token behind, so the formula stays consistent.
    EXPECT_EQ(f.vItems.size(), 65536u);
    EXPECT_EQ(f.vTokens.size(), 65536u);
    EXPECT_EQ(f.tToken(65535).wItem(), 65535);
}

TEST_F(FmaSetFile, PublishedSetsCompileWithTheirGroupNameAndWriteNoSetFiles) {
    C_FmaSetFile s;
    ASSERT_TRUE(s.bOpen(C_FmaSetFile::kFormulas, "USERFMA\\P.dat", "", true));
    s.pFormula(1)->vAddNumber(1);
    char header[C_FmaSetFile::kHeaderSize];
    // Filled with a visible byte, so the name must end at its zero; a reader that ran on would
    // pick up x.
    std::memset(header, 'x', sizeof header);
    // Six bytes reach past the 1 to the zero that ends the name.
    std::memcpy(header, "組\"1\0", 6);
    std::string sSource;
    s.vSetSourceHook([&](const std::string& t) { sSource = t; });
    ASSERT_TRUE(s.bSavePublished(header)) << s.sLastError();
    // The group name goes on a line before "#public:", with its quote changed to ” so that it
    // cannot close the string.
    EXPECT_EQ(sSource, "#GroupName=\"組”1\"\r\n#public:\r\n[\"公式\"]_1=1;\r\n");
    EXPECT_FALSE(bExists("USERFMA/P.dat"));
    EXPECT_FALSE(bExists("USERFMA/P.nam"));
    CFmaGroup grp;
    ASSERT_TRUE(grp.bLoadFile("USERFMA\\P.fma"));
    TFmaGroupHeader h;
    ASSERT_TRUE(grp.bGetHeader(h));
}

// The brackets hold bars ago as "n#", then the period, joined by a comma; with neither, no
// brackets are written. Kinds 1 to 4 give min, day, week and month, and a count of 0 leaves the
// bare word: 3 bars with kind 2 and count 0 become [3#,day]. Parentheses appear only when there
// are arguments.
TEST(FmaSetSource, ReferencesAndNamesAreWrittenInTheLanguage) {
    const struct {
        T_FmaItem item;
        const char* pszText;
    } cases[] = {
        {tSfItem("", "ma", {5, 10}, 3, 2, 0), "[3#,day]ma(5,10)"},
        {tSfItem("stk", "c", {}, 2, 1, 5), "[2#,min5]stk.c"},
        {tSfItem("", "h", {}, 0, 3, 2), "[week2]h"},
        {tSfItem("g", "f", {1.5}, 0, 4, 0), "[month]g.f(1.5)"},
        {tSfItem("", "v", {}, 4, 0, 0), "[4#]v"},
        {tSfItem("", "v", {}, 0, 0, 0), "v"},
    };
    for (const auto& c : cases) {
        // No bOpen is needed: the source is built from the formulas in memory alone.
        C_FmaSetFile s;
        s.pFormula(1)->bAddItem(c.item);
        s.pFormula(1)->vSetName("n");
        EXPECT_EQ(s.sGroupSource(), std::string("#public:\r\n[\"n\"]_1=") + c.pszText + ";\r\n") << c.pszText;
    }
    // A name cannot end the string or the statement it stands in.
    C_FmaSetFile s;
    s.pFormula(1)->vAddNumber(-2.5);
    // The quote and the semicolon become full-width, the line break is dropped and the rest stays.
    s.pFormula(1)->vSetName("a\"b;c\r\n個");
    EXPECT_EQ(s.sGroupSource(), "#public:\r\n[\"a”b；c個\"]_1=-2.5;\r\n");
    // A byte A4 right before the quote must not hide it, as the first half of a double-byte
    // character would: the quote still becomes ” and that A4 is dropped.
    s.pFormula(1)->vSetName("\xA4\"x\xA4");
    EXPECT_EQ(s.sGroupSource(), "#public:\r\n[\"”x\xA4\"]_1=-2.5;\r\n");
    // A set without formulas gives no text at all, not a lone "#public:".
    EXPECT_EQ(C_FmaSetFile().sGroupSource(), "");
}

// A line is split at its first "=", with blanks allowed around the number, so " 12 \t=x=y" names
// 12 "x=y". Eleven digits, a value above 2147483647, a blank between digits or no digits make the
// line count for nothing. Names are cut at 32 bytes.
TEST(FmaSetNames, LinesAreReadByTheirNumberTheFirstWinning) {
    const struct {
        const char* pszText;
        // For a bad line this is a number that a careless reader might store it under: 12345678901
        // cut to ten digits would land on 1234567890.
        int iNumber;
        const char* pszName;  // nullptr: no name, the default
    } cases[] = {
        {"7=甲\r\n7=乙\r\n", 7, "甲"},
        {" 12 \t=x=y\n", 12, "x=y"},
        {"\r\n\r\n3=c", 3, "c"},
        {"1234567890=ten", 1234567890, "ten"},
        {"12345678901=x", 1234567890, nullptr},
        {"2147483648=x", 0, nullptr},
        {"1 2=x", 1, nullptr},
        {"a=x", 0, nullptr},
        {"=x", 0, nullptr},
        {"5=0123456789012345678901234567890123456789", 5, "01234567890123456789012345678901"},
    };
    for (const auto& c : cases) {
        C_FmaSetFile s;
        s.vReadNamesText(c.pszText);
        EXPECT_STREQ(s.pFormula(c.iNumber)->szName, c.pszName ? c.pszName : "公式") << c.pszText;
    }
}

TEST(FmaSetBytes, DamagedSetFilesAreRefusedAndWiderRecordsReadInTheirFirstBytes) {
    const T_FmaToken tok = T_FmaToken::tNumber(4);
    const T_FmaItem it = tSfItem("", "ma", {3});
    // Formula 7 with period day1. Sizes above 28 are padded with 0x55 as unknown extra fields; a
    // smaller size does not shorten the header, so short ones are built by hand.
    const auto head = [](int size, int tokens, int items, int tsize, int isize) {
        return sSfLE16(size) + sSfLE32(7) + sSfLE32(tokens) + sSfLE32(items) + sSfLE32(tsize) + sSfLE32(isize) + sSfLE32(2) +
               sSfLE32(1) + std::string(size > 28 ? size - 28 : 0, '\x55');
    };
    const std::string good = sSfLE16(1) + head(28, 1, 1, 9, 138) + sSfRaw(&tok, 9) + sSfRaw(&it, 138);
    // Every record is wider than known: 4 extra header bytes, 3 after the token, 2 after the item.
    // The reader has to step by the stated sizes, or the item would start at "abc".
    const std::string wide =
        sSfLE16(1) + head(32, 1, 1, 12, 140) + sSfRaw(&tok, 9) + "abc" + sSfRaw(&it, 138) + "zz";
    // A count of zero or below is an empty set, not an error. Token and item sizes may exceed 9
    // and 138 but not fall short, and counts near 2^31 must be checked against the bytes left
    // without overflowing: 0x7FFFFFFF * 9 does not fit in 32 bits.
    const struct {
        std::string sBytes;
        bool bOk;
        size_t uFormulas;
    } cases[] = {
        {"", true, 0},
        {sSfLE16(0), true, 0},
        {sSfLE16(-3), true, 0},
        {good, true, 1},
        {wide, true, 1},
        {"\x01", false, 0},
        {good.substr(0, good.size() - 1), false, 0},
        // A header of 12 bytes has no token size: its tokens cannot be read.
        {sSfLE16(1) + sSfLE16(12) + sSfLE32(7) + sSfLE32(1) + sSfLE32(1) + sSfRaw(&tok, 9) + sSfRaw(&it, 138), false, 0},
        {sSfLE16(1) + head(28, 1, 1, 8, 138) + sSfRaw(&tok, 8) + sSfRaw(&it, 138), false, 0},
        {sSfLE16(1) + head(28, 1, 1, 9, 137) + sSfRaw(&tok, 9) + sSfRaw(&it, 137), false, 0},
        {sSfLE16(1) + head(28, -1, 0, 9, 138), false, 0},
        {sSfLE16(1) + head(28, 0x7FFFFFFF, 0, 9, 138) + sSfRaw(&tok, 9), false, 0},
        {sSfLE16(1) + head(28, 1, 0x7FFFFFFF, 9, 0x7FFFFFFF) + sSfRaw(&tok, 9), false, 0},
        {sSfLE16(2) + head(28, 1, 1, 9, 138) + sSfRaw(&tok, 9) + sSfRaw(&it, 138), false, 0},
    };
    for (const auto& c : cases) {
        C_FmaSetFile s;
        EXPECT_EQ(s.bReadSetBytes(c.sBytes), c.bOk) << c.sBytes.size();
        std::vector<int> v;
        // After a refusal the set is empty: with a count of 2 and one record present, the good
        // first formula is not kept either.
        EXPECT_EQ(s.iListNumbers(v), static_cast<int>(c.uFormulas)) << c.sBytes.size();
        if (c.uFormulas == 0) continue;
        T_ConvertedFormula* f = s.pFormula(7);
        EXPECT_EQ(f->iPeriodKind, 2);
        EXPECT_EQ(f->tToken(0).dNumber(), 4.0);
        EXPECT_STREQ(f->tItem(0).szName, "ma");
        // The formula is just the number 4; the item ma was read, but no token refers to it, so it
        // does not show.
        EXPECT_EQ(s.sGroupSource(), "#public:\r\n[day1,\"公式\"]_7=4;\r\n");
    }
    // Another writer's shorter header, of 20 or 27 bytes: what it has is read,
    // the fields it lacks stay 0 (27 bytes: the period count's top byte).
    struct {
        int iHeader;
        int32_t iKind, iCount;
    } const shortHeaders[] = {{20, 0, 0}, {24, 2, 0}, {27, 2, 0x010203}};
    for (const auto& c : shortHeaders) {
        // The last field is stored as 03 02 01 7F. Cut at 27 bytes it loses the 7F and reads as
        // 0x010203; at 24 the count is gone, at 20 the kind as well.
        const std::string sHeader = (sSfLE32(7) + sSfLE32(1) + sSfLE32(1) + sSfLE32(9) + sSfLE32(138) + sSfLE32(2) +
                                     sSfLE32(0x7F010203))
                                        .substr(0, size_t(c.iHeader));
        C_FmaSetFile s;
        // The records follow the cut header directly, so they are found only by stepping over the
        // stated length, not over 28.
        ASSERT_TRUE(s.bReadSetBytes(sSfLE16(1) + sSfLE16(int16_t(c.iHeader)) + sHeader + sSfRaw(&tok, 9) + sSfRaw(&it, 138)))
            << c.iHeader;
        std::vector<int> v;
        ASSERT_EQ(s.iListNumbers(v), 1) << c.iHeader;
        T_ConvertedFormula* f = s.pFormula(7);
        EXPECT_EQ(f->iPeriodKind, c.iKind) << c.iHeader;
        EXPECT_EQ(f->iPeriodCount, c.iCount) << c.iHeader;
        EXPECT_EQ(f->tToken(0).dNumber(), 4.0) << c.iHeader;
        EXPECT_STREQ(f->tItem(0).szName, "ma") << c.iHeader;
    }
}

// Only the last path component is cut, so the dot in the folder x.y stays. A name without a dot
// gets the extension added, and a path that ends in a backslash has no name and fails.
TEST(FmaSetPaths, ChangeExtensionKeepsTheFolderAndCutsTheNameAtItsFirstDot) {
    const struct {
        const char* pszPath;
        const char* pszOut;  // nullptr: fails
    } cases[] = {
        {"a.b.dat", "a.txt"},
        {"USERFMA\\x.y\\a.b.dat", "USERFMA\\x.y\\a.txt"},
        {"name", "name.txt"},
        {"USERFMA\\", nullptr},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(bFmaChangeExtension(c.pszPath, "txt", out), c.pszOut != nullptr) << c.pszPath;
        if (c.pszOut) EXPECT_EQ(out, c.pszOut);
    }
}

TEST(FmaSetRecords, OperatorTextsHoldThreeBytes) {
    EXPECT_EQ(T_FmaToken::tOperator("&&").sOperator(), "&&");
    EXPECT_EQ(T_FmaToken::tOperator("abcd").sOperator(), "abc");
    T_FmaToken t;
    t.cKind = T_FmaToken::kOperator;
    // Fills the payload without a terminating zero: the text must stop after three bytes by
    // itself.
    std::memset(t.abPayload, 'x', 8);
    EXPECT_EQ(t.sOperator(), "xxx");
}

}  // namespace
