// The user-list path of the text export's dialogue, from the data menu on:
// the list file's name, an empty list, the refusal of emerging minutes, a
// backwards range and one file per day in the working folder.
#include "ExportNameTable.h"

#include "convert/TextExportEntry.h"

#include "support/DialogTestHost.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"

#include "display/InputQueue.h"
#include "foundation/StockInfoKeys.h"
#include "frame/FunctionMenus.h"
#include "history/HisKinds.h"
#include "lists/HistoryDateRange.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace userlistpath {

using namespace N_TextExport;

constexpr int kDay = 19727;  // 2024-01-05

class C_KeyMenus : public N_Frame::I_PopMenuRunner {
public:
    bool bRunPopMenu(const std::string&, const std::string&, int, int, int& iKey) override {
        if (m_dKeys.empty()) return false;
        iKey = m_dKeys.front();
        m_dKeys.pop_front();
        return iKey != 0;
    }
    std::deque<int> m_dKeys;
};

class C_QuietHost : public I_InputHost {
public:
    int iCurrentScreenIndex() override { return 0; }
    void vFlushScreen() override {}
    void vFlushScreenLocked() override {}
    void vSleep(uint32_t) override {}
};

// The range the dialog hands back, and the bounds it was offered.
int g_iPickFrom = 0, g_iPickTo = 0, g_iOfferedFirst = 0, g_iOfferedLast = 0;
bool bPickRange(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    g_iOfferedFirst = iFirst;
    g_iOfferedLast = iLast;
    iStart = g_iPickFrom;
    iEnd = g_iPickTo;
    return true;
}

T_StockInfoKeys tKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

std::string sReadFile(const std::string& sWinPath) {
    std::ifstream in(N_Platform::sNativePath(sWinPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class UserListPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        std::filesystem::remove_all(N_Platform::sNativePath(".\\HIS"), ec);
        vRemoveListFiles();
        exporttest::vInstallRows({{0, "2330", "台積電"}, {0, "2303", "聯電"}});
        vCreateInputQueues(1);
        vSetInputHost(&m_host);
        N_Frame::vSetPopMenuRunner(&m_menus);
        vSetDateRangeRunner(&bPickRange);
        T_TextExportHooks t;
        t.fnError = [this](const std::string& s) { m_vErrors.push_back(s); };
        t.fnStatus = [this](const std::string& s) { m_vStatus.push_back(s); };
        t.fnChooseUserList = [] { return 0; };
        t.fnLoadUserList = [this](const std::string& sFile, std::vector<T_StockInfoKeys>& v) {
            m_vFiles.push_back(sFile);
            v = m_vKeys;
            return true;
        };
        vSetTextExportHooks(t);
        KIV::DayHisFile f(false);
        ASSERT_TRUE(f.bOpen("2330"));
        std::vector<KIV::DayRecord46> v(3);
        for (int i = 0; i < 3; ++i) {
            v[i].m_Key = static_cast<int16_t>(kDay - 2 + i);
            v[i].m_aValue[0] = 60000 + i;
            v[i].m_aValue[4] = 10;
        }
        ASSERT_EQ(3, f.iWrite(v.data(), 3));
    }
    void TearDown() override {
        vSetTextExportHooks({});
        vSetDateRangeRunner(nullptr);
        N_Frame::vSetPopMenuRunner(nullptr);
        vSetInputHost(nullptr);
        vFreeNameTables();
        vRemoveListFiles();
    }
    static void vRemoveListFiles() {
        for (int d = kDay - 3; d <= kDay + 1; ++d)
            for (const char* pszKind : {"D", "M"}) {
                char sz[32];
                std::snprintf(sz, sizeof sz, ".\\%d%s0.TXT", d - 19727 + 1130105, pszKind);
                std::remove(N_Platform::sNativePath(sz).c_str());
            }
    }
    // Data item, 自選股 (its market letter), then leaving.
    void vRun(int iItemKey, int iMarketKey) {
        m_menus.m_dKeys = {iItemKey, iMarketKey, '8'};
        EXPECT_EQ(27, iRunTextExport());
    }
    C_QuietHost m_host;
    C_KeyMenus m_menus;
    std::vector<std::string> m_vErrors, m_vStatus, m_vFiles;
    std::vector<T_StockInfoKeys> m_vKeys;
};

TEST_F(UserListPathTest, ABackwardsRangeWritesOneDayFilePerDayOfList0) {
    m_vKeys = {tKey(0, 1), tKey(0, 2)};
    g_iPickFrom = kDay;
    g_iPickTo = kDay - 1;
    vRun('1', 'E');
    EXPECT_EQ(std::vector<std::string>{"USERST0.DAT"}, m_vFiles);
    EXPECT_EQ(kDay - 2, g_iOfferedFirst);
    EXPECT_EQ(kDay, g_iOfferedLast);
    EXPECT_TRUE(m_vErrors.empty());
    EXPECT_EQ("轉換文字檔成功", m_vStatus.back());
    EXPECT_EQ("113-0105\r\n 代碼    股            名        收          開          高          低          量\r\n"
              "2330    台積電                600.02        0.00        0.00        0.00          10  \r\n"
              "2303    聯電              \r\n",
              sReadFile(".\\1130105D0.TXT"));
    EXPECT_NE(std::string::npos, sReadFile(".\\1130104D0.TXT").find("600.01"));
    EXPECT_TRUE(sReadFile(".\\1130103D0.TXT").empty());
}

TEST_F(UserListPathTest, AnEmptyListSaysSoAndWritesNothing) {
    g_iPickFrom = g_iPickTo = kDay;
    vRun('1', 'E');
    EXPECT_EQ(std::vector<std::string>{"該組自選股內無商品"}, m_vErrors);
    EXPECT_TRUE(sReadFile(".\\1130105D0.TXT").empty());
}

TEST_F(UserListPathTest, MinutesAreRefusedWhenTheFirstCommodityIsEmerging) {
    m_vKeys = {tKey(112, 7), tKey(0, 1)};
    g_iPickFrom = g_iPickTo = kDay;
    vRun('2', '4');
    EXPECT_EQ(std::vector<std::string>{"目前不提供興櫃分線"}, m_vErrors);
    EXPECT_TRUE(sReadFile(".\\1130105M0.TXT").empty());
}

}  // namespace userlistpath

