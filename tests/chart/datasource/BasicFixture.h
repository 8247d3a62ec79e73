/*
 * Runs the fundamentals loaders over rows in memory instead of a real database. A test fills the
 * shared tables, the opener installed by the fixture hands out a new fake store that refers to
 * them, and the array helper adds the bars, builds the day document, starts the load and waits for
 * its end. As the stores only refer to the tables, a test may change rows between two loads, but
 * not while a loader runs. Switches in the tables simulate a closed store, damaged data or a
 * throwing opener. The opener captures the fixture, so it has to be withdrawn at teardown.
 */
#pragma once
// The fundamentals tests' fixture: a fake fundamentals database over row
// tables the test fills, installed as the loaders' database, and day chart
// documents whose arrays the test loads and waits for.
#include "chart/datasource/BasicData.h"

#include "DataSourceFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>

namespace datasourcetest {

struct T_FakeTables {
    std::map<int, std::vector<T_BAS_INCOME_ROW>> mIncome;  // tables 2, 12, 13
    std::vector<T_BAS_FIN_ANALYSIS_ROW> vAnalysis;
    std::vector<T_BAS_FIN_SOLD_ROW> vSold;
    bool bOpen = true;
    bool bDamaged = false;
    bool bThrow = false;
    // Atomic, because several loaders of one document can open their stores at the same time.
    std::atomic<int> iOpened{0};
    std::atomic<bool> bLastConsolidated{false};
};

class C_FakeBasicStore : public I_BAS_STOCK_READER {
public:
    explicit C_FakeBasicStore(T_FakeTables& r) : m_r(r) {}
    bool bIsOpen() const override { return m_r.bOpen; }
    void vSetConsolidated(bool b) override { m_r.bLastConsolidated = b; }
    int iCountStockRows(int iTable, const std::string&) override {
        if (iTable == BAS_TABLE_FIN_ANALYSIS) return static_cast<int>(m_r.vAnalysis.size());
        if (iTable == BAS_TABLE_FIN_SOLD) return static_cast<int>(m_r.vSold.size());
        // find() instead of [] keeps a mere count from inserting an empty table; a missing one
        // counts as 0 rows.
        const auto it = m_r.mIncome.find(iTable);
        return it == m_r.mIncome.end() ? 0 : static_cast<int>(it->second.size());
    }
    int iGetIncomeStatIFRS(const std::string&, int n, T_BAS_INCOME_ROW* p, int iTable) override {
        // Damage is answered with -1. The row counts do not look at the flag, so a test gets a
        // positive count followed by a failed read.
        if (m_r.bDamaged) return -1;
        const std::vector<T_BAS_INCOME_ROW>& v = m_r.mIncome[iTable];
        // Copies the smaller of n and the rows there are, so p needs room for no more than n rows.
        for (int i = 0; i < n && i < static_cast<int>(v.size()); ++i) p[i] = v[static_cast<size_t>(i)];
        return std::min(n, static_cast<int>(v.size()));
    }
    int iGetFinAnalysis(const std::string&, int n, T_BAS_FIN_ANALYSIS_ROW* p) override {
        if (m_r.bDamaged) return -1;
        for (int i = 0; i < n && i < static_cast<int>(m_r.vAnalysis.size()); ++i) p[i] = m_r.vAnalysis[static_cast<size_t>(i)];
        return n;
    }
    int iGetFinSold(const std::string&, int n, T_BAS_FIN_SOLD_ROW* p) override {
        if (m_r.bDamaged) return -1;
        for (int i = 0; i < n && i < static_cast<int>(m_r.vSold.size()); ++i) p[i] = m_r.vSold[static_cast<size_t>(i)];
        return n;
    }
    int iGetIncomeStatCSIN(const std::string&, std::vector<T_BAS_INCOME_ROW>& v) override {
        // Replaces whatever v held, and takes no notice of the damage flag.
        v = m_r.mIncome[BAS_TABLE_INCOME_STAT_CSIN];
        return static_cast<int>(v.size());
    }

private:
    T_FakeTables& m_r;
};

inline T_BAS_INCOME_ROW tQuarter(int iKey, double dEps, double dRevenue = 0, double dCost = 0) {
    T_BAS_INCOME_ROW r;
    // A key such as 20241 fits the signed 16 bits, whose largest value is 32767.
    r.sYqtr = static_cast<int16_t>(iKey);
    r.ad[BAS_INC_EPS] = dEps;
    r.ad[BAS_INC_REVENUE] = dRevenue;
    r.ad[BAS_INC_COST] = dCost;
    return r;
}

inline T_BAS_FIN_SOLD_ROW tMonth(int iYm, int32_t lSales) {
    T_BAS_FIN_SOLD_ROW r;
    r.lYm = iYm;
    r.lSales = lSales;
    return r;
}

class C_BasicTest : public C_DataSourceTest {
protected:
    void SetUp() override {
        C_DataSourceTest::SetUp();
        vSetBasicStoreOpener([this]() -> std::unique_ptr<I_BAS_STOCK_READER> {
            // Counted before the throw, so a failed opening counts too.
            ++m_t.iOpened;
            if (m_t.bThrow) throw std::runtime_error("store");
            return std::make_unique<C_FakeBasicStore>(m_t);
        });
    }
    void TearDown() override {
        C_DataSourceTest::TearDown();
        vSetBasicStoreOpener(nullptr);
    }
    // The array of the table on a day document of the given bars, loaded.
    C_Basic_AUTO_ARRAY& rLoaded(const std::vector<int>& vDays, int iTable) {
        // The bars have to be in the source before rDoc builds the document. They add up over
        // several calls in one test.
        for (int d : vDays) m_oSource.vAdd(d, 10000, 10000, 10010, 9990, 1000);
        C_DAY_TEK_DOC& rD = rDoc(oNamed("2330"));
        C_Basic_AUTO_ARRAY* p = pBasicArrayOf(&rD, iTable);
        EXPECT_NE(nullptr, p);
        p->vAcquire();
        p->vWaitLoaderDone();
        return *p;
    }
    T_FakeTables m_t;
};

}  // namespace datasourcetest
