// The columns of the five fundamentals tables. Each reads its row of the
// summary table through the CppSQLite3Table that the row source hands out;
// a NULL cell is tested first (szFieldValue gives null for it). Columns of
// the same rule share one base class here.
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/StockInfoKeys.h"
#include "fundamentals/BasTableData.h"
#include "fundamentals/BasText.h"
#include "kernel/DIRode.h"
#include "lists/TypedCodeLookup.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace N_TableBAS {

using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_CellInfo;

namespace {

// ---- outside sources -----------------------------------------------------------------

std::mutex g_mxBasSources;
FnBasNoteTitle g_fnBasNoteTitle;
FnBasPrice g_fnBasPrice;

bool bHubNoteTitle(const T_StockInfoKeys& tKey, std::string& s) {
    std::map<int32_t, std::string> m{{140, std::string()}};
    const bool b = C_DIRode::rInstance().bGetCurString(C_DIRode::kBothListedBoards, tKey, m);
    s = m[140];
    return b;
}

int32_t iOldRecordPrice(int32_t iKind, int32_t iRow) {
    const uint8_t* p = pGetOldCurRecord(iKind, iRow);
    if (!p) return 0;
    int32_t iRef = 0, iTrade = 0;
    std::memcpy(&iRef, p + 4, 4);
    std::memcpy(&iTrade, p + 36, 4);
    return iTrade != 0 ? iTrade : iRef;
}

bool bBasNoteTitle(const T_StockInfoKeys& tKey, std::string& s) {
    FnBasNoteTitle fn;
    {
        std::lock_guard<std::mutex> h(g_mxBasSources);
        fn = g_fnBasNoteTitle;
    }
    return fn ? fn(tKey, s) : bHubNoteTitle(tKey, s);
}

int32_t iBasPrice(int32_t iKind, int32_t iRow) {
    FnBasPrice fn;
    {
        std::lock_guard<std::mutex> h(g_mxBasSources);
        fn = g_fnBasPrice;
    }
    return fn ? fn(iKind, iRow) : iOldRecordPrice(iKind, iRow);
}

// ---- cell helpers ----------------------------------------------------------------------

CppSQLite3Table& rBasRow(void* pRow) { return *static_cast<CppSQLite3Table*>(pRow); }

bool bBasMissing(void* pRow, int iCol) { return !pRow || rBasRow(pRow).bFieldIsNull(iCol); }

double dBasValue(void* pRow, int iCol) {
    if (bBasMissing(pRow, iCol)) return 0;
    return std::atof(rBasRow(pRow).szFieldValue(iCol));
}

// A whole number of the table (a day, a month, a count): past 2^53 no double
// holds one exactly and the cell is damaged, held there; NaN gives 0.
int64_t llBasInt(void* pRow, int iCol) {
    constexpr double kMost = 9007199254740992.0;
    const double d = dBasValue(pRow, iCol);
    return std::isnan(d) ? 0 : static_cast<int64_t>(std::clamp(d, -kMost, kMost));
}

std::string sBasCode(void* pRow, size_t uMax = 20) {
    if (bBasMissing(pRow, 0)) return std::string();
    const char* psz = rBasRow(pRow).szFieldValue(0);
    return std::string(psz, strnlen(psz, uMax));
}

void vBasCell(T_CellInfo* p, std::string s, int iColor = 15) {
    p->strData = std::move(s);
    p->iTextColor = iColor;
    p->iTextColorKind = 0;
    p->iBackColor = 0;
    p->iBackColorKind = 0;
}

std::string sBasFigure(double d, int16_t iCompact) {
    std::string s;
    vFormatBasValue(s, d, iCompact);
    return s;
}

std::string sBasRocDate(int64_t ll) {
    std::string s;
    if (ll < INT32_MIN || ll > INT32_MAX || !bFormatRocDate(static_cast<int32_t>(ll), s)) s.clear();
    return s;
}

// ---- shared column forms ---------------------------------------------------------------

// "%5d name" in yellow for listed stocks, light green otherwise.
class C_BasNameColumn : public C_GridView::I_Item {
public:
    explicit C_BasNameColumn(C_GridViewData* p) : I_Item("名稱"), m_p(p) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        const std::string sCode = sBasCode(pRow);
        if (sCode.empty()) return;
        T_CommodityLocator t;
        if (lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) < 0) return;
        if (!t.bIsValid()) return;
        char sz[80];
        std::snprintf(sz, sizeof sz, "%5d %s", m_p->m_iCurrentRow + 1, t.sGetName().c_str());
        vBasCell(pInfo, sz, iGetStockKindByCode(sCode.c_str()) == 0 ? 14 : 10);
    }
    double dGetValue(void*) override { return 0; }
    C_GridViewData* m_p;
};

