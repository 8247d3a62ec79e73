// The first-generation conversion: one table of lines and what they become
// (tokens and items, or the message shown), and whole runs over fixture
// windows (tests/formula/testdata/firstgen) in a data root of their own: the
// sets and the marker, what a second run and a touched source convert, a bad
// line among good ones, damaged name maps, long lines and markers.
#include "formula/FmaConverter.h"

#include "formula/FmaGroup.h"
#include "formula/FmaSetFile.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsStore.h"
#include "foundation/AppFolders.h"
#include "foundation/LittleEndian.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Stands in for the message display while installed with pSetFsErrorSink, which returns the
// previous sink so that it can be put back.
class C_RecordingSink : public I_FsErrorSink {
public:
    void vReport(const std::string& sText) override { vTexts.push_back(sText); }
    std::vector<std::string> vTexts;
};

// An item as "[bars#]namespace.name(args)".
std::string sItemText(const T_FmaItem& r) {
    T_FmaItem t;
    std::memcpy(&t, &r, sizeof t);
    int16_t nArgs, nBars;
    double ad[8];
    // The fields are copied out by offset instead of being read through the struct, which works
    // whatever their alignment is.
    std::memcpy(&nArgs, reinterpret_cast<const char*>(&t) + offsetof(T_FmaItem, nArgs), 2);
    std::memcpy(&nBars, reinterpret_cast<const char*>(&t) + offsetof(T_FmaItem, nBarsAgo), 2);
    std::memcpy(ad, reinterpret_cast<const char*>(&t) + offsetof(T_FmaItem, adArgs), sizeof ad);
    std::string s;
    // A bar count of zero is left out, so a "#" in the expected text means that the item really
    // carries one.
    if (nBars) s += std::to_string(nBars) + "#";
    // strnlen stops after 33 bytes, so a name without a closing zero cannot run on into the next
    // field.
    s += std::string(t.szNamespace, strnlen(t.szNamespace, 33)) + "." + std::string(t.szName, strnlen(t.szName, 33));
    s += "(";
    for (int i = 0; i < nArgs; ++i) {
        char b[32];
        std::snprintf(b, sizeof b, i ? ",%g" : "%g", ad[i]);
        s += b;
    }
    // Arguments cleared by the mapping must be zero behind the count.
    for (int i = nArgs < 0 ? 0 : nArgs; i < 8; ++i)
        if (ad[i] != 0) s += "!";
    // Each leftover argument adds a "!": a count of 1 with 5 and a stale 10 would read "MA(5!)"
    // and match no expected text.
    return s + ")";
}

// Joins the tokens with single spaces in their stored order. An item token holds only an index,
// which is looked up in the formula's own items and written out by sItemText.
std::string sFormulaText(const T_ConvertedFormula& f) {
    std::string s;
    for (const T_FmaToken& t : f.vTokens) {
        if (!s.empty()) s += " ";
        if (t.cKind == T_FmaToken::kNumber) {
            char b[32];
            // Nine digits are enough to tell any two single-precision values apart. That is why
            // the row "C > 0.1" expects 0.100000001: the number went through a float.
            std::snprintf(b, sizeof b, "%.9g", t.dNumber());
            s += b;
        } else if (t.cKind == T_FmaToken::kOperator) {
            s += t.sOperator();
        } else {
            s += sItemText(f.tItem(t.wItem()));
        }
    }
    return s;
}

// A fixed answer to how many screens there are. With it installed the tests keep their sources in
// TASK/01, TASK/02 and so on; without an environment they use SYSTEM.
class C_Windows : public I_FolderEnvironment {
public:
    explicit C_Windows(int n) : m_n(n) {}
    bool bNetworkMode() const override { return false; }
    std::string sNodeFolder() const override { return ""; }
    int iScreenCount() const override { return m_n; }
    int iCurrentScreenIndex() const override { return 0; }

private:
    int m_n;
};

