#include "shell/ConfigReader.h"
#include "shell/DownloadTimes.h"
#include "shell/IniRef.h"
#include "shell/SystemConfig.h"

#include "ShellFixture.h"
#include "support/TraceCapture.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

using ConfigReader = C_ShellFixture;

const char* const kVersion = "FORMAT_VERSION=1.00\r\n";

TEST_F(ConfigReader, MissingFileBecomesTheDefaultFileAndGainsTheVersionOnce) {
    vReadConfigStandAlone();
    const std::string first = sRead("CONFIG.DAT");
    EXPECT_EQ(first, sDefaultConfigText() + kVersion);
    EXPECT_EQ(first.find("FORMAT_VERSION"), first.rfind("FORMAT_VERSION"));
    // the default file's values, not the built-in ones
    EXPECT_EQ(g_tConfig.iHisMinMax, 180);
    EXPECT_EQ(T_SystemConfig::iPort(g_tConfig.wISocket), 14442);
    EXPECT_EQ(g_tConfig.iDscpPacket, 15);
    EXPECT_TRUE(g_tConfig.bAutoTele);
    // a fresh install cuts a large monitor into standard part screens
    ASSERT_EQ(g_tConfig.tMonitors.vbSplitAllowed.size(), 1u);
    EXPECT_TRUE(g_tConfig.tMonitors.vbSplitAllowed[0] && g_tConfig.tMonitors.vbStandardPartSize[0]);
    vReadConfigStandAlone();
    EXPECT_EQ(sRead("CONFIG.DAT"), first);
}

TEST_F(ConfigReader, ADamagedFileIsKeptAsideWithATraceAndItsSettingsStay) {
    const std::string sDamaged = std::string("[SYSTEM]\r\nIP_ADDR=10.1.2.3\r\n\x01\x02\xff garbage\r\n") +
                                 "AU\x03TO Y\r\nHIS_MINMAX=99\r\nSubNet=\r\n" + kVersion;
    vWrite("CONFIG.DAT", sDamaged);
    C_TraceCapture trace;
    vReadConfigStandAlone();
    EXPECT_EQ(g_tConfig.iHisMinMax, 99) << "what could be read is used";
    // Whatever was rewritten, the file as it was is kept beside it, named
    // in one trace line.
    EXPECT_EQ(sRead("CONFIG.DAT.bad"), sDamaged);
    int iNamed = 0;
    for (const std::string& s : trace.vLines()) iNamed += s.find("CONFIG.DAT.bad") != std::string::npos;
    EXPECT_EQ(iNamed, 1);
    const std::string sNow = sRead("CONFIG.DAT");
    EXPECT_NE(sNow.find("IP_ADDR=10.1.2.3"), std::string::npos);
    EXPECT_NE(sNow.find("HIS_MINMAX=99"), std::string::npos);
    // A second read finds a clean file and keeps no new copy.
    vWrite("CONFIG.DAT.bad", "first");
    vReadConfigStandAlone();
    EXPECT_EQ(sRead("CONFIG.DAT.bad"), "first");
}

// The copy is made before the start adds the SubNet key or the version
// line: byte for byte what was on disk, whatever the damage.
TEST_F(ConfigReader, TheCopyOfADamagedFileIsMadeBeforeAnyKeyIsAdded) {
    const std::string sDefault = sDefaultConfigText();
    const struct {
        const char* pszWhat;
        std::string sBytes;
    } aCases[] = {
        {"cut in half, inside a key", sDefault.substr(0, sDefault.find("AUTOSHUTDOWN") + 6)},
        {"a NUL in a line", std::string("[SYSTEM]\r\nIP_ADDR=10.1.2.3\0junk\r\nHIS_MINMAX=99\r\n", 43)},
        {"a line longer than the reader takes", "[SYSTEM]\r\nHIS_MINMAX=99\r\nX=" + std::string(70000, 'A') + "\r\n"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        std::filesystem::remove(sAt("CONFIG.DAT.bad"));
        vWrite("CONFIG.DAT", c.sBytes);
        vReadConfigStandAlone();
        EXPECT_EQ(sRead("CONFIG.DAT.bad"), c.sBytes);
        EXPECT_NE(sRead("CONFIG.DAT").find("FORMAT_VERSION"), std::string::npos);
    }
}

// A folder in the file's place, or a file that cannot be read: the start
// goes on with the built-in settings, and the file is left as it is.
TEST_F(ConfigReader, AConfigThereButUnreadableIsLeftAsItIs) {
    std::filesystem::create_directories(sAt("CONFIG.DAT"));
    C_TraceCapture trace;
    vReadConfigStandAlone();
    EXPECT_TRUE(std::filesystem::is_directory(sAt("CONFIG.DAT")));
    EXPECT_TRUE(std::filesystem::is_empty(sAt("CONFIG.DAT")));
    bool bNamed = false;
    for (const std::string& s : trace.vLines()) bNamed = bNamed || s.find("CONFIG.DAT]") != std::string::npos;
    EXPECT_TRUE(bNamed);
}

TEST_F(ConfigReader, DefaultFileLinesEndInCrLf) {
    const std::string text = sDefaultConfigText();
    EXPECT_EQ(text.rfind("[SYSTEM]\r\nIP_ADDR=\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nTVWALLQUOTITLECHANGE=Y\r\nFILLREDKBAR=N\r\nCONSULTANTMEDIA=N\r\n"), std::string::npos);
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) ASSERT_EQ(text[i - 1], '\r');
}

