/*
 * Writes small CONFIG.DAT files, has vReadConfigFull or vReadConfigNode read them into the global
 * g_tConfig, and compares settings with the expected text. Most tests are tables run by vRun,
 * which starts each case from the built-in defaults, so a case shows the effect of its own key
 * lines. The short helpers turn a pointer to a setting into a getter or a presetting step that
 * runs later, around the read. Other tests watch what a read does besides: trace lines,
 * corrections written back to the file, and calls to the schedule and the screens.
 */
#include "shell/ConfigReader.h"
#include "shell/ConfigValue.h"
#include "shell/SystemConfig.h"

#include "ShellFixture.h"
#include "support/TraceCapture.h"

#include <functional>
#include <sstream>

namespace {

// One key case: the key lines of a current-format CONFIG.DAT (none: the key
// is missing), a setting put in place before the read, and the setting as
// text afterwards.
struct T_Case {
    const char* pszLines;
    std::function<std::string()> fnGet;
    const char* pszExpected;
    // Needed where the expected value equals the default: TVWALL=N expects "off", which a reader
    // that ignored the key would also give, so the flag is first set on.
    std::function<void()> fnBefore = [] {};
};

// The returned function looks at g_tConfig when it is called, so it sees the setting after the
// read and not as it was when the table was built.
std::function<std::string()> B(bool T_SystemConfig::*m) {
    return [m] { return std::string(g_tConfig.*m ? "on" : "off"); };
}
std::function<std::string()> I(int32_t T_SystemConfig::*m) {
    return [m] { return std::to_string(g_tConfig.*m); };
}
// A stream drops trailing zeros and shows up to six significant digits, so 32767.0 reads "32767"
// and 1.5 stays "1.5"; std::to_string would add six decimals.
std::function<std::string()> D(double T_SystemConfig::*m) {
    return [m] {
        std::ostringstream s;
        s << g_tConfig.*m;
        return s.str();
    };
}
std::function<std::string()> F(float T_SystemConfig::*m) {
    return [m] {
        std::ostringstream s;
        s << g_tConfig.*m;
        return s.str();
    };
}
// Shows switch and count together, since a count can be stored although the switch stays off, as
// in "off -6".
std::function<std::string()> C(T_CountSwitch T_SystemConfig::*m) {
    return [m] { return std::string((g_tConfig.*m).bOn ? "on " : "off ") + std::to_string((g_tConfig.*m).iCount); };
}
std::function<std::string()> R(T_RealSwitch T_SystemConfig::*m) {
    return [m] {
        std::ostringstream s;
        s << ((g_tConfig.*m).bOn ? "on " : "off ") << (g_tConfig.*m).dValue;
        return s.str();
    };
}
// Returns the assignment instead of making it: vRun resets g_tConfig for each case, so a value set
// while the table is built would be lost.
std::function<void()> SetB(bool T_SystemConfig::*m, bool b) {
    return [m, b] { g_tConfig.*m = b; };
}
std::function<void()> SetC(T_CountSwitch T_SystemConfig::*m, bool b, int n) {
    return [m, b, n] { g_tConfig.*m = T_CountSwitch{b, n}; };
}

class ConfigKeys : public C_ShellFixture {
protected:
    void vRun(const std::vector<T_Case>& vCases, bool bNode = false) {
        for (const T_Case& c : vCases) {
            SCOPED_TRACE(std::string(c.pszLines ? c.pszLines : "(missing)"));
            // The order matters: defaults first, then the case's own presetting, then the read
            // that is being checked.
            g_tConfig = T_SystemConfig();
            c.fnBefore();
            std::string text = "[SYSTEM]\r\n";
            // A null leaves the key out altogether, which is a different case from a key with an
            // empty value such as "TVWALL=".
            if (c.pszLines) text += std::string(c.pszLines) + "\r\n";
            text += "SubNet=\r\nFORMAT_VERSION=1.00\r\n";
            vWrite("CONFIG.DAT", text);
            // The two readers treat some keys differently; NodeRules has those of the node reader.
            if (bNode) vReadConfigNode("CONFIG.DAT");
            else vReadConfigFull("CONFIG.DAT");
            EXPECT_EQ(c.fnGet(), c.pszExpected);
        }
    }
};

using S = T_SystemConfig;

// The groups differ in what an unknown or missing value does. A Y flag goes off for it, a Y/N flag
// keeps its value, and the "only" kinds react to one letter and ignore the other. The exact kinds
// compare the whole value, so AUTO=Yes is off although TVWALL=yes is on, and ROBOT_SEARCH=No is on
// because it is not just "n".
TEST_F(ConfigKeys, Flags) {
    vRun({
        // Y flag
        {"TVWALL=Y", B(&S::bTvWall), "on"},
        {"TVWALL=yes", B(&S::bTvWall), "on"},
        {"TVWALL=N", B(&S::bTvWall), "off", SetB(&S::bTvWall, true)},
        {"TVWALL=", B(&S::bTvWall), "off", SetB(&S::bTvWall, true)},
        {nullptr, B(&S::bTvWall), "off", SetB(&S::bTvWall, true)},
        {"TVWALL=X", B(&S::bTvWall), "off", SetB(&S::bTvWall, true)},
        // Y/N
        {"STOCKID_LEN_FILTER=y", B(&S::bStockIdLenFilter), "on"},
        {"STOCKID_LEN_FILTER=n", B(&S::bStockIdLenFilter), "off", SetB(&S::bStockIdLenFilter, true)},
        {"STOCKID_LEN_FILTER=X", B(&S::bStockIdLenFilter), "on", SetB(&S::bStockIdLenFilter, true)},
        {nullptr, B(&S::bStockIdLenFilter), "on", SetB(&S::bStockIdLenFilter, true)},
        // Y only
        {"FS_REALTIME=Y", B(&S::bFsRealTime), "on"},
        {"FS_REALTIME=N", B(&S::bFsRealTime), "on", SetB(&S::bFsRealTime, true)},
        {nullptr, B(&S::bFsRealTime), "off"},
        // N only
        {"QUOBAR=N", B(&S::bQuoBar), "off"},
        {"QUOBAR=Y", B(&S::bQuoBar), "off", SetB(&S::bQuoBar, false)},
        {nullptr, B(&S::bQuoBar), "on"},
        // exact Y
        {"AUTO=Y", B(&S::bAuto), "on"},
        {"AUTO=y", B(&S::bAuto), "on"},
        {"AUTO=Yes", B(&S::bAuto), "off", SetB(&S::bAuto, true)},
        {nullptr, B(&S::bAuto), "off", SetB(&S::bAuto, true)},
        // exact not-N
        {"ROBOT_SEARCH=n", B(&S::bRobotSearch), "off"},
        {"ROBOT_SEARCH=No", B(&S::bRobotSearch), "on", SetB(&S::bRobotSearch, false)},
        {nullptr, B(&S::bRobotSearch), "on", SetB(&S::bRobotSearch, false)},
        // "Y", "N" and anything else on
        {"SHOW_QUOTE_PERCENTAGEMARK=N", B(&S::bShowPercentMark), "off"},
        {"SHOW_QUOTE_PERCENTAGEMARK=X", B(&S::bShowPercentMark), "on", SetB(&S::bShowPercentMark, false)},
        // each relay filter turns off only its own kind
        {"NOTSEND_TFETWI=Y", B(&S::bNotSendStockFu), "off"},
        {"NOTSEND_STOCKFU=Y", B(&S::bNotSendTfeTwi), "off"},
        {"NOTSEND_STOCKFU=Y", B(&S::bNotSendStockFu), "on"},
        // remote maintenance by the server stays off unless a key says Y
        {nullptr, B(&S::bRemoteShell), "off"},
        {nullptr, B(&S::bRemoteExec), "off"},
        {nullptr, B(&S::bRemoteFiles), "off"},
        {"REMOTE_SHELL=X", B(&S::bRemoteShell), "off"},
        {"REMOTE_SHELL=Y", B(&S::bRemoteShell), "on"},
        {"REMOTE_EXEC=y", B(&S::bRemoteExec), "on"},
        {"REMOTE_FILES=Y", B(&S::bRemoteFiles), "on"},
    });
}

// Numbers follow the C rules for literals: 010 is octal 8 and 0x20 is 32. A value out of range
// goes to a replacement fixed for the key, which need not be the nearest limit: ShowEmergencyTime
// accepts 300 but turns 301 into 30, and a large-hold volume of 999 becomes 400 where 1000 is
// taken.
TEST_F(ConfigKeys, IntegersReadAsCLiteralsWithTheirClamps) {
    // The shutdown time is held in seconds, with the seconds written in the file dropped: 17:30:45
    // gives 17 * 3600 + 30 * 60 = 63000, and 8:05 gives 29100. Without the key it is 99 * 3600 =
    // 356400, which no time of day reaches.
    vRun({
        {"HIS_DAYMAX=0", I(&S::iHisDayMax), "32767"},
        {"HIS_DAYMAX=32767", I(&S::iHisDayMax), "32767"},
        {"HIS_DAYMAX=40000", I(&S::iHisDayMax), "32767"},
        {"HIS_DAYMAX=32766", I(&S::iHisDayMax), "32766"},
        {"HIS_MINMAX=545", I(&S::iHisMinMax), "545"},
        {"HIS_MINMAX=546", I(&S::iHisMinMax), "546"},
        {"HIS_MINMAX=0", I(&S::iHisMinMax), "546"},
        {"HIS_MINMAX=010", I(&S::iHisMinMax), "8"},
        // Read up to the first character that is no part of the literal (8 is no octal digit).
        {"HIS_MINMAX=0180", I(&S::iHisMinMax), "1"},
        {"HIS_MINMAX=0x20", I(&S::iHisMinMax), "32"},
        {nullptr, I(&S::iHisMinMax), "546"},
        {"ShowEmergencyTime=300", I(&S::iShowEmergencyTime), "300"},
        {"ShowEmergencyTime=301", I(&S::iShowEmergencyTime), "30"},
        {"ShowEmergencyTime=0", I(&S::iShowEmergencyTime), "30"},
        {"SelfStockNO=", I(&S::iSelfStockNo), "500"},
        {"SelfStockNO=800", I(&S::iSelfStockNo), "800"},
        {"OI_HIS=0", I(&S::iOiHis), "32767"},
        {"OI_HIS=120", I(&S::iOiHis), "120"},
        {"ReplayPacketCount=0", I(&S::iReplayPacketCount), "-1"},
        {"TVWALLRefreshTime=0", I(&S::iTvWallRefreshTime), "30"},
        {"QUOTE_LARGEHOLD_VOLUME=1000", I(&S::iLargeHoldVolume), "1000"},
        {"QUOTE_LARGEHOLD_VOLUME=999", I(&S::iLargeHoldVolume), "400"},
        {"HigherTradeVol=32768", I(&S::iHigherTradeVol), "1"},
        {"MainScreenDisplayer=", I(&S::iMainDisplayer), "1"},
        {"MainScreenDisplayer=2", I(&S::iMainDisplayer), "2"},
        {"AUTOSHUTDOWNTIME=17:30:45", I(&S::iAutoShutdownTime), "63000"},
        {"AUTOSHUTDOWNTIME= \t8:05", I(&S::iAutoShutdownTime), "29100"},
        {nullptr, I(&S::iAutoShutdownTime), "356400"},
    });
}

// YOYWidth is read as a plain decimal, so 010 is 10, while OscWidth follows the literal rule and
// gives 8. An empty value also depends on the key: -1 for YOYWidth, 0 for JPSheetWidth. For the
// rates, 1e39 is more than a float can hold and becomes 0, as does a volume rate that is negative
// or above 32767.
TEST_F(ConfigKeys, WidthsDecimalsAndReals) {
    vRun({
        {"YOYWidth=010", I(&S::iYoyWidth), "10"},
        {"YOYWidth=12px", I(&S::iYoyWidth), "12"},
        {"YOYWidth=", I(&S::iYoyWidth), "-1"},
        {"JPSheetWidth=", I(&S::iJpSheetWidth), "0"},
        {nullptr, I(&S::iJpSheetWidth), "0"},
        {"OscWidth=010", I(&S::iOscWidth), "8"},
        {nullptr, I(&S::iOscWidth), "-1"},
        {"HigherUpDownRate=1.5", F(&S::fHigherUpDownRate), "1.5"},
        {"HigherUpDownRate=1e39", F(&S::fHigherUpDownRate), "0"},
        {"HigherUpDownRate=abc", F(&S::fHigherUpDownRate), "0"},
        {"HigherVolIncreaseRate=32767", D(&S::dHigherVolIncreaseRate), "32767"},
        {"HigherVolIncreaseRate=32768", D(&S::dHigherVolIncreaseRate), "0"},
        {"HigherVolIncreaseRate=-2", D(&S::dHigherVolIncreaseRate), "0"},
    });
}

TEST_F(ConfigKeys, RelayPortsAndPacing) {
    // Makes a getter like the ones above for a port; iPort turns the stored network order back
    // into the number written in the file.
    auto port = [](uint16_t S::*m) { return [m] { return std::to_string(T_SystemConfig::iPort(g_tConfig.*m)); }; };
    // SERVERNET is read as hexadecimal without a prefix, so 1A is 26, whereas a port needs the 0x:
    // 0x4A00 is 18944.
    vRun({
        // a file without the port keys keeps the built-in ports, which are
        // not the ones the default file writes
        {nullptr, port(&S::wISocket), "14952"},
        {"ISOCKET=0", port(&S::wISocket), "14952"},
        {"ISOCKET=14442", port(&S::wISocket), "14442"},
        {"OUDPSOCKET=0x4A00", port(&S::wOUdpSocket), "18944"},
        // an older file without the pacing keys still relays
        {nullptr, I(&S::iDscpPacket), "1"},
        {"DSCP_PACKET=", I(&S::iDscpPacket), "1"},
        {"DSCP_PACKET=-3", I(&S::iDscpPacket), "1"},
        {"DSCP_PACKET=15", I(&S::iDscpPacket), "15"},
        {"DSCP_SECOND=100", I(&S::iDscpSecond), "100"},
        {"SERVERNET=1A", [] { return std::to_string(g_tConfig.dwServerNet); }, "26"},
    });
    // The last case has no ISOCKET line, so this is the built-in 14952, which is 0x3A68, with its
    // two bytes swapped.
    EXPECT_EQ(g_tConfig.wISocket, 0x683A) << "kept in network byte order";
}

// A figure the rules replace, cut or read only in part is named in a trace
// line with its key; a port beyond 16 bits keeps the port it had.
TEST_F(ConfigKeys, AValueNotTakenAsWrittenIsTracedWithItsKey) {
    // An empty value counts as not given and stays out of the trace, while ISOCKET=0 is a figure
    // that cannot be used and is named.
    struct T_TraceCase {
        const char* pszLine;
        bool bTraced;
    } const aCases[] = {
        {"HIS_DAYMAX=1e20", true},   {"HIS_DAYMAX=40000", true}, {"HIS_DAYMAX=32766", false},
        {"HIS_MINMAX=0180", true},   {"ISOCKET=99999", true},    {"ISOCKET=-1", true},
        {"ISOCKET=14442", false},    {"ISOCKET=0x4A00", false},  {"MONITORSHOW=-7", true},
        {"MONITORSHOW=YN", false},   {"ShowEmergencyTime=301", true}, {"HIS_DAYMAX=", false},
        // No port: 0, or no number at all.
        {"ISOCKET=0", true},         {"OUDPSOCKET=abc", true},   {"ISOCKET=", false},
    };
    for (const T_TraceCase& c : aCases) {
        SCOPED_TRACE(c.pszLine);
        g_tConfig = T_SystemConfig();
        vWrite("CONFIG.DAT", "[SYSTEM]\r\n" + std::string(c.pszLine) + "\r\nSubNet=\r\nFORMAT_VERSION=1.00\r\n");
        // Opened after the file is written and right before the read, so the lines it holds belong
        // to this case.
        C_TraceCapture trace;
        vReadConfigFull("CONFIG.DAT");
        const std::string sKey = std::string(c.pszLine).substr(0, std::string(c.pszLine).find('='));
        // The space at the end closes the value, so a line about a longer value with the same
        // beginning does not match.
        EXPECT_EQ(trace.bHasLineStarting("[CONFIG] " + std::string(c.pszLine) + " "), c.bTraced);
        // The traced ISOCKET lines in the table are 99999, -1 and 0, and for each of them the
        // built-in port must still be in place.
        if (sKey == "ISOCKET" && c.bTraced) EXPECT_EQ(T_SystemConfig::iPort(g_tConfig.wISocket), 14952);
    }
    // The trace names the port that is taken: the one the file had for a
    // number beyond 16 bits, the number read for one with text after it.
    struct T_PortCase {
        const char* pszLine;
        int iTaken;
    } const aPorts[] = {{"ISOCKET=99999", 14952}, {"ISOCKET=14442abc", 14442}, {"ISOCKET=14442 lots", 14442}};
    for (const T_PortCase& c : aPorts) {
        SCOPED_TRACE(c.pszLine);
        g_tConfig = T_SystemConfig();
        vWrite("CONFIG.DAT", "[SYSTEM]\r\n" + std::string(c.pszLine) + "\r\nSubNet=\r\nFORMAT_VERSION=1.00\r\n");
        C_TraceCapture trace;
        vReadConfigFull("CONFIG.DAT");
        EXPECT_EQ(T_SystemConfig::iPort(g_tConfig.wISocket), c.iTaken);
        // The part of the line that repeats the key and value is cut off first. Otherwise
        // "ISOCKET=14442 lots" would itself contain the number looked for, and the check would
        // pass without the trace naming the port taken.
        const std::string sStart = "[CONFIG] " + std::string(c.pszLine) + " ";
        std::string sLine;
        for (const std::string& s : trace.vLines())
            if (s.rfind(sStart, 0) == 0) sLine = s.substr(sStart.size());
        // Stops here if no line matched, as a search in an empty text would give a less telling
        // message.
        ASSERT_FALSE(sLine.empty());
        EXPECT_NE(sLine.find(" " + std::to_string(c.iTaken) + " "), std::string::npos) << sLine;
    }
}

// Every figure the file gives is taken within its range: where the rules
// name a replacement that is it, elsewhere the nearest end of the range the
// setting holds. Each one not taken as written
// is named in one trace line with its key; a figure within is not traced.
TEST_F(ConfigKeys, AFigureOutsideItsRangeIsTakenWithinItAndTraced) {
    // A case gives the value that is taken and, separately, whether a trace line is due, because
    // the two do not always go together: OI_HIS=-3 becomes 32767 without a trace.
    struct T_RangeCase {
        const char* pszLine;
        std::function<std::string()> fnGet;
        const char* pszTaken;
        bool bTraced;
        bool bNode = false;
    };
    auto jp = [] { return std::to_string(g_tConfig.nJpHis); };
    auto resolution = [] { return g_tConfig.sResolution; };
    // Some limits come from the place where the value is used. The refresh time is in seconds and
    // its timer counts milliseconds in 32 bits, so 4294967295 / 1000 leaves 4294967 as the most.
    // The monitor number has 16 bits: 65538 would wrap round to 2, a believable monitor, so it is
    // held at 65535 instead.
    const T_RangeCase aCases[] = {
        // the rules' own replacements
        // a literal read up to the first character not part of it, the rest traced
        {"HIS_DAYMAX=1e20", I(&S::iHisDayMax), "1", true},
        {"HIS_DAYMAX=99999999999", I(&S::iHisDayMax), "32767", true},
        {"HIS_DAYMAX=-5", I(&S::iHisDayMax), "32767", true},
        {"HIS_DAYMAX=120", I(&S::iHisDayMax), "120", false},
        {"HIS_TFEMIN1COUNT=5e3", I(&S::iHisTfeMin1Count), "5", true},
        {"HigherTradeVol=7 lots", I(&S::iHigherTradeVol), "7", true},
        {"ShowEmergencyTime=1e2", I(&S::iShowEmergencyTime), "1", true},
        {"HigherTradeVol=40000 lots", I(&S::iHigherTradeVol), "1", true},
        {"OI_HIS=-3", I(&S::iOiHis), "32767", false},
        // the most a history store holds
        {"OI_HIS=99999", I(&S::iOiHis), "32767", true},
        {"GHR_HIS=32767", I(&S::iGhrHis), "32767", false},
        {"OTH_HIS=2147483647", I(&S::iOthHis), "32767", true},
        {"JP_HIS=70000", jp, "32767", true},
        {"JP_HIS=40000", jp, "32767", true},
        {"JP_HIS=500", jp, "500", false},
        // the page-change interval as written, within what its millisecond timer holds
        {"TVWALLRefreshTime=99999", I(&S::iTvWallRefreshTime), "99999", false},
        {"TVWALLRefreshTime=5000", I(&S::iTvWallRefreshTime), "5000", false, true},
        {"TVWALLRefreshTime=5000000", I(&S::iTvWallRefreshTime), "4294967", true},
        {"TVWALLRefreshTime=5000000", I(&S::iTvWallRefreshTime), "4294967", true, true},
        // the column widths as written
        {"GuessRate=40", I(&S::iGuessRate), "40", false},
        {"GuessRate=-7", I(&S::iGuessRate), "-7", false},
        {"GuessRate=4", I(&S::iGuessRate), "4", false},
        {"VolIncreaseColSize=12", I(&S::iVolIncreaseColSize), "12", false, true},
        {"MoneyWidth=12", I(&S::iMoneyWidth), "12", false},
        // a 16-bit monitor number from 1
        {"MainScreenDisplayer=65538", I(&S::iMainDisplayer), "65535", true},
        {"MainScreenDisplayer=-7", I(&S::iMainDisplayer), "1", true},
        {"MainScreenDisplayer=2", I(&S::iMainDisplayer), "2", false},
        // a size of no known name: kept (nothing reads it), traced
        {"RESOLUTION=99999x99999", resolution, "99999x99999", true},
        {"RESOLUTION=svga1024", resolution, "svga1024", false},
    };
    for (const T_RangeCase& c : aCases) {
        SCOPED_TRACE(c.pszLine);
        g_tConfig = T_SystemConfig();
        vWrite("CONFIG.DAT", "[SYSTEM]\r\n" + std::string(c.pszLine) + "\r\nSubNet=\r\nFORMAT_VERSION=1.00\r\n");
        C_TraceCapture trace;
        // The refresh time cases run through both readers, since the upper limit has to hold in
        // either.
        if (c.bNode) vReadConfigNode("CONFIG.DAT");
        else vReadConfigFull("CONFIG.DAT");
        EXPECT_EQ(c.fnGet(), c.pszTaken);
        EXPECT_EQ(trace.bHasLineStarting("[CONFIG] " + std::string(c.pszLine) + " "), c.bTraced);
    }
}

TEST_F(ConfigKeys, SwitchesWithParameters) {
    // This key opens a set of further keys. It is put in front of the DayM1Switch lines, and the
    // one case without it shows that the same line then has no effect.
    const char* pf = "IsPennaflexVersion=Y\r\n";
    auto lines = [pf](const char* k) { return std::string(pf) + k; };
    // The table holds bare character pointers, so the joined strings need an owner that lives
    // until vRun has returned.
    std::vector<std::string> keep = {lines("DayM1Switch=Y,6"), lines("DayM1Switch=Y"), lines("DayM1Switch=Y,0"),
                                     lines("DayM1Switch=Y,-6"), lines("DayM1Switch=N,6"), lines("DayM1Switch=X")};
    // A counted switch is on only with a count above 0: "Y,-6" stores the -6 but stays off. With N
    // or an unknown letter the count already there is kept, so a preset 3 survives both.
    // SelectSwitch=Y without a number works with the count it has, which means off with 0 and on
    // with 2.
    vRun({
        // counted switch
        {keep[0].c_str(), C(&S::tDayM1), "on 6"},
        {keep[1].c_str(), C(&S::tDayM1), "off 0"},
        {keep[2].c_str(), C(&S::tDayM1), "off 0"},
        {keep[3].c_str(), C(&S::tDayM1), "off -6"},
        {keep[4].c_str(), C(&S::tDayM1), "off 3", SetC(&S::tDayM1, true, 3)},
        {keep[5].c_str(), C(&S::tDayM1), "on 3", SetC(&S::tDayM1, true, 3)},
        // the set off: its keys are not read
        {"DayM1Switch=Y,6", C(&S::tDayM1), "off 0"},
        // select switch
        {"SelectSwitch=Y", C(&S::tSelectSwitch), "off 0"},
        {"SelectSwitch=Y", C(&S::tSelectSwitch), "on 2", SetC(&S::tSelectSwitch, true, 2)},
        {"SelectSwitch=Y,3", C(&S::tSelectSwitch), "on 3"},
        // every position is tried: the 9 after the minus sign counts
        {"SelectSwitch=Y,-9", C(&S::tSelectSwitch), "on 9"},
        // scanned switches
        {"TradeVolFilter=Y", C(&S::tTradeVolFilter), "on 0"},
        {"TradeVolFilter=Y,-500", C(&S::tTradeVolFilter), "on -500"},
        {"SMRateFilter=Y 2.5", R(&S::tSmRateFilter), "on 2.5"},
        {"SMRateFilter=N", R(&S::tSmRateFilter), "off 0"},
    });
}

TEST_F(ConfigKeys, ListSwitches) {
    g_tConfig = T_SystemConfig();
    // Several lists are read from one file, with gaps, negative and zero items placed where each
    // list's rule for them shows.
    vWrite("CONFIG.DAT",
           "[SYSTEM]\r\nSecondaryHighFilter=Y,1,2,,4\r\nGuessVolRefRateFilter=Y,0.5,-1\r\n"
           "IsPennaflexVersion=Y\r\nRSVFilter=Y,80,90,0,10\r\nDayDIFDMSwitch=Y,6,0\r\nRSVParameter=1,,3\r\n"
           "RSVRateFilter=Y,12.7\r\nSubNet=\r\nFORMAT_VERSION=1.00\r\n");
    vReadConfigFull("CONFIG.DAT");
    const T_SystemConfig& c = g_tConfig;
    EXPECT_TRUE(c.bSecondaryHighFilter);
    // The third item is blank and the last three are not given at all; both kinds of gap leave the
    // built-in figure.
    const double high[7] = {1, 2, 3, 4, 1, 1.5, 0.2};  // missing items keep their values
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(c.adSecondaryHigh[i], high[i]) << i;
    EXPECT_FALSE(c.bGuessVolRefRateFilter) << "a negative count turns it off";
    // The rate in front of the negative count is still taken; just the switch goes off.
    EXPECT_DOUBLE_EQ(c.dGuessVolRefRate, 0.5);
    EXPECT_TRUE(c.bRsvFilter);
    EXPECT_EQ(c.aiRsvFilter[3], 10);
    EXPECT_FALSE(c.bDayDifDm) << "a parameter below 1";
    EXPECT_TRUE(c.bMinDifDm);
    EXPECT_EQ(c.aiRsvParameter[0], 1);
    // Here a blank item becomes 0, unlike in the list above, while the fourth item, which the line
    // does not reach, keeps its 85.
    EXPECT_EQ(c.aiRsvParameter[1], 0);
    EXPECT_EQ(c.aiRsvParameter[2], 3);
    EXPECT_EQ(c.aiRsvParameter[3], 85);
    EXPECT_TRUE(c.bRsvRateFilter);
    // The setting is a whole number, so 12.7 loses its fraction and is not rounded up to 13.
    EXPECT_EQ(c.iRsvRate, 12);

    // g_tConfig is deliberately not reset before this second read. The switch was on a moment ago,
    // so finding it off proves that the read turned it off.
    vWrite("CONFIG.DAT", "[SYSTEM]\r\nIsPennaflexVersion=N\r\nSubNet=\r\nFORMAT_VERSION=1.00\r\n");
    vReadConfigFull("CONFIG.DAT");
    EXPECT_FALSE(g_tConfig.bMinDifDm) << "the set off turns both DIF/DM switches off";
}

// Writes each monitor as three Y or N letters and its layout, closed by a semicolon. The index
// runs over vbShown and is used in the other three lists as well, so all four must have the same
// length.
std::string sLists(const T_MonitorLists& t) {
    std::string s;
    for (size_t i = 0; i < t.vbShown.size(); ++i)
        s += std::string(t.vbShown[i] ? "Y" : "N") + (t.vbSplitAllowed[i] ? "Y" : "N") +
             (t.vbStandardPartSize[i] ? "Y" : "N") + t.vsSplitLayout[i] + ";";
    return s;
}

TEST_F(ConfigKeys, MonitorListsStayAligned) {
    auto lists = [] { return sLists(g_tConfig.tMonitors); };
    // In YNV2 the Y gives a shown monitor without split, the N a hidden one that still fills its
    // place, and V2 a split one with its layout. A digit on its own is also a layout, as the last
    // entry of aFH24 shows, while a lone H gives the same single entry as a missing key. The
    // screen size takes the digits one by one and passes over the x.
    vRun({
        // shown, split allowed, standard size, layout per monitor; a hidden
        // monitor has an entry in every list
        {"MONITORSHOW=YNV2", lists, "YNY;NNN;YYNV2;"},
        {"MONITORSHOW=aFH24", lists, "YYY;YYN;YYNH2;YYN4;"},
        {"MONITORSHOW=V5A", lists, "YYY;"},
        {"MONITORSHOW=H", lists, "YYY;"},
        {"MONITORSHOW=\r\nISAUTOSPLIT=F", lists, "YYN;"},
        {"ISAUTOSPLIT=N", lists, "YNY;"},
        {"ISAUTOSPLIT=Y", lists, "YYY;"},
        {"ISAUTOSPLIT=", lists, "YYY;"},
        {"ISAUTOSPLIT=n", lists, "YNY;"},
        {nullptr, lists, "YYY;"},
        {"MINSCREENSIZE=01x1", [] {
             std::string s;
             for (int n : g_tConfig.vnMinScreenSize) s += std::to_string(n);
             return s;
         }, "011"},
    });
}

// The pairs of digits are the IPX and UDP flags in that order. Asking for both gives "01", so UDP
// wins, and outside the LAN edition UDP stays on even when the file says N.
TEST_F(ConfigKeys, TransportsAndRolesOfTheLanEdition) {
    vRun({
        {"NETWARE(Y/N)=Y\r\nUSEIPX(Y/N)=Y\r\nUSEUDP(Y/N)=Y", [] { return std::to_string(g_tLan.bIpx) + std::to_string(g_tLan.bUdp); }, "01"},
        {"NETWARE(Y/N)=Y\r\nUSEIPX(Y/N)=Y", [] { return std::to_string(g_tLan.bIpx) + std::to_string(g_tLan.bUdp); }, "10"},
        {"USEUDP(Y/N)=N", [] { return std::to_string(g_tLan.bIpx) + std::to_string(g_tLan.bUdp); }, "01"},
        // only the data server saves and takes the network domain
        {"NETWARE(Y/N)=Y\r\nSERVERSAVE=Y\r\nSubNet=10.0.0", [] { return std::to_string(g_tConfig.bServerSave) + g_tConfig.sSubNet; }, "0"},
        // a node names itself the data server
        {"NETWARE(Y/N)=Y\r\nDATASERVER(Y/N)=Y", [] { return std::to_string(bIsNetServer()); }, "1"},
        {"NETWARE(Y/N)=N\r\nDATASERVER(Y/N)=Y", [] { return std::to_string(bIsNetServer()); }, "0"},
        {"NETWARE(Y/N)=Y\r\nDATASERVER(Y/N)=N", [] { return std::to_string(bIsNetServer()); }, "0"},
    });
    // From here the fake role says this is the data server, and the saving switch now follows the
    // file: an unknown letter leaves it on and n turns it off.
    m_tLanRole.m_bServer = true;
    vRun({
        {"NETWARE(Y/N)=Y\r\nSERVERSAVE=x", B(&S::bServerSave), "on"},
        {"NETWARE(Y/N)=Y\r\nSERVERSAVE=n", B(&S::bServerSave), "off"},
    });
    EXPECT_TRUE(bIsNetServer());
    EXPECT_FALSE(bIsNetClient());
}

TEST_F(ConfigKeys, TradeReportSendersOfTheSystemSection) {
    auto senders = [] { return g_tConfig.sDealSenders; };
    // The list is kept as one text with its commas; splitting it is not the reader's work.
    vRun({
        {"DEAL_SENDERS=10.0.0.5,10.0.0.6", senders, "10.0.0.5,10.0.0.6"},
        {nullptr, senders, ""},
    });
}

TEST_F(ConfigKeys, TradeReportPasswordKeyAndOpenStore) {
    auto key = [] {
        std::string s;
        for (uint8_t b : g_tConfig.aDealPassKey) s += std::to_string(b) + ".";
        return s;
    };
    // Hex digits are taken in pairs, in either case. A value that is one digit short or has a
    // character that is no hex digit is refused as a whole, not taken up to the mistake, and the
    // sevens put in beforehand show that the old bytes are not kept either.
    vRun({
        {"DEAL_PASSKEY=5a17C3E0019F6B42", key, "90.23.195.224.1.159.107.66."},
        {"DEAL_PASSKEY=5A17C3E0019F6B4", key, "0.0.0.0.0.0.0.0.", [] { g_tConfig.aDealPassKey.fill(7); }},
        {"DEAL_PASSKEY=5A17C3E0019F6B4G", key, "0.0.0.0.0.0.0.0."},
        {nullptr, key, "0.0.0.0.0.0.0.0."},
        {"DEAL_PASS_OPEN=Y", B(&S::bDealPassOpen), "on"},
        {nullptr, B(&S::bDealPassOpen), "off"},
    });
}

// The node reader tends to keep a setting where the full reader would replace it: a refresh time
// of 0 leaves the 45, where the full reader gives 30, and an empty YOYWidth leaves the 7 instead
// of giving -1. Small DEALONLYTIME figures come out multiplied by 18, so 600 gives 10800 and 1000
// gives 18000, while 10800 is taken as written.
TEST_F(ConfigKeys, NodeRules) {
    vRun({
        {"BISDIVUSE=y", B(&S::bDivUse), "on", SetB(&S::bDivUse, false)},
        {"BISDIVUSE=Yes", B(&S::bDivUse), "off", SetB(&S::bDivUse, false)},
        {"BISDIVUSE=n", B(&S::bDivUse), "off"},
        {"TVWALLRefreshTime=0", I(&S::iTvWallRefreshTime), "45", [] { g_tConfig.iTvWallRefreshTime = 45; }},
        {"DEALONLYTIME=10800", I(&S::iDealOnlyTime), "10800"},
        {"DEALONLYTIME=600", I(&S::iDealOnlyTime), "10800"},
        {"DEALONLYTIME=1000", I(&S::iDealOnlyTime), "18000"},
        {nullptr, I(&S::iDealOnlyTime), "0"},
        {"YOYWidth=", I(&S::iYoyWidth), "7", [] { g_tConfig.iYoyWidth = 7; }},
        {"INQUIRE_GHR=N", B(&S::bInquireGhr), "off"},
        {"HigherHint=X", B(&S::bHigherHint), "on", SetB(&S::bHigherHint, true)},
    }, true);
}

// An empty IP_ADDR takes over the address in TEL, and COM=9 goes back to 0 while COMBK=8 is
// accepted. The corrected lines must reach the disk too, or the next read would meet the old
// values again.
TEST_F(ConfigKeys, CorrectionsAreWrittenBack) {
    vWrite("CONFIG.DAT", "[SYSTEM]\r\nTEL=10.1.1.1\r\nIP_ADDR=\r\nIP_ADDRBK=10.2.2.2\r\nCOM=9\r\nCOMBK=8\r\n"
                         "SubNet=\r\nFORMAT_VERSION=1.00\r\n");
    vReadConfigFull("CONFIG.DAT");
    EXPECT_EQ(g_tConfig.sIpAddr, "10.1.1.1");
    EXPECT_EQ(g_tConfig.sServerAddress(), "10.1.1.1");
    // The choice between main and backup address is made when it is asked for, so changing the
    // flag needs no new read.
    g_tConfig.bUseBackupServer = true;
    EXPECT_EQ(g_tConfig.sServerAddress(), "10.2.2.2");
    std::string disk = sRead("CONFIG.DAT");
    EXPECT_NE(disk.find("IP_ADDR=10.1.1.1\r\n"), std::string::npos) << disk;
    EXPECT_NE(disk.find("COM=0\r\n"), std::string::npos) << disk;
    EXPECT_NE(disk.find("COMBK=8\r\n"), std::string::npos) << disk;
}

TEST_F(ConfigKeys, AutomaticDownloadRebuildsTheScheduleAndWritesItsFile) {
    // Puts a file into SYSTEM so that the folder is there for AUTOTELE.TIM.
    vWrite("SYSTEM/keep", "");
    vWrite("CONFIG.DAT", "[SYSTEM]\r\nAUTOTELE=N\r\nSubNet=\r\nFORMAT_VERSION=1.00\r\n");
    vReadConfigFull("CONFIG.DAT");
    // The schedule is rebuilt on a read with N as well; it is the file that depends on the switch
    // being on.
    EXPECT_EQ(m_tSchedule.m_iRebuilds, 1);
    EXPECT_FALSE(bExists("SYSTEM/AUTOTELE.TIM"));
    vWrite("CONFIG.DAT", "[SYSTEM]\r\nAUTOTELE=Y\r\nSubNet=\r\nFORMAT_VERSION=1.00\r\n");
    vReadConfigFull("CONFIG.DAT");
    EXPECT_TRUE(g_tConfig.bAutoTele && g_tConfig.bAutoTeleSwitch);
    EXPECT_EQ(m_tSchedule.m_iRebuilds, 2);
    EXPECT_TRUE(bExists("SYSTEM/AUTOTELE.TIM"));
}

TEST_F(ConfigKeys, FocusFrameOffClearsTheFrames) {
    vRun({
        {"SCREEN_FRAME_SWITCH=", B(&S::bScreenFrame), "off", SetB(&S::bScreenFrame, false)},
        {"SCREEN_FRAME_SWITCH=x", B(&S::bScreenFrame), "off"},
        {"SCREEN_FRAME_SWITCH=Y", B(&S::bScreenFrame), "on", SetB(&S::bScreenFrame, false)},
    });
    // Two of the three reads end with the frame off but the screens are invalidated once, so it is
    // not done on every such read.
    EXPECT_EQ(m_tScreens.m_iInvalidations, 1);
}

TEST(ConfigValueKinds, NotNFlagAndTextRoom) {
    struct {
        const char* psz;
        bool bFound;
        bool bExpected;
    } cases[] = {{"N", true, false}, {"no", true, false}, {"Y", true, true}, {"", true, true}, {"", false, true}};
    for (const auto& c : cases) {
        // Starts from the opposite of the expected value, so a call that left the flag untouched
        // would fail; even a key that was not found has to set it.
        bool b = !c.bExpected;
        N_ConfigValue::vNotNFlag(b, T_ConfigValue{c.bFound, c.psz});
        EXPECT_EQ(b, c.bExpected) << c.psz;
    }
    // a double-byte character is never cut in half
    EXPECT_EQ(N_ConfigValue::sText(T_ConfigValue{true, "12345678901234567許"}, 18), "12345678901234567");
}

}  // namespace
