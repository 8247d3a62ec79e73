/*
 * Checks how commodity keys are gathered and ordered, how deadlines and data file paths are worked
 * out, and how a market's index is found. The ordering tests hand key lists straight to the merge
 * functions; the kernel tests go through a manager holding two fake kernels, with a fake record
 * link deciding which keys resolve. The market index tests add a fake name table and install the
 * lookup manager for the markets that need one. Clock, data root and lookup manager are
 * process-wide settings, so they must be set before the code that reads them runs.
 */
#include "kernel/CommoditySet.h"
#include "kernel/ApKernel.h"
#include "kernel/ContractName.h"
#include "kernel/KernelLookup.h"

#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"
#include "support/FakeTickLink.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Takes the month first and the route last, the reverse of vSetNew, so the arguments must not be
// passed on in the same order.
T_StockInfoKeys tKey(uint8_t byMonth, uint16_t wIndex, uint8_t byRoute) {
    T_StockInfoKeys k;
    k.vSetNew(byRoute, wIndex, byMonth);
    return k;
}

// Shortens a key to one number from its month byte and its route byte: month 1 with route 0x34
// gives 1052.
std::vector<int> vMonths(const std::vector<T_StockInfoKeys>& v) {
    std::vector<int> r;
    for (const T_StockInfoKeys& k : v) r.push_back(k.abyKey[0] * 1000 + k.abyKey[3]);
    return r;
}

// Months tell the keys apart: month * 1000 + route.
const std::vector<T_StockInfoKeys> kKernel = {tKey(1, 0x1200, 0x34), tKey(2, 0x0001, 0x40), tKey(3, 0x1300, 0x35),
                                              tKey(4, 0x0002, 0x40), tKey(5, 0x1200, 0x34)};

TEST(CommodityCollect, MappingOrderByMode) {
    // A row is the route and the index in hexadecimal, so "34,1200" stands for route 0x34 with
    // index 0x1200. It matches months 1 and 5 of kKernel, which follow each other in kernel order
    // at that row's place: 3053, 1052, 5052.
    const std::vector<std::string> vIndex = {"35,1300", "34,1200"};
    const std::vector<std::string> vStock = {"40,0002", "40,0001"};
    struct {
        const char* pszCase;
        std::vector<std::string> vIndex, vStock;
        int iMode;
        bool bResult;
        std::vector<int> vExpected;
    } const aCases[] = {
        {"all keys in kernel order", vIndex, vStock, COLLECT_ALL, true, {1052, 2064, 3053, 4064, 5052}},
        {"index futures in row order, others left out", vIndex, vStock, COLLECT_INDEX_FUTURES, true, {3053, 1052, 5052}},
        {"stock futures in their row order", vIndex, vStock, COLLECT_STOCK_FUTURES, true, {4064, 2064}},
        {"stock futures without their rows: what is left", vIndex, {}, COLLECT_STOCK_FUTURES, true, {2064, 4064}},
        {"no index-futures table: index mode takes all", {}, vStock, COLLECT_INDEX_FUTURES, true,
         {1052, 2064, 3053, 4064, 5052}},
        {"no index-futures table: stock mode finds nothing", {}, vStock, COLLECT_STOCK_FUTURES, false, {}},
        {"rows in lower case", {"35,1300"}, {}, COLLECT_INDEX_FUTURES, true, {3053}},
    };
    for (const auto& c : aCases) {
        std::vector<T_StockInfoKeys> v;
        // The result is false when no key was found; the vector is then empty.
        EXPECT_EQ(bOrderByMapping(kKernel, c.vIndex, c.vStock, c.iMode, v), c.bResult) << c.pszCase;
        EXPECT_EQ(vMonths(v), c.vExpected) << c.pszCase;
    }
}

TEST(CommodityCollect, BothKernels) {
    const std::vector<T_StockInfoKeys> vTfe = {tKey(1, 0x1200, 0x34), tKey(2, 0x1300, 0x35)};
    const std::vector<T_StockInfoKeys> vTwi = {tKey(3, 0x1300, 0x35), tKey(4, 0x1400, 0x36)};
    std::vector<T_StockInfoKeys> v;
    // The same vector is passed to each call without clearing, so the exact comparisons also show
    // that a call replaces the contents.
    bMergeByMapping(vTfe, vTwi, {"35,1300"}, COLLECT_ALL, v);
    EXPECT_EQ(vMonths(v), (std::vector<int>{1052, 2053, 3053, 4054}));
    // Rows decide the order before kernels do: "35,1300" first takes month 2 from the first list
    // and month 3 from the second, then "34,1200" takes month 1. Month 4 has no row and is left
    // out.
    bMergeByMapping(vTfe, vTwi, {"35,1300", "34,1200"}, COLLECT_INDEX_FUTURES, v);
    EXPECT_EQ(vMonths(v), (std::vector<int>{2053, 3053, 1052}));
    bMergeByMapping(vTfe, vTwi, {}, COLLECT_INDEX_FUTURES, v);
    EXPECT_EQ(vMonths(v), (std::vector<int>{1052, 2053, 3053, 4054}));
    bMergeByMapping(vTfe, vTwi, {"35,1300"}, COLLECT_STOCK_FUTURES, v);
    EXPECT_EQ(vMonths(v), (std::vector<int>{1052, 2053}));
}