class C_BasDateColumn : public C_GridView::I_Item {
public:
    C_BasDateColumn(const char* pszName, int iCol) : I_Item(pszName), m_iCol(iCol) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        vBasCell(pInfo, bBasMissing(pRow, m_iCol) ? std::string() : sBasRocDate(llBasInt(pRow, m_iCol)));
    }
    double dGetValue(void* pRow) override { return dBasValue(pRow, m_iCol); }
    int m_iCol;
};

enum class E_BasScale { kNone, kTenths, kTenThousands };

// A figure of one column. bZeroWhenMissing: a NULL counts as 0 (text and
// sort); else it leaves the cell empty and sorts lowest.
struct T_BasFigureRule {
    int iCol;
    int16_t iCompact;
    E_BasScale eScale;
    bool bZeroWhenMissing;
    const char* pszSuffix;
};

class C_BasFigureColumn : public C_GridView::I_Item {
public:
    C_BasFigureColumn(const char* pszName, T_BasFigureRule t) : I_Item(pszName), m_t(t) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        const bool bMissing = bBasMissing(pRow, m_t.iCol);
        if (bMissing && !m_t.bZeroWhenMissing) {
            vBasCell(pInfo, std::string());
            return;
        }
        double d = dBasValue(pRow, m_t.iCol);
        if (m_t.eScale == E_BasScale::kTenths) d = std::trunc(d / 10 + 0.5);
        else if (m_t.eScale == E_BasScale::kTenThousands) d = std::floor(d / 10000 + 0.5);
        vBasCell(pInfo, sBasFigure(d, m_t.iCompact) + m_t.pszSuffix);
    }
    double dGetValue(void* pRow) override {
        if (bBasMissing(pRow, m_t.iCol)) return m_t.bZeroWhenMissing ? 0 : kBasLowestDouble;
        return dBasValue(pRow, m_t.iCol);
    }
    T_BasFigureRule m_t;
};

class C_BasPercentColumn : public C_GridView::I_Item {
public:
    C_BasPercentColumn(const char* pszName, int iCol) : I_Item(pszName), m_iCol(iCol) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        char sz[64] = {};
        if (!bBasMissing(pRow, m_iCol)) std::snprintf(sz, sizeof sz, "%3.2f%%", dBasValue(pRow, m_iCol));
        vBasCell(pInfo, sz);
    }
    double dGetValue(void* pRow) override {
        return bBasMissing(pRow, m_iCol) ? kBasLowestDouble : dBasValue(pRow, m_iCol);
    }
    int m_iCol;
};

class C_BasQuarterColumn : public C_GridView::I_Item {
public:
    C_BasQuarterColumn() : I_Item("年度季別") {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        const int64_t e = llBasInt(pRow, 1);
        std::string s;
        if (!bBasMissing(pRow, 1) && e != 0) {
            char szQ[16], szY[24];
            if (e % 10 == 0) std::snprintf(szQ, sizeof szQ, "度");
            else std::snprintf(szQ, sizeof szQ, "%d季", static_cast<int>(e % 10));
            std::snprintf(szY, sizeof szY, "%lld年", static_cast<long long>(e / 10 - 1911));
            s = std::string(szY) + szQ;
        }
        vBasCell(pInfo, s);
    }
    double dGetValue(void* pRow) override {
        return bBasMissing(pRow, 1) ? kBasLowestDouble : static_cast<double>(llBasInt(pRow, 1));
    }
};

// Achievement rate (data column 8, guard 2) or forecast EPS (5, guard 5),
// with the forecast year of column 12.
class C_BasForecastColumn : public C_GridView::I_Item {
public:
    C_BasForecastColumn(const char* pszName, int iData, int iGuard, const char* pszFormat)
        : I_Item(pszName), m_iData(iData), m_iGuard(iGuard), m_pszFormat(pszFormat) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        double d = 0;
        vBasCell(pInfo, sText(pRow, d));
    }
    double dGetValue(void* pRow) override {
        double d = 0;
        sText(pRow, d);
        return d;
    }
    std::string sText(void* pRow, double& dSort) const {
        if (bBasMissing(pRow, m_iGuard)) {
            dSort = kBasLowestDouble;
            return "- - -";
        }
        const double v = dBasValue(pRow, m_iData) / 100;
        const long y = static_cast<long>(llBasInt(pRow, 12)) - 1911;
        if (v == 0 || y < 0) {
            dSort = 0;
            return "- - -";
        }
        char sz[64];
        std::snprintf(sz, sizeof sz, m_pszFormat, v, y);
        dSort = v;
        return sz;
    }
    int m_iData, m_iGuard;
    const char* m_pszFormat;
};

}  // namespace

