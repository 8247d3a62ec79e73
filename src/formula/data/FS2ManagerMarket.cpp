// The data manager's view of the running program: the kernels' interfaces,
// the commodity service with its tick slots, the stored current records
// and the kernels' tick stores.
#include "formula/data/CommodityService.h"
#include "formula/data/CommodityTicks.h"
#include "formula/data/FS2DataManager.h"
#include "formula/data/FormulaStockKey.h"

#include "decode/CurStatus.h"
#include "decode/StockNameLookup.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatusInterface.h"
#include "kernel/TickInterface.h"
#include "kernel/TickSet.h"

#include <cmath>
#include <cstring>
#include <map>

namespace N_FormulaData {

namespace {

class C_ProgramManagerMarket final : public I_ManagerMarket {
public:
    T_ManagedKind tKind(const std::string& sCode) override {
        const C_Commodity& c = rCommodity(sCode);
        const T_ServedCommodity w = tServedCommodity(c);
        T_ManagedKind k;
        k.bInterface = w.bInterface;
        k.bFuturesKernel = w.bFuturesKernel;
        k.bExtendedKind = w.bExtendedKind;
        k.bInternational = bIsDynamicCommodity(c);
        k.bDynamicKey = c.bIsDynamicLocator();
        k.bValid = c.bIsValid();
        return k;
    }
    bool bInterfacePriceChanged(const std::string& sCode) override {
        auto p = rCommodity(sCode).oGetCurStatusPtr();
        if (p.bEmpty()) return false;
        const int iId = p->iGetIdByName("成交價");
        return iId >= 0 && p->bIsChanged(iId);
    }
    bool bStoredRecordChanged(const std::string& sCode, std::array<uint8_t, 30>& aCopy) override {
        return bGetCommodityInfoRecord(rCommodity(sCode), aCopy);
    }
    std::unique_ptr<I_ArrangeSource> pArrangeSource(const std::string& sCode) override {
        return pCommodityArrangeSource(rCommodity(sCode));
    }
    void vInterfaceTicks(const std::string& sCode, std::vector<T_ManagedTick>& v) override {
        v.clear();
        auto p = rCommodity(sCode).oGetTickPtr();
        if (p.bEmpty()) return;
        p->vBeginBatch();
        const int n = iRefresh(p);
        const int iTime = p->iGetIdByName("時間"), iPrice = p->iGetIdByName("成交價"),
                  iVolume = p->iGetIdByName("成交量");
        for (int i = 0; i < n; ++i) {
            p->vSetRow(i);
            T_ManagedTick t;
            t.iTime = iTime >= 0 ? p->iGetValue(iTime) : 0;
            t.iPrice = iPrice >= 0 ? p->iGetValue(iPrice) : 0;
            t.iVolume = iVolume >= 0 ? p->iGetValue(iVolume) : 0;
            v.push_back(t);
        }
        p->vEndBatch();
    }
    bool bNameTableReady() override { return pGetStockNameTable() != nullptr; }
    void vTickListTicks(const std::string& sCode, std::vector<T_ManagedTick>& v) override {
        v.clear();
        const C_Commodity& c = rCommodity(sCode);
        if (!m_service.bWatchTicks(c)) return;
        try {
            const int32_t n = m_service.iGetTickCount(c);
            for (int32_t i = 0; i < n; ++i) {
                const NTick::NKernel::T_ONETICK t = m_service.pGetTick(c, i);
                T_ManagedTick m;
                m.iTime = uint16_t{t.wTime};
                m.iPrice = int32_t{t.lDeal};
                m.iVolume = int32_t{t.lVolume};
                v.push_back(m);
            }
        } catch (const EXP_CommodityService&) {
            v.clear();
        }
    }
    void vSelectionTicks(const std::string& sCode, std::vector<T_ManagedTick>& v) override {
        v.clear();
        std::unique_ptr<I_ArrangeSource> p = pCommodityArrangeSource(rCommodity(sCode));
        if (!p) return;
        p->vBeginRead();
        const int n = p->iTickCount();
        for (int i = 0; i < n; ++i) {
            T_ArrangeTick t;
            if (!p->bTick(i, t)) break;
            v.push_back(T_ManagedTick{t.iTime, static_cast<int32_t>(t.dPrice), static_cast<int32_t>(t.dVolume)});
        }
        p->vEndRead();
    }
    int iDecimals(const std::string& sCode) override { return static_cast<int>(rCommodity(sCode).lGetValue(47)); }
    int iSessions(const std::string& sCode, T_MinutePair* pOut, int iMax) override {
        return rCommodity(sCode).iGetTradingSessions(pOut, iMax);
    }
    bool bCurValues(const std::string& sCode, double (&ad)[5]) override {
        C_Commodity& c = rCommodity(sCode);
        const T_ManagedKind k = tKind(sCode);
        if (k.bInterface) {
            if (!k.bValid && !k.bInternational) return false;
            auto p = c.oGetCurStatusPtr();
            if (p.bEmpty()) return false;
            static const char* const kNames[5] = {"成交價", "開盤價", "最高價", "最低價", "成交量"};
            for (int i = 0; i < 5; ++i) {
                const int iId = p->iGetIdByName(kNames[i]);
                const double d = iId >= 0 ? p->iGetInt32(iId) : 0;
                ad[i] = i < 4 ? d / 100.0 : d;
            }
            return true;
        }
        if (k.bFuturesKernel) {
            // The kernel's values as it keeps them, scaled by field 47's decimals.
            const double dDiv = std::pow(10.0, std::clamp(static_cast<int>(c.lGetValue(47)), 0, 9));
            const int kFields[4] = {7, 2, 3, 4};
            for (int i = 0; i < 4; ++i) ad[i] = c.lGetValue(kFields[i]) / dDiv;
            ad[4] = c.lGetValue(35);
            return true;
        }
        const uint8_t* pRecord = m_service.pGetCurRecord(c);
        if (pRecord == nullptr) return false;
        // The record read by its field names, through a copy: close, open,
        // high, low and the total volume.
        T_CUR_STATUS t;
        std::memcpy(&t, pRecord, sizeof t);
        ad[0] = t.lPrice / 100.0;
        ad[1] = t.lOpen / 100.0;
        ad[2] = t.lHigh / 100.0;
        ad[3] = t.lLow / 100.0;
        ad[4] = t.lTotalVolume;
        return true;
    }