TEST(CommodityDeadline, PassesAtItsEndAndAcrossTheWrap) {
    N_Platform::C_ManualClock clock;
    N_Platform::vSetClock(&clock);
    T_Deadline t;
    clock.m_dwTick = 1000;
    vSetDeadline(t, 10);
    // Ten units add 550 ms to tick 1000, so a unit is 55 ms here.
    EXPECT_EQ(t.dwEnd, 1550u);
    clock.m_dwTick = 1549;
    EXPECT_FALSE(bDeadlinePassed(t));
    // The end itself counts as passed.
    clock.m_dwTick = 1550;
    EXPECT_TRUE(bDeadlinePassed(t));
    // Tick 0x100 lies 272 ms after this end, though it is the smaller number. A plain comparison
    // would call the deadline open; the difference has to be taken modulo 2^32.
    t.dwEnd = 0xFFFFFFF0u;
    clock.m_dwTick = 0x00000100u;
    EXPECT_TRUE(bDeadlinePassed(t));
    N_Platform::vSetClock(nullptr);
}

TEST(CommodityFilePath, FoldersAndFileNames) {
    const auto root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_cpath"));
    std::filesystem::create_directories(root);
    // Must come before the path objects, whose constructors create their folders under this root.
    N_Platform::vSetDataRoot(root.string());
    C_CommodityFilePath tData("DATA");
    EXPECT_EQ(tData.sFolder(), "DATA\\");
    EXPECT_TRUE(std::filesystem::is_directory(root / "DATA"));
    C_CommodityFilePath tJp("JP\\SUB\\", ".JP");
    EXPECT_EQ(tJp.sFolder(), "JP\\SUB\\");
    EXPECT_TRUE(std::filesystem::is_directory(root / "JP" / "SUB"));
    // The number picks the extension: 255 keeps the one given to the constructor, 95 replaces it
    // with ".5". With no extension given, 255 adds none.
    EXPECT_EQ(tJp.szGetPath("2330", 255), "JP\\SUB\\2330.JP");
    EXPECT_EQ(tJp.szGetPath("TXF", 95), "JP\\SUB\\TXF.5");
    EXPECT_EQ(tData.szGetPath("2330", 255), "DATA\\2330");
    // A folder ending in a character whose trail byte is '\' still gets its separator.
    C_CommodityFilePath tBig5("許");
    EXPECT_EQ(tBig5.sFolder(), std::string("許") + "\\");
    // With an error code the removal does not throw, so a leftover folder cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace

namespace {

// The two futures kernels with their keys and ID-and-name records.
class C_KeyKernel : public C_FakeRecordKernel {
public:
    explicit C_KeyKernel(const char* pszName) : C_FakeRecordKernel(pszName) {}
    // Appends and leaves earlier contents alone, so keys of several kernels can be gathered in one
    // vector. The filters are ignored.
    void vGetAllKeys(std::vector<T_StockInfoKeys>& v, const char*, const char*) override {
        v.insert(v.end(), m_vKeys.begin(), m_vKeys.end());
    }
    // Also appends, so an emptied vector in a test is the work of the caller. The flag notes
    // whether both filters came as null.
    void vGetAllNameIDs(std::vector<T_NameID>& v, const char* p1, const char* p2) override {
        m_bNullFilters = !p1 && !p2;
        v.insert(v.end(), m_vNameIDs.begin(), m_vNameIDs.end());
    }
    std::vector<T_StockInfoKeys> m_vKeys;
    std::vector<T_NameID> m_vNameIDs;
    bool m_bNullFilters = false;
};
class C_Kernels : public N_ApKernel::C_ApKernel {
public:
    // Keeps the bare pointer without owning it; the kernel must live as long as the manager uses
    // it.
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

class CommodityKernels : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_tfe.m_vKeys = {tKey(1, 5, 0x10), tKey(2, 5, 0x10)};
        m_twi.m_vKeys = {tKey(3, 6, 0x11)};
        m_kernels.vAdd(&m_tfe);
        m_kernels.vAdd(&m_twi);
    }
    void TearDown() override {
        vRemoveRoot();
    }
    // Declared before the manager that points to them, so they are destroyed after it.
    C_KeyKernel m_tfe{"台指"}, m_twi{"摩根"};
    C_Kernels m_kernels;
};

TEST_F(CommodityKernels, NameIDsOfAKernelReplaceTheVector) {
    T_NameID a;
    a.iID = 464;
    a.sName = "DJI";
    m_twi.m_vNameIDs = {a};
    // Starts with three blank entries; a size of 1 afterwards proves that they were dropped and
    // not added to.
    std::vector<T_NameID> v(3);
    vGetKernelNameIDs(&m_kernels, "摩根", v);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].sName, "DJI");
    EXPECT_TRUE(m_twi.m_bNullFilters);
    vGetKernelNameIDs(&m_kernels, "沒有", v);
    EXPECT_TRUE(v.empty());
}

