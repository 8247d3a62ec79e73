// The settings' value rules: the limits of a typed value per key, the
// download-time texts, the transport keys and the one-line form of values.
#include "settings/SettingsRules.h"

#include "shell/DownloadTimes.h"

#include <gtest/gtest.h>

namespace {

using namespace N_SetUpSys;

TEST(SettingsRules, TypedValuesKeepToTheirKeysLimits) {
    struct Case {
        const char* pszKey;
        const char* pszOld;
        const char* pszTyped;
        const char* pszStored;
    };
    const Case cases[] = {
        {"HIS_MINMAX", "100", "0", "100"},        {"HIS_MINMAX", "100", "9999", "546"},
        {"HIS_MINMAX", "100", "0100", "100"},     {"HIS_MINMAX", "100", "abc", "100"},
        // Each integer is written back as the number read.
        {"HIS_DAYMAX", "500", "+0730", "730"},    {"BRK_SQL_LEN", "200", "0730", "730"},
        {"GuessRate", "4", "07", "7"},            {"TVWALLRefreshTime", "30", "060", "60"},
        {"HigherTradeVol", "100", "050", "50"},
        {"HIS_DAYMAX", "500", "-3", "500"},       {"HIS_DAYMAX", "500", "40000", "32767"},
        {"HIS_TFEMIN1COUNT", "19000", "0", "19000"},
        {"BRK_SQL_LEN", "200", "0", "365"},       {"BRK_SQL_LEN", "200", "1200", "999"},
        {"BRK_SQL_LEN", "200", "730", "730"},
        {"GuessRate", "4", "0", "0"},             {"GuessRate", "4", "00", "4"},
        {"GuessRate", "4", "-3", "-1"},           {"GuessRate", "4", "12", "9"},
        {"GuessRate", "4", "", "4"},              {"InOutVolRate", "-1", "7", "7"},
        {"TVWALLRefreshTime", "30", "0", "30"},   {"TVWALLRefreshTime", "30", "1000", "30"},
        {"TVWALLRefreshTime", "30", "999", "999"},
        {"HigherTradeVol", "100", "0", "100"},    {"LowerTradeVol", "100", "32768", "100"},
        {"HigherVolIncreaseRate", "2.00", "-1", "2.00"}, {"HigherVolIncreaseRate", "2.00", "99999", "2.00"},
        {"HigherVolIncreaseRate", "2.00", "7.5", "7.50"}, {"LowerVolIncreaseRate", "2", "x", "0.00"},
        {"HigherUpDownRate", "3", "-50", "-50.00"},
        {"ShowEmergencyTime", "5", "0", "0"},  // no limits: as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszKey) + " " + c.pszTyped);
        EXPECT_EQ(sApplyEditLimit(c.pszKey, c.pszOld, c.pszTyped), c.pszStored);
    }
}

// A number key's text that is not a number, or an address that is not four
// numbers 0-255, is refused before the limits: it is never stored.
TEST(SettingsRules, MalformedTextsAreRefusedWithTheirReason) {
    struct Case {
        const char* pszKey;
        const char* pszTyped;
        E_SettingEntry eEntry;
        bool bRefused;
    };
    const Case cases[] = {
        {"HIS_DAYMAX", "32767abc", ENTRY_INTEGER, true}, {"HIS_DAYMAX", "32767", ENTRY_INTEGER, false},
        {"HIS_DAYMAX", "", ENTRY_INTEGER, false},  // empty: the limits give the old value
        {"QUOTE_LARGEHOLD_VOLUME", "4o0", ENTRY_INTEGER, true},
        {"HigherUpDownRate", "2.5", ENTRY_DECIMAL, false}, {"HigherUpDownRate", "0x1", ENTRY_DECIMAL, true},
        {"IP_ADDR", "10.0.0.1", ENTRY_ADDRESS, false},      {"IP_ADDRBK", "999.1.x", ENTRY_ADDRESS, true},
        {"IP_ADDRBK", "256.0.0.1", ENTRY_ADDRESS, true},    {"IP_ADDRBK", "1.2.3", ENTRY_ADDRESS, true},
        {"IP_ADDRBK", "", ENTRY_ADDRESS, false},            // no backup address
        // A host name is what the connect step resolves; one that does not
        // resolve is refused as it would be there.
        {"IP_ADDR", "localhost", ENTRY_ADDRESS, false},     {"IP_ADDRBK", "no-such-host.invalid", ENTRY_ADDRESS, true},
        {"ShowEmergencyTime", "abc", ENTRY_TEXT, false},    // no rule: any text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszKey) + " " + c.pszTyped);
        EXPECT_EQ(eSettingEntry(c.pszKey), c.eEntry);
        EXPECT_EQ(!sRefuseSettingText(c.pszKey, c.pszTyped).empty(), c.bRefused);
    }
}

TEST(SettingsRules, TheDialogsLongestInputPerKey) {
    struct Case {
        const char* pszKey;
        size_t uMax;
    };
    const Case cases[] = {{"HIS_MINMAX", 8},       {"BRK_SQL_LEN", 8},          {"TVWALLRefreshTime", 8},
                          {"HigherUpDownRate", 5}, {"LowerVolIncreaseRate", 5}, {"HigherTradeVol", 5},
                          {"GuessRate", 0},        {"IP_ADDR", 0}};
    for (const Case& c : cases) EXPECT_EQ(uEditMaxLength(c.pszKey), c.uMax) << c.pszKey;
}

TEST(SettingsRules, DownloadTimesAndTheirInvalidForms) {
    struct Case {
        const char* pszText;
        int32_t iSeconds;
        const char* pszLine;
    };
    const Case cases[] = {
        {"7:5", 25500, "07:05:00"},    {"24:00", 0, "00:00:00"},      {"12:60", 43200, "12:00:00"},
        {"1230", kNeverDue, "99:00:00"}, {"12:30:00", kNeverDue, "99:00:00"}, {"ab:30", kNeverDue, "99:00:00"},
        {"25:00", kNeverDue, "99:00:00"}, {"12:61", kNeverDue, "99:00:00"}, {"012:30", kNeverDue, "99:00:00"},
        {"12:030", kNeverDue, "99:00:00"}, {"00:00", 0, "00:00:00"},      {"--:--", kNeverDue, "99:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        const int32_t i = iParseDownloadTime(c.pszText);
        EXPECT_EQ(i, c.iSeconds);
        // The file is a text file: CR LF on disk.
        EXPECT_EQ(sDownloadTimeLine(i), std::string(c.pszLine) + "\r\n");
    }
    std::string sHour, sMinute;
    iParseDownloadTime("7:5", &sHour, &sMinute);
    EXPECT_EQ(sHour, "7");
    EXPECT_EQ(sMinute, "5");
}

TEST(SettingsRules, TheTransportRowSetsBothKeys) {
    struct Case {
        const char* pszValue;
        const char* pszIpx;
        const char* pszUdp;
    };
    const Case cases[] = {{"IPX", "Y", "N"}, {"Y", "Y", "N"}, {"UDP", "N", "Y"}, {"N", "N", "Y"}, {"ipx", "N", "N"}, {"", "N", "N"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszValue);
        const T_TransportKeys t = tTransportKeys(c.pszValue);
        EXPECT_STREQ(t.pszUseIpx, c.pszIpx);
        EXPECT_STREQ(t.pszUseUdp, c.pszUdp);
    }
}

TEST(SettingsRules, AStoredValueIsItsFirstLine) {
    EXPECT_EQ(sOneLineValue("A\r\nDATASERVER(Y/N)=Y"), "A");
    EXPECT_EQ(sOneLineValue("B\nC"), "B");
    EXPECT_EQ(sOneLineValue("plain"), "plain");
}

}  // namespace