TEST_F(ConfigReader, UpgradeMovesTheSectionLineToTheTopAndKeepsEveryKeyLine) {
    struct {
        const char* pszOld;
        const char* pszNew;
    } cases[] = {
        {"; note\r\nA=1\r\n[SYSTEM]\r\nB=2\r\n[OTHER]\r\nC=3", "[SYSTEM]\r\n; note\r\nA=1\r\nB=2\r\nC=3\r\nFORMAT_VERSION=1.00\r\n"},
        // the version line counts only under a first-line [SYSTEM]
        {"; c\n[SYSTEM]\nFORMAT_VERSION=1.00\n", "[SYSTEM]\r\n; c\r\nFORMAT_VERSION=1.00\r\nFORMAT_VERSION=1.00\r\n"},
        // [system] in lower case is not the mark
        {"[system]\r\nFORMAT_VERSION=1.00\r\n", "[SYSTEM]\r\nFORMAT_VERSION=1.00\r\nFORMAT_VERSION=1.00\r\n"},
    };
    for (const auto& c : cases) {
        vWrite("CONFIG.DAT", c.pszOld);
        {
            std::unique_ptr<C_IniRef> ref = pOpenUpgraded("CONFIG.DAT");
            EXPECT_EQ(sRead("CONFIG.DAT"), c.pszNew) << c.pszOld;
            C_IniSection sec(*ref, "SYSTEM");
            EXPECT_EQ(sIniGetText(C_IniKey(sec, "FORMAT_VERSION")), "1.00") << "read as it now stands";
        }
        // released: saved in the written form; a second read rewrites nothing
        const std::string saved = sRead("CONFIG.DAT");
        pOpenUpgraded("CONFIG.DAT");
        EXPECT_EQ(sRead("CONFIG.DAT"), saved);
    }
}

