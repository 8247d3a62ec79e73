/*
 * Fills in alarm conditions and gathers what they watch. Each initialiser builds the identifier
 * from the position in the group and the second of the day, and puts that same second in the
 * change stamps it sets. The file and name it stores are what iConditionCategory later tells the
 * kinds apart by. The gathering functions walk the groups and put watched texts under group name
 * and condition label, adding to whatever the caller's map already holds.
 */
#include "alarm/AlarmSettings.h"

#include "alarm/DefaultCaculate.h"
#include "formula/Decision.h"
#include "platform/Clock.h"

#include <cstdio>

namespace N_Alarm {

int32_t iAlarmSecondsOfDay() {
    // UTC seconds of the day, never the machine's zone; stamps are only
    // compared for equality.
    const int64_t ll = N_Platform::llGetUnixTime() % 86400;
    // A clock before 1970 leaves a negative remainder, so a day is added: -1 becomes 86399.
    return static_cast<int32_t>(ll < 0 ? ll + 86400 : ll);
}

std::string sAlarmIdentifier(uint32_t uNumber, int32_t iSeconds) {
    char sz[32];
    // Position 10 at second 3661 gives "00A03661". The widths are minimums, so a position above
    // 4095 makes the text longer instead of being cut.
    std::snprintf(sz, sizeof sz, "%03X%05ld", uNumber, static_cast<long>(iSeconds));
    return sz;
}

void vFormatArgument(std::string& sOut, double d) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%f", d);
    sOut = sz;
    // "10.000000" loses its six zeros, then the point, and the loop stops there, so the zero of
    // the 10 survives. Texts such as "inf" end in a letter and stay as they are.
    while (sOut.size() > 1) {
        const char c = sOut.back();
        if (c == '0') {
            sOut.pop_back();
            continue;
        }
        if (c == '.') sOut.pop_back();
        break;
    }
}

std::string sFormatArgument(double d) {
    std::string s;
    vFormatArgument(s, d);
    return s;
}

int iConditionCategory(const T_AlarmCondition& c) {
    if (c.DecFile == kszDefaultConditionFile) return 1;
    // This test reads DecCondID, not DecFile. A condition from vInitTrendLineCondition has the
    // trend-line text in DecFile and its own name here, so it normally falls through to 0.
    if (c.DecCondID == kszTrendLineFile) return 2;
    return 0;
}

namespace {
// A negative position counts as 0; cast directly, it would print as eight hex digits.
uint32_t uAlarmPosition(int iPosition) { return static_cast<uint32_t>(iPosition < 0 ? 0 : iPosition); }
}  // namespace

void vInitTrendLineCondition(int iPosition, T_AlarmCondition& c, const std::string&, const std::string& sName) {
    const int32_t s = iAlarmSecondsOfDay();
    c.AlarmConditionID = sAlarmIdentifier(uAlarmPosition(iPosition), s);
    c.StockID.clear();
    c.Argument.clear();
    c.DecFile = kszTrendLineFile;
    c.DecCondID = sName;
    c.Sound = kszAlarmSound;
    c.ModifyTime.Condition = c.ModifyTime.Action = c.ModifyTime.StockID = s;
}

void vInitBuiltInCondition(int iPosition, T_AlarmCondition& c, const std::string& sName) {
    if (!C_DefaultCaculate::bIsDefaultCondition(sName)) return;
    const int32_t s = iAlarmSecondsOfDay();
    c.AlarmConditionID = sAlarmIdentifier(uAlarmPosition(iPosition), s);
    c.DecFile = kszDefaultConditionFile;
    c.DecCondID = c.Text = c.AlarmMsg = sName;
    c.Sound = kszAlarmSound;
    c.ArgumentNames = {"參數"};
    c.Argument = {0.0};
    c.ModifyTime.Condition = c.ModifyTime.Action = s;
}

void vInitStrategyCondition(int iPosition, T_AlarmCondition& c, const std::string& sFile, const std::string& sName) {
    C_DecisionHandle hFile;
    // Loading comes before the first assignment, so a failed load leaves c untouched.
    if (!hFile.pDecision() || !hFile.pDecision()->bLoad(sFile)) return;
    const C_ConditionHandle hCond = hFile.tFindCondition(sName);
    const int32_t s = iAlarmSecondsOfDay();
    c.AlarmConditionID = sAlarmIdentifier(uAlarmPosition(iPosition), s);
    c.ArgumentNames.clear();
    c.Argument.clear();
    c.DecFile = sFile;
    c.DecCondID = sName;
    // A condition the file lacks reads as empty: no text, parameters or actions.
    c.Text = hCond.sText();
    std::vector<std::pair<std::string, double>> vParams;
    hCond.vGetParameters(vParams);
    for (const auto& [sParam, dValue] : vParams) {
        c.ArgumentNames.push_back(sParam);
        c.Argument.push_back(dValue);
    }
    const int iPos = hCond.iPosition();
    const C_Decision& d = *hFile.pDecision();
    // Sound and message come from the last action of the condition. Without an action, both keep
    // what c already held.
    if (iPos >= 0 && static_cast<size_t>(iPos) < d.vConditions.size() && !d.vConditions[size_t(iPos)].vActions.empty()) {
        const C_ActionHandle hLast = hCond.tAction(static_cast<int>(d.vConditions[size_t(iPos)].vActions.size()) - 1);
        c.Sound = hLast.sAlarmSound();
        c.AlarmMsg = hLast.sAlarmMessage();
    }
    c.ModifyTime.Condition = c.ModifyTime.Action = s;
}

std::string sConditionLabel(const T_AlarmCondition& c) {
    std::string s = c.Text;
    if (c.Argument.empty()) return s;
    s += '(';
    for (size_t i = 0; i < c.Argument.size(); ++i) {
        if (i) s += ',';
        s += sFormatArgument(c.Argument[i]);
    }
    s += ')';
    return s;
}

namespace {
void vCollectConditionKeys(const T_AlarmCondition& c, const std::string& sStock, T_TextSet& rSet) {
    if (sStock.empty()) {
        // With no commodity chosen the condition's own keys are added; otherwise "02330" adds
        // "2330" whatever the condition watches.
        rSet.insert(c.KeyID.begin(), c.KeyID.end());
    } else if (sStock[0] == '0') {
        rSet.insert(sStock.substr(1));
    }
}

void vCollectOneGroup(const T_AlarmGroup& g, const T_GroupKeySelection& t, T_GroupKeyMap& m) {
    // The entry is made even for a group without conditions, and groups of the same name share one
    // entry.
    auto& rGroup = m[g.Name];
    const int n = static_cast<int>(g.Conditions.size());
    if (t.iCondition >= 0 && t.iCondition < n) {
        const T_AlarmCondition& c = g.Conditions[size_t(t.iCondition)];
        vCollectConditionKeys(c, t.sStock, rGroup[sConditionLabel(c)]);
        return;
    }
    for (const T_AlarmCondition& c : g.Conditions) vCollectConditionKeys(c, t.sStock, rGroup[sConditionLabel(c)]);
}
}  // namespace

void vCollectGroupKeys(const T_AlarmGroupList& vGroups, const T_GroupKeySelection& t, T_GroupKeyMap& m) {
    const int n = static_cast<int>(vGroups.size());
    if (t.iGroup >= 0 && t.iGroup < n) {
        vCollectOneGroup(vGroups[size_t(t.iGroup)], t, m);
        return;
    }
    for (const T_AlarmGroup& g : vGroups) vCollectOneGroup(g, t, m);
}

}  // namespace N_Alarm
