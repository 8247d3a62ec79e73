/*
 * Turns a watched trend line into a named condition in ALARM.SET and reads such conditions back as
 * entries. Both directions go through one installed session pointer; without it a write changes
 * nothing and a read gives an empty list. Either one opens the session, loads the settings, finds
 * the trend-line group and frees the session at the end, a write saving before that. The key text
 * made from an entry's fields names its condition, which is how a duplicate is noticed. Writer and
 * reader share the order of the arguments, so the two must change together.
 */
#include "chart/framework/TrendLineAlarm.h"

#include "foundation/BugOut.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {
// Not owned: nothing here deletes it, so whoever installs a session must keep it alive until
// another pointer or null replaces it.
I_AlarmManagerSession* g_pSession = nullptr;
bool g_bTracedNoSession = false;

// The whole number written right in front of the word, 0 when none.
int iNumberBefore(const std::string& s, size_t uWord) {
    // Walks back over the digits, so "12分線" with the word at byte 2 gives 12; a Chinese numeral is
    // no digit here and gives 0.
    size_t b = uWord;
    while (b > 0 && std::isdigit(static_cast<unsigned char>(s[b - 1]))) --b;
    if (b == uWord) return 0;
    return std::atoi(s.substr(b, uWord - b).c_str());
}
// The first group of the type "趨勢線群組"; -1 when there is none.
int iTrendLineGroup(I_AlarmManagerSession& r) {
    for (int g = 0, n = r.iGroupCount(); g < n; ++g)
        if (r.iGroupType(g) == 1) return g;
    return -1;
}

// A stored number as a whole number of the 32-bit range (times and beyond
// counts are written as such); false for anything else.
bool bWholeArg(double d, int32_t& i) {
    // NaN fails both comparisons, so the negated test rejects it too. The range must hold before
    // the cast, which is undefined for a value that does not fit.
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) return false;
    i = static_cast<int32_t>(d);
    return true;
}
}  // namespace

// Times and beyond counts go in as hexadecimal of at least four digits, a time of 255 as 00FF, and
// the values with three decimals. Changing the format would stop new keys from matching the names
// already stored.
std::string sTrendAlarmKey(const T_TREND_ALARM& t) {
    char sz[200];
    std::snprintf(sz, sizeof sz, "%s.%d.%d.%04X.%04X.%0.3f.%04X.%04X.%0.3f.%d.%d.%d", t.sCode.c_str(), t.iScreen, t.iBox,
                  static_cast<unsigned>(t.p1.iTime), static_cast<unsigned>(t.p1.iOvershoot),
                  static_cast<double>(t.p1.fValue), static_cast<unsigned>(t.p2.iTime),
                  static_cast<unsigned>(t.p2.iOvershoot), static_cast<double>(t.p2.fValue), t.iPeriodKind,
                  t.iMultiplier, t.iAlarmKind);
    return sz;
}

std::string sTrimmedValue(float f) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%0.3f", static_cast<double>(f) + 0.0005);
    std::string s = sz;
    // Zeros are dropped only after a decimal point: "12.500" becomes "12.5" and "120.000" becomes
    // "120", while a text without a point, such as an infinity's, stays whole.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

std::string sTrendLineAlarmText(const T_TREND_ALARM& t) {
    std::string s = t.sCode;
    char sz[32] = "";
    switch (t.iPeriodKind) {
        case 1: std::snprintf(sz, sizeof sz, " %d分", t.iMultiplier); break;
        // The multiplier counts five-minute bars, so 3 is written as 15分.
        case 2: std::snprintf(sz, sizeof sz, " %d分", t.iMultiplier * 5); break;
        case 3: std::snprintf(sz, sizeof sz, " %d日", t.iMultiplier); break;
        case 4: std::snprintf(sz, sizeof sz, " %d週", t.iMultiplier); break;
        case 5: std::snprintf(sz, sizeof sz, " %d月", t.iMultiplier); break;
        // An unknown period kind gives the bare code, without break text or trace.
        default: return s;
    }
    s += sz;
    s += t.iAlarmKind != 0 && t.iAlarmKind != 2 ? "跌破趨勢線(" : "突破趨勢線(";
    s += sTrimmedValue(t.p1.fValue) + "," + sTrimmedValue(t.p2.fValue) + ")";
    iBugOut(0, "[%s]", s.c_str());
    return s;
}

