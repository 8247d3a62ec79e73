#pragma once
// What the chart view suites share: stock keys, a kernel manager the tests
// add fake kernels to, and a day history of the records a test adds
// (weekdays from a day on, their prices by a function of the bar).
#include "chart/view/ChartDivTranslate.h"
#include "chart/view/DayDoc.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/ApKernel.h"
#include "history/HisRecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace chartview {

inline T_StockInfoKeys tStockKey(uint16_t wCode, uint16_t wKind = 0) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

class C_Manager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

inline bool bIsWeekday(int iDayNumber) {
    const int wd = (iDayNumber + 4) % 7;  // 0 Sunday
    return wd != 0 && wd != 6;
}

// The day records the test adds, for every code asked (the codes kept), or
// those of a function of the code; no week or month files.
class C_DaySource : public I_DayHistorySource {
public:
    bool bReadDays(const std::string& sCode, std::vector<T_DayRecord>& v) override {
        m_vCodes.push_back(sCode);
        v = m_fnDays ? m_fnDays(sCode) : m_vDays;
        return m_bHasFile;
    }
    bool bReadWeekMonth(const std::string&, bool, std::vector<KIV::WMRecord>& v) override {
        v.clear();
        return false;
    }
    int iNameDecimals(const C_Commodity&) override { return m_iDecimals; }
    bool bLoadEvents(const std::string&, C_ChartDivTranslate& r) override {
        r.vSetEvents(m_vEvents);
        return r.m_bEventsLoaded;
    }
    bool bDividendsAllowed() override { return m_bDivUse; }
    // The float day file of an outside-market symbol: the records the test
    // adds there (m_vFloatDays), or those of the day records as their
    // converter writes them, prices over the name's decimals.
    bool bReadFloatDays(const C_Commodity& o, std::vector<T_FloatDayRecord>& v) override {
        m_vCodes.push_back(o.sGetCode());
        v = m_vFloatDays;
        if (v.empty())
            for (const T_DayRecord& d : m_fnDays ? m_fnDays(o.sGetCode()) : m_vDays) v.push_back(tFloatOf(d));
        return m_bHasFile;
    }
    // Mapping.TBL's volume entry: -1 no Mapping.TBL, else 0 turnover, 1 volume.
    bool bIntlShowsVolume(const std::string&, bool& bVolume) override {
        bVolume = m_iShowsVolume > 0;
        return m_iShowsVolume >= 0;
    }
    T_FloatDayRecord tFloatOf(const T_DayRecord& d) const {
        T_FloatDayRecord r;
        r.m_Key = d.m_Key;
        float D = 1;
        for (int i = 0; i < m_iDecimals; ++i) D *= 10;
        for (int i = 0; i < 4; ++i) r.m_aValue[i] = static_cast<float>(d.m_aValue[i]) / D;
        r.m_aValue[4] = static_cast<float>(d.m_aValue[4]);
        r.m_aValue[6] = static_cast<float>(d.m_aValue[5]);
        return r;
    }

    // A day record: close, open, high, low and volume as stored.
    static T_DayRecord tDay(int iDayNumber, uint32_t c, uint32_t o, uint32_t h, uint32_t l, uint32_t v = 100) {
        T_DayRecord r;
        r.m_Key = static_cast<int16_t>(iDayNumber);
        r.m_aValue[0] = c;
        r.m_aValue[1] = o;
        r.m_aValue[2] = h;
        r.m_aValue[3] = l;
        r.m_aValue[4] = v;
        return r;
    }
    void vAdd(int iDayNumber, uint32_t c, uint32_t o, uint32_t h, uint32_t l, uint32_t v = 100) {
        m_vDays.push_back(tDay(iDayNumber, c, o, h, l, v));
    }
    // n weekdays from a day on; fn gives the record of the k-th of them
    // (counted from the records already held) on that day.
    void vAddWeekdays(int iFrom, int n, const std::function<T_DayRecord(int iDay, size_t k)>& fn) {
        for (int d = iFrom, i = 0; i < n; ++d) {
            if (!bIsWeekday(d)) continue;
            m_vDays.push_back(fn(d, m_vDays.size()));
            ++i;
        }
    }

    std::vector<T_DayRecord> m_vDays;
    std::vector<T_FloatDayRecord> m_vFloatDays;
    int m_iShowsVolume = 1;
    std::function<std::vector<T_DayRecord>(const std::string&)> m_fnDays;
    std::vector<T_ChartDivEvent> m_vEvents;
    std::vector<std::string> m_vCodes;
    bool m_bHasFile = true;
    int m_iDecimals = 2;
    bool m_bDivUse = true;
};

}  // namespace chartview
