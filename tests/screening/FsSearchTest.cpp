// The first-generation search: the operators and the postfix evaluation
// with their messages, the indicator factory and node filling, the rows the
// search passes over, and whole searches over the test market's six listed
// and OTC stocks (history by the test server's history maker) with the
// caches, the REG tables, ESC, the trading guard and a failing stock.
#include "support/FsRunFixture.h"
#include "support/FakeTekDoc.h"
#include "support/TraceCapture.h"

#include "chart/datasource/DataSourceCharts.h"
#include "alarm/AlarmFlags.h"
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "decode/NameTableWriter.h"
#include "formula/firstgen/FsHistoryBars.h"
#include "formula/firstgen/FsParser.h"
#include "formula/firstgen/FsResultCache.h"
#include "history/HisKinds.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "history/HisRecord.h"
#include "foundation/AppFolders.h"
#include "foundation/IniKeeper.h"
#include "lists/StockListFile.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarginHistory.h"
#include "quoteserver/MarketData.h"
#include "screening/FsChipIndicators.h"
#include "screening/FsIndicators.h"
#include "screening/ScreeningFlags.h"
#include "screening/FsResultList.h"
#include "screening/ScreeningFiles.h"
#include "screening/FsSearch.h"
#include "screening/RobotKernel.h"
#include "foundation/Channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using N_FsRunTest::C_FsRunFixture;

// Item 0's values of a packed result record, read through copies.
float fFormula0(const T_FSResultRecord& r) {
    float f;
    // The record is packed, so the member may lie at an address a float must not have. Copying its
    // bytes from the offset avoids forming a misaligned pointer or reference.
    std::memcpy(&f, reinterpret_cast<const char*>(&r) + offsetof(T_FSResultRecord, afFormula), sizeof f);
    return f;
}
int16_t iCondition0(const T_FSResultRecord& r) {
    int16_t i;
    std::memcpy(&i, reinterpret_cast<const char*>(&r) + offsetof(T_FSResultRecord, aiCondition), sizeof i);
    return i;
}

// The same copy one element further: the offset grows by sizeof i, 2 bytes, to reach the second
// condition.
int16_t iCondition1(const T_FSResultRecord& r) {
    int16_t i;
    std::memcpy(&i, reinterpret_cast<const char*>(&r) + offsetof(T_FSResultRecord, aiCondition) + sizeof i, sizeof i);
    return i;
}

// Builds a stack entry by hand. Type 1 is a number and type 0 a logical value, which the operators
// use to decide what may be combined.
T_FSStackEntry tEntry(int iType, float f) {
    T_FSStackEntry t;
    t.iType = static_cast<int16_t>(iType);
    t.fValue = f;
    return t;
}

// Sends the search's error messages into a list the test can compare. The sink is a member of this
// fixture, so the previous one must be put back before the fixture is destroyed, or the global
// pointer would dangle.
class C_SearchCaught : public ::testing::Test {
protected:
    void SetUp() override { m_pOld = pSetFsErrorSink(&m_tCaught); }
    void TearDown() override { pSetFsErrorSink(m_pOld); }
    N_FsRunTest::C_FsCaught m_tCaught;
    I_FsErrorSink* m_pOld = nullptr;
};

using FsOperators = C_SearchCaught;

TEST_F(FsOperators, Table) {
    struct T_Case {
        T_FSStackEntry tLeft, tRight;
        char c;
        bool bOk;
        T_FSStackEntry tResult;
        const char* pszMessage;
    };
    // Small enough to count as zero in a division, with either sign: 6 / 1e-21 gives 6, the left
    // operand, just as 6 / 0 does.
    const float fTiny = 1e-21f;
    // Arithmetic takes two numbers and gives a number, comparisons take two numbers and give a
    // logical value, & and | take two logical values. Operands of different types are refused with
    // a message of their own, not the one for a wrong type. Equality has no tolerance at this
    // distance: 4 = 4.0001 is false.
    const T_Case aCases[] = {
        {tEntry(1, 6), tEntry(1, 4), '+', true, tEntry(1, 10), nullptr},
        {tEntry(1, 6), tEntry(1, 4), '-', true, tEntry(1, 2), nullptr},
        {tEntry(1, 6), tEntry(1, 4), '*', true, tEntry(1, 24), nullptr},
        {tEntry(1, 6), tEntry(1, 4), '/', true, tEntry(1, 1.5f), nullptr},
        {tEntry(1, 6), tEntry(1, 0), '/', true, tEntry(1, 6), nullptr},
        {tEntry(1, 6), tEntry(1, fTiny), '/', true, tEntry(1, 6), nullptr},
        {tEntry(1, 6), tEntry(1, -fTiny), '/', true, tEntry(1, 6), nullptr},
        {tEntry(1, 6), tEntry(1, 4), '>', true, tEntry(0, 1), nullptr},
        {tEntry(1, 4), tEntry(1, 6), '>', true, tEntry(0, 0), nullptr},
        {tEntry(1, 4), tEntry(1, 6), '<', true, tEntry(0, 1), nullptr},
        {tEntry(1, 4), tEntry(1, 4), '=', true, tEntry(0, 1), nullptr},
        {tEntry(1, 4), tEntry(1, 4.0001f), '=', true, tEntry(0, 0), nullptr},
        {tEntry(1, 4), tEntry(1, 4), '$', true, tEntry(0, 1), nullptr},
        {tEntry(1, 4), tEntry(1, 4), '@', true, tEntry(0, 1), nullptr},
        {tEntry(1, 5), tEntry(1, 4), '@', true, tEntry(0, 0), nullptr},
        {tEntry(0, 1), tEntry(0, 1), '&', true, tEntry(0, 1), nullptr},
        {tEntry(0, 1), tEntry(0, 0), '&', true, tEntry(0, 0), nullptr},
        {tEntry(0, 0), tEntry(0, 1), '|', true, tEntry(0, 1), nullptr},
        {tEntry(0, 0), tEntry(0, 0), '|', true, tEntry(0, 0), nullptr},
        {tEntry(1, 1), tEntry(0, 1), '+', false, {}, "型態不同"},
        {tEntry(0, 1), tEntry(0, 1), '>', false, {}, "運算元型態不合"},
        {tEntry(1, 1), tEntry(1, 1), '&', false, {}, "運算元型態不合"},
        {tEntry(1, 1), tEntry(1, 1), '%', false, {}, "不合理運算子 %"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::string(1, c.c) + " " + std::to_string(c.tLeft.fValue) + " " + std::to_string(c.tRight.fValue));
        // The sink collects across cases, so it is emptied to make the comparison below see this
        // case's messages alone.
        m_tCaught.m_vTexts.clear();
        T_FSStackEntry t;
        ASSERT_EQ(bApplyOperator(c.tLeft, c.tRight, t, c.c), c.bOk);
        if (c.bOk) {
            EXPECT_EQ(t.iType, c.tResult.iType);
            EXPECT_EQ(t.fValue, c.tResult.fValue) << "logical results are exactly 0 or 1";
            EXPECT_TRUE(m_tCaught.m_vTexts.empty());
        } else {
            EXPECT_EQ(m_tCaught.m_vTexts, std::vector<std::string>{c.pszMessage});
        }
    }
}

// --- Postfix node lists by hand ---

struct T_NodeDraft {
    char cKind; // 'n' number, 'c' condition reference (with value), 'o' operator, 'x' indicator without value
    float f;
    char cOperator;
};

// Turns the drafts into the linked list the evaluator walks, in the same order. pp points at the
// empty owner at the end of the list, first pHead and then the last node's pNext, so appending
// needs no special case for the first node. The returned head owns the whole chain, and an empty
// draft list gives null.
std::unique_ptr<T_FSNode> pNodes(const std::vector<T_NodeDraft>& a) {
    std::unique_ptr<T_FSNode> pHead;
    std::unique_ptr<T_FSNode>* pp = &pHead;
    for (const T_NodeDraft& s : a) {
        auto p = std::make_unique<T_FSNode>();
        p->fValue = s.f;
        p->bHasValue = 1;
        switch (s.cKind) {
        case 'n': p->iKind = FS_NODE_NUMBER; break;
        case 'c': p->iKind = FS_NODE_COND_REF; break;
        case 'x': p->iKind = FS_NODE_INDICATOR; p->bHasValue = 0; break;
        // An operator node carries its character in iType; the cast through unsigned char keeps a
        // character above 127 from turning negative.
        default: p->iKind = FS_NODE_OPERATOR; p->iType = static_cast<unsigned char>(s.cOperator); break;
        }
        *pp = std::move(p);
        pp = &(*pp)->pNext;
    }
    return pHead;
}

