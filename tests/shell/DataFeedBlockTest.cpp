// The data-feed block outside programs read: its text lines, the capacity
// word of whoever created the block, and the station of a missing file.
#include "shell/DataFeedBlock.h"

#include "foundation/ProgramFolders.h"
#include "platform/SharedMemory.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

namespace {

class DataFeedBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the scope keeps test processes that run side by side from opening each
        // other's block.
        N_Platform::vSetSharedObjectScope("tq-test." + std::to_string(::getpid()) + ".");
        vSetStationNumbers(T_StationNumbers{});
        m_sAddress = g_tConfig.sIpAddr;
        g_tConfig.sIpAddr = "10.1.2.3";
    }
    void TearDown() override {
        // The block is closed while the test scope still applies; the scope goes back to empty
        // last.
        vCloseDataFeedBlock();
        vSetServerIpSource(nullptr);
        g_tConfig.sIpAddr = m_sAddress;
        N_Platform::vSetSharedObjectScope("");
    }
    static uint32_t uCapacity(const N_Platform::C_SharedMemory& m) {
        const uint8_t* p = static_cast<const uint8_t*>(m.pView());
        // The bytes are joined lowest first. The top byte is widened to uint32_t before the shift,
        // since a value of 128 or more shifted by 24 would not fit an int.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
    }
    static std::string sText(const N_Platform::C_SharedMemory& m) {
        const char* p = static_cast<const char*>(m.pView()) + 4;
        // The length is bounded because a text that fills its area may have no terminating zero.
        return std::string(p, strnlen(p, kDataFeedTextSize));
    }
    std::string m_sAddress;
};

TEST_F(DataFeedBlockTest, TheBlockHoldsVersionStationAndServerLines) {
    vWriteDataFeedInfo();
    N_Platform::C_SharedMemory m;
    ASSERT_TRUE(m.bOpen(kDataFeedBlockName, kDataFeedBlockSize));
    // 1028 is the 4-byte capacity word plus 1024 bytes of text.
    EXPECT_EQ(m.uSize(), 1028u);
    EXPECT_EQ(uCapacity(m), 1024u);
    EXPECT_EQ(sText(m), "KivVer=TARN V6.37\nStation=-1\nTsIP=10.1.2.3\n") << "no user id file: station -1";
    // The third number, 33, is the one written as the station. The server source now takes
    // precedence over the configured address.
    vSetStationNumbers(T_StationNumbers{1, 2, 33});
    vSetServerIpSource([] { return std::string("192.168.0.9"); });
    vWriteDataFeedInfo();
    EXPECT_EQ(sText(m), "KivVer=TARN V6.37\nStation=33\nTsIP=192.168.0.9\n");
    EXPECT_EQ(uProgramVersionNumber(), 637u);
}

TEST_F(DataFeedBlockTest, TheCreatorsCapacityWordHoldsButNeverBeyondTheTextArea) {
    for (uint32_t uWord : {12u, 5000u}) {
        N_Platform::C_SharedMemory m;
        // Another party created the block first, with its own capacity word.
        ASSERT_TRUE(m.bOpen(kDataFeedBlockName, kDataFeedBlockSize + 64, [uWord](void* p, size_t) {
            // The word says 12 or 5000, and 64 marker bytes follow the text area. With 12 the text
            // stops after "KivVer=TARN "; with 5000 the limit stays at 1024.
            std::memcpy(p, &uWord, 4);
            std::memset(static_cast<char*>(p) + 4 + 1024, 'Q', 64);
        }));
        vWriteDataFeedInfo();
        EXPECT_EQ(uCapacity(m), uWord);
        const std::string s = sText(m);
        if (uWord == 12) EXPECT_EQ(s, "KivVer=TARN ");
        else EXPECT_EQ(s, "KivVer=TARN V6.37\nStation=-1\nTsIP=10.1.2.3\n");
        EXPECT_EQ(static_cast<const char*>(m.pView())[4 + 1024], 'Q') << "nothing written beyond the text area";
        // Both handles are closed so that the next turn creates the block afresh with its own
        // word.
        vCloseDataFeedBlock();
        m.vClose();
    }
}

}  // namespace
