#pragma once
// Fakes of the chip analysis thread's sources, each holding what a test
// gives it and logging when a job asks for it, and a fixture that installs
// them over a private data root.
#include "markets/index/ChipAnalysisThread.h"
#include "markets/index/ChipSources.h"
#include "history/RingFileFormat.h"

#include "HisDataFixture.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace chip_test {

struct T_Data {
    // Call log of the jobs' sources: "F" fundamentals, "V" other-data files,
    // "I" recommended set, "H" shareholding store, "L" lending store.
    std::vector<std::string> vLog;
    std::function<void()> fnOnFundamentals;

    bool bDbOpen = true;
    bool bDbThrows = false;
    std::map<std::string, std::vector<N_ApKernel::T_FinSoldRow>> mSold;
    std::map<std::string, std::vector<N_ApKernel::T_IncomeRow>> mIncome;
    std::map<std::string, std::vector<N_ApKernel::T_FinAnalysisRow>> mAnalysis;
    std::map<std::string, std::vector<N_ApKernel::T_CashFlowRow>> mCash;
    std::map<std::string, std::vector<N_ApKernel::T_CashDividendRow>> mDividend;
    int iBalanceSheets = 0;

    std::map<std::string, std::vector<N_ApKernel::T_OtherRecord>> mOther;
    std::map<std::string, std::vector<N_ApKernel::T_ChipDividendRow>> mDivRows;

    // Lending rows by date and code.
    std::map<int32_t, std::map<std::string, N_ApKernel::T_OIBorrowStat>> mBorrow;
    std::map<int32_t, std::map<std::string, N_ApKernel::T_OIDayTradeStat>> mDayTrade;
    std::vector<std::string> vLendingSql;
    int iDbInfoWrites = 0;

    std::vector<N_ApKernel::T_EquityStructureRow> vHolding;
    int iHoldingCloses = 0;

    std::map<std::string, std::vector<N_ApKernel::T_RecommendRow>> mRecommend;
};

class C_FakeDb : public N_ApKernel::I_ChipFundamentalsDb {
public:
    explicit C_FakeDb(T_Data& r) : m_r(r) {}
    bool bIsOpen() const override { return m_r.bDbOpen; }
    int iGetFinSold(std::map<std::string, std::vector<N_ApKernel::T_FinSoldRow>>& m) override {
        m = m_r.mSold;
        return 1;
    }
    int iGetIncomeStatCSIN(std::map<std::string, std::vector<N_ApKernel::T_IncomeRow>>& m) override {
        m = m_r.mIncome;
        return 1;
    }
    int iGetFinAnalysis(std::map<std::string, std::vector<N_ApKernel::T_FinAnalysisRow>>& m) override {
        if (m_r.bDbThrows) throw std::runtime_error("damaged");
        m = m_r.mAnalysis;
        return 1;
    }
    int iGetvectCashFlowIFRS(std::map<std::string, std::vector<N_ApKernel::T_CashFlowRow>>& m) override {
        m = m_r.mCash;
        return 1;
    }
    int iGetvectCashFlowIFRS(std::map<std::string, std::vector<N_ApKernel::T_CashDividendRow>>& m) override {
        m = m_r.mDividend;
        return 1;
    }
    int iGetBalanceSheetIFRS() override { return ++m_r.iBalanceSheets; }
    T_Data& m_r;
};

class C_FakeOther : public N_ApKernel::I_ChipOtherFiles {
public:
    explicit C_FakeOther(T_Data& r) : m_r(r) {}
    bool bReadAll(const std::string& s, std::vector<N_ApKernel::T_OtherRecord>& v) override {
        auto it = m_r.mOther.find(s);
        if (it == m_r.mOther.end() || it->second.empty()) return false;
        v = it->second;
        return true;
    }
    T_Data& m_r;
};