TEST(FmaConverter, TranslatesLines) {
    // Leading numbers are arguments of the word behind them, and some only choose the word:
    // "1,1,20,2BRK" and "1,1,20,1BRK" become the sell and the buy function, and just the 20 is
    // passed on. Bar counts add up, so "1#2#5MA" gives 3#, and they vanish before a plain number.
    // Counts of 40000 and 70000, too large for the 16-bit field, leave no bar count at all.
    struct {
        const char* pszLine;
        // The window decides which set a reference points to. FORM12 in window 2 becomes
        // _KIVFor2._12; in window 12 the two digits push out the "r", giving _KIVFo12, so that the
        // name stays eight characters long.
        int iWindow;
        const char* pszExpected;  // the tokens, or the message shown
        // The defaults are what "D 1" yields, so only rows with another period give their own: "D
        // 2" is kind 3, "D 3" kind 4, and "M 3" kind 1 with a count of 15.
        int iPeriodKind = 2, iPeriodCount = 1;
    } const k[] = {
        {"D 1 3#FORM12", 2, "3#_KIVFor2._12()"},
        {"D 1 COND7 & form3", 12, "_KIVCo12._7() && _KIVFo12._3()"},
        {"D 1 2#FORM05", 1, "2#_KIVFor1._5()"},
        {"D 1 70000#FORM1", 1, "_KIVFor1._1()"},
        {"D 1 40000#5MA", 1, "DEFAULT.MA(5)"},
        {"D 1 5,5,5,5,5,5MA", 1, "無法解釋 ,5MA"},
        {"D 1 5,10MA", 1, "DEFAULT.MA(5,10)"},
        {"D 1 2#5MA", 1, "2#DEFAULT.MA(5)"},
        {"D 1 1#2#5MA", 1, "3#DEFAULT.MA(5)"},
        {"D 1 2#5.5", 1, "5.5"},
        {"D 1 0MA", 1, "參數必須大於零"},
        {"D 1 5.5MA", 1, "參數不能有小數點"},
        {"D 1 5,3#MA", 1, "語意不明"},
        {"D 1 1,1,20,2BRK", 1, "stk.TOP_SELL_PERCENT(20)"},
        {"D 1 1,1,20,1BRK", 1, "stk.TOP_BUY_PERCENT(20)"},
        {"D 1 2,3,15,1BRK", 1, "stk.TOP_BUY_SELL_RANK(15)"},
        {"D 1 3,2,10,1BRK", 1, "stk.TOP_RESERVE_PAPER(10)"},
        {"D 1 1,1,20,3BRK", 1, "無法解釋 BRK"},
        {"D 1 1,1OI_C", 1, "stk.oi_money_b()"},
        {"D 1 2,2OI_C", 1, "DEFAULT.OI_CR_SELL()"},
        {"D 1 6,1OI_C", 1, "DEFAULT.OI_MREMR()"},
        {"D 1 5,1OI_S", 1, "stk.oi_stock_r()"},
        {"D 1 4,1OI_S", 1, "DEFAULT.OI_SADDR()"},
        {"D 1 7,1OI_C", 1, "無法解釋 OI_C"},
        {"D 1 4TWF", 1, "DEFAULT.TWF_Hold_R()"},
        {"D 1 2TWF", 1, "stk.twf_invest_stockno()"},
        {"D 1 2GHR", 1, "stk.ghr_rate()"},
        {"D 1 5OPEN_MA", 1, "無法解釋 OPEN_MA"},
        {"D 1 FORM0", 1, "無法解釋 FORM0"},
        {"D 1 FORM100", 1, "無法解釋 FORM100"},
        {"D 2 C > 5MA", 1, "stk.C() > DEFAULT.MA(5)", 3, 1},
        {"D 3 c = o | 5DI+", 1, "stk.c() == stk.o() || DEFAULT.DI_plus(5)", 4, 1},
        {"M 3 2,2,20,20SAR- <= 10PE", 1, "DEFAULT.SAR_minus(2,2,20,20) <= stk.basic_pe(10)", 1, 15},
        {"D 1 9RSV", 1, "RSV 參數個數不對"},
        {"D 1 6OI_C", 1, "OI_C 參數個數不對"},
        {"D 1 9,3,3RSV", 1, "DEFAULT.RSV(9)"},
        {"D 1 MA", 1, "MA 參數個數不對"},
        {"D 1 C > 0.1", 1, "stk.C() > 0.100000001"},
        {"D 1 XYZ", 1, "無法解釋 XYZ"},
    };
    for (const auto& c : k) {
        C_RecordingSink sink;
        I_FsErrorSink* pOld = pSetFsErrorSink(&sink);
        // A new converter for each row, since every row uses number 4 and a number already
        // converted is not replaced.
        C_FmaConverter conv;
        conv.vSetWindow(c.iWindow);
        const bool bOk = conv.bConvertFormula(1, 4, c.pszLine);
        // The old sink goes back before the checks: a failing ASSERT leaves the test at once, and
        // the global pointer would then refer to a dead local.
        pSetFsErrorSink(pOld);
        // A refused line must show exactly one message and store nothing, not even a part of the
        // formula.
        if (!bOk) {
            ASSERT_EQ(sink.vTexts.size(), 1u) << c.pszLine;
            EXPECT_EQ(sink.vTexts[0], c.pszExpected) << c.pszLine;
            EXPECT_TRUE(conv.mConverted().empty()) << c.pszLine;
            continue;
        }
        EXPECT_TRUE(sink.vTexts.empty()) << c.pszLine;
        // Checked with ASSERT because at(4) below would throw if the formula were absent.
        ASSERT_EQ(conv.mConverted().count(4), 1u) << c.pszLine << " failed";
        const T_ConvertedFormula& f = conv.mConverted().at(4);
        EXPECT_EQ(sFormulaText(f), c.pszExpected) << c.pszLine;
        EXPECT_EQ(f.iPeriodKind, c.iPeriodKind) << c.pszLine;
        EXPECT_EQ(f.iPeriodCount, c.iPeriodCount) << c.pszLine;
        // Without a name map the name is built from the formula's number.
        EXPECT_EQ(f.sName(), "公式4") << c.pszLine;
    }
}