T_NodeDraft N(float f) { return {'n', f, 0}; }
T_NodeDraft C(float f) { return {'c', f, 0}; }
T_NodeDraft O(char c) { return {'o', 0, c}; }
const T_NodeDraft X{'x', 0, 0};

using FsEvaluate = C_SearchCaught;

TEST_F(FsEvaluate, Table) {
    struct T_Case {
        const char* pszName;
        std::vector<T_NodeDraft> a;
        bool bOk;
        T_FSStackEntry tResult;
        std::vector<std::string> aMessages;
    };
    // The first two operands are cut by adding 0.005 and dropping what follows the second decimal:
    // 2.349 becomes 2.354 and then 2.35, while -2.341 becomes -2.336 and then -2.33. In the fifth
    // case 1.004 is the second operand and is cut to 1.00, but 1.001 is the third and is not, so
    // 1.00 > 1.001 is false. For a choice the colon pairs 7 and 9, and the question mark then
    // takes the condition below them. The case with two results ends with 1 and 5 on the stack,
    // and anything but one entry is an error.
    const std::vector<T_Case> aCases = {
        {"one operand is cut to two decimals, up", {N(2.349f)}, true, tEntry(1, 2.35f), {}},
        {"and down", {N(2.344f)}, true, tEntry(1, 2.34f), {}},
        {"a negative operand rounds up", {N(-2.341f)}, true, tEntry(1, -2.33f), {}},
        {"the first two operands are cut", {N(1.004f), N(1.001f), O('>')}, true, tEntry(0, 0), {}},
        {"later operands are not", {N(0), N(1.004f), O('+'), N(1.001f), O('>')}, true, tEntry(0, 0), {}},
        {"the third operand keeps its digits", {N(0), N(0), O('+'), N(1.004f), O('+')}, true, tEntry(1, 1.004f), {}},
        // A > (B ? C : D): ? takes only the operand directly before it.
        {"the chosen operand keeps its type", {C(1), N(7), N(9), O(':'), O('?')}, true, tEntry(1, 7), {}},
        {"a false condition takes the other", {C(0), N(7), N(9), O(':'), O('?')}, true, tEntry(1, 9), {}},
        {"a logical choice stays logical", {C(1), C(1), C(0), O(':'), O('?')}, true, tEntry(0, 1), {}},
        {"the condition must be logical", {N(1), N(7), N(9), O(':'), O('?')}, false, {}, {"運算元型態不合"}},
        {"a colon without its question mark", {C(1), N(7), N(9), O(':'), O('+')}, false, {}, {"條件計算格式錯誤"}},
        {"an operator first", {O('+')}, false, {}, {"語法有誤"}},
        {"an operator second", {N(1), O('+')}, false, {}, {"語法有誤"}},
        {"the first operand without a value", {X}, false, {}, {"運算不全 1"}},
        {"the second", {N(1), X, O('+')}, false, {}, {"運算不全 2"}},
        {"a later one", {N(1), N(2), O('+'), X, O('+')}, false, {}, {"運算不全 3"}},
        {"two results left", {N(1), N(2), N(3), O('+')}, false, {}, {"運算有誤"}},
        {"an operator without operands", {N(1), N(2), O('+'), O('+')}, false, {}, {"堆疊已空", "堆疊錯誤"}},
        {"division by 0 keeps the left operand", {N(5), N(0), O('/')}, true, tEntry(1, 5), {}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_tCaught.m_vTexts.clear();
        std::unique_ptr<T_FSNode> p = pNodes(c.a);
        T_FSStackEntry t;
        ASSERT_EQ(bEvaluateExpression(p.get(), t), c.bOk);
        EXPECT_EQ(m_tCaught.m_vTexts, c.aMessages);
        if (c.bOk) {
            EXPECT_EQ(t.iType, c.tResult.iType);
            EXPECT_FLOAT_EQ(t.fValue, c.tResult.fValue);
        }
    }
}

TEST_F(FsEvaluate, TheStackHoldsTwoHundredEntries) {
    // All 200 numbers come before the first operator, so the stack reaches its full depth of 200
    // before the 199 additions reduce it to one entry.
    std::vector<T_NodeDraft> a(200, N(1));
    for (int i = 0; i < 199; ++i) a.push_back(O('+'));
    T_FSStackEntry t;
    std::unique_ptr<T_FSNode> p = pNodes(a);
    ASSERT_TRUE(bEvaluateExpression(p.get(), t));
    EXPECT_FLOAT_EQ(t.fValue, 200);
    EXPECT_TRUE(m_tCaught.m_vTexts.empty());
    // One number in front and one more addition keep the expression well formed, which leaves the
    // depth of 201 as the reason for the failure.
    a.insert(a.begin(), N(1));
    a.push_back(O('+'));
    p = pNodes(a);
    EXPECT_FALSE(bEvaluateExpression(p.get(), t));
    ASSERT_FALSE(m_tCaught.m_vTexts.empty());
    EXPECT_EQ(m_tCaught.m_vTexts.front(), "堆疊過深") << "the 201st entry is dropped";
}

TEST(FsMinutePeriodCode, Table) {
    // Seven inputs have a code of their own, 4 to 10. The others tried here, zero and a negative
    // number among them, fall back to 3.
    const std::pair<int, int> aCases[] = {{2, 4}, {3, 5}, {4, 6}, {6, 7}, {9, 8}, {12, 9}, {18, 10},
                                          {1, 3}, {5, 3}, {0, 3}, {-1, 3}, {36, 3}};
    for (auto [iIn, iOut] : aCases) EXPECT_EQ(iMinutePeriodCode(iIn), iOut) << iIn;
}

TEST(FsSearchRows, SkippedKinds) {
    struct T_Case {
        const char* pszName;
        uint16_t wKind, wCode;
        bool bSkip;
    };
    // Kinds 0 and 1 are searched, but the kind alone does not decide: reserved code words such as
    // 0xFFB0 and 0xFFE5 mark indexes within those same kinds and are passed over.
    const T_Case aCases[] = {
        {"a listed stock", 0, 2330, false},
        {"an OTC stock", 1, 5347, false},
        {"kind 2", 2, 100, true},
        {"futures", 3, 1, true},
        {"a listed index code word", 0, 0xFFB0, true},
        {"an OTC index code word", 1, 0xFFE5, true},
        {"another kind", 5, 100, true},
    };
    for (const T_Case& c : aCases) {
        T_CommodityLocator t;
        vSetCommodityKey(t.tKey, c.wKind, c.wCode);
        EXPECT_EQ(bFSSearchSkipsRow(t), c.bSkip) << c.pszName;
    }
}

// --- The factory and the node filling ---

TEST(FsIndicatorFactory, LowestTypesAndNodeFilling) {
    // After the first field a bar holds close, open, high and low in that order. The opens are 6,
    // 8 and 3, so the highest open is 8 and the lowest 3; the closes 5, 4 and 6 give 6 and 4.
    std::vector<T_FSBar> aBars = {{0, 5, 6, 9, 1, 1}, {0, 4, 8, 7, 2, 1}, {0, 6, 3, 8, 2, 1}};
    T_FSHistoryContext c;
    c.m_pBars = &aBars;
    c.m_iCount = 3;
    struct T_Case {
        int iType;
        float fExpected; // the latest bar of a 3-bar window
    };
    // 33-35 the highest open, close and low; 36-38 the lowest open, close and high.
    const T_Case aCases[] = {{33, 8}, {34, 6}, {35, 2}, {36, 3}, {37, 4}, {38, 7}};
    for (const T_Case& k : aCases) {
        T_FSRequirement r;
        r.iType = k.iType;
        r.iParamCount = 2;
        r.aiParam[0] = 2;
        r.aiParam[1] = 3;
        std::unique_ptr<C_FS_TekChart> p = pCreateIndicator(r, c);
        ASSERT_TRUE(p) << k.iType;
        p->vCompute();
        T_FSNode tNode;
        tNode.iKind = FS_NODE_INDICATOR;
        tNode.iType = static_cast<int16_t>(k.iType);
        // The node names the length it wants, and filling finds that length among the
        // requirement's parameters to choose the line: 3 is the second parameter, so the second
        // line is read.
        tNode.alParam[0] = 3;
        ASSERT_TRUE(bFillIndicatorNode(tNode, r, *p));
        EXPECT_EQ(tNode.fValue, k.fExpected) << "type " << k.iType << ": the second parameter's line";
        // Three bars allow 0, 1 or 2 days ago. Going back 3 gives the value 0 and still marks the
        // node as having a value, so an evaluation continues instead of ending with the message
        // for a missing operand.
        tNode.lDaysAgo = 3;
        tNode.bHasValue = 0;
        ASSERT_TRUE(bFillIndicatorNode(tNode, r, *p));
        EXPECT_EQ(tNode.fValue, 0.0f) << "before the first bar";
        EXPECT_TRUE(tNode.bHasValue);
        // The requirement holds the lengths 2 and 3, so no line answers to 4. The node must stay
        // without a value, not keep the 0 of the step before as if it were valid.
        tNode.alParam[0] = 4;
        tNode.bHasValue = 0;
        EXPECT_FALSE(bFillIndicatorNode(tNode, r, *p)) << "a length the requirement does not hold";
        EXPECT_FALSE(tNode.bHasValue);
    }
    // The factory answers null for types it does not build, here 28 and 42, so a caller has to
    // test the pointer before computing.
    T_FSRequirement r28;
    r28.iType = 28;
    EXPECT_FALSE(pCreateIndicator(r28, c));
    r28.iType = 42;
    EXPECT_FALSE(pCreateIndicator(r28, c));
}

// --- Whole searches over the test market ---

class C_CountingBars : public I_FSBarServices {
public:
    // The search asks for the code when it reads a stock's history, so counting here counts
    // history reads, and a count of 0 proves that a run used the caches alone. The code "0000"
    // stands for a stock without history. An exception from here rises inside the calculation,
    // unlike one from vShowStockName.
    std::string sCode(const T_CommodityLocator& t) override {
        ++m_iOpened;
        std::string s = t.sGetCode();
        if (s == m_sThrowFor) throw std::runtime_error("test");
        return s == m_sWithoutHistory ? "0000" : s;
    }
    int iToday() override { return m_iToday; }
    bool bAddLiveBar() override { return false; }
    bool bDivUse() override { return false; }
    int m_iOpened = 0;
    int m_iToday = 0;
    std::string m_sWithoutHistory, m_sThrowFor;
};

class C_FakeSearch : public I_FSSearchServices {
public:
    bool bTradingRefuses(bool) override { return m_bRefuse; }
    // A negative m_iKeyAt ends the test before the counter moves, so polls are counted only while
    // a key is planned. With m_iKeyAt = 1 the first poll compares 0 >= 1 and gives no key; the
    // second compares 1 >= 1 and gives 27, ESC, as does every later one.
    int iPollKey() override { return m_iKeyAt >= 0 && m_iPolls++ >= m_iKeyAt ? 27 : 0; }
    void vShowStockName(const T_CommodityLocator& t) override {
        const std::string s = t.sGetCode();
        // Recorded before the throw, so a stock that fails here still counts as shown.
        m_aShown.push_back(s);
        if (s == m_sThrowFor) throw std::runtime_error("test");
    }
    I_FSBarServices& rBarServices() override { return m_tBars; }
    bool m_bRefuse = false;
    int m_iKeyAt = -1, m_iPolls = 0;
    std::string m_sThrowFor;
    std::vector<std::string> m_aShown;
    C_CountingBars m_tBars;
};

// The program's chip services, with commodities resolved through test
// kernels instead of the market's.
class C_TestKernelChip : public I_FSChipServices {
public:
    C_Commodity oCommodity(const std::string& sCode) override { return oTestStock(sCode); }
    // Counts the call and then lets the base class do the real reset, so the selection is cleared
    // as in the program.
    void vResetBrokerSelection() override {
        ++m_iResets;
        I_FSChipServices::vResetBrokerSelection();
    }
    int m_iResets = 0;
};

// Runs whole searches against real files. SetUp builds the market, installs its name table, writes
// day history and margin files for the same stocks, and puts the fakes in place of the search's
// services. Most of this is global state, so TearDown takes it out again before the members the
// globals point to are destroyed.
class FsSearch : public C_FsRunFixture {
protected:
    void SetUp() override {
        C_FsRunFixture::SetUp();
        m_pMarket = std::make_unique<N_QuoteServer::C_MarketData>(1);
        const std::vector<uint8_t> v = m_pMarket->vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        // The old counts exist for kinds 0 to 7, so any other kind in the table is left out.
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        // release() gives up ownership: from here the installed table must outlive this function,
        // and TearDown takes it out by installing null.
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        m_iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 17);
        const N_QuoteServer::C_HistoryMaker maker(m_pMarket->rUniverse(), 1, m_iTradeDay, 60, 1);
        N_QuoteServer::C_HistoryMaker::T_Counts tCounts;
        ASSERT_TRUE(maker.bWriteAll(tCounts, nullptr));
        // The margin files are written for the trading days the history maker used, so both series
        // end on the same day.
        m_pMargin = std::make_unique<N_QuoteServer::C_MarginHistory>(m_pMarket->rUniverse(), 1, maker.vTradingDays());
        int iFiles = 0;
        ASSERT_TRUE(m_pMargin->bWriteAll(iFiles, nullptr));
        ASSERT_TRUE(m_pMargin->bWriteForeignHoldings(iFiles, nullptr));
        // The last day of the history is given to the search as today, so the results do not
        // depend on the day the test is run.
        m_tServices.m_tBars.m_iToday = m_iTradeDay;
        vSetFSSearchServices(&m_tServices);
        vSetFSChipServices(&m_tChip);
        // As the program does at start: the day documents' data arrays.
        vRegisterDataSourceCharts();
    }
    void TearDown() override {
        // The settings files the day documents read go back to disk now, while
        // the folder names they are written through are still there.
        vDestroyIniKeeper();
        vCreateIniKeeper();
        vSetFSSearchServices(nullptr);
        vSetFSChipServices(nullptr);
        vInstallStockNameTable(nullptr);
        // The current group is global, so a search code left here would reach the next test.
        rFSCurrentGroup() = T_FSDispGroup{};
        C_FsRunFixture::TearDown();
    }
    // The stock's day closes as the history holds them (a day without trades at the close before).
    static std::vector<double> aCloses(const std::string& sCode) {
        KIV::DayHisFile f(true);
        // A stock whose file cannot be opened gives an empty list, which the callers catch by
        // checking the size before they index from the end.
        if (!f.bOpen(sCode.c_str())) return {};
        std::vector<KIV::DayRecord46> a(f.m_iRecordCount);
        // The read may return fewer records than asked for, or a negative number on failure; the
        // clamp to 0 keeps that from becoming a huge size.
        a.resize(static_cast<size_t>(std::max(0, f.iReadLast(a.data(), f.m_iRecordCount))));
        std::vector<double> v;
        for (const auto& r : a) {
            auto x = KIV::aValuesOf(r);
            // Prices are stored in hundredths. A day with no volume repeats the close before it:
            // 100.0 followed by such a day gives 100.0 twice. On the first day there is nothing to
            // repeat, so its own field is taken.
            v.push_back(x[4] == 0 && !v.empty() ? v.back() : x[0] / 100.0);
        }
        return v;
    }
    // The same cut the evaluator applies to the first two operands. Expected results must use it
    // too: 10.004 and 10.001 both become 10.00, so the search does not see the first as greater,
    // while the raw numbers would say it is.
    static double dCut(double d) { return std::trunc((d + 0.005) * 100) / 100; }
    struct T_Stock {
        std::string sCode;
        uint16_t wCode;
        int16_t iKind;
    };
    // Lists the stocks the search covers, in the universe's order and not by code. Listed stocks
    // get kind 0 and OTC stocks kind 1, the kinds under which the result caches file their
    // records.
    std::vector<T_Stock> aStocks() const {
        std::vector<T_Stock> a;
        for (const auto& s : m_pMarket->rUniverse().vStocks())
            if (s.byMarket == N_QuoteServer::kMarketListed || s.byMarket == N_QuoteServer::kMarketOtc)
                a.push_back({s.sCode, s.wCode, static_cast<int16_t>(s.byMarket == N_QuoteServer::kMarketListed ? 0 : 1)});
        return a;
    }
    // Reads the records back from disk for one day, 0 being today and 1 yesterday. The caches are
    // opened and closed here, so no test may call this while it holds them open. A stock without a
    // record is missing from the map, which shows as a wrong size or as an exception from at().
    std::map<std::string, T_FSResultRecord> mRecords(int iDay) {
        std::map<std::string, T_FSResultRecord> m;
        EXPECT_TRUE(bOpenResultCaches());
        for (const T_Stock& s : aStocks()) {
            T_FSResultRecord r{};
            if (rFSResultCache(iDay).bReadRecord(s.iKind, s.wCode, r)) m[s.sCode] = r;
        }
        vCloseResultCaches();
        return m;
    }
    // Sets what the next search computes: iSearch is the index of a condition, or -1 for none, and
    // aDisplay lists display items. Everything is first set back to the defaults, so nothing of an
    // earlier group remains, and entries after the sixth are ignored.
    void vGroup(int iSearch, std::vector<int16_t> aDisplay) {
        T_FSDispGroup& g = rFSCurrentGroup();
        g = T_FSDispGroup{};
        g.iSearchCode = static_cast<int16_t>(iSearch);
        for (size_t i = 0; i < aDisplay.size() && i < 6; ++i) g.aiDisplay[i] = aDisplay[i];
    }
    // vItems changes the files, not the loaded store. Without this release and load a search would
    // still run the formulas loaded before.
    void vReload() {
        vReleaseFormulaStore();
        ASSERT_TRUE(bLoadFormulaStoreOf(0));
    }

    std::unique_ptr<N_QuoteServer::C_MarketData> m_pMarket;
    std::unique_ptr<N_QuoteServer::C_MarginHistory> m_pMargin;
    C_FakeSearch m_tServices;
    C_TestKernelChip m_tChip;
    int m_iTradeDay = 0;
};