class C_FakeDividends : public N_ApKernel::I_ChipDividendStore {
public:
    explicit C_FakeDividends(T_Data& r) : m_r(r) {}
    bool bOpen() override { return true; }
    void vClose() override {}
    void vReadDividends(const std::string& s, std::vector<N_ApKernel::T_ChipDividendRow>& v) override {
        auto it = m_r.mDivRows.find(s);
        v = it == m_r.mDivRows.end() ? std::vector<N_ApKernel::T_ChipDividendRow>{} : it->second;
    }
    T_Data& m_r;
};

class C_FakeLending : public N_ApKernel::I_ChipLendingStore {
public:
    explicit C_FakeLending(T_Data& r) : m_r(r) {}
    bool bOpen() override { return true; }
    void vClose() override {}
    int iExec(const char* psz) override {
        m_r.vLendingSql.push_back(psz);
        return 0;
    }
    bool bGetMaxDate(const std::string& sCode, int32_t& iDate) override {
        bool b = false;
        for (const auto& [d, m] : m_r.mBorrow)
            if (m.count(sCode)) iDate = d, b = true;
        return b;
    }
    int iReadBorrowRange(int32_t a, int32_t b, std::map<std::string, N_ApKernel::T_OIBorrowStat>& m) override {
        for (const auto& [d, rows] : m_r.mBorrow)
            if (d >= a && d <= b) m.insert(rows.begin(), rows.end());
        return static_cast<int>(m.size());
    }
    int iReadDayTradeRange(int32_t a, int32_t b, std::map<std::string, N_ApKernel::T_OIDayTradeStat>& m) override {
        for (const auto& [d, rows] : m_r.mDayTrade)
            if (d >= a && d <= b) m.insert(rows.begin(), rows.end());
        return static_cast<int>(m.size());
    }
    bool bWriteDBInfo() override { return ++m_r.iDbInfoWrites > 0; }
    T_Data& m_r;
};

class C_FakeHolding : public N_ApKernel::I_ChipHoldingStore {
public:
    explicit C_FakeHolding(T_Data& r) : m_r(r) {}
    bool bOpen() override { return true; }
    void vClose() override { ++m_r.iHoldingCloses; }
    bool bHasData(int32_t& iPrev, int32_t& iLast) override {
        std::set<int32_t> s;
        for (const auto& r : m_r.vHolding)
            if (std::string(r.id) == "2330" && std::string(r.UnitRating) == "1-999") s.insert(+r.ym);  // a value: the record is packed
        if (s.empty()) return false;
        iLast = *s.rbegin();
        iPrev = s.size() > 1 ? *std::next(s.rbegin()) : iLast;
        return true;
    }
    bool bGetAllData(const std::vector<std::string>& vCodes, int32_t a, int32_t b,
                     std::vector<N_ApKernel::T_EquityStructureRow>& v) override {
        // As the store matches the full codes: a longer code's rows come back
        // with the id cut to five characters.
        for (const auto& r : m_r.vHolding)
            for (const std::string& sCode : vCodes)
                if (r.ym >= a && r.ym <= b && sCode.compare(0, 5, r.id) == 0) {
                    v.push_back(r);
                    break;
                }
        return true;
    }
    T_Data& m_r;
};

class C_FakeRecommend : public N_ApKernel::I_ChipRecommendSet {
public:
    explicit C_FakeRecommend(T_Data& r) : m_r(r) {}
    bool bLoad(const std::string&) override { return !m_r.mRecommend.empty(); }
    bool bTableRows(const std::string& s, std::vector<N_ApKernel::T_RecommendRow>& v) override {
        auto it = m_r.mRecommend.find(s);
        if (it == m_r.mRecommend.end()) return false;
        v = it->second;
        return true;
    }
    T_Data& m_r;
};

// A shareholding row; the code is cut to five characters as the store keeps it.
inline N_ApKernel::T_EquityStructureRow tHoldingRow(const std::string& sCode, int32_t ym, const char* pszBracket,
                                                    float fRate) {
    N_ApKernel::T_EquityStructureRow r{};
    std::strncpy(r.id, sCode.substr(0, 5).c_str(), sizeof r.id - 1);
    std::strncpy(r.UnitRating, pszBracket, sizeof r.UnitRating - 1);
    r.ym = ym;
    r.HoldRate = fRate;
    return r;
}

