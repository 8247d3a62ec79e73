#pragma once
// The data-source tests' fixture: a temporary data root, day chart
// documents over the records the test gives (stamped day x 86400 + 43200),
// the arrays' maker installed, and record-array "files" held in memory and
// served by path through a fake reader.
#include "chart/datasource/DataArray.h"
#include "chart/datasource/DataSourceCharts.h"
#include "chart/view/DayTekScreen.h"

#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"
#include "support/ChartViewFixture.h"

#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace datasourcetest {

// The records of each path, oldest first; the paths asked for.
struct T_FileArrStore {
    std::map<std::string, std::vector<std::vector<uint8_t>>> mFiles;
    std::vector<std::string> vAsked;

    template <class T>
    void vPut(const std::string& sPath, const std::vector<T>& v) {
        auto& r = mFiles[sPath];
        r.clear();
        for (const T& t : v) {
            std::vector<uint8_t> b(sizeof(T));
            std::memcpy(b.data(), &t, sizeof(T));
            r.push_back(b);
        }
    }
};

class C_MemoryFileArr : public I_FileArrReader {
public:
    C_MemoryFileArr(const std::vector<std::vector<uint8_t>>& v, int iSize) : m_v(v), m_iSize(iSize) {}
    bool bReadNext(void* p) override {
        if (m_i >= m_v.size() || static_cast<int>(m_v[m_i].size()) != m_iSize) return false;
        std::memcpy(p, m_v[m_i++].data(), static_cast<size_t>(m_iSize));
        return true;
    }

private:
    const std::vector<std::vector<uint8_t>>& m_v;
    int m_iSize;
    size_t m_i = 0;
};

inline int iDay(int y, int m, int d) { return static_cast<int>(N_Tek::llDaysFromCivil(y, m, d)); }

class C_DataSourceTest : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vSetDocArrayMaker(&vMakeDocArrays);
        vSetFileArrReader([this](const std::string& s, int iSize, int iHeader) -> std::unique_ptr<I_FileArrReader> {
            m_oFiles.vAsked.push_back(s);
            EXPECT_EQ(iHeader, 6);
            const auto it = m_oFiles.mFiles.find(s);
            if (it == m_oFiles.mFiles.end()) return nullptr;
            return std::make_unique<C_MemoryFileArr>(it->second, iSize);
        });
    }
    void TearDown() override {
        m_pDoc.reset();
        vSetFileArrReader(nullptr);
        vSetDocArrayMaker(nullptr);
        C_ChartRootTest::TearDown();
    }
    // n weekday bars from the day on, closes from fnClose (price in hundredths).
    void vWeekdays(int iFrom, int n, uint32_t uClose = 10000) {
        m_oSource.vAddWeekdays(iFrom, n, [uClose](int d, size_t) {
            return chartview::C_DaySource::tDay(d, uClose, uClose, uClose + 10, uClose - 10, 1000);
        });
    }
    // A day (kind 0), week (1) or month (2) document of the commodity.
    C_DAY_TEK_DOC& rDoc(const C_Commodity& o, int iKind = 0, int iMultiplier = 1) {
        m_pDoc.reset();
        m_pDoc = std::make_unique<C_DAY_TEK_DOC>(o, iKind, iMultiplier, -1, &m_oSource);
        return *m_pDoc;
    }
    static C_Commodity oNamed(const char* pszName) { return oTestStock(pszName); }

    chartview::C_DaySource m_oSource;
    T_FileArrStore m_oFiles;
    std::unique_ptr<C_DAY_TEK_DOC> m_pDoc;
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, "test"};
};

}  // namespace datasourcetest