TEST_F(FsSearch, ConditionKeepsTheStocksAboveTheirFiveBarMeanAndTheSecondRunReadsOnlyTheCaches) {
    vItems(true, {"D 1 5MA"});
    vItems(false, {"D 1 C > 5MA"});
    vReload();
    // This stock is given the code without history, so one run covers both a normal stock and one
    // with nothing to read.
    m_tServices.m_tBars.m_sWithoutHistory = "6488";
    vGroup(0, {0});
    ASSERT_TRUE(bRunSmartSearch());
    EXPECT_TRUE(m_tCaught.m_vTexts.empty()) << m_tCaught.m_vTexts.front();
    const auto mToday = mRecords(0), mYesterday = mRecords(1);
    ASSERT_EQ(mToday.size(), 6u);
    int iKept = 0;
    for (const T_Stock& s : aStocks()) {
        SCOPED_TRACE(s.sCode);
        const T_FSResultRecord& r = mToday.at(s.sCode);
        const T_FSResultRecord& y = mYesterday.at(s.sCode);
        const float fToday = fFormula0(r), fYesterday = fFormula0(y);
        const int16_t iHeld = iCondition0(r);
        if (s.sCode == "6488") {
            EXPECT_EQ(fToday, 0.0f) << "no history gives 0";
            EXPECT_EQ(iHeld, 0);
            continue;
        }
        const std::vector<double> v = aCloses(s.sCode);
        ASSERT_GE(v.size(), 6u);
        // iEnd is one past the last close used: v.size() averages the newest five, and v.size() -
        // 1 the five ending a day earlier. That is why at least six closes are required.
        auto mean = [&v](size_t iEnd) { return (v[iEnd - 1] + v[iEnd - 2] + v[iEnd - 3] + v[iEnd - 4] + v[iEnd - 5]) / 5; };
        EXPECT_NEAR(fToday, mean(v.size()), 1e-3);
        EXPECT_NEAR(fYesterday, mean(v.size() - 1), 1e-3) << "yesterday's value is one bar back";
        // Both sides are cut to two decimals before the comparison, because the condition's two
        // operands are the first two of its expression.
        const bool bAbove = dCut(v.back()) > dCut(mean(v.size()));
        EXPECT_EQ(iHeld != 0, bAbove);
        iKept += bAbove;
    }
    EXPECT_EQ(m_tServices.m_aShown.size(), 6u) << "every listed and OTC stock shown";
    EXPECT_GE(m_tServices.m_tBars.m_iOpened, 5) << "the counter sees the history read";
    // A 1 marks the item as computed for that day. The formula is marked in yesterday's table as
    // well, since one run fills both caches.
    const T_FSRegFile tToday = rFSRegTable(0), tYesterday = rFSRegTable(1);
    EXPECT_EQ(tToday.aEntries[0].iFormula, 1);
    EXPECT_EQ(tToday.aEntries[0].iCondition, 1);
    EXPECT_EQ(tYesterday.aEntries[0].iFormula, 1);
    EXPECT_TRUE(bExists("SYSTEM/TODAY.REG") || bExists("TODAY.REG"));
    (void)iKept;

    // The counters go back to 0 and the expressions are dropped, so the second run can succeed
    // without reading history only through the marks and the cache files. It shows no names
    // either, as there is no stock left to compute.
    m_tServices.m_tBars.m_iOpened = 0;
    m_tServices.m_aShown.clear();
    vFSClearExprs();
    ASSERT_TRUE(bRunSmartSearch()) << "all cached";
    EXPECT_EQ(m_tServices.m_tBars.m_iOpened, 0) << "no history read";
    EXPECT_TRUE(m_tServices.m_aShown.empty());
}

