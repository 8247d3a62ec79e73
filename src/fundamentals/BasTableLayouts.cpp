/*
 * Supplies the fixed description of each table screen, keyed by screen codes 285-289: its
 * captions, its default columns and the data object behind it. The column arrays hold just the
 * scrolling part; the leader column that names the row is built separately. Unknown codes give
 * null or an empty list, except for the leader column, which falls back to the stock name.
 */
#include "fundamentals/BasTableLayouts.h"

#include "fundamentals/BasTableData.h"

namespace N_TableBAS {

using N_GUI::N_Controls::T_GridColumn;

namespace {

const T_BasTableLayout kBasLayouts[] = {
    {285, "除權除息增資", "除權除息增資", "單位:元", 2},
    {286, "營收盈餘", "營收盈餘(合併)", "單位:萬", 3},
    {287, "營業能力", "營業能力(合併)", "單位:萬", 0},
    {288, "重要財務指標", "重要財務指標(合併)", "單位:%", 3},
    {289, "總體經濟", "貨幣金融", "", 3},
};

struct T_BasColumnDef {
    const char* pszHeader;
    const char* pszBinding;
    int32_t iWidth;
};

// The binding is the header text without padding and commas, and it identifies the column. 備註 here
// and 年度月份 in the next table are also compared literally in bSortRows, so renaming one alone would
// switch off its special ordering.
const T_BasColumnDef kBasDivCash[] = {
    {" 除權日期", "除權日期", 9},           {" 除息日期", "除息日期", 9},
    {"盈餘增資,股票股利", "盈餘增資股票股利", 8}, {"資本公積,股票股利", "資本公積股票股利", 8},
    {"現金股利", "現金股利", 8},            {"備註", "備註", 16},
    {"股東大會時間", "股東大會時間", 16},
};
const T_BasColumnDef kBasSoldEarn[] = {
    {" 年度月份", "年度月份", 9},          {"  單月營收", "單月營收", 10},
    {"月營收成長,率", "月營收成長率", 10}, {" 月營收去年, 比", "月營收去年比", 11},
    {"曆年制累計,營收", "曆年制累計營收", 10},
};
const T_BasColumnDef kBasIncomeAbility[] = {
    {"年度季別", "年度季別", 8},     {"每股純益", "每股純益", 8},     {"　本益比", "本益比", 8},
    {"    營益率", "營益率", 10},    {"   營業毛利", "營業毛利", 11}, {"   營業利益", "營業利益", 11},
    {"   營業收入", "營業收入", 11},
};
const T_BasColumnDef kBasFinanceStatus[] = {
    {"年度季別", "年度季別", 8},           {"股東權益,報酬率", "股東權益報酬率", 8},
    {"資產,報酬率", "資產報酬率", 6},      {"每股淨值", "每股淨值", 8},
    {"長期負債,對權益比", "長期負債對權益比", 8}, {"固定資產,長期適合,率", "固定資產長期適合率", 8},
};
const T_BasColumnDef kBasCurencyStat[] = {
    {"      M1A", "M1A", 9}, {"  M1A  , 年增率", "M1A年增率", 7}, {"      M1B", "M1B", 9},
    {"  M1B  , 年增率", "M1B年增率", 7}, {"        M2", "M2", 10}, {"   M2  , 年增率", "M2年增率", 7},
};

// Taking the array by reference lets N follow from the initializer, so a column is added by adding
// its entry.
template <size_t N>
std::vector<T_GridColumn> vBasColumnsOf(const T_BasColumnDef (&a)[N]) {
    std::vector<T_GridColumn> v(N);
    for (size_t i = 0; i < N; ++i) v[i].vSet(a[i].pszHeader, a[i].pszBinding, a[i].iWidth, 1);
    return v;
}

}  // namespace

// The pointer refers to the static array and stays valid for the whole run; callers must handle
// null for other codes.
const T_BasTableLayout* pBasTableLayout(int32_t iScreenCode) {
    for (const T_BasTableLayout& t : kBasLayouts)
        if (t.iScreenCode == iScreenCode) return &t;
    return nullptr;
}

// Construction already runs the query, so the object comes back with its columns and rows loaded,
// and a call costs a database read.
std::unique_ptr<C_GridViewData> pNewBasTableData(int32_t iScreenCode) {
    switch (iScreenCode) {
    case 285: return std::make_unique<C_DataFicDivCash>();
    case 286: return std::make_unique<C_DataFinSoldEarn>();
    case 287: return std::make_unique<C_DataIncomeAbility>();
    case 288: return std::make_unique<C_DataFinanceStatus>();
    case 289: return std::make_unique<C_DataCurencyStat>();
    default: return nullptr;
    }
}

// The binding equals the natural column given to the table's constructor, so sorting by this
// column restores the query's order. Code 289 is decided first and ignores the resolution class;
// for the stock tables classes 1-4 get width 12 and all others 22.
T_GridColumn tBasLeaderColumn(int32_t iScreenCode, int32_t iResolutionClass) {
    T_GridColumn c;
    if (iScreenCode == 289) c.vSet("      年月季  ", "年月季", 14, 0);
    else if (iResolutionClass >= 1 && iResolutionClass <= 4) c.vSet("    股  名", "名稱", 12, 0);
    else c.vSet("    股            名", "名稱", 22, 0);
    return c;
}

// Builds a fresh vector on each call, so a caller can rearrange or resize its columns without
// touching these defaults.
std::vector<T_GridColumn> vBasDefaultColumns(int32_t iScreenCode) {
    switch (iScreenCode) {
    case 285: return vBasColumnsOf(kBasDivCash);
    case 286: return vBasColumnsOf(kBasSoldEarn);
    case 287: return vBasColumnsOf(kBasIncomeAbility);
    case 288: return vBasColumnsOf(kBasFinanceStatus);
    case 289: return vBasColumnsOf(kBasCurencyStat);
    default: return {};
    }
}

}  // namespace N_TableBAS
