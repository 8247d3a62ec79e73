// The copies of CONFIG.DAT values come from the configuration's one reader:
// a read of the file sets the quote-cell settings, the selection switch, the
// screen layer's monitor settings and the history limits.
#include "app/ConfigCopies.h"

#include "display/ScreenSettings.h"
#include "history/HisSettings.h"

#include "gui/GridViewEntity.h"
#include "gui/QuoteCellFormat.h"
#include "shell/ConfigReader.h"
#include "shell/SystemConfig.h"

#include "support/IniKeeperFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using N_GUI::N_Controls::rQuoteCellSettings;
using N_GUI::N_Controls::T_QuoteCellSettings;

struct T_Case {
    const char* pszLines;
    std::function<void(const T_QuoteCellSettings&)> fnCheck;
};

class ConfigCopies : public C_IniKeeperFixture {
protected:
    void SetUp() override {
        C_IniKeeperFixture::SetUp();
        vInstallConfigCopies();
    }
    void TearDown() override {
        vSetConfigReadHook(nullptr);
        rQuoteCellSettings() = T_QuoteCellSettings();
        N_GUI::N_Controls::vSetGridSelectSwitch(false);
        N_GUI::N_Controls::vSetGridSelectSeconds(0);
        g_tConfig = T_SystemConfig();
        rScreenSettings() = T_ScreenSettings();
        KIV::vSetHisSettings(nullptr);
        C_IniKeeperFixture::TearDown();
    }
    void vRead(const std::string& sLines) {
        g_tConfig = T_SystemConfig();
        vWrite("CONFIG.DAT", "[SYSTEM]\r\n" + sLines + "SubNet=\r\nFORMAT_VERSION=1.00\r\n");
        vReadConfigFull("CONFIG.DAT");
    }
};

TEST_F(ConfigCopies, AReadSetsTheQuoteCellSettings) {
    const std::vector<T_Case> vCases = {
        {"", [](const T_QuoteCellSettings& s) {
             EXPECT_TRUE(s.bPercentMark);
             EXPECT_EQ(s.iOscWidth, -1);
             EXPECT_FALSE(s.bTradeVolFilter);
             EXPECT_FALSE(s.bSecondaryHighFilter);
         }},
        {"SHOW_QUOTE_PERCENTAGEMARK=N\r\n", [](const T_QuoteCellSettings& s) { EXPECT_FALSE(s.bPercentMark); }},
        {"OscWidth=2\r\nGuessRate=5\r\nInOutVolRate=6\r\nVolIncreaseColSize=7\r\n",
         [](const T_QuoteCellSettings& s) {
             EXPECT_EQ(s.iOscWidth, 2);
             EXPECT_EQ(s.iGuessRate, 5);
             EXPECT_EQ(s.iInOutVolRate, 6);
             EXPECT_EQ(s.iVolIncreaseColSize, 7);
         }},
        {"TradeVolFilter=Y,0,25\r\n",
         [](const T_QuoteCellSettings& s) {
             EXPECT_TRUE(s.bTradeVolFilter);
             EXPECT_EQ(s.iTradeVolThreshold, 25);
         }},
        {"GuessVolRefRateFilter=Y,1.5,3\r\n",
         [](const T_QuoteCellSettings& s) {
             EXPECT_TRUE(s.bGuessVolRefRateFilter);
             EXPECT_FLOAT_EQ(s.fGuessThreshold, 1.5f);
             EXPECT_EQ(s.iGuessInteger, 3);
         }},
        {"GuessVolRefRateFilter=Y,-1,3\r\n",
         [](const T_QuoteCellSettings& s) { EXPECT_FALSE(s.bGuessVolRefRateFilter); }},
        {"InOutVolRateFilter=Y 0 80.5\r\n",
         [](const T_QuoteCellSettings& s) {
             EXPECT_TRUE(s.bInOutVolRateFilter);
             EXPECT_FLOAT_EQ(s.fInOutThreshold, 80.5f);
         }},
        {"SecondaryHighFilter=Y,1,2,3,4,5,6,7\r\n",
         [](const T_QuoteCellSettings& s) {
             EXPECT_TRUE(s.bSecondaryHighFilter);
             EXPECT_EQ(s.adSecondary[3], 4);
             EXPECT_EQ(s.adSecondary[6], 7);
         }},
        {"SecondaryHighFilter=Y,1,2,3,0,5,6,7\r\n",
         [](const T_QuoteCellSettings& s) { EXPECT_FALSE(s.bSecondaryHighFilter); }},
        {"IsPennaflexVersion=Y\r\nBullIndexSimpleVerSwitch=Y\r\nRSVRateFilter=Y,40\r\n",
         [](const T_QuoteCellSettings& s) {
             EXPECT_TRUE(s.bBullIndexSimple);
             EXPECT_TRUE(s.bRsvRateFilter);
             EXPECT_FLOAT_EQ(s.fRsvThreshold, 40.0f);
         }},
        {"IsPennaflexVersion=Y\r\nRSVRateFilter=Y,-2\r\n",
         [](const T_QuoteCellSettings& s) { EXPECT_FALSE(s.bRsvRateFilter); }},
    };
    for (const T_Case& c : vCases) {
        SCOPED_TRACE(c.pszLines);
        // A value of an earlier read must not linger in the grid's copy.
        rQuoteCellSettings().iOscWidth = 99;
        rQuoteCellSettings().bTradeVolFilter = true;
        vRead(c.pszLines);
        c.fnCheck(rQuoteCellSettings());
        const std::string sLines(c.pszLines);
        if (sLines.find("OscWidth") == std::string::npos) {
            EXPECT_EQ(rQuoteCellSettings().iOscWidth, -1);
        }
        if (sLines.find("TradeVolFilter") == std::string::npos) {
            EXPECT_FALSE(rQuoteCellSettings().bTradeVolFilter);
        }
    }
}