TEST_F(FsSearch, YesterdaysCachedFormulaValueFeedsTodaysComparison) {
    // The second condition compares formula 1 today with formula 1 one day ago. Both are the
    // close, and the first search stores both, so the values in the caches alone decide the second
    // search.
    vItems(true, {"D 1 C"});
    // The second condition: a reference may name no item above the referring one's number.
    vItems(false, {"D 1 C > O", "D 1 FORM1 > 1#FORM1"});
    vReload();
    vGroup(-1, {0});
    ASSERT_TRUE(bRunSmartSearch());
    // Yesterday's cached close of 2330 made very large: today's close is no longer above it.
    ASSERT_TRUE(bOpenResultCaches());
    T_FSResultRecord r{};
    ASSERT_TRUE(rFSResultCache(1).bReadRecord(0, 2330, r));
    // Yesterday's close is set far above any price for 2330 and below zero for 2317. Read from the
    // cache, today's close fails the comparison for the first and passes it for the second,
    // whatever the history says.
    const float fHuge = 1e6f;
    std::memcpy(reinterpret_cast<char*>(&r) + offsetof(T_FSResultRecord, afFormula), &fHuge, sizeof fHuge);
    ASSERT_TRUE(rFSResultCache(1).bWriteRecord(0, 2330, r));
    ASSERT_TRUE(rFSResultCache(1).bReadRecord(0, 2317, r));
    const float fSmall = -1.0f;
    std::memcpy(reinterpret_cast<char*>(&r) + offsetof(T_FSResultRecord, afFormula), &fSmall, sizeof fSmall);
    ASSERT_TRUE(rFSResultCache(1).bWriteRecord(0, 2317, r));
    // Closed again so that the changed records are left to the search, which opens the caches
    // itself.
    vCloseResultCaches();

    vGroup(1, {0});
    m_tServices.m_tBars.m_iOpened = 0;
    ASSERT_TRUE(bRunSmartSearch());
    EXPECT_EQ(m_tServices.m_tBars.m_iOpened, 0) << "both values come from the caches";
    const auto m = mRecords(0);
    EXPECT_EQ(iCondition1(m.at("2330")), 0);
    EXPECT_EQ(iCondition1(m.at("2317")), 1);
}