// Spaces are dropped first, so "10 分線" and "10分線" give the same period. The outputs are written
// only when a period word is found; on false they keep the caller's values.
bool bTrendAlarmPeriod(const std::string& sSection, int32_t& iKind, int32_t& iMultiplier) {
    std::string s;
    for (char c : sSection)
        if (c != ' ') s += c;
    size_t u = 0;
    int n = 0;
    if ((u = s.find("日線")) != std::string::npos) {
        iKind = 3;
        n = iNumberBefore(s, u);
    } else if ((u = s.find("分線")) != std::string::npos) {
        // Matched whole because the numeral yields no digits: the general branch would count 0 and
        // take this name for five-minute bars.
        if (s == "一分線") {
            iKind = 1;
            n = 1;
        } else if (s == "五分線") {
            iKind = 2;
            n = 1;
        } else {
            // A count of one-minute units that five does not divide (3, 7)
            // stays in one-minute bars rather than rounding to five-minute ones.
            const int c = iNumberBefore(s, u);
            if (c > 0 && c % 5 != 0) {
                iKind = 1;
                n = c;
            } else {
                // "10分線" becomes kind 2 with multiplier 2; without a number c is 0 and the
                // multiplier ends up as 1.
                iKind = 2;
                n = c / 5;
            }
        }
    } else if ((u = s.find("週線")) != std::string::npos) {
        iKind = 4;
        n = iNumberBefore(s, u);
    } else if ((u = s.find("月線")) != std::string::npos) {
        iKind = 5;
        n = iNumberBefore(s, u);
    } else {
        return false;
    }
    iMultiplier = n <= 0 ? 1 : n;
    return true;
}

void vSetAlarmManagerSession(I_AlarmManagerSession* p) { g_pSession = p; }
I_AlarmManagerSession* pAlarmManagerSession() { return g_pSession; }

void vTraceAlarmSessionAbsence() {
    if (g_pSession || g_bTracedNoSession) return;
    iBugOut(0, "[Tek] not attached: alarm-manager session (ALARM.SET): trend-line alarms are kept in the chart only");
    g_bTracedNoSession = true;
}