void vSetBasNoteTitleSource(FnBasNoteTitle fn) {
    std::lock_guard<std::mutex> h(g_mxBasSources);
    g_fnBasNoteTitle = std::move(fn);
}

void vSetBasPriceSource(FnBasPrice fn) {
    std::lock_guard<std::mutex> h(g_mxBasSources);
    g_fnBasPrice = std::move(fn);
}

// ---- the named columns -------------------------------------------------------------------

#define BAS_NAME_COLUMN(Owner)                                            \
    class Owner::C_Name : public C_BasNameColumn {                        \
    public:                                                               \
        explicit C_Name(C_GridViewData* p) : C_BasNameColumn(p) {}        \
    };
#define BAS_COLUMN(Owner, Class, Base, ...)                               \
    class Owner::Class : public Base {                                    \
    public:                                                               \
        Class() : Base(__VA_ARGS__) {}                                    \
    };

// Dividends and ex-rights.
BAS_NAME_COLUMN(C_DataFicDivCash)
BAS_COLUMN(C_DataFicDivCash, C_RisuDate, C_BasDateColumn, "除權日期", 1)
BAS_COLUMN(C_DataFicDivCash, C_CashDate, C_BasDateColumn, "除息日期", 2)
BAS_COLUMN(C_DataFicDivCash, C_EarnDiv, C_BasFigureColumn, "盈餘增資股票股利", {3, 1, E_BasScale::kNone, false, ""})
BAS_COLUMN(C_DataFicDivCash, C_CapDiv, C_BasFigureColumn, "資本公積股票股利", {4, 1, E_BasScale::kNone, false, ""})
BAS_COLUMN(C_DataFicDivCash, C_CashDiv, C_BasFigureColumn, "現金股利", {5, 1, E_BasScale::kNone, false, ""})

class C_DataFicDivCash::C_Meet : public C_GridView::I_Item {
public:
    C_Meet() : I_Item("股東大會時間") {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        int32_t d = 0;
        std::string t;
        vRead(pRow, d, t);
        vBasCell(pInfo, sBasRocDate(d) + " " + t);
    }
    double dGetValue(void* pRow) override {
        int32_t d = 0;
        std::string t;
        vRead(pRow, d, t);
        std::string n = t;
        const size_t u = n.find(':');
        if (u != std::string::npos) n.erase(u, 1);
        return d + std::atof(n.c_str()) / 10000;
    }
    static void vRead(void* pRow, int32_t& d, std::string& t) {
        if (!pRow) return;
        const std::string sCode = sBasCode(pRow);
        d = rBasRow(pRow).iGetKeyNumber(sCode);
        t = rBasRow(pRow).sGetKeyText2(sCode);
        t = t.substr(0, strnlen(t.c_str(), 19));
        if (t == "0") t.clear();
    }
};

class C_DataFicDivCash::C_UserNote : public C_GridView::I_Item {
public:
    C_UserNote() : I_Item("備註") { m_mFields[140] = std::string(); }
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        vBasCell(pInfo, sNote(pRow));
        pInfo->iBackColorKind = GRID_NO_COLOR;
    }
    bool bIsChanged(void* pRow, int32_t) override {
        if (!pRow) return false;
        const std::string s = sNote(pRow);
        const std::string sCode = sBasCode(pRow);
        if (s == rBasRow(pRow).sGetKeyText1(sCode)) return false;
        rBasRow(pRow).vSetKeyText1(sCode, s);
        return true;
    }
    std::string sGetText(void* pRow) override { return sNote(pRow); }
    std::string sNote(void* pRow) {
        m_mFields[140].clear();
        const std::string sCode = sBasCode(pRow);
        if (sCode.empty()) return std::string();
        T_CommodityLocator t;
        if (lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) < 0 || !t.bIsValid())
            return std::string();
        T_StockInfoKeys k;
        vSetCommodityKey(k, static_cast<uint16_t>(t.iGetKind()), t.tKey.wCode());
        std::string s;
        if (!bBasNoteTitle(k, s)) return std::string();
        m_mFields[140] = s;
        return s;
    }
    std::map<int32_t, std::string> m_mFields;
};