TEST_F(FsSearch, EscStopsSilentlyAndLeavesTheRegFiles) {
    vItems(true, {"D 1 C"});
    vItems(false, {"D 1 C > 5MA"});
    vReload();
    vGroup(-1, {0});
    ASSERT_TRUE(bRunSmartSearch());
    const std::string sToday = sGet("SYSTEM/TODAY.REG"), sYesterday = sGet("SYSTEM/YESTERDA.REG");
    ASSERT_FALSE(sToday.empty());
    // Condition 0 has not been computed yet, so this run has work to do. With everything cached it
    // would end before a key is polled.
    vGroup(0, {0});
    m_tServices.m_aShown.clear();
    m_tServices.m_iKeyAt = 0;
    EXPECT_FALSE(bRunSmartSearch());
    EXPECT_TRUE(m_tCaught.m_vTexts.empty());
    // The name is shown before the key is polled, so the first stock appears although ESC comes at
    // the first poll.
    EXPECT_EQ(m_tServices.m_aShown.size(), 1u);
    // A stopped run must not mark its condition as computed, or the next search would take the
    // unfinished cache for a complete one.
    EXPECT_EQ(sGet("SYSTEM/TODAY.REG"), sToday);
    EXPECT_EQ(sGet("SYSTEM/YESTERDA.REG"), sYesterday);
}

TEST_F(FsSearch, StopsAndFailures) {
    struct T_Case {
        const char* pszName;
        const char* pszFormula;
        bool bRefuse;
        std::string sThrowFor;
        bool bResult;
        std::vector<std::string> aMessages;
        size_t uShown;
    };
    // The number of names shows how far each run came: the bad formula is found at the first stock
    // and ends the search, the guard refuses before any stock, and an exception while showing 2317
    // costs that stock alone, so all six appear and the search succeeds.
    const T_Case aCases[] = {
        {"a formula ending in a comparison", "D 1 C > O", false, "", false, {"公式格式不合"}, 1},
        {"the trading guard refuses", "D 1 C", true, "", false, {}, 0},
        {"one stock failing is passed over", "D 1 C", false, "2317", true, {}, 6},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vItems(true, {c.pszFormula});
        vReload();
        // Every case uses the same item number, so results or marks left by the case before would
        // count as already computed and nothing would run.
        vDeleteResultFiles(0);
        rFSRegTable(0) = T_FSRegFile{};
        rFSRegTable(1) = T_FSRegFile{};
        vGroup(-1, {0});
        m_tCaught.m_vTexts.clear();
        m_tServices.m_aShown.clear();
        m_tServices.m_bRefuse = c.bRefuse;
        m_tServices.m_sThrowFor = c.sThrowFor;
        C_TraceCapture tTrace;
        EXPECT_EQ(bRunSmartSearch(), c.bResult);
        EXPECT_EQ(m_tCaught.m_vTexts, c.aMessages);
        EXPECT_EQ(m_tServices.m_aShown.size(), c.uShown);
        // Holds on each way out, whether the search finished, failed or was refused; expressions
        // left registered would reach the next search.
        EXPECT_EQ(iFSExprCount(), 0) << "the registry is released";
        if (!c.sThrowFor.empty()) {
            EXPECT_TRUE(tTrace.bHasLineStarting("[智慧選股一代]計算時發生錯誤"));
            const auto m = mRecords(0);
            // The failed stock still has a record, with the value 0, so code reading the caches
            // cannot tell it from a computed 0.
            EXPECT_EQ(fFormula0(m.at(c.sThrowFor)), 0.0f);
            EXPECT_GT(fFormula0(m.at("2330")), 0.0f) << "the stocks after it computed";
        }
    }
}

// The margin purchases and the foreign holdings through the program's own
// day documents and charts over the test market's files; a weekly item
// leaves the window's TEK.INI as it was.
TEST_F(FsSearch, ChipItemsOverTheTestMarket) {
    // Items 0 and 2 ask for the same margin figure, by day and by week, so they can be compared
    // with each other.
    vItems(true, {"D 1 1,1OI_C", "D 1 2TWF", "D 2 1,1OI_C"});
    vReload();
    const std::string sTek = N_Platform::sNativePath(sTaskFile("TEK.INI"));
    std::filesystem::create_directories(std::filesystem::path(sTek).parent_path());
    // The week item works through day documents that read this setting, so the file is written
    // with known bytes and compared whole after the search.
    const std::string sTekBytes = "[通用/一般]\r\n日線類別=0\r\n";
    std::ofstream(sTek, std::ios::binary) << sTekBytes;
    vGroup(-1, {0, 1, 2});
    ASSERT_TRUE(bRunSmartSearch());
    EXPECT_TRUE(m_tCaught.m_vTexts.empty());
    const auto m = mRecords(0);
    const auto& vStocks = m_pMarket->rUniverse().vStocks();
    int iChecked = 0;
    // The loop runs over the full universe and skips the other markets, because the margin
    // functions take a stock's index in the universe; an index into aStocks() could name another
    // stock.
    for (size_t i = 0; i < vStocks.size(); ++i) {
        if (vStocks[i].byMarket != N_QuoteServer::kMarketListed && vStocks[i].byMarket != N_QuoteServer::kMarketOtc)
            continue;
        SCOPED_TRACE(vStocks[i].sCode);
        const std::vector<T_OIRecord> vOi = m_pMargin->vStockRecords(static_cast<int>(i));
        int32_t lBase = 0;
        const std::vector<T_TWFRecord> vTwf = m_pMargin->vForeignRecords(static_cast<int>(i), lBase);
        ASSERT_FALSE(vOi.empty());
        ASSERT_FALSE(vTwf.empty());
        const T_OIRecord tOi = vOi.back();
        const T_TWFRecord tTwf = vTwf.back();
        const uint32_t uBuy = tOi.auD[0];
        int32_t alTwf[3];
        std::memcpy(alTwf, reinterpret_cast<const char*>(&tTwf) + offsetof(T_TWFRecord, alValue), sizeof alTwf);
        float af[3];
        std::memcpy(af, reinterpret_cast<const char*>(&m.at(vStocks[i].sCode)) + offsetof(T_FSResultRecord, afFormula),
                    sizeof af);
        EXPECT_EQ(af[0], static_cast<float>(uBuy)) << "the latest day's margin purchases";
        // The cast through uint32_t reads the field as unsigned: a holding of 3000000000 is stored
        // with the bits of -1294967296, and a direct conversion would expect a negative number.
        EXPECT_EQ(af[1], static_cast<float>(static_cast<uint32_t>(alTwf[0]))) << "the remaining investable shares";
        // The week contains the latest day and may contain others, so its sum is at least the
        // day's, and equal when it holds no more than that day.
        EXPECT_GE(af[2], af[0]) << "the week's purchases hold the day's";
        ++iChecked;
    }
    // Guards against a loop that skipped everything and so compared nothing.
    EXPECT_EQ(iChecked, 6);
    std::ifstream f(sTek, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), sTekBytes) << "日線類別 not switched to week";
}

TEST_F(FsSearch, AnExceptionInsideAStocksCalculationStopsTheSearch) {
    vItems(true, {"D 1 C"});
    vReload();
    vGroup(-1, {0});
    // The exception now comes from the history services, inside the calculation, and the whole
    // search fails. An exception while the name is shown loses one stock only.
    m_tServices.m_tBars.m_sThrowFor = "2330";
    C_TraceCapture tTrace;
    EXPECT_FALSE(bRunSmartSearch());
    EXPECT_TRUE(tTrace.bHasLineStarting("iCalcAllDispItem Error :["));
    EXPECT_EQ(m_tServices.m_aShown.back(), "2330") << "no stock after it";
    EXPECT_EQ(iFSExprCount(), 0);
}

TEST_F(FsSearch, TheBrokerSelectionIsClearedAfterARunThatUsedIt) {
    vItems(true, {"D 1 C", "D 1 1,1,5,2BRK"});
    vReload();
    vGroup(-1, {0});
    ASSERT_TRUE(bRunSmartSearch());
    // Item 0 uses no broker data, so a run without a broker item must leave the selection alone.
    EXPECT_EQ(m_tChip.m_iResets, 0);
    vGroup(-1, {1});
    ASSERT_TRUE(bRunSmartSearch());
    EXPECT_EQ(m_tChip.m_iResets, 1);
    // Item 1 is marked as computed by the run before. Without clearing the files and both tables
    // the next run would find everything cached and never reach the poll that stops it.
    vDeleteResultFiles(0);
    rFSRegTable(0) = T_FSRegFile{};
    rFSRegTable(1) = T_FSRegFile{};
    // No poll has been counted so far, because m_iKeyAt was negative, so the first poll passes and
    // the second gives ESC: the run is stopped after it has begun.
    m_tServices.m_iKeyAt = 1;
    EXPECT_FALSE(bRunSmartSearch());
    EXPECT_EQ(m_tChip.m_iResets, 2) << "a stopped run has ended too";
    // Refused by the trading hours before it started: the selection stays.
    vDeleteResultFiles(0);
    rFSRegTable(0) = T_FSRegFile{};
    rFSRegTable(1) = T_FSRegFile{};
    m_tServices.m_iKeyAt = -1;
    m_tServices.m_bRefuse = true;
    EXPECT_FALSE(bRunSmartSearch());
    EXPECT_EQ(m_tChip.m_iResets, 2) << "a refused run set nothing to clear";
}

