// The transfer of a download run over the command channel: the MODE
// answer, READ's status with the marks and packages it sets, DONE, the
// 5,000 ms window and the commands not read.
#include "download/DailyDownload.h"
#include "download/TeleTransfer.h"

#include "support/TeleTestSupport.h"

#include "foundation/Channel.h"
#include "foundation/Packages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string sBlock(const std::string& sText) { return sText + std::string(1, '\0'); }
std::string sReadBlock(const std::string& sName, int iStatus) {
    return sBlock(":READ " + sName) + std::string(1, static_cast<char>(iStatus));
}

class TeleTransfer : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        m_tServer.iOpenBroadcaster("Command to C_ExDB");
        g_bEmergencyDocArrived = false;
        g_bEmergyExeArrived = false;
        g_bEmergy1ExeArrived = false;
    }
    void vSend(const std::vector<std::string>& v) {
        for (const std::string& s : v) m_tServer.iSend(s.data(), static_cast<int>(s.size()));
    }
    N_System::N_Channel::C_Channel m_tServer;
    std::vector<std::string> m_vSent;
    C_TeleTransfer m_tTransfer{[this](const uint8_t* p, int n) { m_vSent.emplace_back(reinterpret_cast<const char*>(p), n); }};
    C_TraceCapture m_tTrace;
};

TEST_F(TeleTransfer, TheModeAnswerHoldsTheRequest) {
    const std::string s = C_TeleTransfer::sModeAnswer(19726, 19727, 132);
    const std::string sExpected("MODE\0\x84\x00\x0e\x4d\x0f\x4d" "VEXATIME\0", 20);
    EXPECT_EQ(s, sExpected);
}

TEST_F(TeleTransfer, SessionsEndByDoneErrorOrSilence) {
    struct Case {
        const char* pszName;
        std::vector<std::string> vBlocks;
        bool bDone;
        const char* pszTrace;
        bool bFileStays = true;
    };
    const Case cases[] = {
        {"a day's files", {sBlock(":MODE"), sReadBlock("20240105.DD5", 1), sReadBlock("20240105.5M4", 1), sBlock(":DONE")}, true,
         "C_ExDB LEAVE"},
        {"a file not whole", {sBlock(":MODE"), sReadBlock("20240105.DD5", 0), sBlock(":DONE")}, false, "C_ExDB ERROR_FOUND", false},
        {"READ without its status", {sBlock(":MODE"), sBlock(":READ 20240105.DD5"), sBlock(":DONE")}, false,
         "C_ExDB ERROR_FOUND"},
        {"silence", {sBlock(":MODE")}, false, "C_ExDB TimeOut"},
        {"commands not read, and other texts", {sBlock(":COPY A B"), sBlock("hello"), sBlock(":done")}, true,
         "C_ExDB LEAVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::ofstream(sAt("20240105.DD5")) << "x";
        m_vSent.clear();
        m_tTransfer.vBeginRun();
        vSend(c.vBlocks);
        EXPECT_EQ(m_tTransfer.bRunSession(19727, 19727, 132), c.bDone);
        EXPECT_TRUE(m_tTrace.bHasLineStarting(c.pszTrace));
        // READ's status 0 deletes the file.
        EXPECT_EQ(std::filesystem::exists(sAt("20240105.DD5")), c.bFileStays);
        m_tTransfer.vEndRun();
    }
}

TEST_F(TeleTransfer, TheModeAnswerGoesToTheServer) {
    m_tTransfer.vBeginRun();
    vSend({sBlock(":MODE"), sBlock(":DONE")});
    EXPECT_TRUE(m_tTransfer.bRunSession(19726, 19727, 156));
    ASSERT_EQ(m_vSent.size(), 1u);
    EXPECT_EQ(m_vSent[0], C_TeleTransfer::sModeAnswer(19726, 19727, 156));
}

TEST_F(TeleTransfer, ArrivalsMarkTheNoticeTheProgramsAndThePackages) {
    std::ofstream(sAt("A1.PKZ")) << "z";
    std::ofstream(sAt("B1.plz")) << "z";
    m_tTransfer.vBeginRun();
    vSend({sReadBlock("EMERGY.DOC", 1), sReadBlock("emergy.exe", 1), sReadBlock("EMERGY1.EXE", 1), sReadBlock("A1.PKZ", 1),
           sReadBlock("B1.plz", 1), sReadBlock("../OUT.PKZ", 1), sReadBlock("X.PKZ.TXT", 1), sBlock(":DONE")});
    EXPECT_TRUE(m_tTransfer.bRunSession(19727, 19727, 132));
    EXPECT_TRUE(g_bEmergencyDocArrived);
    EXPECT_TRUE(g_bEmergyExeArrived);
    EXPECT_TRUE(g_bEmergy1ExeArrived);
    EXPECT_EQ(sPackageAt(PACKAGE_PKZ, 0), "A1.PKZ");
    EXPECT_EQ(sPackageAt(PACKAGE_PKZ, 1), "");
    EXPECT_EQ(sPackageAt(PACKAGE_PLZ, 0), "B1.plz");
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[TELE] refused server file name [../OUT.PKZ]"));
}

TEST_F(TeleTransfer, ARunReadsOnlyWhatCameAfterItsStart) {
    m_tTransfer.vBeginRun();
    vSend({sBlock(":DONE")});
    m_tTransfer.vEndRun();
    m_tTransfer.vBeginRun();  // the early DONE is gone
    vSend({sBlock(":MODE")});
    EXPECT_FALSE(m_tTransfer.bRunSession(19727, 19727, 132));
    EXPECT_EQ(m_vSent.size(), 1u);
}

}  // namespace