void vBuildDivCashColumns(C_DataFicDivCash& t) {
    t.m_vItems = {new C_DataFicDivCash::C_Name(&t), new C_DataFicDivCash::C_RisuDate, new C_DataFicDivCash::C_CashDate,
                  new C_DataFicDivCash::C_EarnDiv,   new C_DataFicDivCash::C_CapDiv,   new C_DataFicDivCash::C_CashDiv,
                  new C_DataFicDivCash::C_Meet,      new C_DataFicDivCash::C_UserNote};
}

// Revenue and earnings.
BAS_NAME_COLUMN(C_DataFinSoldEarn)

class C_DataFinSoldEarn::C_YM : public C_GridView::I_Item {
public:
    C_YM() : I_Item("年度月份") {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        const int64_t v = llBasInt(pRow, 1);
        char sz[40] = {};
        if (!bBasMissing(pRow, 1) && v / 100 - 1911 > 0 && v % 100 > 0)
            std::snprintf(sz, sizeof sz, "%3ld年%2ld月", static_cast<long>(v / 100 - 1911), static_cast<long>(v % 100));
        vBasCell(pInfo, sz);
    }
    double dGetValue(void* pRow) override { return bBasMissing(pRow, 1) ? kBasLowestDouble : dBasValue(pRow, 1); }
    // The month's revenue, the second key of the sort on this column.
    std::string sGetText(void* pRow) override {
        if (bBasMissing(pRow, 2)) return std::string();
        char sz[64];
        std::snprintf(sz, sizeof sz, "%f", dBasValue(pRow, 2));
        return sz;
    }
};

BAS_COLUMN(C_DataFinSoldEarn, C_LastMSALES_R, C_BasPercentColumn, "月營收成長率", 4)
BAS_COLUMN(C_DataFinSoldEarn, C_LastYSALES_R, C_BasPercentColumn, "月營收去年比", 6)
BAS_COLUMN(C_DataFinSoldEarn, C_ACC_SALES, C_BasFigureColumn, "曆年制累計營收", {7, 0, E_BasScale::kTenths, false, ""})
BAS_COLUMN(C_DataFinSoldEarn, C_LastACC_SALES_R, C_BasPercentColumn, "累計月營收去年比", 3)
BAS_COLUMN(C_DataFinSoldEarn, C_SALES, C_BasFigureColumn, "單月營收", {2, 1, E_BasScale::kTenths, false, ""})
BAS_COLUMN(C_DataFinSoldEarn, C_ACC_SALES_FIS, C_BasFigureColumn, "會計年度累計營收", {9, 1, E_BasScale::kNone, false, ""})
BAS_COLUMN(C_DataFinSoldEarn, C_EXPENSE, C_BasFigureColumn, "單月營業費用", {10, 1, E_BasScale::kNone, false, ""})
BAS_COLUMN(C_DataFinSoldEarn, C_ACC_EXPENSE, C_BasFigureColumn, "曆年制累計營業費用", {11, 1, E_BasScale::kNone, false, ""})
BAS_COLUMN(C_DataFinSoldEarn, C_EARN_CT, C_BasForecastColumn, "達成率", 8, 2, "%3.2f%% (%3ld年)")
BAS_COLUMN(C_DataFinSoldEarn, C_EARN_EPS, C_BasForecastColumn, "預估EPS", 5, 5, "%3.2f(%3ld年)")

void vBuildSoldEarnColumns(C_DataFinSoldEarn& t) {
    using D = C_DataFinSoldEarn;
    t.m_vItems = {new D::C_Name(&t), new D::C_YM,           new D::C_LastMSALES_R,  new D::C_LastYSALES_R,
                  new D::C_ACC_SALES, new D::C_LastACC_SALES_R, new D::C_SALES,     new D::C_ACC_SALES_FIS,
                  new D::C_EXPENSE,  new D::C_ACC_EXPENSE,  new D::C_EARN_CT,       new D::C_EARN_EPS};
}

