// The outside-program services over the commodity objects of the kernels:
// the request service's answers and the DDE server's values from a fake
// kernel's records and ticks.
#include "app/KernelQuoteSources.h"
#include "app/ScreenLayerServices.h"

#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "platform/SharedMemory.h"
#include "shell/TarnDllService.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The one way the tests name a commodity: the fake kernel's maps and the locators both take their
// key from here, so a test finds a record only by the same kind and code it was stored under.
T_StockInfoKeys tOld(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// Opens the inherited kernel list to the test. The list takes the bare pointer, so the kernel
// added must outlive its use through the manager.
class C_OneKernelManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

class KernelQuoteSourcesTest : public ::testing::Test {
protected:
    // The process id in the scope name keeps two runs of this program at once off each other's
    // shared objects. One stock is set up, with a record and three ticks; code 9999 is left out of
    // both the directory and the kernel for the not-found cases.
    void SetUp() override {
        N_Platform::vSetSharedObjectScope("tq-test." + std::to_string(::getpid()) + ".");
        m_tNames.vAdd(0, 2330, "2330", "台積電", 2);
        m_tStock.m_mRecords[tOld(0, 2330)] = {"2330", "台積電", 5000, 0, 0, 0.0, true};
        m_tStock.m_mSeries[tOld(0, 2330)].vToday = {{90000, 100}, {90005, 101}, {90010, 99}};
        m_tManager.vAdd(&m_tStock);
        N_ApKernel::vSetLookupManager(&m_tManager);
    }
    // The lookup manager is a global pointer to a member of this fixture, so it is cleared before
    // the fixture is destroyed.
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        N_Platform::vSetSharedObjectScope("");
    }
    // Gives "-" when the service refuses the request, which keeps a refusal apart from an answer
    // without a value.
    std::string sAsk(C_TarnDllService& s, const std::string& sRequest) {
        std::vector<std::string> v;
        vSplitFields(sRequest, v);
        std::string sAnswer;
        return s.bBuildAnswer(v, sAnswer) ? sAnswer : "-";
    }
    C_FakeNameDirectory m_tNames;
    C_FakeRecordKernel m_tStock{"上市", 0, "TW"};
    // Declared after m_tStock, so it is destroyed first and its list never outlives the kernel it
    // points to.
    C_OneKernelManager m_tManager;
};

TEST_F(KernelQuoteSourcesTest, RequestsReadTheRecordAndTheTicks) {
    C_KernelQuoteSources tSources;
    C_TarnDllService s;
    struct T_Case {
        const char* pszRequest;
        const char* pszAnswer;
    } const cases[] = {
        {"GET,A,1,SYMBOLNAME,2330", "A,1,台積電"},
        {"GET,A,2,CURVALUE,2330,成交價", "A,2,5000"},
        {"GET,A,3,TICKSIZE,2330", "A,3,3"},
        {"GET,A,4,TICKVALUE,2330,1,時間", "A,4,90005"},
        {"GET,A,5,SYMBOLNAME,9999", "A,5"},
    };
    // Tick positions count from 0: position 1 of the times 90000, 90005, 90010 gives 90005. The
    // unknown code 9999 is still answered, with the request's id and no value: "A,5", not "-".
    for (const auto& c : cases) EXPECT_EQ(sAsk(s, c.pszRequest), c.pszAnswer) << c.pszRequest;
    const T_FakeSeries& t = m_tStock.m_mSeries[tOld(0, 2330)];
    EXPECT_EQ(t.iLocks, t.iUnlocks) << "every tick access is closed again";
    // Without this check the equality above would also hold at 0 == 0, when no request had reached
    // the ticks.
    EXPECT_GT(t.iLocks, 0);
}

TEST_F(KernelQuoteSourcesTest, DdeLinksReadTheRecordAndSeeItsChanges) {
    C_KernelQuoteSources tSources;
    C_DdeTopicMap tMap;
    ASSERT_TRUE(tMap.bConnectTopic("2330"));
    EXPECT_FALSE(tMap.bConnectTopic("9999"));
    ASSERT_TRUE(tMap.bStartAdvise("2330", "TRADE"));
    std::vector<std::pair<std::string, std::string>> v;
    // A link just started counts as changed, so the first collection reports it though the record
    // has not moved.
    tMap.bCollectChanged(v);
    ASSERT_EQ(v.size(), 1u);
    std::string sText;
    ASSERT_TRUE(tMap.bFormatValue("2330", "TRADE", sText));
    EXPECT_EQ(sText, "5000") << "the fake layout has no decimal places";
    v.clear();
    tMap.bCollectChanged(v);
    EXPECT_TRUE(v.empty()) << "unchanged";
    // The price is changed straight in the fake's map and nobody is told, so the collection has to
    // find the change from 5000 to 5010 by reading the record again.
    m_tStock.m_mRecords[tOld(0, 2330)].iPrice = 5010;
    tMap.bCollectChanged(v);
    ASSERT_EQ(v.size(), 1u) << "the changed price is announced";
    ASSERT_TRUE(tMap.bFormatValue("2330", "TRADE", sText));
    EXPECT_EQ(sText, "5010");
}

// The commodity box's name comes from the same commodity objects.
TEST_F(KernelQuoteSourcesTest, TheCommodityBoxNameComesFromTheKernels) {
    // No C_KernelQuoteSources is made here: the name has to be found with what SetUp installed. A
    // key without a commodity gives an empty name.
    C_AppBoxServices b;
    T_CommodityLocator t;
    t.iRow = 0;
    t.tKey = tOld(0, 2330);
    EXPECT_EQ(b.sCommodityName(t), "台積電");
    t.tKey = tOld(0, 9999);
    EXPECT_EQ(b.sCommodityName(t), "");
}

}  // namespace
