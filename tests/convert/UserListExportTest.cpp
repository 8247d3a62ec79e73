// The user-list export: file names in the working folder, each commodity's
// own kind (a "7005" contract: three decimals in a day line, two in a minute
// block) and the screen kept alive once per commodity.
#include "convert/BarTextExport.h"

#include "display/InputQueue.h"
#include "history/HisKinds.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace N_TextExport;

constexpr int kListDay = 19727;

std::string sReadList(const std::string& sWinPath) {
    std::ifstream in(N_Platform::sNativePath(sWinPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class C_CountingHost : public I_InputHost {
public:
    int iCurrentScreenIndex() override { return 0; }
    void vFlushScreen() override {}
    void vFlushScreenLocked() override {}
    void vSleep(uint32_t) override { ++m_iSleeps; }
    int m_iSleeps = 0;
};

// A history file written as raw bytes: header {8, record size, count}, records.
template <class Record>
void vRawHistory(const std::string& sWinFolder, const std::string& sFile, const std::vector<Record>& v) {
    std::filesystem::create_directories(N_Platform::sNativePath(sWinFolder));
    FILE* f = std::fopen(N_Platform::sNativePath(sWinFolder + sFile).c_str(), "wb");
    ASSERT_NE(nullptr, f);
    const uint32_t h[3] = {8, sizeof(Record), static_cast<uint32_t>(v.size())};
    std::fwrite(h, sizeof h, 1, f);
    std::fwrite(v.data(), sizeof(Record), v.size(), f);
    std::fclose(f);
}

class UserListExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        std::filesystem::remove_all(N_Platform::sNativePath(".\\HIS"), ec);
        vCreateInputQueues(1);
        vSetInputHost(&m_host);
        m_tFuture.sCode = "7005A";
        m_tFuture.sName = "小型期";
        m_tFuture.iKind = 4;
        m_tFuture.aKey = {0x01, 0x34, 0x12, 0x05};
        KIV::DayRecord46 d;
        d.m_Key = kListDay;
        d.m_aValue[0] = 17683890;
        d.m_aValue[4] = 7;
        vRawHistory(".\\HIS\\DAY\\future\\05\\1234\\", "01", std::vector<KIV::DayRecord46>{d});
        KIV::MinRecord32 m;
        m.m_Key = kListDay * 1440 + 525;
        m.m_aValue[0] = 17683890;
        m.m_aValue[4] = 3;
        vRawHistory(".\\HIS\\MIN5\\future\\05\\1234\\", "01", std::vector<KIV::MinRecord32>{m});
    }
    void TearDown() override {
        vSetInputHost(nullptr);
        for (const char* psz : {".\\1130105D3.TXT", ".\\1130105M3.TXT"})
            std::remove(N_Platform::sNativePath(psz).c_str());
    }
    C_CountingHost m_host;
    T_ExportCommodity m_tFuture;
};

TEST_F(UserListExportTest, DayAndMinuteFilesOfAList) {
    T_ExportCommodity tStock;
    tStock.sCode = "2303";
    tStock.sName = "聯電";
    const std::vector<T_ExportCommodity> v{m_tFuture, tStock};
    T_InputQueue* pQueue = pInputQueue(0);
    ASSERT_NE(nullptr, pQueue);
    pQueue->vPush(T_InputEvent{'a'});
    pQueue->vPush(T_InputEvent{'b'});
    pQueue->vPush(T_InputEvent{'c'});
    ASSERT_TRUE(bExportUserListBars(kListDay, v, 1, 3));
    EXPECT_EQ("113-0105\r\n 代碼    股            名        收          開          高          低          量\r\n"
              "7005A   小型期             17683.890       0.000       0.000       0.000           7  \r\n"
              "2303    聯電              \r\n",
              sReadList(".\\1130105D3.TXT"));
    // One poll per commodity, one event each; keys do not stop the export.
    EXPECT_EQ(2, m_host.m_iSleeps);
    T_InputEvent ev;
    ASSERT_TRUE(pQueue->bPop(ev));
    EXPECT_EQ('c', ev.wCode);

    ASSERT_TRUE(bExportUserListBars(kListDay, {m_tFuture}, 2, 3));
    EXPECT_EQ("7005A  小型期          \r\n"
              "時 間       收          開          高          低          量\r\n"
              " 8:45    17683.89        0.00        0.00        0.00           3  \r\n"
              "\r\n",
              sReadList(".\\1130105M3.TXT"));
}

}  // namespace
