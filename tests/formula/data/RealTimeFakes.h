/*
 * Plain public members back the answers of both fakes, so a test sets a map, vector or flag and
 * the next call reports it. One object plays the market and the other supplies the trade day,
 * clock, guess table and key kinds. They hold no common state, and the default day and clock agree
 * only because both derive from kRTFakeDay. A test that moves one of the two must move the other
 * to keep them on the same day.
 */
#pragma once
// The live market and the inputs of the real-time series reader as tests
// give them: kinds, tick-list ticks, sessions, the current record, quote
// and status fields; the trade day, the clock and the key kinds.
#include "formula/data/FS2DataManager.h"
#include "formula/data/TarnGetRTData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_FormulaData {

constexpr int32_t kRTFakeDay = 20005;  // Wednesday 2024-10-09

class C_RTMarket : public I_ManagerMarket {
public:
    T_ManagedKind tKind(const std::string& s) override { return m_mKinds[s]; }
    bool bInterfacePriceChanged(const std::string&) override { return false; }
    bool bStoredRecordChanged(const std::string&, std::array<uint8_t, 30>&) override { return m_bChanged; }
    std::unique_ptr<I_ArrangeSource> pArrangeSource(const std::string&) override { return nullptr; }
    void vInterfaceTicks(const std::string&, std::vector<T_ManagedTick>& v) override { v.clear(); }
    bool bNameTableReady() override { return true; }
    void vTickListTicks(const std::string&, std::vector<T_ManagedTick>& v) override { v = m_vTicks; }
    void vSelectionTicks(const std::string&, std::vector<T_ManagedTick>& v) override { v = m_vSelection; }
    // Reads the same map as lQuoteValue, so setting m_mQuote[47] changes both answers; an unset
    // field reads as 0.
    int iDecimals(const std::string&) override { return m_mQuote[47]; }
    int iSessions(const std::string&, T_MinutePair* p, int iMax) override {
        // The throw comes before the copy, so p stays untouched when the service is absent.
        if (m_bNoService) throw EXP_CommodityServiceAbsent();
        int n = 0;
        for (; n < iMax && n < static_cast<int>(m_vSessions.size()); ++n) p[n] = m_vSessions[static_cast<size_t>(n)];
        return n;
    }
    bool bCurValues(const std::string&, double (&ad)[5]) override {
        // The five values are copied even when m_bCur makes the call return false.
        for (int i = 0; i < 5; ++i) ad[i] = m_adCur[i];
        return m_bCur;
    }
    int32_t lQuoteValue(const std::string&, int iField) override { return m_mQuote[iField]; }
    std::string sContractCode(const std::string&) override { return ""; }
    bool bStatusFields(const std::string&, const char* const* apsz, int n, int32_t* a) override {
        for (int i = 0; i < n; ++i) a[i] = m_mStatus[apsz[i]];
        return !m_mStatus.empty();
    }

    std::map<std::string, T_ManagedKind> m_mKinds;
    std::map<std::string, int32_t> m_mStatus;
    std::map<int, int32_t> m_mQuote;
    std::vector<T_ManagedTick> m_vSelection;
    std::vector<T_ManagedTick> m_vTicks;
    std::vector<T_MinutePair> m_vSessions{{540, 810}};
    double m_adCur[5] = {};
    bool m_bCur = false, m_bNoService = false, m_bChanged = false;
};

class C_RTInputs : public RTData::I_RealTimeInputs {
public:
    int iTradeDay() override { return m_iTradeDay; }
    int iTradingMinutes() override { return 270; }
    int64_t llNowSeconds() override { return m_llNow; }
    std::shared_ptr<const T_GuessTable> pGuessTable() override { return m_pTable; }
    int iKeyKind(const char* psz) override {
        // Counted before the lookup, so asks for unknown keys count too.
        ++m_iKeyKindAsks;
        const auto it = m_mKeyKinds.find(psz);
        return it == m_mKeyKinds.end() ? 0 : it->second;
    }

    int m_iTradeDay = kRTFakeDay;
    // With the default day this is 18000 + 1728432000 + 32400 = 1728482400.
    int64_t m_llNow = 18000 + int64_t{kRTFakeDay} * 86400 + 9 * 3600;
    std::shared_ptr<const T_GuessTable> m_pTable;
    std::map<std::string, int> m_mKeyKinds;
    int m_iKeyKindAsks = 0;
};

}  // namespace N_FormulaData