// On the robot's thread: no names, no keys polled, the abort flag stops it.
TEST_F(FsSearch, RobotRunIgnoresKeysAndStopsOnItsAbortFlag) {
    vItems(true, {"D 1 C"});
    vReload();
    // Both flags are global. Clearing them in a destructor also covers a test that leaves early on
    // a failed ASSERT.
    struct T_RobotFlags {
        T_RobotFlags() { g_bRobotRunning = true; }
        ~T_RobotFlags() {
            g_bRobotRunning = false;
            N_Alarm::g_bRobotAbort = false;
        }
    } tFlags;
    // A key is ready from the first poll on, so the run would stop at once if it asked. The poll
    // count of 0 shows that it does not ask.
    m_tServices.m_iKeyAt = 0;
    vGroup(-1, {0});
    EXPECT_TRUE(bRunSmartSearch());
    EXPECT_TRUE(m_tServices.m_aShown.empty());
    EXPECT_EQ(m_tServices.m_iPolls, 0);
    // The next run needs something to compute; with all results cached, the abort flag would have
    // nothing to interrupt.
    vDeleteResultFiles(0);
    rFSRegTable(0) = T_FSRegFile{};
    rFSRegTable(1) = T_FSRegFile{};
    N_Alarm::g_bRobotAbort = true;
    EXPECT_FALSE(bRunSmartSearch());
    EXPECT_TRUE(m_tCaught.m_vTexts.empty());
}

TEST_F(FsSearch, ADayFileCutInARecordAndUnopenableCaches) {
    vItems(true, {"D 1 5MA"});
    vReload();
    std::string sPath;
    {
        // The inner block destroys the file object before the file is shortened below.
        KIV::DayHisFile f(true);
        ASSERT_TRUE(f.bOpen("2330"));
        sPath = N_Platform::sNativePath(f.sPath());
    }
    const std::vector<double> v = aCloses("2330");
    // The closes were read from the whole file first. Cutting 5 bytes damages the last record
    // alone, so the newest whole record is v[n - 1] and the mean covers v[n - 5] to v[n - 1].
    std::filesystem::resize_file(sPath, std::filesystem::file_size(sPath) - 5);
    vGroup(-1, {0});
    ASSERT_TRUE(bRunSmartSearch());
    EXPECT_TRUE(m_tCaught.m_vTexts.empty());
    const float f = fFormula0(mRecords(0).at("2330"));
    const size_t n = v.size() - 1; // the whole records left
    const double dIntact = (v[n - 1] + v[n - 2] + v[n - 3] + v[n - 4] + v[n - 5]) / 5;
    EXPECT_NEAR(f, dIntact, 1e-3) << "the cut record is left out, the whole ones count";

    // The caches cannot be opened: a trace line, no REG marked.
    vDeleteResultFiles(0);
    rFSRegTable(0) = T_FSRegFile{};
    rFSRegTable(1) = T_FSRegFile{};
    const std::string sRst = N_Platform::sNativePath(rFSResultCache(0).sPath());
    // A directory under the cache file's name makes opening the file fail, whatever rights the
    // test runs with.
    std::filesystem::create_directories(sRst);
    C_TraceCapture tTrace;
    EXPECT_FALSE(bRunSmartSearch());
    EXPECT_TRUE(tTrace.bHasLineStarting("\nprepare resultfile fail!") || tTrace.bHasLineStarting("prepare resultfile fail!"));
    // With the mark still 0, a later search computes the item again instead of trusting a cache
    // that was never written.
    EXPECT_EQ(rFSRegTable(0).aEntries[0].iFormula, 0);
    EXPECT_EQ(iFSExprCount(), 0);
    std::filesystem::remove_all(sRst);
}

// The search over a data root written by the test market's history tool,
// its kept stocks checked against the closes the same tool prints back.
class FsSearchOverMkhistory : public FsSearch {
protected:
    // Calls the base fixture's SetUp, not FsSearch's, because the history here comes from the
    // tool. No margin files are written and m_pMargin stays null, so tests of this class must not
    // ask it for records. TearDown is the inherited one.
    void SetUp() override {
        C_FsRunFixture::SetUp();
        const std::string sWrite = std::string(TQ_MKHISTORY) + " --data " + m_sRoot +
                                   " --universe small --date 2026-12-17 --days 60 --minute-days 1 >/dev/null 2>&1";
        ASSERT_EQ(std::system(sWrite.c_str()), 0);
        // Universe and date must agree with the command line above; otherwise the name table would
        // describe other stocks than the files do.
        m_pMarket = std::make_unique<N_QuoteServer::C_MarketData>(1, N_QuoteServer::E_Universe::kSmall, 5000, 12, 2026, 17);
        const std::vector<uint8_t> v = m_pMarket->vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        vSetFSSearchServices(&m_tServices);
        vSetFSChipServices(&m_tChip);
    }
    // The newest day closes as "mkhistory --print" gives them (file units).
    std::vector<double> aPrintedCloses(const std::string& sCode) const {
        // Asks for five bars, the length of the mean the tests check. If the command cannot be
        // started the result is empty, which the callers notice by requiring five closes.
        const std::string sRead = std::string(TQ_MKHISTORY) + " --data " + m_sRoot + " --print " + sCode +
                                  " --bars 5 --universe small --date 2026-12-17 --days 60";
        std::vector<double> a;
        FILE* f = ::popen(sRead.c_str(), "r");
        if (!f) return a;
        char sz[256];
        while (std::fgets(sz, sizeof sz, f)) {
            unsigned uDate, uOpen, uHigh, uLow, uClose;
            // Only lines that start with "day" and hold all five numbers count, so other output is
            // passed over. The last number is the close in hundredths: 10050 becomes 100.5.
            if (std::sscanf(sz, "day\t%u\t%u\t%u\t%u\t%u", &uDate, &uOpen, &uHigh, &uLow, &uClose) == 5)
                a.push_back(uClose / 100.0);
        }
        ::pclose(f);
        return a;
    }
};

TEST_F(FsSearchOverMkhistory, KeepsTheStocksWhoseCloseExceedsTheirFiveBarMean) {
    vItems(false, {"D 1 C > 5MA"});
    vReload();
    // A condition without display items: the search must compute the condition even though no
    // value is to be shown.
    vGroup(0, {});
    ASSERT_TRUE(bRunSmartSearch());
    const auto m = mRecords(0);
    std::vector<std::string> aKept, aExpected;
    for (const T_Stock& s : aStocks()) {
        const std::vector<double> a = aPrintedCloses(s.sCode);
        ASSERT_EQ(a.size(), 5u) << s.sCode;
        // The tool prints the oldest bar first, so a[4] is the newest close, the one compared with
        // the mean.
        const double dMean = (a[0] + a[1] + a[2] + a[3] + a[4]) / 5;
        if (dCut(a[4]) > dCut(dMean)) aExpected.push_back(s.sCode);
        if (iCondition0(m.at(s.sCode)) != 0) aKept.push_back(s.sCode);
    }
    EXPECT_EQ(aKept, aExpected);
    EXPECT_FALSE(aExpected.empty());
    // A search that kept every stock could agree with the expected list by accident, so the data
    // must also contain stocks that fail the condition.
    EXPECT_LT(aExpected.size(), 6u) << "the fixture keeps some stocks and drops others";
}

} // namespace

