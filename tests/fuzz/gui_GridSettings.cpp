// Any bytes as the values of a grid's saved settings (the "Master" row and
// the "ColumnInfo" rows a screen's setting file keeps, as the grid saves
// them, each value the input's: flags, cursor and page, font size,
// splitter, block count, gap divisor, column names, widths, styles,
// colours, limits), loaded as a screen loads them, then the settings file
// written and read back, then the grid laid out on 160x120 pixels of a
// screen, drawn, moved with up to twelve keys the rest gives and drawn
// again. No crash, and what the grid saves then loads back to the same
// settings. (Each key draws the grid again, pixel by pixel under the
// sanitizers: a small grid and a few keys keep it at several hundred
// inputs a second, and a wide splitter or many columns still overflow it.)
#include "display/HeadlessBackend.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/KeyCode.h"
#include "gui/GridViewEntity.h"

#include "FuzzBytes.h"
#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace N_GUI::N_Controls;

namespace {

class C_Item : public C_GridView::I_Item {
public:
    explicit C_Item(std::string s) : I_Item(std::move(s)) {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        p->strData = pRow ? *static_cast<std::string*>(pRow) : std::string();
        p->iTextColor = 15;
        p->iBackColor = 0;
    }
};

class C_Rows : public C_GridView::I_Data {
public:
    explicit C_Rows(int32_t n) {
        for (int32_t i = 0; i < n; ++i) m_v.push_back("R" + std::to_string(i));
        for (const char* psz : {"代號", "成交", "漲跌", "總量"}) m_vItems.push_back(new C_Item(psz));
    }
    void* pGetRow(int32_t i) override {
        return i >= 0 && i < static_cast<int32_t>(m_v.size()) ? &m_v[static_cast<size_t>(i)] : nullptr;
    }
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_v.size()); }
    std::vector<std::string> m_v;
};

const char* const kByteKeys[] = {"IsUseLeaderColumn", "IsDrawCursor", "IsUseColumnRow", "IsDrawFlashBlock",
                                 "IsDrawColumnCursor", "IsColumnCursorCycle"};
const char* const kIntKeys[] = {"CursorControl", "PageBeginIndex", "CursorIndex", "ColumnBegin", "ColumnCursor",
                                "FontSize", "SplitterWidth", "ViewBlockNumber", "ColumnGapDivisor"};
const char* const kColumnInts[] = {"WidthByAsciiNumber", "HorizontalStyle", "ColorFront1", "ColorFront2",
                                   "ColorBack1", "ColorBack2", "SelectState"};
const char* const kNames[] = {"代號", "成交", "漲跌", "總量", "大戶比增", "總金額"};

// Mostly small numbers, sometimes any 32 bits.
int32_t iValue(C_FuzzBytes& in) {
    const uint8_t k = in.u8();
    if (k < 160) return static_cast<int8_t>(in.u8());
    if (k < 230) return static_cast<int16_t>(in.u16());
    return in.i32();
}

void vSetUp() {
    rScreenSettings() = T_ScreenSettings{};
    rScreenSettings().vbSplitAllowed = {false};
    T_BackendOptions o;
    o.sMonitors = "640x480";
    vSetScreenBackend(std::make_unique<C_HeadlessBackend>(o));
    vFuzzRequire(bCreateScreens(), "screen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = (vSetUp(), true);
    (void)s_bReady;
    if (uSize > 8192) return 0;
    C_FuzzBytes in(pData, uSize);
    C_Rows rows(in.u8() % 64);
    C_GridViewEntity a;
    a.vSetDataSource(&rows);
    T_GridColumn lead;
    lead.vSet("代號", "代號", 6, 0);
    a.vSetLeaderColumn(lead);
    for (const char* psz : {"成交", "漲跌", "總量"}) {
        T_GridColumn c;
        c.vSet(psz, psz, 7, 0);
        a.pGetColumns()->push_back(c);
    }
    C_DataSet ds;
    a.bSaveSettings(ds);
    C_DataSetRow master = ds.pTable("Master")->tBegin();
    for (const char* psz : kByteKeys) master.tGetCell(psz).vSetInt8(static_cast<int8_t>(in.u8() % 3));
    for (const char* psz : kIntKeys) master.tGetCell(psz).vSetInt32(iValue(in));
    C_DataSetTable* pInfo = ds.pTable("ColumnInfo");
    const int nColumns = in.u8() % 12;
    C_DataSetRow col = pInfo->tBegin();
    for (int i = 0; i < nColumns; ++i) {
        if (!col.bIsValid()) col.vAppendRow();
        const std::string sName = in.sPick(kNames);
        col.tGetCell("HeaderText").vSetString(sName);
        col.tGetCell("DataBinding").vSetString(in.u8() & 1 ? sName : in.sText(8));
        for (const char* psz : kColumnInts) col.tGetCell(psz).vSetInt32(iValue(in));
        col.tGetCell("strMax").vSetString(in.sText(8));
        col.tGetCell("strMin").vSetString(in.sText(8));
        ++col;
    }
    // The file as a screen's setting file keeps it, read back.
    std::stringstream ss;
    ds.vWrite(ss);
    C_DataSet loaded;
    if (!loaded.vRead(ss)) std::abort();
    vFuzzReached();
    C_GridViewEntity b;
    b.vSetDataSource(&rows);
    b.bLoadSettings(loaded);
    b.vSetRect(0, 0, 160, 120);
    b.vDraw();
    static const int kKeys[] = {KEY_UP, KEY_DOWN, KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_END, KEY_LEFT, KEY_RIGHT,
                                KEY_CTRL | KEY_LEFT, KEY_CTRL | KEY_RIGHT, KEY_SHIFT | KEY_LEFT, KEY_SHIFT | KEY_RIGHT};
    for (int i = 0; i < 12 && !in.bEmpty(); ++i) {
        N_GUI::T_GuiEvent e;
        e.iCode = kKeys[in.u8() % 12];
        b.vOnKey(&e);
    }
    b.vDraw();
    C_DataSet again;
    b.bSaveSettings(again);
    C_GridViewEntity c;
    c.vSetDataSource(&rows);
    c.bLoadSettings(again);
    if (c.m_tState.vColumns.size() != b.m_tState.vColumns.size() || c.m_tState.iBlockCount != b.m_tState.iBlockCount ||
        c.m_tState.iSeparatorWidth != b.m_tState.iSeparatorWidth)
        std::abort();
    a.vSetDataSource(nullptr);
    b.vSetDataSource(nullptr);
    c.vSetDataSource(nullptr);
    return 0;
}
