#include "kernel/CommoditySet.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

T_StockInfoKeys tKey(uint8_t byMonth, uint16_t wIndex, uint8_t byRoute) {
    T_StockInfoKeys k;
    k.vSetNew(byRoute, wIndex, byMonth);
    return k;
}

std::vector<int> vMonths(const std::vector<T_StockInfoKeys>& v) {
    std::vector<int> r;
    for (const T_StockInfoKeys& k : v) r.push_back(k.abyKey[0] * 1000 + k.abyKey[3]);
    return r;
}

// Months tell the keys apart: month * 1000 + route.
const std::vector<T_StockInfoKeys> kKernel = {tKey(1, 0x1200, 0x34), tKey(2, 0x0001, 0x40), tKey(3, 0x1300, 0x35),
                                              tKey(4, 0x0002, 0x40), tKey(5, 0x1200, 0x34)};

TEST(CommodityCollect, MappingOrderByMode) {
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
        EXPECT_EQ(bOrderByMapping(kKernel, c.vIndex, c.vStock, c.iMode, v), c.bResult) << c.pszCase;
        EXPECT_EQ(vMonths(v), c.vExpected) << c.pszCase;
    }
}

TEST(CommodityCollect, BothKernels) {
    const std::vector<T_StockInfoKeys> vTfe = {tKey(1, 0x1200, 0x34), tKey(2, 0x1300, 0x35)};
    const std::vector<T_StockInfoKeys> vTwi = {tKey(3, 0x1300, 0x35), tKey(4, 0x1400, 0x36)};
    std::vector<T_StockInfoKeys> v;
    bMergeByMapping(vTfe, vTwi, {"35,1300"}, COLLECT_ALL, v);
    EXPECT_EQ(vMonths(v), (std::vector<int>{1052, 2053, 3053, 4054}));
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
    EXPECT_EQ(t.dwEnd, 1550u);
    clock.m_dwTick = 1549;
    EXPECT_FALSE(bDeadlinePassed(t));
    clock.m_dwTick = 1550;
    EXPECT_TRUE(bDeadlinePassed(t));
    t.dwEnd = 0xFFFFFFF0u;
    clock.m_dwTick = 0x00000100u;
    EXPECT_TRUE(bDeadlinePassed(t));
    N_Platform::vSetClock(nullptr);
}

TEST(CommodityFilePath, FoldersAndFileNames) {
    const auto root = std::filesystem::temp_directory_path() / ("twquote-cpath-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    N_Platform::vSetDataRoot(root.string());
    C_CommodityFilePath tData("DATA");
    EXPECT_EQ(tData.sFolder(), "DATA\\");
    EXPECT_TRUE(std::filesystem::is_directory(root / "DATA"));
    C_CommodityFilePath tJp("JP\\SUB\\", ".JP");
    EXPECT_EQ(tJp.sFolder(), "JP\\SUB\\");
    EXPECT_TRUE(std::filesystem::is_directory(root / "JP" / "SUB"));
    EXPECT_EQ(tJp.szGetPath("2330", 255), "JP\\SUB\\2330.JP");
    EXPECT_EQ(tJp.szGetPath("TXF", 95), "JP\\SUB\\TXF.5");
    EXPECT_EQ(tData.szGetPath("2330", 255), "DATA\\2330");
    // A folder ending in a character whose trail byte is '\' still gets its separator.
    C_CommodityFilePath tBig5("許");
    EXPECT_EQ(tBig5.sFolder(), std::string("許") + "\\");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