// Operating ability: a NULL counts as 0 and is formatted.
BAS_NAME_COLUMN(C_DataIncomeAbility)
BAS_COLUMN(C_DataIncomeAbility, C_YQTR, C_BasQuarterColumn)
BAS_COLUMN(C_DataIncomeAbility, C_OPR_REVENUE, C_BasFigureColumn, "營業收入", {7, 0, E_BasScale::kTenThousands, true, ""})
BAS_COLUMN(C_DataIncomeAbility, C_GRS_PROFIT, C_BasFigureColumn, "營業毛利", {5, 0, E_BasScale::kTenThousands, true, ""})
BAS_COLUMN(C_DataIncomeAbility, C_OPR_COST, C_BasFigureColumn, "營業成本", {8, 0, E_BasScale::kTenThousands, true, ""})
BAS_COLUMN(C_DataIncomeAbility, C_NET_INC_P_SHARE, C_BasFigureColumn, "每股純益", {2, 0, E_BasScale::kNone, true, "元"})
BAS_COLUMN(C_DataIncomeAbility, C_NET_OPR_INCOME, C_BasFigureColumn, "營業利益", {6, 0, E_BasScale::kTenThousands, true, ""})
BAS_COLUMN(C_DataIncomeAbility, C_OPR_EXPENSE, C_BasFigureColumn, "營業費用", {9, 0, E_BasScale::kTenThousands, true, ""})

class C_DataIncomeAbility::C_R_NET_INCOME : public C_GridView::I_Item {
public:
    C_R_NET_INCOME() : I_Item("營益率") {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        const double d = dBasValue(pRow, 4);
        vBasCell(pInfo, bBasMissing(pRow, 4) || d == 0 ? std::string("- - -") : sBasFigure(d, 0) + "%");
    }
    double dGetValue(void* pRow) override { return dBasValue(pRow, 4); }
};

class C_DataIncomeAbility::C_PE : public C_GridView::I_Item {
public:
    C_PE() : I_Item("本益比") {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        double d = 0;
        if (!bQuotient(pRow, d)) {
            vBasCell(pInfo, "- - -");
            return;
        }
        char sz[64];
        std::snprintf(sz, sizeof sz, "%.2f", d);
        vBasCell(pInfo, sz);
    }
    double dGetValue(void* pRow) override {
        double d = 0;
        return bQuotient(pRow, d) ? d : 0;
    }
    static bool bQuotient(void* pRow, double& d) {
        if (bBasMissing(pRow, 3)) return false;
        const double e = dBasValue(pRow, 3);
        if (e == 0) return false;
        const C_StockNameTable* pNames = pGetStockNameTable();
        if (!pNames) return false;
        char szCode[16];
        std::snprintf(szCode, sizeof szCode, "%d", std::atoi(sBasCode(pRow).c_str()) % 1000000);
        const T_StockNameRecord* pRecord = pNames->pFindByCode(szCode);
        if (!pRecord) return false;
        const uint8_t byKind = pRecord->byKind;
        const uint16_t wCode = pRecord->wCode;
        T_CommodityLocator t;
        t.vSetKindCode(byKind, wCode);
        if (t.iRow < 0 || t.iRow >= iGetOldKindCount(byKind)) return false;
        const int32_t p = iBasPrice(byKind, t.iRow);
        if (p == 0) return false;
        d = p / (e * 100);
        return true;
    }
};

void vBuildIncomeAbilityColumns(C_DataIncomeAbility& t) {
    using D = C_DataIncomeAbility;
    t.m_vItems = {new D::C_Name(&t),         new D::C_YQTR,           new D::C_OPR_REVENUE, new D::C_GRS_PROFIT,
                  new D::C_OPR_COST,         new D::C_NET_INC_P_SHARE, new D::C_NET_OPR_INCOME, new D::C_OPR_EXPENSE,
                  new D::C_R_NET_INCOME,     new D::C_PE};
}

// Key ratios: figure text(0) of the value, 0.00 and 0 when missing.
#define BAS_RATIO(Owner, Class, Name, Col) \
    BAS_COLUMN(Owner, Class, C_BasFigureColumn, Name, {Col, 0, E_BasScale::kNone, true, ""})