TEST_F(ConfigCopies, AReadSetsTheSelectionSwitchAndItsPeriod) {
    struct T_Select {
        const char* pszLines;
        bool bOn;
        int iSeconds;
    } const kCases[] = {
        {"SelectSwitch=Y2\r\n", true, 2},
        {"SelectSwitch=Y0\r\n", false, 0},
        {"SelectSwitch=N\r\n", false, 0},
        {"", false, 0},
    };
    for (const T_Select& c : kCases) {
        SCOPED_TRACE(c.pszLines);
        N_GUI::N_Controls::vSetGridSelectSwitch(true);
        vRead(c.pszLines);
        EXPECT_EQ(N_GUI::N_Controls::bGridSelectSwitch(), c.bOn);
        if (c.bOn) {
            EXPECT_EQ(N_GUI::N_Controls::iGridSelectSeconds(), c.iSeconds);
        }
    }
}

// shown, split allowed, standard part size and layout per monitor, then
// the main displayer and the full-screen and memory settings.
std::string sScreens(const T_ScreenSettings& t) {
    std::string s;
    for (size_t i = 0; i < t.vbShown.size(); ++i)
        s += std::string(t.vbShown[i] ? "Y" : "N") + (t.vbSplitAllowed[i] ? "Y" : "N") +
             (t.vbStandardPartSize[i] ? "Y" : "N") + t.vsSplitLayout[i] + ";";
    for (uint16_t n : t.vnMinScreenSize) s += std::to_string(n);
    s += " main " + std::to_string(t.nMainDisplayer) + (t.bFullScreen ? " full" : "") + (t.bFocusFrame ? "" : " noframe");
    s += " mem " + std::to_string(t.bSysMemNonExc) + std::to_string(t.bSysMemExc) + std::to_string(t.iPrimaryMode) +
         std::to_string(t.iOffScreenMode);
    return s;
}

TEST_F(ConfigCopies, AReadSetsTheScreenSettings) {
    struct T_Screen {
        const char* pszLines;
        const char* pszScreens;
    } const kCases[] = {
        // A configuration that says nothing: one window per monitor, which
        // may be cut into standard parts.
        {"", "YYY; main 1 mem 0000"},
        {"ISAUTOSPLIT=N\r\n", "YNY; main 1 mem 0000"},
        {"MONITORSHOW=YNV2\r\nMINSCREENSIZE=01\r\nMainScreenDisplayer=2\r\n", "YNY;NNN;YYNV2;01 main 2 mem 0000"},
        {"ISFULLSCREEN=Y\r\nSCREEN_FRAME_SWITCH=N\r\n", "YYY; main 1 full noframe mem 0000"},
        {"DRAW_SYSTEMMEM_NONEXC=Y\r\nDRAW_SYSTEMMEM_EXC=y\r\nDRAW_PRI_MODE=3\r\nDRAW_OFF_MODE=-1\r\n",
         "YYY; main 1 mem 1130"},
    };
    for (const T_Screen& c : kCases) {
        SCOPED_TRACE(c.pszLines);
        rScreenSettings() = T_ScreenSettings();
        vRead(c.pszLines);
        EXPECT_TRUE(rScreenSettings().bFromConfiguration);
        EXPECT_EQ(sScreens(rScreenSettings()), c.pszScreens);
    }
}

TEST_F(ConfigCopies, HistoryLimitsComeFromTheRead) {
    vRead("HIS_DAYMAX=100\r\nHIS_MINMAX=600\r\n");
    EXPECT_EQ(KIV::iHisDayMax(), 100);
    EXPECT_EQ(KIV::iHisMinMax(), 546);
    EXPECT_EQ(KIV::iHisTfeMin1Count(), 32767);
}

// The ring files (margin, foreign-investor, institutional, chip) size
// themselves by the values read, not by the built-in 32767.
TEST_F(ConfigCopies, RingCapacitiesComeFromTheRead) {
    vRead("OI_HIS=120\r\nTWF_HIS=240\r\nGHR_HIS=0\r\nJP_HIS=500\r\n");
    const struct {
        const char* pszKey;
        int iCapacity;
    } aCases[] = {{"OI_HIS", 120}, {"TWF_HIS", 240}, {"GHR_HIS", 32767}, {"JP_HIS", 500}, {"OTH_HIS", 32767}};
    for (const auto& c : aCases) EXPECT_EQ(KIV::iRingCapacity(c.pszKey), c.iCapacity) << c.pszKey;
}

}  // namespace