// 5.5 is exact in binary and survives unchanged, while 0.1 keeps the rounding of a float even
// after widening to double. Reading ends at a second point, so "12.5.7" gives 12.5, and empty text
// gives 0.
TEST(FmaConverter, NumbersAccumulateInSinglePrecision) {
    EXPECT_EQ(static_cast<double>(fParseNumber("5.5")), 5.5);
    EXPECT_EQ(static_cast<double>(fParseNumber("0.1")), static_cast<double>(0.1f));
    EXPECT_NE(static_cast<double>(fParseNumber("0.1")), 0.1);
    EXPECT_EQ(fParseNumber("12.5.7"), 12.5f);
    EXPECT_EQ(fParseNumber(""), 0.0f);
}

TEST(FmaConverter, ANumberAlreadyConvertedStays) {
    C_FmaConverter conv;
    ASSERT_TRUE(conv.bConvertFormula(1, 2, "D 1 C"));
    // The second call reports success although it changes nothing; the formula from the first line
    // stays.
    ASSERT_TRUE(conv.bConvertFormula(1, 2, "D 1 V"));
    EXPECT_EQ(sFormulaText(conv.mConverted().at(2)), "stk.C()");
}

// Binary mode keeps line ends and raw bytes as they are. A file that cannot be opened gives an
// empty string, so two absent files would compare equal; where that matters the tests check for
// content or existence first.
std::string sSlurp(const std::string& sNative) {
    std::ifstream f(sNative, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string sFixtureRoot() { return std::string(TQ_FORMULA_TESTDATA) + "/firstgen"; }

// Gives each test its own data root and catches the messages shown. The runs share nothing but the
// files in that root, so a second vRun behaves like a later start of the program.
class FmaConversion : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_pOldSink = pSetFsErrorSink(&m_sink);
    }
    void TearDown() override {
        // The sink and the environment are members of this fixture, so the global pointers to them
        // must be reset before it is destroyed.
        pSetFsErrorSink(m_pOldSink);
        vSetFolderEnvironment(nullptr);
        vRemoveRoot();
    }
    void vUseFixture(int iWindows) {
        // The tests work on a copy, because they touch, overwrite and delete sources.
        fs::copy(sFixtureRoot(), m_sRoot, fs::copy_options::recursive);
        m_pEnv = std::make_unique<C_Windows>(iWindows);
        // Only a raw pointer is passed on; m_pEnv keeps the object alive for the rest of the test.
        vSetFolderEnvironment(m_pEnv.get());
    }
    void vPut(const std::string& sRel, const std::string& sBytes) const {
        fs::create_directories(fs::path(m_sRoot + "/" + sRel).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are written before
        // the next run looks at the file.
        std::ofstream(m_sRoot + "/" + sRel, std::ios::binary) << sBytes;
    }
    std::string sGet(const std::string& sRel) const { return sSlurp(m_sRoot + "/" + sRel); }
    bool bExists(const std::string& sRel) const { return fs::exists(m_sRoot + "/" + sRel); }
    // Moves a file's time so that its record no longer matches.
    void vTouch(const std::string& sRel, time_t t) const {
        struct utimbuf u{t, t};
        ASSERT_EQ(::utime((m_sRoot + "/" + sRel).c_str(), &u), 0);
    }
    // One run of one kind; the set files it saved.
    std::vector<std::string> vRun(int iKind, int iForce) {
        // With iForce 0 only sources that differ from the marker are converted; with 1 the
        // unchanged ones are converted as well. Traces and boxes pile up over several runs, so a
        // test that wants those of one run clears them first.
        C_FmaConverter conv;
        conv.vSetTrace([this](const std::string& s) { m_vTraces.push_back(s); });
        conv.vSetErrorBox([this](const std::string& s) { m_vBoxes.push_back(s); });
        conv.bConvertKind(iKind, iForce);
        return conv.vSaved();
    }
    bool bTraced(const std::string& s) const {
        for (const std::string& t : m_vTraces)
            if (t == s) return true;
        return false;
    }

    std::unique_ptr<C_Windows> m_pEnv;
    C_RecordingSink m_sink;
    I_FsErrorSink* m_pOldSink = nullptr;
    std::vector<std::string> m_vTraces, m_vBoxes;
};

// Follows one data root through a first run, a run with nothing to do, a touched source and a
// forced run. The steps build on each other and cannot be reordered.
TEST_F(FmaConversion, ThreeWindowsConvertOnceAndAgainOnlyWhenASourceChanged) {
    vUseFixture(3);
    // Window 1 also has a published set, written by the store.
    {
        C_FS_PublishedMap m("TASK\\01\\FORMMAP.TXT", 1);
        m.bSetName(101, "PUBA");
        m.bSetText(101, "D 1 C > 20MA");
        m.bSetText(102, "D 3 H = L | C < 3");
        ASSERT_TRUE(m.bSave());
    }
    // A window's published set is saved directly after its own. Window 3 is saved here although
    // its formula 2 fails, because there is no earlier set to protect yet.
    EXPECT_EQ(vRun(kFmaFormulas, 0),
              (std::vector<std::string>{"USERFMA\\_KIVFor1.dat", "USERFMA\\_LimFor1.dat", "USERFMA\\_KIVFor2.dat",
                                        "USERFMA\\_KIVFor3.dat"}));
    EXPECT_TRUE(m_vBoxes.empty());
    EXPECT_TRUE(bTraced("第[12]條 = [D 1 C > 10]"));
    EXPECT_TRUE(bTraced("螢幕2的舊發行公式檔未變動,不轉換!!"));

    // Window 2's set as committed: the reference, the arguments, the week,
    // the argument-selected broker word; names from formula.map.
    const std::string sGolden = sFixtureRoot() + "/expected/";
    // Compared byte for byte with the committed files, so any change to the set format shows up
    // here.
    EXPECT_EQ(sGet("USERFMA/_KIVFor2.dat"), sSlurp(sGolden + "_KIVFor2.dat"));
    EXPECT_EQ(sGet("USERFMA/_KIVFor2.nam"), sSlurp(sGolden + "_KIVFor2.nam"));
    CFmaGroup g;
    ASSERT_TRUE(g.bLoadFile("USERFMA\\_KIVFor2.fma"));
    // The published set: its group named "發行1", its entries numbered as the store wrote them.
    CFmaGroup gPublished;
    ASSERT_TRUE(gPublished.bLoadFile("USERFMA\\_LimFor1.fma"));
    TFmaGroupHeader h;
    ASSERT_TRUE(gPublished.bGetHeader(h));
    EXPECT_STREQ(h.szName, "發行1");
    std::vector<CFmaGroup::TListed> vListed;
    ASSERT_TRUE(gPublished.bListPublicFormulas(vListed));
    ASSERT_EQ(vListed.size(), 2u);
    EXPECT_EQ(g.uFormulaCount(), 5u);
    // No text version of the set may be left beside the converted files.
    EXPECT_FALSE(bExists("USERFMA/_KIVFor2.txt"));
    C_FmaSetFile set;
    ASSERT_TRUE(set.bOpen(kFmaFormulas, "USERFMA\\_KIVFor2.dat"));
    std::vector<int> v;
    EXPECT_EQ(set.iListNumbers(v), 5);
    EXPECT_EQ(set.pFormula(1)->sName(), "REFTWLV");

    const std::string sMarker = sGet("USERFMA/O2NForm.dat");
    // Two lists, each a 4-byte count followed by 16-byte records: three windows with their own
    // formulas, then one published set, 4 + 48 + 4 + 16 = 72 bytes. A record holds the window, a
    // state, the source's time and its size, 4 bytes each.
    ASSERT_EQ(sMarker.size(), 4u + 3 * 16 + 4 + 16);
    EXPECT_EQ(N_LittleEndian::i32(sMarker.data(), 0), 3);
    // Offset 20 skips the count and the record of window 1.
    EXPECT_EQ(N_LittleEndian::i32(sMarker.data(), 4 + 16), 2);   // window 2's record
    EXPECT_EQ(N_LittleEndian::i32(sMarker.data(), 4 + 16 + 4), 0);  // converted

    m_vTraces.clear();
    // Nothing changed, so nothing is saved and the marker stays the same to the byte.
    EXPECT_TRUE(vRun(kFmaFormulas, 0).empty());
    EXPECT_TRUE(bTraced("螢幕2的舊公式檔未變動,不轉換!!"));
    EXPECT_EQ(sGet("USERFMA/O2NForm.dat"), sMarker);

    // The content is untouched; a different time alone is enough to make window 2, and no other,
    // convert again.
    vTouch("TASK/02/FORMULA.TXT", 1600000000);
    EXPECT_EQ(vRun(kFmaFormulas, 0), std::vector<std::string>{"USERFMA\\_KIVFor2.dat"});
    EXPECT_EQ(N_LittleEndian::i32(sGet("USERFMA/O2NForm.dat").data(), 4 + 16 + 8), 1600000000);

    // Converted again: window 3's formula 2 still fails, so its set (1 and
    // 3) is not replaced, and the message names the formula.
    m_vBoxes.clear();
    // Three sets and not four: window 3 now has an earlier set, which a partial conversion must
    // not replace.
    EXPECT_EQ(vRun(kFmaFormulas, 1).size(), 3u);
    EXPECT_EQ(m_vBoxes, std::vector<std::string>{"FORMULA.TXT 轉換失敗 (公式2), 原有公式不變"});
    EXPECT_TRUE(bExists("TASK/03/FORMULA.TXT.bad"));
    // Conditions: only window 1 has a source.
    EXPECT_EQ(vRun(kFmaConditions, 0), std::vector<std::string>{"USERFMA\\_KIVCon1.dat"});
    EXPECT_TRUE(bExists("USERFMA/O2NCond.dat"));
}

// On a first run the good lines of a source are kept, and the bad one leaves a gap instead of
// shifting the numbers: 1 and 3 remain.
TEST_F(FmaConversion, OneBadLineAmongThreeFailsAlone) {
    vUseFixture(3);
    vRun(kFmaFormulas, 0);
    EXPECT_TRUE(bTraced("第[2]條 = [D 1 C > 1,7OI_C]"));
    EXPECT_TRUE(bTraced("螢幕3的舊公式檔中公式2轉換失敗,請檢查是否編輯錯誤!"));
    EXPECT_EQ(m_sink.vTexts, std::vector<std::string>{"無法解釋 OI_C"});
    // The failed line is traced, but no box appears, since no earlier set had to be kept.
    EXPECT_TRUE(m_vBoxes.empty());
    C_FmaSetFile set;
    ASSERT_TRUE(set.bOpen(kFmaFormulas, "USERFMA\\_KIVFor3.dat"));
    std::vector<int> v;
    set.iListNumbers(v);
    EXPECT_EQ(v, (std::vector<int>{1, 3}));
    EXPECT_EQ(set.pFormula(3)->iPeriodKind, 1);
    EXPECT_EQ(set.pFormula(3)->iPeriodCount, 5);
    CFmaGroup g;
    EXPECT_TRUE(g.bLoadFile("USERFMA\\_KIVFor3.fma"));
}

TEST_F(FmaConversion, OneWindowUsesTheSystemFolder) {
    vSetFolderEnvironment(nullptr);
    vPut("SYSTEM/FORMULA.TXT", "D 1 C > 5MA\r\n");
    EXPECT_EQ(vRun(kFmaFormulas, 0), std::vector<std::string>{"USERFMA\\_KIVFor1.dat"});
    EXPECT_TRUE(bExists("USERFMA/_KIVFor1.fma"));
    // No published source was put here at all, and it is reported in the same words as an
    // unchanged one.
    EXPECT_TRUE(bTraced("螢幕1的舊發行公式檔未變動,不轉換!!"));
}

TEST_F(FmaConversion, NoSourcesConvertNothingAndWriteNoMarker) {
    vUseFixture(3);
    fs::remove_all(m_sRoot + "/TASK");
    EXPECT_TRUE(vRun(kFmaFormulas, 0).empty());
    EXPECT_FALSE(bExists("USERFMA/O2NForm.dat"));
}

TEST_F(FmaConversion, BadInputLosesNothing) {
    vUseFixture(3);
    const std::string sNoise(2000, 'q');
    // The middle line has a word of 2000 characters. It must fail alone, with the lines around it
    // still numbered 1 and 3.
    vPut("TASK/02/FORMULA.TXT", "D 1 C > 5MA\r\nD 1 " + sNoise + "\r\nD 1 V > 1\r\n");
    // The numbers 0 and 101 lie outside the 1 to 100 a set can hold, and only the entry for 3 is
    // good.
    vPut("TASK/02/formula.map", " 0,ZERO\r\n101,BIG\r\n 3,LAST\r\n");
    // Count A = 2^31 - 1 in 40 bytes: the records of windows 1 and 3, both
    // current; window 2 has none and counts as changed.
    std::string sMarker(40, '\0');
    // The count promises far more records than the file holds. Two records end at byte 36, and the
    // last 4 bytes stay zero as the count of the second list.
    N_LittleEndian::vPutI32(sMarker.data(), 0, 0x7FFFFFFF);
    int32_t iTime = 0, iSize = 0;
    int iAt = 4;
    for (int w : {1, 3}) {
        ASSERT_TRUE(bFmaSourceStat("TASK\\0" + std::to_string(w) + "\\FORMULA.TXT", iTime, iSize));
        // The values must match the source on disk exactly, or windows 1 and 3 would count as
        // changed and appear among the saved sets.
        for (int32_t x : {w, 0, iTime, iSize}) {
            N_LittleEndian::vPutI32(sMarker.data(), iAt, x);
            iAt += 4;
        }
    }
    vPut("USERFMA/O2NForm.dat", sMarker);
    const std::string sMap = sGet("TASK/02/formula.map");
    EXPECT_EQ(vRun(kFmaFormulas, 0), std::vector<std::string>{"USERFMA\\_KIVFor2.dat"});
    EXPECT_EQ(sGet("TASK/02/formula.map"), sMap);
    C_FmaSetFile set;
    ASSERT_TRUE(set.bOpen(kFmaFormulas, "USERFMA\\_KIVFor2.dat"));
    std::vector<int> v;
    set.iListNumbers(v);
    EXPECT_EQ(v, (std::vector<int>{1, 3}));
    // Formula 1 has no usable map entry and falls back to its default name. Both names are padded
    // with spaces to seven bytes: "公式1" takes five and LAST takes four.
    EXPECT_EQ(set.pFormula(1)->sName(), "公式1  ");
    EXPECT_EQ(set.pFormula(3)->sName(), "LAST   ");
    EXPECT_TRUE(bTraced("螢幕2的舊公式檔中公式2轉換失敗,請檢查是否編輯錯誤!"));
    // The marker is whole again.
    EXPECT_EQ(sGet("USERFMA/O2NForm.dat").size(), 4u + 3 * 16 + 4);
}

// A source that converts only in part never replaces the set the user
// has: the set stays, the source is kept as FORMULA.TXT.bad, and the
// message names the formulas that failed.
TEST_F(FmaConversion, ASourceCutInHalfLeavesTheUsersSetAsItWas) {
    vSetFolderEnvironment(nullptr);
    const std::string sWhole = "D 1 C > 5MA\r\nD 1 V > 1000\r\nM 1 C > 20MA\r\nD 2 H = L | C < 3\r\n";
    vPut("SYSTEM/FORMULA.TXT", sWhole);
    ASSERT_EQ(vRun(kFmaFormulas, 0), std::vector<std::string>{"USERFMA\\_KIVFor1.dat"});
    const std::string sSet = sGet("USERFMA/_KIVFor1.dat"), sGroup = sGet("USERFMA/_KIVFor1.fma");
    // Cut inside the third line: "M 1 C > 2" reads, the rest of it does not.
    const std::string sCut = sWhole.substr(0, sWhole.find("M 1 C > 20MA") + 3) + "\r\n" + "D 1 XYZ\r\n";
    // The file now holds the first two lines whole, a bare "M 1" and a line with an unknown word.
    // Two good formulas are not enough to replace a set of four.
    vPut("SYSTEM/FORMULA.TXT", sCut);
    // A fixed old time makes sure the source differs from its record even when both writes fall
    // within one second.
    vTouch("SYSTEM/FORMULA.TXT", 1600000000);
    m_vBoxes.clear();
    vRun(kFmaFormulas, 0);
    EXPECT_EQ(sGet("USERFMA/_KIVFor1.dat"), sSet);
    EXPECT_EQ(sGet("USERFMA/_KIVFor1.fma"), sGroup);
    EXPECT_EQ(sGet("SYSTEM/FORMULA.TXT.bad"), sCut);
    ASSERT_EQ(m_vBoxes.size(), 1u);
    EXPECT_NE(m_vBoxes[0].find("公式"), std::string::npos);
    // The message must start with the file name and an opening bracket, which shows that a list of
    // formulas follows.
    EXPECT_EQ(m_vBoxes[0].rfind("FORMULA.TXT 轉換失敗 (", 0), 0u) << m_vBoxes[0];
}

TEST_F(FmaConversion, AtMostAHundredLines) {
    vSetFolderEnvironment(nullptr);
    std::string s;
    for (int i = 1; i <= 150; ++i) s += "D 1 C > " + std::to_string(i) + "\r\n";
    vPut("SYSTEM/FORMULA.TXT", s);
    vRun(kFmaFormulas, 0);
    C_FmaSetFile set;
    ASSERT_TRUE(set.bOpen(kFmaFormulas, "USERFMA\\_KIVFor1.dat"));
    std::vector<int> v;
    // Lines after the hundredth are left out, and the first hundred are converted as usual.
    ASSERT_EQ(set.iListNumbers(v), 100);
    EXPECT_EQ(v.front(), 1);
    EXPECT_EQ(v.back(), 100);
}

TEST_F(FmaConversion, AFailedSaveDeletesTheSetAndStaysChanged) {
    vSetFolderEnvironment(nullptr);
    vPut("SYSTEM/FORMULA.TXT", "D 1 C > 5MA\r\n");
    // A folder where the compiled group file goes: the compile cannot write it.
    fs::create_directories(m_sRoot + "/USERFMA/_KIVFor1.fma");
    vRun(kFmaFormulas, 0);
    EXPECT_EQ(m_vBoxes, std::vector<std::string>{"螢幕1公式舊轉新失敗, 請檢查公式是否有誤!"});
    EXPECT_TRUE(bTraced("螢幕1的公式檔轉換FMA失敗!!"));
    // Without its compiled group the set is of no use, so the .dat saved before the compile is
    // taken back too.
    EXPECT_FALSE(bExists("USERFMA/_KIVFor1.dat"));
    // The last window failed: the marker is not written, so the next run converts again.
    EXPECT_FALSE(bExists("USERFMA/O2NForm.dat"));
    fs::remove_all(m_sRoot + "/USERFMA/_KIVFor1.fma");
    m_vBoxes.clear();
    // The source was not touched in between; it converts now because the failed run left no marker
    // behind.
    EXPECT_EQ(vRun(kFmaFormulas, 0), std::vector<std::string>{"USERFMA\\_KIVFor1.dat"});
    EXPECT_TRUE(m_vBoxes.empty());
    EXPECT_TRUE(bExists("USERFMA/O2NForm.dat"));
}

TEST_F(FmaConversion, ASourceOfWhichNothingConvertsLeavesTheUsersSetAsItWas) {
    vSetFolderEnvironment(nullptr);
    vPut("SYSTEM/FORMULA.TXT", "D 1 C > 5MA\r\nD 1 V > 1\r\n");
    ASSERT_EQ(vRun(kFmaFormulas, 0), std::vector<std::string>{"USERFMA\\_KIVFor1.dat"});
    const std::string sDat = sGet("USERFMA/_KIVFor1.dat"), sNam = sGet("USERFMA/_KIVFor1.nam"),
                      sFma = sGet("USERFMA/_KIVFor1.fma");
    // sGet answers an absent file with an empty string, so without these checks the comparisons
    // below could pass on nothing.
    ASSERT_FALSE(sDat.empty());
    ASSERT_FALSE(sFma.empty());
    std::string sNoise;
    // The step 37 runs through all residues of the prime 251, so the 300 bytes contain every value
    // from 1 to 251, line breaks included, and no zero. The bytes are the same in every run.
    for (int i = 0; i < 300; ++i) sNoise += static_cast<char>((i * 37 + 11) % 251 + 1);
    const struct {
        const char* pszWhat;
        std::string sSource;
        const char* pszTrace;
        const char* pszBox;  // null: only its start and end are checked
    } aCases[] = {
        {"random bytes", sNoise, "螢幕1的SYSTEM\\FORMULA.TXT有", nullptr},
        {"lines of unknown words", "D 1 QQ > 1\r\nM 1 C > ZZZ\r\n", "螢幕1的SYSTEM\\FORMULA.TXT有2條轉換失敗, 原有公式不變",
         "FORMULA.TXT 轉換失敗 (公式1,公式2), 原有公式不變"},
        {"empty", "", "螢幕1的SYSTEM\\FORMULA.TXT沒有一條可轉換, 原有公式不變", "FORMULA.TXT 轉換失敗, 原有公式不變"},
        {"lines too short for an expression", "ab\r\nx\r\nD 1\r\n", "螢幕1的SYSTEM\\FORMULA.TXT沒有一條可轉換, 原有公式不變",
         "FORMULA.TXT 轉換失敗, 原有公式不變"},
    };
    // The wording depends on why nothing came out. Lines that fail are counted and listed by
    // number; an empty source, or one whose lines are too short to hold an expression, has no
    // formula to name, so the box carries no list.
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // The .bad file of the case before must go, or its presence would prove nothing about this
        // one.
        fs::remove(m_sRoot + "/SYSTEM/FORMULA.TXT.bad");
        vPut("SYSTEM/FORMULA.TXT", c.sSource);
        vTouch("SYSTEM/FORMULA.TXT", 1600000000);
        m_vBoxes.clear();
        m_vTraces.clear();
        vRun(kFmaFormulas, 0);
        EXPECT_EQ(sGet("USERFMA/_KIVFor1.dat"), sDat);
        EXPECT_EQ(sGet("USERFMA/_KIVFor1.nam"), sNam);
        EXPECT_EQ(sGet("USERFMA/_KIVFor1.fma"), sFma);
        // The working folder of the build must not be left behind after a refused conversion.
        EXPECT_FALSE(bExists("USERFMA/~CONVERT"));
        ASSERT_TRUE(bExists("SYSTEM/FORMULA.TXT.bad"));
        EXPECT_EQ(sGet("SYSTEM/FORMULA.TXT.bad"), c.sSource);
        ASSERT_EQ(m_vBoxes.size(), 1u);
        if (c.pszBox) EXPECT_EQ(m_vBoxes[0], c.pszBox);
        EXPECT_EQ(m_vBoxes[0].rfind("FORMULA.TXT 轉換失敗", 0), 0u);
        // The random bytes have no fixed box text, so only its start and its end are compared, for
        // every case alike.
        EXPECT_EQ(m_vBoxes[0].substr(m_vBoxes[0].size() - std::string(", 原有公式不變").size()), ", 原有公式不變");
        bool bFound = false;
        // Compared as a prefix, because the number of failed lines in the random bytes is not
        // spelled out in the table.
        for (const std::string& t : m_vTraces) bFound = bFound || t.rfind(c.pszTrace, 0) == 0;
        EXPECT_TRUE(bFound);
    }
}