BAS_NAME_COLUMN(C_DataFinanceStatus)
BAS_COLUMN(C_DataFinanceStatus, C_YQTR, C_BasQuarterColumn)
BAS_RATIO(C_DataFinanceStatus, C_NET_WTH_P_SHARE, "每股淨值", 4)
BAS_RATIO(C_DataFinanceStatus, C_R_PRF_ASSET, "資產報酬率", 3)
BAS_RATIO(C_DataFinanceStatus, C_R_PRF_HOLD_EQU, "股東權益報酬率", 2)
BAS_RATIO(C_DataFinanceStatus, C_R_LDEBT_EQU, "長期負債對權益比", 5)
BAS_RATIO(C_DataFinanceStatus, C_R_FIXED_ASSETS, "固定資產長期適合率", 6)
BAS_RATIO(C_DataFinanceStatus, C_R_LIQUID, "流動比率", 7)
BAS_RATIO(C_DataFinanceStatus, C_R_DYNAMIC, "速動比率", 8)
BAS_RATIO(C_DataFinanceStatus, C_RCV_TURNOVER, "應收款項周轉率", 9)

void vBuildFinanceStatusColumns(C_DataFinanceStatus& t) {
    using D = C_DataFinanceStatus;
    t.m_vItems = {new D::C_Name(&t),      new D::C_YQTR,          new D::C_NET_WTH_P_SHARE, new D::C_R_PRF_ASSET,
                  new D::C_R_PRF_HOLD_EQU, new D::C_R_LDEBT_EQU,  new D::C_R_FIXED_ASSETS,  new D::C_R_LIQUID,
                  new D::C_R_DYNAMIC,     new D::C_RCV_TURNOVER};
}

// Money supply.
class C_DataCurencyStat::C_YearAll : public C_GridView::I_Item {
public:
    explicit C_YearAll(C_GridViewData* p) : I_Item("年月季"), m_p(p) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        const int64_t c = llBasInt(pRow, 0);
        const int r = m_p ? m_p->m_iCurrentRow + 1 : 0;
        const long y = static_cast<long>(c / 100 - 1911);
        char szM[16], szY[24], sz[64];
        if (c % 100 == 0) {
            std::snprintf(szM, sizeof szM, "度");
            std::snprintf(szY, sizeof szY, "%2s%3ld年", " ", y);
        } else {
            std::snprintf(szM, sizeof szM, "%2d月", static_cast<int>(c % 100));
            std::snprintf(szY, sizeof szY, "%3ld年", y);
        }
        std::snprintf(sz, sizeof sz, "%4d %s%s", r, szY, szM);
        vBasCell(pInfo, sz, 14);
    }
    double dGetValue(void*) override { return 0; }
    C_GridViewData* m_p;
};

BAS_RATIO(C_DataCurencyStat, C_M1A_DAYAVE, "M1A", 1)
BAS_RATIO(C_DataCurencyStat, C_RATE_M1A_DAYAVE, "M1A年增率", 2)
BAS_RATIO(C_DataCurencyStat, C_M1B_DAYAVE, "M1B", 3)
BAS_RATIO(C_DataCurencyStat, C_RATE_M1B_DAYAVE, "M1B年增率", 4)
BAS_RATIO(C_DataCurencyStat, C_M2_DAYAVE, "M2", 5)
BAS_RATIO(C_DataCurencyStat, C_RATE_M2_DAYAVE, "M2年增率", 6)
BAS_RATIO(C_DataCurencyStat, C_M1A_MONTH, "M1A月底值", 7)
BAS_RATIO(C_DataCurencyStat, C_RATE_M1A_MONTH, "M1A年增率(月底值)", 8)
BAS_RATIO(C_DataCurencyStat, C_M1B_MONTH, "M1B月底值", 9)
BAS_RATIO(C_DataCurencyStat, C_RATE_M1B_MONTH, "M1B年增率(月底值)", 10)
BAS_RATIO(C_DataCurencyStat, C_M2_MONTH, "M2月底值", 11)
BAS_RATIO(C_DataCurencyStat, C_RATE_M2_MONTH, "M2年增率(月底值)", 12)

void vBuildCurencyStatColumns(C_DataCurencyStat& t) {
    using D = C_DataCurencyStat;
    t.m_vItems = {new D::C_YearAll(&t),    new D::C_M1A_DAYAVE,     new D::C_RATE_M1A_DAYAVE, new D::C_M1B_DAYAVE,
                  new D::C_RATE_M1B_DAYAVE, new D::C_M2_DAYAVE,     new D::C_RATE_M2_DAYAVE,  new D::C_M1A_MONTH,
                  new D::C_RATE_M1A_MONTH, new D::C_M1B_MONTH,      new D::C_RATE_M1B_MONTH,  new D::C_M2_MONTH,
                  new D::C_RATE_M2_MONTH};
}

#undef BAS_RATIO
#undef BAS_COLUMN
#undef BAS_NAME_COLUMN

}  // namespace N_TableBAS
