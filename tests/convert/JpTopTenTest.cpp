// JP.TXT over hand-built JP\<code>.JP files: the day it ranks, the six lists
// with their header and lines, the sellers negated, and a folder that
// cannot take the file reported as a failure.
#include "convert/JpTopTen.h"

#include "chart/datasource/JpRecordFormat.h"
#include "convert/BarTextExport.h"
#include "download/FileArrReader.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace jptopten {

using namespace N_TextExport;

// Puts small day records under .\JP, runs the ranking over them and compares the resulting text,
// mostly as a whole file. The fixture empties .\JP and .\JPOUT around each test, so the day found
// and the stocks listed depend on what that test wrote. The data files must exist before the day
// is asked for, because the day comes from CONVDATE or, without it, from stock 2002's records.
void vWriteJp(const std::string& sCode, const std::vector<T_JP_DATA>& v) {
    std::filesystem::create_directories(N_Platform::sNativePath(".\\JP"));
    ASSERT_TRUE(bWriteLinearFileArr(".\\JP\\" + sCode + ".JP", v.data(), static_cast<int>(v.size()), sizeof(T_JP_DATA)));
}

std::string sReadNative(const std::string& sWinPath) {
    std::ifstream in(N_Platform::sNativePath(sWinPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

T_ExportCommodity tStock(const char* pszCode, const char* pszName) {
    T_ExportCommodity t;
    t.sCode = pszCode;
    t.sName = pszName;
    return t;
}

class JpTopTenTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* psz : {".\\JP", ".\\JPOUT"}) {
            std::error_code ec;
            // The error_code overload keeps a folder that is not there from throwing.
            std::filesystem::remove_all(N_Platform::sNativePath(psz), ec);
        }
        // .\JP stays absent, which the first day check relies on to get 0.
        std::filesystem::create_directories(N_Platform::sNativePath(".\\JPOUT"));
    }
    void TearDown() override { SetUp(); }
};

TEST_F(JpTopTenTest, DayFromConvDateElseStock2002) {
    EXPECT_EQ(0, iJPTopTenDay());
    vWriteJp("2002", {{100, 0, 0, 0}, {101, 0, 0, 0}});
    EXPECT_EQ(101, iJPTopTenDay());
    std::vector<int16_t> vDays{99, 100};
    // Two entries of two bytes each. The last one, 100, wins although stock 2002 already reaches
    // 101.
    ASSERT_TRUE(bWriteLinearFileArr(".\\JP\\CONVDATE", vDays.data(), 2, 2));
    EXPECT_EQ(100, iJPTopTenDay());
}

TEST_F(JpTopTenTest, SixListsOfTheDay) {
    vWriteJp("2002", {{100, 0, 0, 0}, {101, 0, 0, 0}});
    vWriteJp("2330", {{100, 999, 999, 999}, {101, 50, -7, 3}});
    vWriteJp("2317", {{101, -20, 4, -9}});
    vWriteJp("2303", {{101, 5, 0, 12}});
    vWriteJp("1101", {{100, 800, 800, 800}});  // nothing on the day: in no list
    // The blank after 2330 must not reach the file name or the printed code.
    const std::vector<T_ExportCommodity> v{tStock("2330 ", "台積電"), tStock("2317", "鴻海"), tStock("2303", "聯電"),
                                           tStock("1101", "台泥"), tStock("2002", "中鋼")};
    ASSERT_TRUE(bExportJPTopTen(".\\JPOUT", v));
    // Each selling list is its buying list read backwards with the signs turned, ties included:
    // 2303 and 2002 both have 0 in the second pair and swap places. With fewer than ten stocks,
    // buyers also appear among the sellers, as 2330 does with -50.
    const std::string sWant =
        "外資買超前10名\r\n排名,股名,代號,張數\r\n1,台積電,2330,50\r\n2,聯電,2303,5\r\n3,中鋼,2002,0\r\n4,鴻海,2317,-20\r\n"
        "\r\n外資賣超前10名\r\n排名,股名,代號,張數\r\n1,鴻海,2317,20\r\n2,中鋼,2002,0\r\n3,聯電,2303,-5\r\n4,台積電,2330,-50\r\n"
        "\r\n投信買超前10名\r\n排名,股名,代號,張數\r\n1,鴻海,2317,4\r\n2,聯電,2303,0\r\n3,中鋼,2002,0\r\n4,台積電,2330,-7\r\n"
        "\r\n投信賣超前10名\r\n排名,股名,代號,張數\r\n1,台積電,2330,7\r\n2,中鋼,2002,0\r\n3,聯電,2303,0\r\n4,鴻海,2317,-4\r\n"
        "\r\n自營商買超前10名\r\n排名,股名,代號,張數\r\n1,聯電,2303,12\r\n2,台積電,2330,3\r\n3,中鋼,2002,0\r\n4,鴻海,2317,-9\r\n"
        "\r\n自營商賣超前10名\r\n排名,股名,代號,張數\r\n1,鴻海,2317,9\r\n2,中鋼,2002,0\r\n3,台積電,2330,-3\r\n4,聯電,2303,-12\r\n";
    EXPECT_EQ(sWant, sReadNative(".\\JPOUT\\JP.TXT"));
}