    int32_t lQuoteValue(const std::string& sCode, int iField) override { return rCommodity(sCode).lGetValue(iField); }
    bool bStatusFields(const std::string& sCode, const char* const* apszNames, int n, int32_t* aiOut) override {
        auto p = rCommodity(sCode).oGetCurStatusPtr();
        if (p.bEmpty()) return false;
        for (int i = 0; i < n; ++i) {
            const int iId = p->iGetIdByName(apszNames[i]);
            aiOut[i] = iId >= 0 ? p->iGetInt32(iId) : 0;
        }
        return true;
    }
    std::string sContractCode(const std::string& sCode) override {
        const C_Commodity& c = rCommodity(sCode);
        return c.bIsTwiFutures() || c.bIsTfeFutures() ? c.sGetCode() : std::string();
    }

private:
    C_Commodity& rCommodity(const std::string& sCode) {
        auto it = m_mapCommodities.find(sCode);
        if (it != m_mapCommodities.end()) return *it->second;
        return *m_mapCommodities.emplace(sCode, pFormulaCommodity(sCode)).first->second;
    }

    std::map<std::string, std::unique_ptr<C_Commodity>> m_mapCommodities;
    C_PLOV_STOCK_SERVICE m_service;
};

}  // namespace

std::unique_ptr<I_ManagerMarket> pProgramManagerMarket() { return std::make_unique<C_ProgramManagerMarket>(); }

std::unique_ptr<C_Commodity> pFormulaCommodity(const std::string& sCode) {
    auto p = std::make_unique<C_Commodity>(sCode.c_str());
    if (!p->bIsValid()) {
        std::map<std::string, T_NameID> mSymbols;
        rProgramStockKeySources().vInternationalSymbols(mSymbols);
        const auto s = mSymbols.find(sCode);
        if (s != mSymbols.end()) p = std::make_unique<C_Commodity>(s->second);
    }
    return p;
}

}  // namespace N_FormulaData
