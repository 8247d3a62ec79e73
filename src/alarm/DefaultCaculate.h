#pragma once
// The built-in alarm conditions: twenty tests of a commodity's current
// quote against one threshold and the trend line through two anchors of a
// chart, all read from the commodity's real-time view. The trend lines'
// bars and anchors are kept per AlarmConditionID until the kernel core is
// replaced.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_Alarm {

struct T_AlarmCondition;
class C_IRealTime;
struct T_QuoteValues;
class I_BiasLineRawData;

struct T_DefaultConditionRow {
    char szName[30];
    int16_t sArguments;
    int32_t iKind;
};

// One trend line as the kernel sees it; the values already transformed.
struct T_BiasLineState {
    int32_t iFirstBar = 0;
    int32_t iSecondBar = 0;
    float fFirstValue = 0;
    float fSecondValue = 0;
    std::unique_ptr<I_BiasLineRawData> pRawData;

    T_BiasLineState();
    ~T_BiasLineState();
};

class C_DefaultCaculate {
public:
    static constexpr int kTrendLineKind = 20;
    static constexpr int kRowCount = 21;

    C_DefaultCaculate();
    ~C_DefaultCaculate();
    C_DefaultCaculate(const C_DefaultCaculate&) = delete;
    C_DefaultCaculate& operator=(const C_DefaultCaculate&) = delete;

    static const T_DefaultConditionRow* pRows();
    // The names of the twenty threshold kinds, in table order.
    static void vGetDefaultConditionNames(std::vector<std::string>& vOut);
    // Any of the 21 names, "趨勢線" included.
    static bool bIsDefaultCondition(const std::string& sName);

    // The kind a condition runs as: its row's kind, kNotBuiltIn for a
    // strategy condition, kNotRunnable for a built-in one whose name or
    // argument count matches no row. The kernel asks once a load, not a tick.
    static constexpr int kNotBuiltIn = -1;
    static constexpr int kNotRunnable = -2;
    static int iKindOf(const T_AlarmCondition& c);

    // A built-in ("Default_Condition") or chart trend-line ("趨勢線") condition.
    bool bProcessDefaultCondition(const T_AlarmCondition& c, C_IRealTime* pView);
    // The same with the kind iKindOf gave (a kind of 0 or more).
    bool bProcessKind(int iKind, const T_AlarmCondition& c, C_IRealTime* pView);
    bool bProcessOneDefaultCondition(int iKind, const T_AlarmCondition& c, C_IRealTime* pView);
    // A threshold kind (every kind but the trend line) on refreshed values.
    static bool bQuoteMeets(int iKind, const T_AlarmCondition& c, const T_QuoteValues& m);
    bool bProcessBiasLine(const T_AlarmCondition& c, C_IRealTime* pView);

    // Drops every trend line's state.
    void vClearAll();
    size_t uBiasLineCount() const { return m_mBiasLines.size(); }

private:
    bool bBuildBiasLine(const T_AlarmCondition& c, C_IRealTime& rView, bool bLogScale, float fFirst, float fSecond);

    std::map<std::string, std::unique_ptr<T_BiasLineState>> m_mBiasLines;
};

}  // namespace N_Alarm