// The result list of that search: the kept stocks in code order with their
// close as display item 0, saved as potential-stock group 0.
TEST_F(FsSearchOverMkhistory, ResultListAndGroupZeroHoldTheKeptStocksInCodeOrder) {
    vItems(true, {"D 1 C"});
    vItems(false, {"D 1 C > 5MA"});
    vReload();
    vGroup(0, {0});
    ASSERT_TRUE(bRunSmartSearch());
    std::vector<T_FSResultEntry> a;
    ASSERT_TRUE(bBuildFSResultList(rFSCurrentGroup(), a));
    std::vector<std::string> aExpected, aListed;
    for (const T_Stock& s : aStocks()) {
        const std::vector<double> v = aPrintedCloses(s.sCode);
        ASSERT_EQ(v.size(), 5u);
        if (dCut(v[4]) > dCut((v[0] + v[1] + v[2] + v[3] + v[4]) / 5)) aExpected.push_back(s.sCode);
    }
    // aStocks() follows the universe's order while the result list is in code order, so the
    // expected codes are sorted before the comparison.
    std::sort(aExpected.begin(), aExpected.end());
    std::vector<T_StockInfoKeys> aKeys;
    for (const T_FSResultEntry& e : a) {
        aListed.push_back(e.sCode);
        aKeys.push_back(e.tKey);
        // The tolerance leaves room for a rounding to two decimals, at most 0.005, and for float
        // precision.
        EXPECT_NEAR(e.afValue[0], aPrintedCloses(e.sCode).back(), 0.006) << e.sCode;
        EXPECT_EQ(e.afValue[1], 0.0f) << "an empty item has no value";
    }
    EXPECT_EQ(aListed, aExpected);
    ASSERT_FALSE(aKeys.empty());

    // The last argument chooses between replacing the group (true) and adding to it (false).
    // Adding skips keys the group already holds, so saving its last stock again changes nothing.
    vSaveFSPotential(0, aKeys, true);
    EXPECT_EQ(aFSPotentialKeys(0), aKeys);
    vSaveFSPotential(0, {aKeys.back()}, false);
    EXPECT_EQ(aFSPotentialKeys(0), aKeys) << "a stock the group holds is not added twice";
    vSaveFSPotential(0, {aKeys.front()}, true);
    EXPECT_EQ(aFSPotentialKeys(0), std::vector<T_StockInfoKeys>{aKeys.front()}) << "a batch replaces the group";

    // Sorting by the close puts the largest first.
    bSortResults(a, 0);
    for (size_t i = 1; i < a.size(); ++i) EXPECT_GE(a[i - 1].afValue[0], a[i].afValue[0]);

    // The scopes: listed only, OTC only.
    for (int iScope : {FS_SCOPE_LISTED, FS_SCOPE_OTC}) {
        // A copy, so the scope can change without touching the current group the search ran with.
        T_FSDispGroup g = rFSCurrentGroup();
        g.iSearchCode = static_cast<int16_t>(iScope);
        ASSERT_TRUE(bBuildFSResultList(g, a));
        std::vector<std::string> aWant;
        for (const T_Stock& s : aStocks())
            if (s.iKind == (iScope == FS_SCOPE_LISTED ? 0 : 1)) aWant.push_back(s.sCode);
        std::sort(aWant.begin(), aWant.end());
        aListed.clear();
        for (const T_FSResultEntry& e : a) aListed.push_back(e.sCode);
        // With a scope in place of a condition the marks are not consulted: the stocks that failed
        // the condition above are listed again.
        EXPECT_EQ(aListed, aWant) << "scope " << iScope << ": every stock, no condition";
    }
}

// The self-selected scope lists the stocks of the self-selected list (the
// one given, else the list file the navigator's type 5 loads), in code
// order, and nothing else; the index scope lists the listed sector indexes,
// which the search does not compute (values 0), and no stock.
TEST_F(FsSearchOverMkhistory, SelfSelectedAndIndexScopes) {
    vItems(true, {"D 1 C"});
    vReload();
    vGroup(-1, {0});
    ASSERT_TRUE(bRunSmartSearch());
    const std::vector<T_Stock> aAll = aStocks();
    ASSERT_GE(aAll.size(), 4u);
    std::vector<T_StockInfoKeys> aSelf(3);
    // The keys are given out of order and with one that matches no stock, so the result shows both
    // the sorting and that an unknown key adds no row.
    vSetCommodityKey(aSelf[0], static_cast<uint16_t>(aAll[3].iKind), aAll[3].wCode);
    vSetCommodityKey(aSelf[1], static_cast<uint16_t>(aAll[1].iKind), aAll[1].wCode);
    vSetCommodityKey(aSelf[2], 0, 9999); // no such stock
    std::vector<std::string> aWant = {aAll[1].sCode, aAll[3].sCode};
    std::sort(aWant.begin(), aWant.end());
    auto aCodes = [](const std::vector<T_FSResultEntry>& a) {
        std::vector<std::string> v;
        for (const T_FSResultEntry& e : a) v.push_back(e.sCode);
        return v;
    };
    T_FSDispGroup g = rFSCurrentGroup();
    g.iSearchCode = FS_SCOPE_SELF_LIST;
    std::vector<T_FSResultEntry> a;
    ASSERT_TRUE(bBuildFSResultList(g, a, &aSelf));
    EXPECT_EQ(aCodes(a), aWant) << "the given list";
    ASSERT_EQ(a.size(), 2u);
    EXPECT_NEAR(a[0].afValue[0], aPrintedCloses(a[0].sCode).back(), 0.006);

    // An empty list is not the same as no list: the pointer is set, so nothing is listed, while a
    // call without it falls back to the list file, as shown below.
    const std::vector<T_StockInfoKeys> aNone;
    ASSERT_TRUE(bBuildFSResultList(g, a, &aNone));
    EXPECT_TRUE(a.empty()) << "an empty self-selected list lists nothing, not the market";

    C_StockListFile f;
    f.m_sListName = "USERSTK.DAT";
    f.vSetGroupKeys(aSelf);
    ASSERT_TRUE(f.bSave("USERSTK.DAT"));
    ASSERT_TRUE(bBuildFSResultList(g, a));
    EXPECT_EQ(aCodes(a), aWant) << "the list file";

    // The test market's name table has no index rows: the same stocks with
    // two listed sector indexes among them (old kind 0, reserved code words).
    {
        using W = C_NameTableWriter;
        W w;
        w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
        std::vector<T_StockNameRecord> vRecords;
        std::vector<std::vector<int32_t>> vMembers;
        // Two passes put all rows of kind 0 before those of kind 1, so each kind is one unbroken
        // range. vRecords and vMembers must grow together, since entry n of one belongs to entry n
        // of the other.
        for (int iKind : {0, 1}) {
            for (const T_Stock& st : aAll) {
                if (st.iKind != iKind) continue;
                vRecords.push_back(W::tStock(static_cast<uint8_t>(st.iKind), st.wCode, st.sCode.c_str(), "股"));
                vMembers.push_back({st.iKind});
            }
            // The indexes belong to kind 0, so the OTC pass skips them; adding them in both passes
            // would duplicate them and break up the ranges.
            if (iKind == 1) continue;
            vRecords.push_back(W::tStock(0, 0xFFE1, "IX01", "水泥類"));
            vRecords.push_back(W::tStock(0, 0xFFC0, "IX12", "電子類"));
            vMembers.push_back({0});
            vMembers.push_back({0});
        }
        w.vAddStocks(vRecords);
        w.vAddCategoryBits(vMembers, 4);
        w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "櫃檯", "K1", "1")});
        const std::vector<uint8_t> v = w.aImage();
        auto pTable = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(pTable->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        int32_t iListed = 0, iFirst = 0;
        pTable->pGetKindRange(0, &iFirst, &iListed);
        // The listed range must count the two indexes with the listed stocks; otherwise the scope
        // below would be tested on a table without them.
        ASSERT_EQ(iListed, static_cast<int32_t>(std::count_if(aAll.begin(), aAll.end(), [](const T_Stock& st) { return st.iKind == 0; })) + 2);
        vInstallStockNameTable(pTable.release());
    }
    g.iSearchCode = FS_SCOPE_AFTER_LISTED;
    ASSERT_TRUE(bBuildFSResultList(g, a));
    EXPECT_EQ(aCodes(a), (std::vector<std::string>{"IX01", "IX12"})) << "the indexes and no stock";
    for (const T_FSResultEntry& e : a) {
        EXPECT_EQ(e.afValue[0], 0.0f) << e.sCode;
        EXPECT_EQ(e.tKey.wKind(), 0) << e.sCode;
    }
    // The indexes are still in the installed table, so the equal size shows that this scope
    // filters them out.
    g.iSearchCode = -1;
    ASSERT_TRUE(bBuildFSResultList(g, a));
    EXPECT_EQ(a.size(), aAll.size()) << "the whole market lists the stocks, no index";
}