TEST_F(ConfigReader, FormatCheck) {
    struct {
        const char* pszText;
        bool bCurrent;
    } cases[] = {
        {"[SYSTEM]\r\nA=1\r\nFORMAT_VERSION=1.00\r\n", true},
        {" [ SYSTEM ]\r\nFORMAT _VERSION = 1.00 \r\n", true},   // blanks and tabs do not count
        {"[SYSTEM]\r\nFORMAT_VERSION=1.01\r\n", false},
        {"\r\n[SYSTEM]\r\nFORMAT_VERSION=1.00\r\n", false},  // not the first line
        {"[SYSTEM]\r\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        vWrite("F.DAT", c.pszText);
        FILE* f = std::fopen(sAt("F.DAT").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(bHasFormatVersion(f), c.bCurrent) << c.pszText;
        std::fclose(f);
    }
}

TEST_F(ConfigReader, UpgradeThatCannotWriteLeavesTheFileWhole) {
    vWrite("RO/CONFIG.DAT", "A=1\r\n");
    vReadOnlyFolder("RO");
    std::string root = m_sRoot;
    int rc = iRunUnprivileged([] {
        vDestroyIniKeeper();
        std::unique_ptr<C_IniRef> ref = pOpenUpgraded("RO\\CONFIG.DAT");
        C_IniSection sec(*ref, "SYSTEM");
        // the old form is read: its key stands before any section
        return sIniGetText(C_IniKey(sec, "A")).empty() ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(sRead("RO/CONFIG.DAT"), "A=1\r\n");
}

TEST_F(ConfigReader, SubNetKeyIsAddedOnlyWhenMissing) {
    struct {
        const char* pszOld;
        const char* pszNew;
    } cases[] = {
        {"[SYSTEM]\r\nA=1", "[SYSTEM]\r\nA=1\r\nSubNet=\r\n"},
        {"[SYSTEM]\r\nA=1\r\n", "[SYSTEM]\r\nA=1\r\nSubNet=\r\n"},
        {"[SYSTEM]\r\n subnet =10.1\r\n", "[SYSTEM]\r\n subnet =10.1\r\n"},
        {"[SYSTEM]\r\nSUBNETMASK=1\r\n", "[SYSTEM]\r\nSUBNETMASK=1\r\n"},
        {"", "SubNet=\r\n"},
    };
    for (const auto& c : cases) {
        vWrite("CONFIG.DAT", c.pszOld);
        vEnsureSubNetKey();
        EXPECT_EQ(sRead("CONFIG.DAT"), c.pszNew) << c.pszOld;
    }
}

class LanClient : public C_ShellFixture {
protected:
    void SetUp() override {
        C_ShellFixture::SetUp();
        g_tLan.sNodeId = "AB12CD34";
        vWrite("CONFIG.DAT",
               "[SYSTEM]\r\nNETWARE(Y/N)=Y\r\nMainScreenDisplayer=2\r\nMINSCREENSIZE=01\r\nMONITORSHOW=YY\r\n"
               "SHOW_QUOTE_PERCENTAGEMARK=N\r\nHIS_DAYMAX=100\r\nTVWALL=Y\r\nBLINK=Y\r\nSubNet=\r\n" +
                   std::string(kVersion));
    }
};

// The kernel's threads ask for the LAN role while the screen thread reads the settings again
// (connecting through the menu does): they never see the role drop out meanwhile.
TEST_F(LanClient, ReadingAgainNeverShowsAnotherThreadTheRoleOff) {
    vRereadConfig();
    ASSERT_TRUE(bIsNetClient());
    std::atomic<bool> bDone{false}, bLost{false};
    std::thread watcher([&] {
        while (!bDone.load())
            if (!bIsNetClient()) bLost = true;
    });
    for (int i = 0; i < 20; ++i) vRereadConfig();
    bDone = true;
    watcher.join();
    EXPECT_FALSE(bLost);
    EXPECT_TRUE(bIsNetClient());
}

TEST_F(LanClient, NodeCopyOverridesWhatItSaysAndFiveSettingsTakeTheirMissingValues) {
    vWrite("AB12CD34/CONFIG.DAT", "[SYSTEM]\r\nBLINK=N\r\n");
    vRereadConfig();
    EXPECT_TRUE(bIsNetClient());
    EXPECT_FALSE(g_tConfig.bBlink);
    EXPECT_EQ(g_tConfig.iMainDisplayer, 1);
    EXPECT_EQ(g_tConfig.tMonitors.vbShown.size(), 1u);
    EXPECT_TRUE(g_tConfig.tMonitors.vbSplitAllowed[0] && g_tConfig.tMonitors.vbStandardPartSize[0]);
    EXPECT_TRUE(g_tConfig.vnMinScreenSize.empty());
    EXPECT_TRUE(g_tConfig.bShowPercentMark);
    EXPECT_EQ(g_tConfig.iDealOnlyTime, 0);
    // kept from the shared file
    EXPECT_EQ(g_tConfig.iHisDayMax, 100);
    EXPECT_TRUE(g_tConfig.bTvWall);
    // the node copy gets the version line but no SubNet key
    std::string node = sRead("AB12CD34/CONFIG.DAT");
    EXPECT_NE(node.find(kVersion), std::string::npos) << node;
    EXPECT_EQ(node.find("SubNet"), std::string::npos) << node;
}

TEST_F(LanClient, FirstStartCreatesTheNodesApSetupAndLaterReadsUpgradeIt) {
    vRereadConfig();
    EXPECT_EQ(sRead("AB12CD34/APSETUP.DAT"), "[SYSTEM]\r\nISFULLSCREEN=N\r\nTEKGUESSBAR=Y\r\n");
    vRereadConfig();
    EXPECT_EQ(sRead("AB12CD34/APSETUP.DAT"),
              "[SYSTEM]\r\nISFULLSCREEN=N\r\nTEKGUESSBAR=Y\r\n" + std::string(kVersion));
}

TEST_F(LanClient, ApSetupIsFixedAndItsFlagsSwitchScreenZero) {
    vWrite("AB12CD34/APSETUP.DAT", "[SYSTEM]\r\nISFULLSCREEN=\r\nTEKGUESSBAR=n\r\n" + std::string(kVersion));
    vRereadConfig();
    EXPECT_NE(sRead("AB12CD34/APSETUP.DAT").find("ISFULLSCREEN=N\r\n"), std::string::npos);
    EXPECT_TRUE(g_tConfig.bTekGuessBar) << "only a capital N turns the bar off";
    EXPECT_TRUE(m_tScreens.m_vActivations.empty());

    vWrite("AB12CD34/APSETUP.DAT", "[SYSTEM]\r\nISFULLSCREEN=Y\r\nTEKGUESSBAR=N\r\n" + std::string(kVersion));
    vRereadConfig();
    EXPECT_FALSE(g_tConfig.bTekGuessBar);
    EXPECT_TRUE(g_tConfig.bFullScreen);
    ASSERT_EQ(m_tScreens.m_vActivations.size(), 1u);
    EXPECT_TRUE(m_tScreens.m_vActivations[0]);
}

TEST_F(LanClient, FullScreenFlagIsSavedIntoTheNodesApSetup) {
    vRereadConfig();
    vSaveFullScreenFlag(true);
    EXPECT_NE(sRead("AB12CD34/APSETUP.DAT").find("ISFULLSCREEN=Y\r\n"), std::string::npos);
    EXPECT_EQ(sRead("CONFIG.DAT").find("ISFULLSCREEN"), std::string::npos);
}

TEST_F(ConfigReader, FullScreenFlagIsSavedIntoConfigOnAStandAloneInstallation) {
    vReadConfigStandAlone();
    vSaveFullScreenFlag(true);
    EXPECT_NE(sRead("CONFIG.DAT").find("ISFULLSCREEN=Y\r\n"), std::string::npos);
    EXPECT_FALSE(bExists("FFFFFFFF/APSETUP.DAT"));
}

TEST_F(ConfigReader, ConfigPathFollowsTheLanEdition) {
    std::string path = "keep";
    g_tLan.bNetware = true;
    g_tLan.sNodeId = "N1";
    sConfigPath(path);
    EXPECT_EQ(path, "keep") << "neither file exists";
    vWrite("CONFIG.DAT", "[SYSTEM]\r\n");
    sConfigPath(path);
    EXPECT_EQ(path, "CONFIG.DAT");
    vWrite("N1/CONFIG.DAT", "[SYSTEM]\r\n");
    EXPECT_EQ(sConfigPathText(), "N1\\CONFIG.DAT");
    g_tLan.bNetware = false;
    EXPECT_EQ(sConfigPathText(), "CONFIG.DAT");
}

TEST_F(ConfigReader, DownloadTimesAreWrittenSorted) {
    vWrite("SYSTEM/keep", "");
    const int32_t times[] = {82800, 25200, 57600, 68400};
    std::copy(std::begin(times), std::end(times), g_aiDownloadTimes);
    vWriteDownloadTimes();
    EXPECT_EQ(sRead("SYSTEM/AUTOTELE.TIM"), "07:00:00\r\n16:00:00\r\n19:00:00\r\n23:00:00\r\n");
    EXPECT_EQ(g_aiDownloadTimes[0], 25200);
    EXPECT_EQ(g_aiDownloadTimes[3], 82800);

    // the unsorted writer keeps the order; seconds are not written
    const int32_t more[] = {kNeverDue, 58321, 25530, 25530};
    std::copy(std::begin(more), std::end(more), g_aiDownloadTimes);
    vWriteAutoDownloadTimes();
    EXPECT_EQ(sRead("SYSTEM/AUTOTELE.TIM"), "99:00:00\r\n16:12:00\r\n07:05:00\r\n07:05:00\r\n");
}

}  // namespace

namespace {

// The readers own their file objects when no keeper exists; the files on
// disk come out the same.
TEST_F(ConfigReader, WithoutTheKeeperTheFilesComeOutTheSame) {
    vDestroyIniKeeper();
    vReadConfigStandAlone();
    EXPECT_EQ(sRead("CONFIG.DAT"), sDefaultConfigText() + kVersion);
    vWrite("CONFIG.DAT", "[SYSTEM]\r\nNETWARE(Y/N)=Y\r\nTEL=1.2.3.4\r\n");
    g_tLan.sNodeId = "N2";
    vRereadConfig();
    EXPECT_EQ(g_tConfig.sIpAddr, "1.2.3.4");
    EXPECT_NE(sRead("CONFIG.DAT").find("IP_ADDR=1.2.3.4\r\n"), std::string::npos);
    EXPECT_EQ(sRead("N2/APSETUP.DAT"), "[SYSTEM]\r\nISFULLSCREEN=N\r\nTEKGUESSBAR=Y\r\n");
    vSaveFullScreenFlag(true);
    EXPECT_NE(sRead("N2/APSETUP.DAT").find("ISFULLSCREEN=Y\r\n"), std::string::npos);
}

}  // namespace