TEST_F(FmaConversion, AFailedCompileLeavesTheEarlierSetWhole) {
    vSetFolderEnvironment(nullptr);
    vPut("SYSTEM/FORMULA.TXT", "D 1 C > 5MA\r\n");
    ASSERT_EQ(vRun(kFmaFormulas, 0).size(), 1u);
    const std::string sDat = sGet("USERFMA/_KIVFor1.dat"), sFma = sGet("USERFMA/_KIVFor1.fma");
    vPut("SYSTEM/FORMULA.TXT", "D 1 C > 6MA\r\n");
    vTouch("SYSTEM/FORMULA.TXT", 1600000000);
    // The build's group file cannot be written: a folder holds its name.
    fs::create_directories(m_sRoot + "/USERFMA/~CONVERT/_KIVFor1.fma/x");
    vRun(kFmaFormulas, 0);
    EXPECT_EQ(m_vBoxes, std::vector<std::string>{"螢幕1公式舊轉新失敗, 請檢查公式是否有誤!"});
    // The failure happens in the working folder, before anything is moved into place, so both
    // files of the earlier set keep their bytes.
    EXPECT_EQ(sGet("USERFMA/_KIVFor1.dat"), sDat);
    EXPECT_EQ(sGet("USERFMA/_KIVFor1.fma"), sFma);
}

}  // namespace
