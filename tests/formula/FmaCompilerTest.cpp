/*
 * Feeds short formula texts to the compiler and checks what comes out: the items handed to the
 * builder, the error when a text is refused, and the group the default builder ends up holding.
 * The table tests go through tFcCompile, which gives a compiler a recording builder, runs it once
 * and returns the outcome, the item log and a copy of the error. Because the log is plain text,
 * one expected string fixes both the items and their order. Later tests push at limits: token
 * length, nesting depth, several threads, a compile started inside a builder and a builder that
 * throws.
 */
#include "formula/FmaCompiler.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "formula/FmaBuilder.h"
#include "support/TempRootFolder.h"

namespace {

// Logs every item as "kind:text" (bytes below 32 as "#code") and refuses
// the kinds it is told to; it builds nothing.
class CFcRecordingBuilder : public CFmaBuilder {
public:
    // Only the pointer is kept, so the caller's string must outlive the compiler that owns this
    // builder.
    explicit CFcRecordingBuilder(std::string* pLog, std::set<int> refuse = {}) : m_pLog(pLog), m_refuse(std::move(refuse)) {}
    bool bAction(int iKind, const std::string& sText) override {
        if (!m_pLog->empty()) *m_pLog += ' ';
        *m_pLog += std::to_string(iKind) + ':';
        // c must be unsigned: as a signed char, the bytes of a Chinese name could be negative,
        // count as below 32 and be logged as codes. An operator that arrives as byte 13 becomes
        // "1:#13", as in the rows with ==.
        for (unsigned char c : sText) *m_pLog += c < 32 ? "#" + std::to_string(c) : std::string(1, char(c));
        // The item is logged before it is refused, so a refused item still stands in the log.
        return m_refuse.count(iKind) == 0;
    }

private:
    std::string* m_pLog;
    std::set<int> m_refuse;
};

struct FcResult {
    bool bOk;
    std::string sLog;
    NPlatform::ESyntaxError error;
};

FcResult tFcCompile(const std::string& sSource, std::set<int> refuse = {}) {
    FcResult r{false, {}, {}};
    // The builder writes straight into r.sLog, so r is declared first: locals die in reverse
    // order, and the log is still there while the compiler lives.
    NPlatform::MyCompiler c(std::make_unique<CFcRecordingBuilder>(&r.sLog, std::move(refuse)));
    c.vOpenText(sSource);
    r.bOk = c.bRun();
    // The error is copied out because the compiler goes away when the function returns.
    r.error = c.rError();
    return r;
}

struct FcItemCase {
    const char* pszSource;
    const char* pszItems;
};

// Operands come before their operator, and the assigned name after its whole expression. In
// "a=1+2*3%4;" the * is reduced once 3 is read, then 4 and %, and + last, so * and % share one
// level, group from the left and bind tighter than +.
TEST(FmaCompiler, StatementsGiveTheirItemsInReductionOrder) {
    // Rows that look alike differ on purpose. "$1" and "$2" are items of their own, while "$9",
    // "$05" and "$x" give none and end the statement. A unary minus sends "9:" ahead of its
    // operand, but a unary plus sends nothing. In "a=1?2:3?4:5;" the inner conditional closes
    // first, so the two "1::" items stand together at the end.
    const FcItemCase cases[] = {
        {"[day5]_12=stk.c+1;", "5:day5 12:stk 13:c 15: 0:1 1:+ 6:_12 8:"},
        {"[day5,\"五日\"]a=1;", "5:day5 7:\"五日\" 0:1 6:a 8:"},
        {"a=-b+2;", "9: 12: 13:b 15: 0:2 1:+ 6:a 8:"},
        {"a=1-2-3;", "0:1 0:2 1:- 0:3 1:- 6:a 8:"},
        {"a=1+2*3%4;", "0:1 0:2 0:3 1:* 0:4 1:% 1:+ 6:a 8:"},
        {"a=b?1:2;", "12: 13:b 15: 0:1 0:2 1:: 6:a 8:"},
        {"a=1?2:3?4:5;", "0:1 0:2 0:3 0:4 0:5 1:: 1:: 6:a 8:"},
        {"a=[2330,day,5#]stk.c;", "19:2330 20:day 18:5# 23: 12:stk 13:c 17: 6:a 8:"},
        {"a=b==1&&c!=2||d<=3&&e>=4;",
         "12: 13:b 15: 0:1 1:#13 12: 13:c 15: 0:2 1:#16 1:#17 12: 13:d 15: 0:3 1:#14 12: 13:e 15: 0:4 1:#15 1:#17 "
         "1:#18 6:a 8:"},
        {"a=1<2>3;", "0:1 0:2 1:< 0:3 1:> 6:a 8:"},
        {"a=ma(5,10)/x.y(1);", "0:5 0:10 1:, 12: 13:ma 14: 0:1 12:x 13:y 14: 1:/ 6:a 8:"},
        {"a=[3#,day]ma(5,10);", "18:3# 20:day 23: 0:5 0:10 1:, 12: 13:ma 16: 6:a 8:"},
        {"a=[week2]g.f(1)+[min5]$2;", "20:week2 23: 0:1 12:g 13:f 16: 20:min5 23: 11:$2 1:+ 6:a 8:"},
        {"a=$1*+2;", "10:$1 0:2 1:* 6:a 8:"},
        {"a=[@12,1101B]c;", "19:1101B 23: 12: 13:c 17: 6:a 8:"},
        {"a=[2020/1/2~2021/3/4,9:30]c;", "21:2020/1/2 21:2021/3/4 22:9:30 23: 12: 13:c 17: 6:a 8:"},
        {"a=-(2+3);", "9: 25:( 0:2 0:3 1:+ 26:) 6:a 8:"},
        {"\"名稱\"=.5;", "0:.5 6:\"名稱\" 8:"},
        {"#GroupName=\"x\"\na=1;", "3:GroupName 4:\"x\" 0:1 6:a 8:"},
        {"#Level=5\na=1;", "0:1 6:a 8:"},
        {"#public:\n#PRIVATE:\n", "2:public 2:PRIVATE"},
        {"%%\na=1;", "24: 0:1 6:a 8:"},
        {"a = 1 個;", "0:1 6:a 8:"},
        {"", ""},
        {";;\r\n\r\r\n", ""},
        {"a=1;// b=2;\nc=3", "0:1 6:a 8: 0:3 6:c 8:"},
        // A dollar word ends its statement, and the text goes on after it.
        {"a=1;$x b=2;", "0:1 6:a 8: 0:2 6:b 8:"},
        {"a=1;$9\nb=2;", "0:1 6:a 8: 0:2 6:b 8:"},
        {"a=1 $x b=2;", "0:1 6:a 8: 0:2 6:b 8:"},
        {"a=x$05;", "12: 13:x 15: 6:a 8:"},
        {"a=x$12;", nullptr},
    };
    for (const auto& c : cases) {
        const FcResult r = tFcCompile(c.pszSource);
        if (!c.pszItems) {  // "$1" and "2": a parameter after a name
            EXPECT_FALSE(r.bOk) << c.pszSource;
            continue;
        }
        EXPECT_TRUE(r.bOk) << c.pszSource << ": " << r.error.what();
        EXPECT_EQ(r.sLog, c.pszItems) << c.pszSource;
    }
}

struct FcErrorCase {
    const char* pszSource;
    std::set<int> refuse;
    int iLine;
    const char* pszToken;
    const char* pszDetail;
    const char* pszItems;  // what the builder got, nullptr when not checked
};

TEST(FmaCompiler, ErrorsNameTheLineTokenAndDetail) {
    // Two kinds of failure share the table. With an empty refuse set the grammar itself stops and
    // the detail is empty; otherwise the builder refuses an item and the detail quotes its text. A
    // refusal does not cut the statement short: "[day5]a=2+1;" still delivers everything up to
    // "8:" after item 5 was refused, and only the next statement is left out.
    const FcErrorCase cases[] = {
        {"a=(1;", {}, 1, ";", "", "25:( 0:1"},
        {"a=1;\nb=(2\n;c=1;", {}, 2, ";", "", nullptr},
        {"a=1 b=2;", {}, 1, "b", "", "0:1"},
        {"a=f();", {}, 1, ")", "", nullptr},
        // A "[" left open at the end of a line ends the statement.
        {"[day5\na=1;", {}, 1, "\n", "", "5:day5"},
        // The section message stops the compile after its statement.
        {"#foo:\na=1;", {2}, 1, ":", "[ #foo: ]沒有定義", "2:foo"},
        {"\n[day5,\"n\"]b=2;c=3;", {8}, 2, ";", "[ b ]這個函式名稱重複出現", "5:day5 7:\"n\" 0:2 6:b 8:"},
        {"[day5]a=2+1;", {5}, 1, "]", "[ day5 ]這個時間區間不合法", "5:day5 0:2 0:1 1:+ 6:a 8:"},
        {"a=[month]c;", {20}, 1, "]", "[ month ]這個時間區間不合法", nullptr},
        {"a=[1899/1/1]c;", {21}, 1, "]", "[ 1899/1/1 ]這個日期不合法", nullptr},
        {"a=[24:00]c;", {22}, 1, "]", "[ 24:00 ]這個時間不合法", nullptr},
        {"abcdefghijklmnopqrstuvwxyz0123456789=1;", {8}, 1, ";", "[ abcdefghijklmnopqrstuvwxyz012", nullptr},
        // The cut never leaves half of a double-byte character.
        {"\"a個個個個個個個個個個個個個個個個\"=1;", {8}, 1, ";", "[ \"a個個個個個個個個個個個個個", nullptr},
    };
    for (const auto& c : cases) {
        const FcResult r = tFcCompile(c.pszSource, c.refuse);
        EXPECT_FALSE(r.bOk) << c.pszSource;
        EXPECT_EQ(r.error.iFilled(), 1) << c.pszSource;
        // For "a=1;\nb=(2\n;c=1;" the expected line is 2, where the broken statement begins,
        // although the ";" named as the token stands on the third line.
        EXPECT_EQ(r.error.iLine(), c.iLine) << c.pszSource;
        EXPECT_EQ(r.error.sText(), c.pszToken) << c.pszSource;
        // The long names show that the detail is limited to 31 bytes: "[ " and 29 letters fill it,
        // and the rest of the message is lost. With the double-byte name, four bytes and thirteen
        // characters make 30; one more character would need 32, so the text ends at 30.
        EXPECT_EQ(std::string(r.error.what()), "語法錯誤 : 第'" + std::to_string(c.iLine) + "'行語法有誤 導致'" +
                                                   c.pszToken + "'無法處理 ... " + c.pszDetail)
            << c.pszSource;
        if (c.pszItems) EXPECT_EQ(r.sLog, c.pszItems) << c.pszSource;
    }
}

// A compiler made without a builder argument uses its own, which checks values itself. The last
// row shows that names are compared without regard to case: A repeats a.
TEST(FmaCompiler, TheRealBuilderRefusesBadDatesTimesAndRepeatedNames) {
    const struct {
        const char* pszSource;
        const char* pszDetail;
    } cases[] = {
        {"a=[1899/1/1]c;", "[ 1899/1/1 ]這個日期不合法"},
        {"a=[2020/13/1]c;", "[ 2020/13/1 ]這個日期不合法"},
        {"a=[24:00]c;", "[ 24:00 ]這個時間不合法"},
        {"a=1;\nA=2;", "[ A ]這個函式名稱重複出現"},
    };
    for (const auto& c : cases) {
        NPlatform::MyCompiler comp;
        comp.vOpenText(c.pszSource);
        EXPECT_FALSE(comp.bRun()) << c.pszSource;
        const std::string m = comp.rError().what();
        const std::string tail = std::string(" ... ") + c.pszDetail;
        // Only the end of the message is compared. The min keeps the start position from wrapping
        // around when the message is shorter than the expected tail, which would make substr throw
        // instead of failing the check.
        EXPECT_EQ(m.substr(m.size() - std::min(m.size(), tail.size())), tail) << c.pszSource;
    }
}

TEST(FmaCompiler, TheRealBuilderHoldsTheCompiledGroup) {
    NPlatform::MyCompiler comp;
    comp.vOpenText("#GroupName=\"組\"\n#public:\n[day5,\"五日\"]_12=stk.c+1;\n#private:\nh=2*3;\n");
    ASSERT_TRUE(comp.bRun()) << comp.rError().what();
    TFmaHeader h;
    // The name is looked up without its quotes or interval; "day5" arrives in the header as kind 3
    // with count 5, and the quoted text as the pet name.
    ASSERT_TRUE(comp.rBuilder().rGroup().bGetFormulaHeader("_12", h));
    EXPECT_EQ(h.cPeriodKind, 3);
    EXPECT_EQ(h.cPeriodCount, 5);
    EXPECT_STREQ(h.szPetName, "五日");
    ASSERT_TRUE(comp.rBuilder().rGroup().bGetFormulaHeader("h", h));
    EXPECT_EQ(h.cPrivate, 1);
}

TEST(FmaCompiler, LongTokensAreCutOnACharacterBoundary) {
    FcResult r = tFcCompile("a=" + std::string(200, 'b') + ";");
    ASSERT_TRUE(r.bOk);
    // Of 200 letters 127 are kept, and the compile still succeeds: a long token is shortened, not
    // refused.
    EXPECT_EQ(r.sLog, "12: 13:" + std::string(127, 'b') + " 15: 6:a 8:");
    std::string sName = "\"x";
    for (int i = 0; i < 63; ++i) sName += "個";
    sName += '"';
    // The quote and x take 2 bytes, the 63 double-byte characters 126 and the closing quote 1. A
    // cut at 127 would split the last character, whose bytes are the 127th and 128th, so 126 bytes
    // remain.
    ASSERT_EQ(sName.size(), 129u);
    r = tFcCompile("a=" + sName + ";");
    ASSERT_TRUE(r.bOk);
    EXPECT_EQ(r.sLog, "12: 13:" + sName.substr(0, 126) + " 15: 6:a 8:");
}

// Deep nesting has to end in an ordinary syntax error and not in an exhausted stack; 5000 levels
// must still compile.
TEST(FmaCompiler, NestingStopsAtTheStackLimitWithASyntaxError) {
    const auto nested = [](int n) { return "a=" + std::string(n, '(') + "1" + std::string(n, ')') + ";"; };
    std::string log;
    {
        NPlatform::MyCompiler c(std::make_unique<CFcRecordingBuilder>(&log));
        c.vOpenText(nested(5000));
        EXPECT_TRUE(c.bRun());
    }
    log.clear();
    NPlatform::MyCompiler c(std::make_unique<CFcRecordingBuilder>(&log));
    c.vOpenText(nested(NPlatform::MyCompiler::kMaxDepth + 1));
    EXPECT_FALSE(c.bRun());
    EXPECT_EQ(c.rError().iFilled(), 1);
    log.clear();
    NPlatform::MyCompiler d(std::make_unique<CFcRecordingBuilder>(&log));
    // Signs nest as brackets do, each waiting for the operand after it, so a long run of them must
    // meet the limit too.
    d.vOpenText("a=" + std::string(20000, '-') + "1;");
    EXPECT_FALSE(d.bRun());
}

// A builder that compiles another text inside its first item, and one that
// throws there.
class CFcNestingBuilder : public CFmaBuilder {
public:
    explicit CFcNestingBuilder(std::string* pInner) : m_pInner(pInner) {}
    bool bAction(int, const std::string&) override {
        // "a=1;" delivers three items, but the inner compile runs for the first only, since its
        // log is no longer empty afterwards. It uses the recording builder, so it does not nest
        // again.
        if (m_pInner->empty()) *m_pInner = tFcCompile("b=c(1);").sLog;
        return true;
    }

private:
    std::string* m_pInner;
};

class CFcThrowingBuilder : public CFmaBuilder {
public:
    bool bAction(int, const std::string&) override { throw std::runtime_error("builder"); }
};

// Compiles in a row, on several threads at once, a compile inside a compile,
// a deep nesting between ordinary texts and an exception from the builder:
// each answers as a compile alone does.
TEST(FmaCompiler, CompilesInARowOnThreadsAndInsideACompileAnswerAsOneAlone) {
    const std::vector<std::string> vSources = {"a=1;", "a=(1+", "a=" + std::string(5000, '(') + "1" + std::string(5000, ')') + ";",
                                               "b=c(1);", "a=" + std::string(NPlatform::MyCompiler::kMaxDepth + 1, '(') + "1;"};
    std::vector<FcResult> vAlone;
    for (const std::string& s : vSources) vAlone.push_back(tFcCompile(s));
    ASSERT_TRUE(vAlone[0].bOk);
    ASSERT_FALSE(vAlone[1].bOk);
    ASSERT_TRUE(vAlone[2].bOk);
    ASSERT_FALSE(vAlone[4].bOk);
    // The threads only read vSources and vAlone, and each writes to a vector of its own, so no
    // lock is needed. Mismatches are collected as indices and judged later on the main thread.
    const auto check = [&](std::vector<int>* pBad) {
        for (int round = 0; round < 3; ++round)
            for (size_t i = 0; i < vSources.size(); ++i) {
                const FcResult r = tFcCompile(vSources[i]);
                if (r.bOk != vAlone[i].bOk || r.sLog != vAlone[i].sLog || r.error.iFilled() != vAlone[i].error.iFilled())
                    pBad->push_back(static_cast<int>(i));
            }
    };
    std::vector<int> vBad;
    check(&vBad);
    EXPECT_TRUE(vBad.empty());
    // Sized before the threads start, because they hold pointers to its elements and growth would
    // move them.
    std::vector<std::vector<int>> vThreadBad(4);
    std::vector<std::thread> vThreads;
    for (auto& v : vThreadBad) vThreads.emplace_back(check, &v);
    // All threads must be joined before their vectors are read.
    for (auto& t : vThreads) t.join();
    for (const auto& v : vThreadBad) EXPECT_TRUE(v.empty());

    std::string sInner;
    NPlatform::MyCompiler outer(std::make_unique<CFcNestingBuilder>(&sInner));
    outer.vOpenText("a=1;");
    EXPECT_TRUE(outer.bRun());
    EXPECT_EQ(sInner, vAlone[3].sLog);

    NPlatform::MyCompiler throwing(std::make_unique<CFcThrowingBuilder>());
    throwing.vOpenText("a=1;");
    EXPECT_THROW(throwing.bRun(), std::runtime_error);
    // The exception left bRun halfway through a statement; the next compile must not find anything
    // of it.
    EXPECT_EQ(tFcCompile(vSources[0]).sLog, vAlone[0].sLog);
}

TEST(FmaCompiler, SourceFilesAndTheHolder) {
    NPlatform::MyCompiler c;
    EXPECT_FALSE(c.bOpenSource("NOSUCH\\NOFILE.TXT"));
    EXPECT_FALSE(c.bRun());
    CCompiler empty;
    // A holder without a compiler has no error to hand out, so asking for one throws.
    try {
        empty.rException();
        FAIL() << "no exception";
    } catch (const NPlatform::ERuntimeError& e) {
        EXPECT_STREQ(e.what(), "執行時期錯誤 : CCompiler::rException(){ m_pCompiler==NULL }");
    }
    // A source that cannot be read fails with its own detail.
    const C_TempFolder dir;
    NPlatform::MyCompiler folder;
    // A folder can be opened for reading but not read, so opening succeeds and the failure only
    // appears in bRun.
    ASSERT_TRUE(folder.bOpenSource(dir.sPath()));
    EXPECT_FALSE(folder.bRun());
    EXPECT_EQ(std::string(folder.rError().what()), "語法錯誤 : 第'1'行語法有誤 導致''無法處理 ... 讀取失敗");
    CCompiler holder(new NPlatform::MyCompiler);
    // A compiler that has not run reports 0 here, against 1 after a syntax error.
    EXPECT_EQ(holder.rException().iFilled(), 0);
}

}  // namespace
