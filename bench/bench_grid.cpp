// A full refresh tick of a 40-row, 20-column grid in which one cell of
// every row changed, drawn on a headless screen.
#include "BenchSupport.h"
#include "display/DrawApi.h"
#include "gui/GridView.h"
#include "gui/GridViewEntity.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace N_GUI::N_Controls;

namespace {

struct T_Row {
    int32_t iValue = 0;
    int32_t iChangedColumn = 0;
};

class C_Field : public C_GridView::I_Item {
public:
    C_Field(std::string s, int32_t iColumn) : I_Item(std::move(s)), m_iColumn(iColumn) {}
    // The answer depends only on the row's marked column, so exactly one field per row reports a
    // change.
    bool bIsChanged(void* p, int32_t) override {
        T_Row& r = *static_cast<T_Row*>(p);
        return r.iChangedColumn == m_iColumn;
    }
    void vGetCellInfo(void* p, T_CellInfo* c, bool) override {
        // iValue stays 0 here, so column 7 always shows "7"; the change flag, not new text, marks
        // a cell as changed.
        c->strData = std::to_string(static_cast<T_Row*>(p)->iValue + m_iColumn);
    }
    int32_t m_iColumn;
};

class C_Source : public C_GridView::I_Data {
public:
    C_Source() : m_vRows(40) {
        for (int i = 0; i < 20; ++i) m_vItems.push_back(new C_Field("F" + std::to_string(i), i));
    }
    // The vector is sized once in the constructor, so the row pointers handed out stay valid as
    // long as the source lives.
    void* pGetRow(int32_t i) override { return i >= 0 && i < 40 ? &m_vRows[static_cast<size_t>(i)] : nullptr; }
    int32_t iGetRowCount() override { return 40; }
    std::vector<T_Row> m_vRows;
};

void BM_GridRefreshOneChangePerRow(benchmark::State& state) {
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    N_Platform::C_ManualClock& clock = screen.m_oClock;
    {
        // Declared before the grid, so the grid, which is given its address, is destroyed first.
        C_Source src;
        C_GridViewEntity g;
        g.vSetDataSource(&src);
        g.m_tState.vSetFontSize(16);
        for (int i = 0; i < 20; ++i) {
            T_GridColumn c;
            // These names must match the "F0" to "F19" given to the fields in C_Source.
            c.vSet("F" + std::to_string(i), "F" + std::to_string(i), 7, 1);
            g.pGetColumns()->push_back(c);
        }
        g.vSetRect(0, 0, 1280, 18 + 40 * 17);
        // The first full draw happens before timing, so the loop measures refreshes only.
        g.vDraw();
        int32_t k = 0;
        for (auto _ : state) {
            // The marked column moves on each pass and wraps after 20: k = 23 marks column 3 in
            // all 40 rows.
            for (T_Row& r : src.m_vRows) r.iChangedColumn = k % 20;
            ++k;
            clock.m_dwTick += 64;
            g.vRefresh();
        }
    }
}
BENCHMARK(BM_GridRefreshOneChangePerRow);

}  // namespace
