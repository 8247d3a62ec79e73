#include "app/LendingStoreWiring.h"

#include "chart/datasource/LendingData.h"
#include "download/OIBroDB.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "history/HisCheckStat.h"
#include "markets/index/ChipSources.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kLendingStorePath = "HIS\\OOW\\OIBro.DB";

// The chip analysis's range reads.
class C_ChipLendingStore : public N_ApKernel::I_ChipLendingStore {
public:
    bool bOpen() override { return m_db.bOpen() && m_db.m_bOpen; }
    void vClose() override { m_db.vCommitAndClose(); }
    int iExec(const char* pszSql) override { return m_db.iExec(pszSql); }
    bool bGetMaxDate(const std::string& sCode, int32_t& iDate) override { return m_db.bReadStockMaxDate(sCode, iDate); }
    int iReadBorrowRange(int32_t iFrom, int32_t iTo, std::map<std::string, N_ApKernel::T_OIBorrowStat>& m) override {
        std::map<std::string, T_BorrowSum> mSums;
        const bool b = m_db.iReadBorrowRange(iFrom, iTo, mSums);
        for (const auto& [sCode, r] : mSums) {
            N_ApKernel::T_OIBorrowStat& t = m[sCode];
            t.DataDate = r.lDate;
            t.last_stock_remain = r.dPrevBalance;
            t.today_stock_sell = r.dSold;
            t.today_stock_return = r.dReturned;
            t.today_stock_adjust = r.dAdjusted;
            t.today_stock_remain = r.dBalance;
            t.today_stock_limit = r.dLimit;
            std::memcpy(t.note, r.szNote, std::min(sizeof t.note, sizeof r.szNote));
        }
        return b ? 1 : 0;
    }
    int iReadDayTradeRange(int32_t iFrom, int32_t iTo, std::map<std::string, N_ApKernel::T_OIDayTradeStat>& m) override {
        std::map<std::string, T_DayTradeSum> mSums;
        const bool b = m_db.iReadDayTradeRange(iFrom, iTo, mSums);
        for (const auto& [sCode, r] : mSums) {
            m[sCode].DayTrade = r.dDayTrade;
            m[sCode].Volumn = r.lVolume;
        }
        return b ? 1 : 0;
    }
    bool bWriteDBInfo() override { return m_db.bWriteDBInfo(); }

private:
    C_OIBroDB m_db;
};

// The day chart's per-stock rows.
class C_ChartLendingStore : public I_OIBroStore {
public:
    bool bOpen() override { return m_db.bOpen() && m_db.m_bOpen; }
    bool bQueryStockBorrow(const std::string& sCode, std::vector<T_OIBorrowRow>& v) override {
        C_DataSetTable t;
        if (!m_db.bReadStockBorrow(sCode, &t)) return false;
        for (C_DataSetRow row(&t); row.bIsValid(); ++row) {
            T_OIBorrowRow r;
            r.DataDate = row.tGetCell("DataDate").lGetInt32();
            r.last_stock_remain = row.tGetCell("last_stock_remain").dGetDouble();
            r.today_stock_remain = row.tGetCell("today_stock_remain").dGetDouble();
            r.today_stock_sell = row.tGetCell("today_stock_sell").dGetDouble();
            r.today_stock_return = row.tGetCell("today_stock_return").dGetDouble();
            r.today_stock_adjust = row.tGetCell("today_stock_adjust").dGetDouble();
            r.today_stock_limit = row.tGetCell("today_stock_limit").dGetDouble();
            v.push_back(r);
        }
        return true;
    }
    bool bQueryStockDayTrade(const std::string& sCode, std::vector<T_OIDayTradeRow>& v) override {
        C_DataSetTable t;
        if (!m_db.bReadStockDayTrade(sCode, &t)) return false;
        for (C_DataSetRow row(&t); row.bIsValid(); ++row) {
            T_OIDayTradeRow r;
            r.DataDate = row.tGetCell("DataDate").lGetInt32();
            r.day_trade = row.tGetCell("day_trade").dGetDouble();
            r.volume = row.tGetCell("volume").lGetInt32();
            v.push_back(r);
        }
        return true;
    }
    void vCommitAndClose() override { m_db.vCommitAndClose(); }

private:
    C_OIBroDB m_db;
};

// The clean-up's lending half over the store; the other stores stay with
// the stores installed before.
class C_LendingHisStores : public KIV::I_HisStores {
public:
    explicit C_LendingHisStores(KIV::I_HisStores& rOthers) : m_rOthers(rOthers) {}
    // A missing store is not created by the clean-up.
    bool bOpenBorrowStore() override {
        m_pDb.reset();
        if (!N_Platform::bPathExists(kLendingStorePath)) return false;
        m_pDb = std::make_unique<C_OIBroDB>();
        if (m_pDb->bOpen() && m_pDb->m_bOpen) return true;
        m_pDb.reset();
        return false;
    }
    void vBorrowExec(const char* pszSql) override {
        if (m_pDb) m_pDb->iExec(pszSql);
    }
    void vDeleteUnlistedBorrowRows() override {
        if (m_pDb) m_pDb->bDeleteUselessData();
    }
    void vWriteBorrowDBInfo() override {
        if (m_pDb) m_pDb->bWriteDBInfo();
    }
    void vCloseBorrowStore() override {
        if (m_pDb) m_pDb->vCommitAndClose();
        m_pDb.reset();
    }
    bool bOpenShareholding() override { return m_rOthers.bOpenShareholding(); }
    bool bDeleteShareholdingRows(const std::string& sId) override { return m_rOthers.bDeleteShareholdingRows(sId); }
    void vCloseShareholding() override { m_rOthers.vCloseShareholding(); }
    void vVacuumFundamentals() override { m_rOthers.vVacuumFundamentals(); }
    void vVacuumShareholding(bool& bOpened, const std::function<void()>& fnOpened) override {
        m_rOthers.vVacuumShareholding(bOpened, fnOpened);
    }

private:
    KIV::I_HisStores& m_rOthers;
    std::unique_ptr<C_OIBroDB> m_pDb;
};

}  // namespace

std::unique_ptr<N_ApKernel::I_ChipLendingStore> pOpenChipLendingStore() { return std::make_unique<C_ChipLendingStore>(); }

std::unique_ptr<I_OIBroStore> pOpenChartLendingStore() { return std::make_unique<C_ChartLendingStore>(); }

void vInstallLendingStores() {
    N_ApKernel::T_ChipSources t = N_ApKernel::tGetChipSources();
    t.fnLending = [] { return pOpenChipLendingStore(); };
    N_ApKernel::vSetChipSources(t);
    vSetOIBroStoreOpener([] { return pOpenChartLendingStore(); });
    // Wraps the stores installed so far: install after them.
    static C_LendingHisStores s_tStores(KIV::rHisStores());
    KIV::vSetHisStores(&s_tStores);
}