TEST_F(CommodityKernels, ContractsAreTheKeysThatResolve) {
    C_FakeTickLink link;
    // Months 1 and 3 get a record and month 2 does not, so two of the three kernel keys become
    // contracts, in the order of the kernels.
    for (const T_StockInfoKeys& k : {tKey(1, 5, 0x10), tKey(3, 6, 0x11)}) {
        T_Record& r = link.rNew(link.m_mFutures, k);
        vPutText(r, 192, "F");
    }
    C_CommoditySet set(&m_kernels);
    std::vector<C_ContractName> v;
    EXPECT_FALSE(set.bCollectContracts(v)) << "no record link";
    set.vSetRecordLink(&link);
    ASSERT_TRUE(set.bCollectContracts(v));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].rValueReader().rKey(), tKey(1, 5, 0x10));
    EXPECT_EQ(v[1].rValueReader().rKey(), tKey(3, 6, 0x11));
    EXPECT_TRUE(v[1].bBound());
    // With the records gone no key resolves, and the call reports false with an empty vector
    // although the kernels still list their keys.
    link.m_mFutures.clear();
    std::vector<C_ContractName> vNone;
    EXPECT_FALSE(set.bCollectContracts(vNone));
    EXPECT_TRUE(vNone.empty());
}

TEST(CommodityMarketIndex, LocatorOfEachMarketsIndex) {
    C_FakeNameDirectory d;
    d.vAdd(0, 0xFFE1, "1000", "加權");
    d.vAdd(1, 0xFFB1, "4000", "櫃指");
    d.vAdd(2, 77, "1000 X", "別類");  // found by "1000" only in kind 0
    EXPECT_EQ(wCodeOfKindText("1000", 0), 0xFFE1);
    EXPECT_EQ(wCodeOfKindText("1000 後", 0), 0xFFE1) << "cut at the blank";
    EXPECT_EQ(wCodeOfKindText("1000", 2), 0) << "a record of another kind";
    EXPECT_EQ(wCodeOfKindText(nullptr, 0), 0);
    struct {
        int32_t iType;
        uint16_t wKind, wCode;
    } const cases[] = {{0, 0, 0xFFE1}, {1, 1, 0xFFB1}, {2, 2, 0}, {5, 5, 0}};
    for (const auto& c : cases) {
        // The kind is set even when no index is found: type 2 gives kind 2 with code 0, because
        // the name table has no exact "1000" there.
        T_CommodityLocator t;
        t.vSetMarketIndex(c.iType);
        EXPECT_EQ(t.tKey.wKind(), c.wKind) << c.iType;
        EXPECT_EQ(t.tKey.wCode(), c.wCode) << c.iType;
    }
    // Markets 3 and 4: their index commodities resolved by code.
    C_FakeRecordKernel k("興櫃");
    k.m_mRecords[tOld(3, 12)] = {"9000", "興櫃指", 1, 0, 0, 0.0, true};
    k.m_mRecords[tOld(4, 13)] = {"7000", "權證指", 1, 0, 0, 0.0, true};
    d.vAdd(3, 12, "9000", "興櫃指");
    d.vAdd(4, 13, "7000", "權證指");
    C_Kernels m;
    m.vAdd(&k);
    // Kinds 3 and 4 need both the name table entry and a kernel record under the same key, so a
    // manager is installed for this part.
    N_ApKernel::vSetLookupManager(&m);
    for (const auto& [iType, tWant] : {std::pair{3, tOld(3, 12)}, std::pair{4, tOld(4, 13)}}) {
        T_CommodityLocator t;
        t.vSetMarketIndex(iType);
        EXPECT_EQ(t.tKey, tWant) << iType;
    }
    // The manager and its kernel are locals, so the global pointer is withdrawn before they go out
    // of scope.
    N_ApKernel::vSetLookupManager(nullptr);
    d.m_bLoaded = false;
    EXPECT_EQ(wCodeOfKindText("1000", 0), 0) << "no name table";
}

}  // namespace