void vWriteTrendLineCondition(const T_TREND_ALARM& t, bool bRemove) {
    I_AlarmManagerSession* p = g_pSession;
    if (!p) {
        vTraceAlarmSessionAbsence();
        return;
    }
    const std::string sKey = sTrendAlarmKey(t);
    // A failed open returns without freeing; from here on every exit frees the session.
    if (!p->bOpenSession()) return;
    if (!p->bLoadSettings()) {
        p->vFreeSession();
        return;
    }
    int iGroup = iTrendLineGroup(*p);
    if (iGroup < 0) iGroup = p->iAddGroup("趨勢線設定", 1);
    if (iGroup < 0) {
        iBugOut(0, "[Tek] the trend-line group could not be added: the alarm %s is not written", sKey.c_str());
        p->vFreeSession();
        return;
    }
    if (bRemove) {
        // An entry read back has screen and box 0, so its key made anew can differ from the stored
        // name; sCondId therefore goes first.
        const std::string sName = t.sCondId.empty() ? sKey : t.sCondId;
        p->vRemoveConditionsByName(iGroup, sName);
        p->vSaveSettings();
        iBugOut(0, "[Tek] the trend-line alarm %s is removed", sName.c_str());
    } else if (p->iFindCondition(iGroup, sKey) < 0) {
        const int i = p->iAddCondition(iGroup, "趨勢線", sKey);
        if (i >= 0) {
            // The code gets a leading 0, 2330 becoming 02330, and the reader compares against the
            // same form.
            p->vSetConditionStocks(iGroup, i, {"0" + t.sCode});
            p->vSetConditionPeriod(iGroup, i, t.iPeriodKind, t.iMultiplier);
            // Places 0 to 2 hold the first point, 3 to 5 the second, 6 the alarm kind and 7
            // iSubKind; the reader uses places 0 to 6.
            p->vSetConditionArgs(iGroup, i,
                                 {static_cast<double>(t.p1.iTime), static_cast<double>(t.p1.iOvershoot),
                                  static_cast<double>(t.p1.fValue), static_cast<double>(t.p2.iTime),
                                  static_cast<double>(t.p2.iOvershoot), static_cast<double>(t.p2.fValue),
                                  static_cast<double>(t.iAlarmKind), static_cast<double>(t.iSubKind)});
            p->vSetAlarmMode(iGroup, i, "連續警示");
            // The description is not built here, so it must be filled before the call.
            p->vSetConditionNote(iGroup, i, t.sDescription);
            p->vSetConditionComment(iGroup, i, t.sDescription);
            p->vSaveSettings();
        } else {
            iBugOut(0, "[Tek] the trend-line condition %s could not be added", sKey.c_str());
        }
    }
    p->vFreeSession();
}

std::vector<T_TREND_ALARM> vReadTrendLineConditions(const std::string& sCode, int32_t iPeriodKind,
                                                        int32_t iMultiplier) {
    std::vector<T_TREND_ALARM> v;
    I_AlarmManagerSession* p = g_pSession;
    if (!p || sCode.empty()) return v;
    if (!p->bOpenSession()) return v;
    if (!p->bLoadSettings()) {
        iBugOut(0, "[Tek] ALARM.SET could not be read: the trend-line alarms of %s are not shown", sCode.c_str());
        p->vFreeSession();
        return v;
    }
    const std::string sStock = "0" + sCode;
    const int iGroup = iTrendLineGroup(*p);
    // Without a group the count is 0 and the loop is passed over, so control still reaches the
    // freeing below.
    for (int i = 0, n = iGroup < 0 ? 0 : p->iConditionCount(iGroup); i < n; ++i) {
        T_STORED_ALARM_CONDITION c;
        if (!p->bReadCondition(iGroup, i, c) || c.vArgs.size() < 7) continue;
        if (c.iPeriodKind != iPeriodKind || c.iMultiplier != iMultiplier) continue;
        bool bOurs = false;
        for (const std::string& s : c.vStocks) bOurs = bOurs || s == sStock;
        if (!bOurs) continue;
        // Fields not set below keep their defaults: iSubKind stays 0 and the description empty.
        T_TREND_ALARM t;
        if (!bWholeArg(c.vArgs[0], t.p1.iTime) || !bWholeArg(c.vArgs[1], t.p1.iOvershoot) ||
            !bWholeArg(c.vArgs[3], t.p2.iTime) || !bWholeArg(c.vArgs[4], t.p2.iOvershoot) ||
            !bWholeArg(c.vArgs[6], t.iAlarmKind)) {
            iBugOut(0, "[Tek] the trend-line condition %s holds no line: left out", c.sName.c_str());
            continue;
        }
        t.p1.fValue = static_cast<float>(c.vArgs[2]);
        t.p2.fValue = static_cast<float>(c.vArgs[5]);
        t.sCode = sCode;
        t.iPeriodKind = iPeriodKind;
        t.iMultiplier = iMultiplier;
        t.sCondId = c.sName;
        v.push_back(t);
    }
    p->vFreeSession();
    if (!v.empty()) iBugOut(0, "[Tek] %zu trend-line alarms of %s read from ALARM.SET", v.size(), sCode.c_str());
    return v;
}