// Stock 3000+i gets (i - 7) * 10, so 3000 has -70 and 3013 has 60. Ten buyers run from 60 down to
// -30 (3004), ten sellers from 70 down to -20 (3009).
TEST_F(JpTopTenTest, TenOfManyMostNegativeSellerFirst) {
    std::vector<T_ExportCommodity> v;
    for (int i = 0; i < 14; ++i) {
        const std::string sCode = std::to_string(3000 + i);
        vWriteJp(sCode, {{7, (i - 7) * 10, 0, 0}});
        v.push_back(tStock(sCode.c_str(), "x"));
    }
    // No 2002 file exists here, so CONVDATE has to supply day 7.
    std::vector<int16_t> vDays{7};
    ASSERT_TRUE(bWriteLinearFileArr(".\\JP\\CONVDATE", vDays.data(), 1, 2));
    const std::string s = sJPTopTenText(vJPTopTenRows(iJPTopTenDay(), v));
    const size_t uSell = s.find("外資賣超前10名");
    ASSERT_NE(std::string::npos, uSell);
    // Cut before the selling title, since 3003 does belong in that list.
    const std::string sBuy = s.substr(0, uSell);
    EXPECT_NE(std::string::npos, sBuy.find("1,x,3013,60\r\n"));
    EXPECT_NE(std::string::npos, sBuy.find("10,x,3004,-30\r\n"));
    EXPECT_EQ(std::string::npos, sBuy.find("3003")) << "only ten lines";
    const std::string sSell = s.substr(uSell, s.find("投信買超前10名") - uSell);
    EXPECT_NE(std::string::npos, sSell.find("1,x,3000,70\r\n"));
    EXPECT_NE(std::string::npos, sSell.find("10,x,3009,-20\r\n"));
    EXPECT_EQ(std::string::npos, sSell.find("3010"));
}

TEST_F(JpTopTenTest, AFolderThatCannotTakeTheFileFails) {
    vWriteJp("2330", {{101, 50, -7, 3}});
    const std::vector<T_ExportCommodity> v{tStock("2330", "台積電")};
    EXPECT_FALSE(bExportJPTopTen(".\\JPOUT\\missing", v));
    // The temporary stream closes at the end of this statement, so the plain file exists before
    // the export tries to use it as a folder.
    std::ofstream(N_Platform::sNativePath(".\\JPOUT\\file")) << "x";
    EXPECT_FALSE(bExportJPTopTen(".\\JPOUT\\file", v));
    std::filesystem::create_directories(N_Platform::sNativePath(".\\JPOUT\\JP.TXT"));
    EXPECT_FALSE(bExportJPTopTen(".\\JPOUT", v)) << "JP.TXT is a folder";
}

}  // namespace jptopten