namespace userlistmenu {

using namespace N_TextExport;

class C_KeyMenus : public N_Frame::I_PopMenuRunner {
public:
    bool bRunPopMenu(const std::string&, const std::string&, int, int, int& iKey) override {
        if (m_dKeys.empty()) return false;
        iKey = m_dKeys.front();
        m_dKeys.pop_front();
        return iKey != 0;
    }
    std::deque<int> m_dKeys;
};

// The export's own list menu, run on a fresh user folder: the names it
// leaves in USERID.DAT are those every other list menu writes and reads.
class UserListMenuTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        N_Frame::vSetPopMenuRunner(&m_menus);
        T_TextExportHooks t;
        t.fnError = [](const std::string&) {};
        t.fnStatus = [](const std::string&) {};
        vSetTextExportHooks(t);
    }
    void TearDown() override {
        vSetTextExportHooks({});
        N_Frame::vSetPopMenuRunner(nullptr);
        guitest::C_DialogTest::TearDown();
    }
    C_KeyMenus m_menus;
};

TEST_F(UserListMenuTest, ALeftListMenuStoresTheSelfSelectedDefaultNames) {
    m_menus.m_dKeys = {'1', 'E', '8'};
    vScript({{27}});
    EXPECT_EQ(27, iRunTextExport());
    EXPECT_TRUE(bEndedByScript());
    C_DataSet ds;
    ASSERT_TRUE(bLoadDataSetFile(sWindowSystemFile("USERID.DAT").c_str(), ds, ""));
    C_DataSetTable* t = ds.pFindTable("多重自選股名稱");
    ASSERT_NE(nullptr, t);
    std::vector<std::string> v;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) v.push_back(r.tGetCell("名稱").sGetString());
    EXPECT_EQ(std::vector<std::string>(10, "多重自選股"), v);
}

}  // namespace userlistmenu