inline N_ApKernel::T_OtherRecord tOther(int16_t sDay, int32_t lPe, int32_t lYield, int32_t lPb) {
    N_ApKernel::T_OtherRecord r{};
    r.sDay = sDay;
    r.lPe = lPe;
    r.lYield = lYield;
    r.lPb = lPb;
    return r;
}

// A margin ring record with the three values the margin job reads.
struct T_Margin {
    uint32_t uLimit, uMargin, uShort;
};

class C_ChipTest : public hisdata_test::C_HisDataTest {
protected:
    void SetUp() override {
        C_HisDataTest::SetUp();
        m_tSaved = N_ApKernel::tGetChipSources();
        N_ApKernel::T_ChipSources t;
        T_Data& d = m_tData;
        t.fnFundamentals = [&d]() -> std::unique_ptr<N_ApKernel::I_ChipFundamentalsDb> {
            d.vLog.push_back("F");
            if (d.fnOnFundamentals) d.fnOnFundamentals();
            return std::make_unique<C_FakeDb>(d);
        };
        t.fnOtherFiles = [&d]() -> std::unique_ptr<N_ApKernel::I_ChipOtherFiles> {
            d.vLog.push_back("V");
            return std::make_unique<C_FakeOther>(d);
        };
        t.fnDividends = [&d]() -> std::unique_ptr<N_ApKernel::I_ChipDividendStore> {
            return std::make_unique<C_FakeDividends>(d);
        };
        t.fnLending = [&d]() -> std::unique_ptr<N_ApKernel::I_ChipLendingStore> {
            d.vLog.push_back("L");
            return std::make_unique<C_FakeLending>(d);
        };
        t.fnHolding = [&d]() -> std::unique_ptr<N_ApKernel::I_ChipHoldingStore> {
            d.vLog.push_back("H");
            return std::make_unique<C_FakeHolding>(d);
        };
        t.fnRecommend = [&d]() -> std::unique_ptr<N_ApKernel::I_ChipRecommendSet> {
            d.vLog.push_back("I");
            return std::make_unique<C_FakeRecommend>(d);
        };
        N_ApKernel::vSetChipSources(t);
        // Every source serves 2330, so every job completes.
        m_tData.vHolding.push_back(tHoldingRow("2330", 11312, "1-999", 1.0f));
        m_tData.mBorrow[20241210]["2330"] = {};
    }
    void TearDown() override {
        m_oChip.vStop();
        N_ApKernel::vSetChipSources(m_tSaved);
        C_HisDataTest::TearDown();
    }
    // A margin file: the 10-byte header (head iHead), then the records in file order.
    void vWriteMargin(const std::string& sCode, const std::vector<T_Margin>& v, int16_t sHead = 0,
                      size_t uExtra = 0) {
        his_test::C_Bytes b;
        b.i16(static_cast<int16_t>(v.size())).i16(sHead).i16(0).u32(0);
        for (size_t i = 0; i < v.size(); ++i) {
            T_OIRecord r{};
            r.sDay = static_cast<int16_t>(20000 + i);
            r.uB = v[i].uLimit;
            r.auD[3] = v[i].uMargin;
            r.auD[8] = v[i].uShort;
            b.raw(&r, sizeof r);
        }
        b.zeros(uExtra);
        vWrite("YLOAN/" + sCode + ".TOI", b.str());
    }
    void vPass(const std::vector<std::string>& vCodes) {
        m_oChip.vSetStockCodes(vCodes);
        m_tData.vLog.clear();
        m_oChip.vRunOnce();
    }

    T_Data m_tData;
    N_ApKernel::T_ChipSources m_tSaved;
    N_ApKernel::C_ChipAnalysisThread m_oChip;
};

}  // namespace chip_test
