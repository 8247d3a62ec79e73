// The new-high and new-low counts: the data kind by market and id with the
// traces of an unknown id, the 60-day column looked up by the record's day,
// a missing day or no reader giving 0, records added later getting no
// count, the range from 0, a line marked EMA still a simple average.
#include "chart/indicators/NewHighLowChart.h"

#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "support/TraceCapture.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class C_FakeHly : public I_HlyReader {
public:
    bool bLoadHlyKind(int iKind, T_HlyDayMap& rDays) override {
        rDays.clear();
        vKinds.push_back(iKind);
        for (int d : {20000, 20002}) {
            T_HlyDay t;
            for (int k = 0; k < 7; ++k) t.auCounts[k] = static_cast<uint32_t>(100 * iKind + 10 * k + d - 20000);
            rDays[d] = t;
        }
        return true;
    }
    std::vector<int> vKinds;
};

class NewHighLow : public C_ChartScreenTest {
protected:
    void SetUp() override {
        C_ChartScreenTest::SetUp();
        vSetHlyReader(&m_oReader);
    }
    void TearDown() override {
        vSetHlyReader(nullptr);
        C_ChartScreenTest::TearDown();
    }
    C_FakeHly m_oReader;
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(NewHighLow, TheSixtyDayCountOfTheRecordsDay) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    for (int d : {20000, 20001, 20002}) oDoc.m_vRecords.push_back(tBar(86400 * d + 43200, 10));
    C_QE_HL c(&oDoc, m_tSection, "創新高", 223);
    EXPECT_EQ(c.iChartId(), 223);
    c.vCompute(0);
    // Kind 0 (listed new highs); column 60 is the fifth; day 20001 is missing.
    EXPECT_EQ(c.rCounts(), (std::vector<float>{40, 0, 42}));
    EXPECT_EQ(c.rSeries(0), c.rCounts());
    // Records added afterwards get no count.
    oDoc.m_vRecords.push_back(tBar(86400 * 20003 + 43200, 10));
    c.vCompute(0);
    EXPECT_EQ(c.rSeries(0).size(), 3u);
    c.vRecalcRange(0, 3);
    EXPECT_EQ(c.tMin().fValue, 0) << "the range starts at 0";
    EXPECT_EQ(c.tMax().fValue, 42);
}

TEST_F(NewHighLow, TheDataKindAndTheTracesOfAnUnknownId) {
    struct Case {
        int iMarket;
        bool bComposite;
        int iId, iKind;
        const char* pszTrace;
    };
    const Case cases[] = {
        {0, false, 223, 0, nullptr}, {0, false, 224, 1, nullptr}, {0, false, 225, 0, "◢█◣STK 亂傳什麼東西？[225]"},
        {1, false, 223, 2, nullptr}, {1, true, 224, 3, nullptr},  {1, false, 99, 2, "◢█◣OTC 亂傳什麼東西？[99]"},
        {0, true, 223, 6, nullptr},  {5, false, 223, 6, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.iMarket) + (k.bComposite ? " composite " : " ") + std::to_string(k.iId));
        C_TraceCapture oTrace;
        EXPECT_EQ(C_QE_HL::iDataKindOf(k.iMarket, k.bComposite, k.iId), k.iKind);
        bool bSeen = false;
        for (const std::string& s : oTrace.vLines()) bSeen |= s.find("亂傳什麼東西") != std::string::npos;
        EXPECT_EQ(bSeen, k.pszTrace != nullptr);
        if (k.pszTrace) EXPECT_TRUE(oTrace.bHasLineStarting(k.pszTrace)) << k.pszTrace;
    }
}

// The listed market keeps its counts once the document has linked another
// one (range statistics, a box of another commodity); a world index has none.
TEST_F(NewHighLow, TheKindOfTheDocumentsOwnCommodity) {
    struct Case {
        const char* pszWhat;
        C_Commodity oCommodity;
        bool bLinkOther;
        int iKind;
    };
    const Case cases[] = {
        {"listed stock", oTestStock("2330"), false, 0},
        {"listed stock with a linked document", oTestStock("2330"), true, 0},
        {"world index", oTestWorld("DJI", 1584), false, 6},
        {"world index with a linked document", oTestWorld("DJI", 1584), true, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pszWhat);
        C_FakeTekDoc oDoc(k.oCommodity);
        oDoc.m_vRecords.push_back(tBar(86400 * 20000 + 43200, 10));
        if (k.bLinkOther) {
            ASSERT_NE(oDoc.pGetLinkedDoc(oTestStock("1101")), &oDoc);
            ASSERT_NE(oDoc.pNextDoc(), nullptr);
        }
        C_QE_HL c(&oDoc, m_tSection, "創新高", 223);
        EXPECT_EQ(c.iKind(), k.iKind);
        if (k.iKind == 0) EXPECT_EQ(c.rCounts(), (std::vector<float>{40})) << "the listed 60-day count";
    }
}

TEST_F(NewHighLow, WithoutTheReaderEveryCountIsZeroAndEmaIsSimple) {
    vSetHlyReader(nullptr);
    C_FakeTekDoc oDoc(oTestCommodity(1));
    for (int d = 0; d < 10; ++d) oDoc.m_vRecords.push_back(tBar(86400 * (20000 + d) + 43200, 10));
    C_QE_HL a(&oDoc, m_tSection, "創新高", 223);
    a.vCompute(0);
    EXPECT_EQ(a.rSeries(0), std::vector<float>(10, 0));
    vSetHlyReader(&m_oReader);
    bIniSetValue(C_IniKey(m_tSection, "參數 創新低"), "$ 2 1 14 0 1 2 10 0 1 * 1 1");
    C_QE_HL b(&oDoc, m_tSection, "創新低", 224);
    b.vCompute(0);
    // Kind 1: days 20000 and 20002 count 140 and 142; the 2-bar line is a simple average.
    EXPECT_FLOAT_EQ(b.rSeries(1)[1], 70);
    EXPECT_FLOAT_EQ(b.rSeries(1)[2], 71);
    char sz[20];
    b.pArgs()->vRowText(0, sz, sizeof sz);
    EXPECT_STREQ(sz, "Count");
}

}  // namespace