// A second-generation result file read into the result list: its rows in
// code order with their values, the computed columns as slots; a file of
// the wrong length gives no list.
TEST_F(FsSearchOverMkhistory, SecondGenerationResultFileIntoTheResultList) {
    const std::vector<T_Stock> aAll = aStocks();
    ASSERT_GE(aAll.size(), 2u);
    std::vector<T_FS2Result> vRows(2);
    for (int i = 0; i < 2; ++i) {
        // 1 - i swaps the order: row 0 is stock 1 with 10.5 and row 1 is stock 0 with 11.5. The
        // values must follow their stocks when the list is sorted by code.
        const T_Stock& s = aAll[static_cast<size_t>(1 - i)];
        vSetCommodityKey(vRows[static_cast<size_t>(i)].tKey, static_cast<uint16_t>(s.iKind), s.wCode);
        vRows[static_cast<size_t>(i)].vSetValue(0, 10.5 + i);
        vRows[static_cast<size_t>(i)].vSetValue(2, -3.0);
    }
    T_FS2SearchSetting t{};
    // Columns 0 and 2 are the computed ones. Each becomes a display slot holding its own column
    // number and the others become -1, so the slots read 0, -1, 2, -1, -1, -1.
    const int32_t aiCompiled[6] = {1, -1, 1, -1, -1, -1};
    std::memcpy(reinterpret_cast<char*>(&t) + offsetof(T_FS2SearchSetting, aiCompiled), aiCompiled, sizeof aiCompiled);
    ASSERT_TRUE(bWriteFS2Result(vRows, t, 0));
    std::vector<T_FSResultEntry> a;
    T_FSDispGroup g;
    ASSERT_TRUE(bBuildFS2ResultList(0, a, g));
    ASSERT_EQ(a.size(), 2u);
    std::vector<std::string> aWant = {aAll[0].sCode, aAll[1].sCode};
    std::sort(aWant.begin(), aWant.end());
    EXPECT_EQ(a[0].sCode, aWant[0]);
    EXPECT_EQ(a[1].sCode, aWant[1]);
    for (const T_FSResultEntry& e : a) {
        EXPECT_EQ(e.afValue[0], e.sCode == aAll[1].sCode ? 10.5f : 11.5f) << e.sCode;
        EXPECT_EQ(e.afValue[2], -3.0f);
        EXPECT_FALSE(e.sName.empty());
    }
    EXPECT_EQ(std::vector<int16_t>(g.aiDisplay, g.aiDisplay + 6), (std::vector<int16_t>{0, -1, 2, -1, -1, -1}));

    // The header's search title: the search formula's, else the scope.
    const struct {
        const char *pszTitle, *pszFormula;
        int32_t iScope, iList;
        const char* pszShown;
    } aTitles[] = {
        {"均線多頭", "MA_UP", kFS2ScopeSelf, 2, "均線多頭"},
        {"均線多頭", "", kFS2ScopeSelf, 2, "自選股3 "},
        {"", "MA_UP", kFS2ScopeAll, 0, "所有上市上櫃"},
        {"", "", kFS2ScopeSelf, 9, "自選股10"},
    };
    for (const auto& c : aTitles) {
        T_FS2SearchSetting tTitled = t;
        std::snprintf(tTitled.tSearch.szTitle, sizeof tTitled.tSearch.szTitle, "%s", c.pszTitle);
        std::snprintf(tTitled.tSearch.szFormula, sizeof tTitled.tSearch.szFormula, "%s", c.pszFormula);
        tTitled.iScope = c.iScope;
        tTitled.iList = c.iList;
        ASSERT_TRUE(bWriteFS2Result(vRows, tTitled, 0));
        std::string sTitle;
        ASSERT_TRUE(bBuildFS2ResultList(0, a, g, &sTitle));
        EXPECT_EQ(sTitle, c.pszShown) << c.pszShown;
    }

    std::string sBytes = sFS2ResultBytes(vRows, t);
    // The length must match exactly, so losing a single byte is enough for the whole file to be
    // refused, not read in part.
    sBytes.pop_back();
    std::vector<T_FS2Result> vBack;
    T_FS2SearchSetting tBack{};
    EXPECT_FALSE(bParseFS2ResultBytes(sBytes, vBack, tBack)) << "a file one byte short is refused";
    ASSERT_TRUE(bDeleteFS2Result(0));
    EXPECT_FALSE(bBuildFS2ResultList(0, a, g));
    // The list still held rows from the calls before, so a failed build also has to empty it.
    EXPECT_TRUE(a.empty());
}

// A robot item with the same condition, run by the robot over the program's
// engine, saves the stocks the smart selection's result list holds as its
// potential-stock group of its window, and logs its completion.
TEST_F(FsSearchOverMkhistory, ARobotSmartItemSavesTheResultListAsItsGroup) {
    vItems(false, {"D 1 C > 5MA"});
    vReload();
    vGroup(0, {});
    ASSERT_TRUE(bRunSmartSearch());
    std::vector<T_FSResultEntry> a;
    ASSERT_TRUE(bBuildFSResultList(rFSCurrentGroup(), a));
    ASSERT_FALSE(a.empty());
    // Checked now so that the file's absence at the end proves a deletion and not that it was
    // never there.
    ASSERT_TRUE(std::filesystem::exists(sNative("SYSTEM/TODAY.RST")));
    std::vector<T_StockInfoKeys> aWant;
    for (const T_FSResultEntry& e : a) aWant.push_back(e.tKey);
    vReleaseFormulaStore();
    vSaveFSPotential(3, {aWant.front()}, true);  // what the robot replaces

    T_RobotItems aItems;
    aItems[0].vMakeNew();
    aItems[0].iEnabled = 1;
    aItems[0].iGroup = 3;
    aItems[0].iCondition = 0;
    // The start is 13:00 in seconds and the clock below stands at 14:00, so the item is already
    // due when the robot looks.
    aItems[0].tSchedule.iStart = 13 * 3600;
    ASSERT_TRUE(bWriteRobotItems(aItems, 0));
    N_Platform::C_ManualClock tClock;
    tClock.m_tLocal.iMonth = 12;
    tClock.m_tLocal.iDay = 17;
    tClock.m_tLocal.iHour = 14;
    N_Platform::vSetClock(&tClock);
    {
        N_FastSrchRobot::C_FS_RobotData tRobot;
        tRobot.vSetPath(".\\");
        N_FastSrchRobot::g_iRobotScreen = 0;
        N_System::N_Channel::C_Channel tCommand;
        tCommand.iOpenBroadcaster(kRobotCommandChannel);
        // Four bytes are sent for the three characters "6,0", so the closing zero travels with the
        // command.
        tCommand.iSend("6,0", 4);
        // Polling takes in the command and sets the running flag; the item itself is worked on by
        // vStep. With one enabled item a single step does it all and clears the flag again.
        tRobot.vPollCommands();
        ASSERT_TRUE(g_bRobotRunning.load());
        tRobot.vStep();
        EXPECT_FALSE(g_bRobotRunning.load()) << "nothing waits after the item";
        EXPECT_EQ(tRobot.iResultCount(), static_cast<int>(aWant.size()));
    }
    // The installed clock is a local variable, so it must be taken out before the test returns.
    N_Platform::vSetClock(nullptr);
    EXPECT_EQ(aFSPotentialKeys(3), aWant);
    T_RobotItems aBack;
    ASSERT_TRUE(bReadRobotItems(aBack, 0));
    EXPECT_STREQ(aBack[0].tSchedule.szDone, "12/17 14:00");
    std::ifstream f(sNative("Robot/ROBOT.LOG"), std::ios::binary);
    std::string sLog((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    char sz[100];
    // Screen, item and group are stored from 0 and logged from 1: screen 0 and item 0 appear as 1,
    // and group 3 as 4.
    std::snprintf(sz, sizeof sz, "螢幕編號[1] 項目[1]：儲存潛力股編號[4]，選股結果[%d]支，完成時間[12/17 14:00]\r\n",
                  static_cast<int>(aWant.size()));
    EXPECT_EQ(sLog, sz);
    EXPECT_FALSE(std::filesystem::exists(sNative("SYSTEM/TODAY.RST"))) << "the caches are deleted after the run";
}
