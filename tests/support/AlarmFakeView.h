/*
 * Answers each query from public fields or fixed constants, so a test steers it by assigning
 * fields; references and pointers handed out earlier show later edits.
 */
#pragma once
// A real-time view whose values a test sets: the built-in conditions read
// nothing else of it.
#include "alarm/RealTimeData.h"

#include <limits>

class C_AlarmFakeView : public N_Alarm::C_IRealTime {
public:
    bool bIsValid() const override { return m_bValid; }
    // Market kind is fixed as listed; another kind needs an override.
    bool bIsListed() const override { return true; }
    bool bIsOtc() const override { return false; }
    bool bIsIndex() const override { return false; }
    bool bIsIndexFuture() const override { return false; }
    bool bIsMsciFuture() const override { return false; }
    const std::string& sGetName() const override { return m_sName; }
    const std::string& sGetCode() const override { return m_sCode; }
    const T_StockInfoKeys* pGetKey() const override { return &m_tKey; }
    std::string sGetStockID() const override { return m_sStockID; }
    bool bRefreshValues() override {
        // Counted before the result is known, so failed refreshes count too; m_mValues stays as
        // the test left it.
        ++m_iRefreshes;
        return m_bRefreshOk;
    }
    // Never null, even when m_bValid or m_bRefreshOk is false.
    const N_Alarm::T_RealTimeValues* pGetValues() const override { return &m_mValues; }

    bool m_bValid = true;
    bool m_bRefreshOk = true;
    int m_iRefreshes = 0;
    // Independent of each other and of m_tKey: changing m_sCode leaves m_sStockID at 2330.
    std::string m_sName = "台積電", m_sCode = "2330", m_sStockID = "2330";
    T_StockInfoKeys m_tKey;
    N_Alarm::T_RealTimeValues m_mValues;
};
