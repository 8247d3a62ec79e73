#pragma once
// The history reader's view for a program that runs no kernels (the
// developer tools): a code text names its history files as it is, an
// "R…"/"O…" text its contract's, and the trade day is the one given.
#include "formula/data/FormulaStockKey.h"
#include "formula/data/TarnClass.h"

namespace N_FormulaData {

class C_HistoryOnlyKeys final : public I_StockKeySources {
public:
    bool bNameTableKnows(const char* psz) override { return bStockText(psz); }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override {}
    void vInternationalSymbols(std::map<std::string, T_NameID>&) override {}
    bool bCodeOfKey(const T_StockInfoKeys&, std::string&) override { return false; }
    bool bResolveCode(const char* psz, std::string& sCode, T_StockInfoKeys& tKey) override;
    static bool bStockText(const char* psz);
};

class C_HistoryOnlySources final : public I_TarnSources {
public:
    // iTradeDay: days since the seconds count's base (0: none).
    explicit C_HistoryOnlySources(int iTradeDay) : m_iTradeDay(iTradeDay) {}
    T_TarnCommodity tCommodity(const char* psz) override;
    int iTradeDay() override { return m_iTradeDay; }
    int iIntlShowsVolume(const char* psz) override;
    I_StockKeySources* pKeySources() override { return &m_keys; }
    I_TopJPSource* pTopJP() override { return nullptr; }

private:
    C_HistoryOnlyKeys m_keys;
    int m_iTradeDay;
};

}  // namespace N_FormulaData
