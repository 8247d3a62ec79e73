/*
 * Turns typed text for a settings row into the text the row may keep. One table, kEditLimits,
 * drives the length limit, the kind of entry and the bounds, so these agree for a key. A typed
 * text goes through sRefuseSettingText first and sApplyEditLimit second: the latter parses
 * leniently and relies on the former to stop text that is no number. The remaining functions
 * convert download times, the transport row and multi-line text, and nothing here keeps state
 * between calls.
 */
#include "settings/SettingsRules.h"
#include "feed/LtsSession.h"

#include "gui/TextBase.h"
#include "shell/DownloadTimes.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace N_SetUpSys {

namespace {

// Picks the branch of sApplyEditLimit. RULE_DAYMAX, RULE_WIDTH and others serve several keys, so a
// changed bound reaches all of them.
enum E_EditRule { RULE_NONE, RULE_MINMAX, RULE_DAYMAX, RULE_BROKER_DAYS, RULE_WIDTH, RULE_REFRESH, RULE_TRADE_VOL,
                  RULE_UPDOWN_RATE, RULE_VOL_RATE };

struct T_EditLimit {
    const char* pszKey;
    size_t uMaxLength;
    E_EditRule eRule;
};

// A key absent here has no length limit and keeps its typed text; unless eSettingEntry names it,
// it also takes any text.
constexpr T_EditLimit kEditLimits[] = {
    {"HIS_MINMAX", 8, RULE_MINMAX},
    {"HIS_DAYMAX", 8, RULE_DAYMAX},
    {"HIS_TFEMIN1COUNT", 8, RULE_DAYMAX},
    {"BRK_SQL_LEN", 8, RULE_BROKER_DAYS},
    {"VolIncreaseColSize", 8, RULE_WIDTH},
    {"InOutVolRate", 8, RULE_WIDTH},
    {"TVWALLRefreshTime", 8, RULE_REFRESH},
    {"GuessRate", 0, RULE_WIDTH},
    {"GuessVol", 0, RULE_WIDTH},
    {"HigherUpDownRate", 5, RULE_UPDOWN_RATE},
    {"LowerUpDownRate", 5, RULE_UPDOWN_RATE},
    {"HigherVolIncreaseRate", 5, RULE_VOL_RATE},
    {"LowerVolIncreaseRate", 5, RULE_VOL_RATE},
    {"HigherTradeVol", 5, RULE_TRADE_VOL},
    {"LowerTradeVol", 5, RULE_TRADE_VOL},
};

// The match is exact and case-sensitive. The pointer leads into the static table, so callers may
// keep it.
const T_EditLimit* pEditLimit(const std::string& sKey) {
    for (const T_EditLimit& t : kEditLimits)
        if (sKey == t.pszKey) return &t;
    return nullptr;
}

// A decimal integer as the dialog reads it: leading blanks and a sign,
// up to the first other character; no digits read 0.
long lSettingInt(const std::string& s) {
    const long l = std::strtol(s.c_str(), nullptr, 10);
    // Needed where long has 64 bits: "99999999999" becomes 2147483647 there too, as strtol itself
    // gives with a 32-bit long.
    return l < INT32_MIN ? INT32_MIN : l > INT32_MAX ? INT32_MAX : l;
}

// Text without digits gives 0, while an overflow or "inf" gives a value that is not finite, which
// the callers test for.
float fSettingFloat(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

std::string sIntText(long l) {
    char sz[24];
    std::snprintf(sz, sizeof sz, "%ld", l);
    return sz;
}

std::string sFloatText(float f) {
    // The largest float has 39 digits before the point; with sign, ".00" and terminator it still
    // fits.
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.2f", static_cast<double>(f));
    return sz;
}

// A part of a time: at most two characters, and not a text other than
// zeros that reads as 0.
bool bTimePart(const std::string& s, int& iValue) {
    if (s.size() > 2) return false;
    // An empty part passes as 0, so ":30" is 00:30. "ab" also reads 0 but holds other characters
    // and fails.
    iValue = std::atoi(s.c_str());
    return iValue != 0 || s.find_first_not_of('0') == std::string::npos;
}

}  // namespace

E_SettingEntry eSettingEntry(const std::string& sKey) {
    if (sKey == "IP_ADDR" || sKey == "IP_ADDRBK") return ENTRY_ADDRESS;
    // These two are whole numbers without a table row, so they get no bounds.
    if (sKey == "QUOTE_LARGEHOLD_VOLUME" || sKey == "QUOTE_SMALLHOLD_VOLUME") return ENTRY_INTEGER;
    const T_EditLimit* p = pEditLimit(sKey);
    if (!p) return ENTRY_TEXT;
    return p->eRule == RULE_UPDOWN_RATE || p->eRule == RULE_VOL_RATE ? ENTRY_DECIMAL : ENTRY_INTEGER;
}

std::string sRefuseSettingText(const std::string& sKey, const std::string& sTyped) {
    using N_GUI::N_Controls::C_TextBase;
    const E_SettingEntry e = eSettingEntry(sKey);
    // For example, an empty HIS_MINMAX passes here, reads 0 in sApplyEditLimit and brings the old
    // value back.
    if (e == ENTRY_TEXT || sTyped.empty()) return std::string();
    // The edit box's own kinds, in the same order.
    static_assert(int(ENTRY_INTEGER) == int(C_TextBase::NUMBER_INTEGER) &&
                  int(ENTRY_DECIMAL) == int(C_TextBase::NUMBER_DECIMAL) &&
                  int(ENTRY_ADDRESS) == int(C_TextBase::NUMBER_ADDRESS));
    // An address row takes what the connect step takes: a dotted address or
    // a host name that resolves to one.
    if (e == ENTRY_ADDRESS) return sServerAddressOf(sTyped).empty() ? "IP格式為xxx.xxx.xxx.xxx(每段0~255)" : std::string();
    if (C_TextBase::bIsNumberText(sTyped, C_TextBase::E_NumberEntry(e))) return std::string();
    switch (e) {
        case ENTRY_INTEGER: return "請輸入整數";
        case ENTRY_DECIMAL: return "請輸入數字";
        default: return std::string();
    }
}

size_t uEditMaxLength(const std::string& sKey) {
    const T_EditLimit* p = pEditLimit(sKey);
    return p ? p->uMaxLength : 0;
}

std::string sApplyEditLimit(const std::string& sKey, const std::string& sOld, const std::string& sTyped) {
    const T_EditLimit* p = pEditLimit(sKey);
    if (!p) return sTyped;
    const long lNew = lSettingInt(sTyped);
    // The old text is parsed as well, so falling back to it also rewrites it: an old "0100"
    // returns as "100".
    const long lOld = lSettingInt(sOld);
    switch (p->eRule) {
        // An integer is written back as the number read ("0100" as 100):
        // the configuration reader takes a leading 0 for an octal figure.
        case RULE_MINMAX:
            // Too small keeps the old value, too large takes the bound: 0 over 60 gives 60, while
            // 600 gives 546.
            if (lNew < 1) return sIntText(lOld);
            return sIntText(lNew > 546 ? 546 : lNew);
        case RULE_DAYMAX:
            if (lNew < 1) return sIntText(lOld);
            return sIntText(lNew > 32767 ? 32767 : lNew);
        case RULE_BROKER_DAYS:
            // Unlike the other rules this falls back to a fixed 365, whatever the row held before.
            if (lNew < 1) return sIntText(365);
            return sIntText(lNew > 999 ? 999 : lNew);
        case RULE_WIDTH:
            // Every negative number becomes -1, so "-3" is stored as -1 and "12" as 9.
            if (lNew < 0) return sIntText(-1);
            if (lNew > 9) return sIntText(9);
            // A 0 counts only as the one character "0".
            if (lNew == 0 && sTyped.size() != 1) return sIntText(lOld);
            return sIntText(lNew);
        // Both ends fall back to the old value here, with no clamping: 1000 typed over 5 leaves 5.
        case RULE_REFRESH: return sIntText(lNew < 1 || lNew > 999 ? lOld : lNew);
        case RULE_TRADE_VOL: return sIntText(lNew < 1 || lNew > 32767 ? lOld : lNew);
        case RULE_UPDOWN_RATE: {
            const float f = fSettingFloat(sTyped);
            // Negative rates are allowed; "-3.456" becomes "-3.46".
            return sFloatText(std::isfinite(f) ? f : fSettingFloat(sOld));
        }
        case RULE_VOL_RATE: {
            const float f = fSettingFloat(sTyped);
            // The finite test is needed beside the range test because comparisons with NaN are
            // false.
            return sFloatText(f < 0 || f > 32767 || !std::isfinite(f) ? fSettingFloat(sOld) : f);
        }
        case RULE_NONE: break;
    }
    return sTyped;
}

int32_t iParseDownloadTime(const std::string& sText, std::string* psHour, std::string* psMinute) {
    const size_t uColon = sText.find(':');
    if (uColon == std::string::npos || sText.find(':', uColon + 1) != std::string::npos) return kNeverDue;
    const std::string sHour = sText.substr(0, uColon);
    const std::string sMinute = sText.substr(uColon + 1);
    // The parts are handed out before they are checked, so a caller gets them for "99:00" too;
    // without exactly one colon they stay untouched.
    if (psHour) *psHour = sHour;
    if (psMinute) *psMinute = sMinute;
    int iHour = 0, iMinute = 0;
    if (!bTimePart(sHour, iHour) || !bTimePart(sMinute, iMinute)) return kNeverDue;
    if (iHour < 0 || iHour > 24 || iMinute < 0 || iMinute > 60) return kNeverDue;
    // 24 is midnight and 60 the full hour, without a carry.
    if (iHour == 24) iHour = 0;
    if (iMinute == 60) iMinute = 0;
    // "8:05" gives (8 * 60 + 5) * 60 = 29100, and "23:60" gives 82800, the same as "23:00".
    return (iHour * 60 + iMinute) * 60;
}

T_TransportKeys tTransportKeys(const std::string& sValue) {
    // At most one of the two keys is "Y". The pointers are literals and do not depend on sValue.
    if (sValue == "IPX" || sValue == "Y") return {"Y", "N"};
    if (sValue == "UDP" || sValue == "N") return {"N", "Y"};
    return {"N", "N"};
}

// Without a break find_first_of gives npos and the whole text is kept; a text that starts with a
// break becomes empty.
std::string sOneLineValue(const std::string& sText) { return sText.substr(0, sText.find_first_of("\r\n")); }

}  // namespace N_SetUpSys
