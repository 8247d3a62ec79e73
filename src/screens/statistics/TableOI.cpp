/*
 * Derives rates and changes from a stock's packed row of margin and borrowing figures and presents
 * an array of such rows as a table of 38 columns. One definition table drives it all: an entry
 * gives a column's name, its kind of cell, its colour and the function for its figure. C_OIColumn
 * draws from that entry and bOISortKey takes its key from the same function, so text and order
 * agree. C_DataOI borrows the rows and maps positions through a sort index, and two presenters
 * read it from the top and from the end. A row has to be fetched before its name cell is drawn,
 * because that cell prints the position last fetched.
 */
#include "screens/statistics/TableOI.h"

#include "foundation/StockInfoKeys.h"

#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstring>

// ---- the row ---------------------------------------------------------------------------

static_assert(offsetof(T_OIRow, dwCodeLength) == 16 && offsetof(T_OIRow, wCode) == 24);
// These offsets pin the byte layout of the row. A field that is added, resized or moved stops the
// build here instead of shifting the fields after it.
static_assert(offsetof(T_OIRow, dwTotalVolume) == 26 && offsetof(T_OIRow, dwMoneyBefore) == 54);
static_assert(offsetof(T_OIRow, dwStockBefore) == 74 && offsetof(T_OIRow, byStatus) == 78);
static_assert(offsetof(T_OIRow, acMark) == 79 && offsetof(T_OIRow, lBorrowDate) == 86);
static_assert(offsetof(T_OIRow, abPrevBalance) == 90 && offsetof(T_OIRow, abBorrowLimit) == 130);
static_assert(offsetof(T_OIRow, acNote) == 138 && offsetof(T_OIRow, abDayTrade) == 143);
static_assert(offsetof(T_OIRow, lDayTradeVolume) == 151);

// Clears the whole object in one go; zero bytes read as 0 in the integer fields and as 0.0 through
// dGet. The cast to void* tells the compiler that writing over a class object is intended.
T_OIRow::T_OIRow() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

// The doubles are kept as byte arrays at offsets such as 90 and 143, which are not multiples of 8.
// Copying the bytes avoids a misaligned read, and vPut is the counterpart for writing.
double T_OIRow::dGet(const uint8_t (&a)[8]) {
    double d;
    std::memcpy(&d, a, sizeof d);
    return d;
}

void T_OIRow::vPut(uint8_t (&a)[8], double d) { std::memcpy(a, &d, sizeof d); }

namespace {

// A zero denominator gives 0, so a stock without volume, limit or earlier balance yields a zero
// rate and not an infinity.
double dOIRatio(double dNum, double dDen) { return dDen == 0 ? 0 : dNum / dDen; }
// Reads a signed field as the unsigned count with the same bits: -1 becomes 4294967295.
uint32_t uOI(int32_t l) { return static_cast<uint32_t>(l); }

}  // namespace

double T_OIRow::dMoneyBuyRate() const { return dOIRatio(uOI(lMoneyBuy), dwTotalVolume); }
double T_OIRow::dMoneySellRate() const { return dOIRatio(uOI(lMoneySell), dwTotalVolume); }
double T_OIRow::dStockBuyRate() const { return dOIRatio(uOI(lStockBuy), dwTotalVolume); }
double T_OIRow::dStockSellRate() const { return dOIRatio(uOI(lStockSell), dwTotalVolume); }
// The first count is widened to double before the addition. Two counts of 3000000000 and
// 2000000000 give 5000000000, where a 32-bit sum would wrap to 705032704.
double T_OIRow::dBuyRate() const { return dOIRatio(double(uOI(lStockBuy)) + uOI(lMoneyBuy), dwTotalVolume); }
double T_OIRow::dSellRate() const { return dOIRatio(double(uOI(lStockSell)) + uOI(lMoneySell), dwTotalVolume); }
double T_OIRow::dOffsetRate() const { return dOIRatio(uOI(lOffset), dwTotalVolume); }
double T_OIRow::dMoneyRemainRate() const { return dOIRatio(dwMoneyRemain, dwLimit); }
double T_OIRow::dStockRemainRate() const { return dOIRatio(dwStockRemain, dwLimit); }
double T_OIRow::dStockOverMoney() const { return dOIRatio(dwStockRemain, dwMoneyRemain); }
// The change is relative to the earlier balance: from 150 down to 100 is -50 / 150, about -0.33.
double T_OIRow::dMoneyIncreaseRate() const { return dOIRatio(double(llMoneyIncrease()), dwMoneyBefore); }
double T_OIRow::dStockIncreaseRate() const { return dOIRatio(double(llStockIncrease()), dwStockBefore); }
// Both sides are widened to signed 64 bits first, so a falling balance gives a negative number and
// not a huge unsigned one.
int64_t T_OIRow::llMoneyIncrease() const { return int64_t(dwMoneyRemain) - int64_t(dwMoneyBefore); }
int64_t T_OIRow::llStockIncrease() const { return int64_t(dwStockRemain) - int64_t(dwStockBefore); }

// Drops blanks wherever they stand, so "A B" becomes "AB". The array is read by its length and
// needs no terminating zero.
std::string T_OIRow::szMarkText() const {
    std::string s;
    for (char c : acMark)
        if (c != ' ') s.push_back(c);
    return s;
}

namespace N_TableOI {

using N_GUI::N_Controls::T_CellInfo;

// Takes a ratio, not a percentage: 0.1234 gives "12.34%". Only an exact 0 gives the short "0%"; a
// tiny ratio such as 0.00001 comes out as "0.00%".
std::string sOIRateText(double dRatio) {
    if (dRatio == 0) return "0%";
    char sz[100];
    std::snprintf(sz, sizeof sz, "%.2f%%", dRatio * 100);
    return sz;
}

// ---- the columns -----------------------------------------------------------------------

namespace N_OIColumns {

// Selects the branch of C_OIColumn::vGetCellInfo. The two difference kinds differ only in the
// colour of a zero, and kDayTrade prints a floating figure as a whole number.
enum class E_OICell { kName, kCount, kDiff, kBorrowDiff, kRate, kDayTrade, kMark };

using F_Count = int64_t (*)(const T_OIRow&);
using F_Ratio = double (*)(const T_OIRow&);

// An entry sets at most one of the two functions, and its cell kind must be one that calls that
// function. The name and mark columns have neither and therefore no sort key.
struct T_OIColumnDef {
    const char* pszName;
    E_OICell eCell;
    int iColor;       // the colour of constant-colour cells
    F_Count fnCount;  // whole-number cells and their keys
    F_Ratio fnRatio;  // rate cells and their keys
};

// Borrowing figures are truncated toward zero to 32 bits before use.
int64_t llOIBorrow(const uint8_t (&a)[8]) { return static_cast<int32_t>(T_OIRow::dGet(a)); }

// The 38 columns in the order every column set is built.
const T_OIColumnDef kOIColumns[] = {
    {"名稱", E_OICell::kName, 14, nullptr, nullptr},
    {"資買", E_OICell::kCount, 15, [](const T_OIRow& r) -> int64_t { return uOI(r.lMoneyBuy); }, nullptr},
    {"資賣", E_OICell::kCount, 15, [](const T_OIRow& r) -> int64_t { return uOI(r.lMoneySell); }, nullptr},
    {"資增", E_OICell::kDiff, 0, [](const T_OIRow& r) { return r.llMoneyIncrease(); }, nullptr},
    {"資限額", E_OICell::kCount, 7, [](const T_OIRow& r) -> int64_t { return r.dwLimit; }, nullptr},
    {"資餘額", E_OICell::kCount, 15, [](const T_OIRow& r) -> int64_t { return r.dwMoneyRemain; }, nullptr},
    {"資現償", E_OICell::kCount, 15, [](const T_OIRow& r) -> int64_t { return uOI(r.lMoneyCash); }, nullptr},
    {"資餘率", E_OICell::kRate, 15, nullptr, [](const T_OIRow& r) { return r.dMoneyRemainRate(); }},
    {"資增率", E_OICell::kRate, 7, nullptr, [](const T_OIRow& r) { return r.dMoneyIncreaseRate(); }},
    {"資買比率", E_OICell::kRate, 7, nullptr, [](const T_OIRow& r) { return r.dMoneyBuyRate(); }},
    {"資賣比率", E_OICell::kRate, 7, nullptr, [](const T_OIRow& r) { return r.dMoneySellRate(); }},
    {"券買", E_OICell::kCount, 15, [](const T_OIRow& r) -> int64_t { return uOI(r.lStockBuy); }, nullptr},
    {"券賣", E_OICell::kCount, 15, [](const T_OIRow& r) -> int64_t { return uOI(r.lStockSell); }, nullptr},
    {"券增", E_OICell::kDiff, 0, [](const T_OIRow& r) { return r.llStockIncrease(); }, nullptr},
    {"券限額", E_OICell::kCount, 7, [](const T_OIRow& r) -> int64_t { return r.dwLimit; }, nullptr},
    {"券餘額", E_OICell::kCount, 15, [](const T_OIRow& r) -> int64_t { return r.dwStockRemain; }, nullptr},
    {"券現償", E_OICell::kCount, 15, [](const T_OIRow& r) -> int64_t { return uOI(r.lStockCash); }, nullptr},
    {"券餘率", E_OICell::kRate, 15, nullptr, [](const T_OIRow& r) { return r.dStockRemainRate(); }},
    {"券增率", E_OICell::kRate, 7, nullptr, [](const T_OIRow& r) { return r.dStockIncreaseRate(); }},
    {"券買比率", E_OICell::kRate, 7, nullptr, [](const T_OIRow& r) { return r.dStockBuyRate(); }},
    {"券賣比率", E_OICell::kRate, 7, nullptr, [](const T_OIRow& r) { return r.dStockSellRate(); }},
    {"買進", E_OICell::kCount, 15,
     [](const T_OIRow& r) -> int64_t { return int64_t(uOI(r.lStockBuy)) + uOI(r.lMoneyBuy); }, nullptr},
    {"賣出", E_OICell::kCount, 15,
     [](const T_OIRow& r) -> int64_t { return int64_t(uOI(r.lStockSell)) + uOI(r.lMoneySell); }, nullptr},
    {"買進比率", E_OICell::kRate, 7, nullptr, [](const T_OIRow& r) { return r.dBuyRate(); }},
    {"賣出比率", E_OICell::kRate, 7, nullptr, [](const T_OIRow& r) { return r.dSellRate(); }},
    {"券資比", E_OICell::kRate, 15, nullptr, [](const T_OIRow& r) { return r.dStockOverMoney(); }},
    {"成交量", E_OICell::kCount, 15, [](const T_OIRow& r) -> int64_t { return uOI(r.lDayTradeVolume); }, nullptr},
    {"狀態", E_OICell::kMark, 15, nullptr, nullptr},
    {"資沖量", E_OICell::kCount, 7, [](const T_OIRow& r) -> int64_t { return uOI(r.lOffset); }, nullptr},
    {"資沖率", E_OICell::kRate, 7, nullptr, [](const T_OIRow& r) { return r.dOffsetRate(); }},
    {"當沖量", E_OICell::kDayTrade, 7, nullptr, [](const T_OIRow& r) { return T_OIRow::dGet(r.abDayTrade); }},
    {"當沖率", E_OICell::kRate, 7, nullptr,
     [](const T_OIRow& r) { return dOIRatio(T_OIRow::dGet(r.abDayTrade), uOI(r.lDayTradeVolume)); }},
    {"前日餘額", E_OICell::kCount, 15, [](const T_OIRow& r) { return llOIBorrow(r.abPrevBalance); }, nullptr},
    {"借券賣出", E_OICell::kCount, 15, [](const T_OIRow& r) { return llOIBorrow(r.abBorrowSold); }, nullptr},
    {"借券歸還", E_OICell::kCount, 15, [](const T_OIRow& r) { return llOIBorrow(r.abBorrowReturn); }, nullptr},
    {"借券餘額", E_OICell::kCount, 15, [](const T_OIRow& r) { return llOIBorrow(r.abBorrowRemain); }, nullptr},
    {"借券增減", E_OICell::kBorrowDiff, 0,
     [](const T_OIRow& r) { return llOIBorrow(r.abBorrowRemain) - llOIBorrow(r.abPrevBalance); }, nullptr},
    {"券賣限額", E_OICell::kCount, 15, [](const T_OIRow& r) { return llOIBorrow(r.abBorrowLimit); }, nullptr},
};
constexpr size_t kOIColumnCount = sizeof kOIColumns / sizeof kOIColumns[0];
// The classes below address the table by fixed numbers from 0 to 37. This check catches a changed
// count but not a changed order, so moving an entry means renumbering them.
static_assert(kOIColumnCount == 38);

// Sets the text together with both colours and their kinds, so none of these keeps a value from an
// earlier cell.
void vOICell(T_CellInfo* p, const std::string& s, int iColor) {
    p->strData = s;
    p->iTextColor = iColor;
    p->iTextColorKind = 0;
    p->iBackColor = 0;
    p->iBackColorKind = 0;
}

// One column: its entry of the table and the row source it reads.
class C_OIColumn : public C_GridView::I_Item {
public:
    // Copies the table entry and registers its name as the binding, the same text that bOISortKey
    // compares.
    C_OIColumn(size_t uIndex, C_DataOI* pData) : I_Item(kOIColumns[uIndex].pszName), m_tDef(kOIColumns[uIndex]), m_pData(pData) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        // Starts with an empty text in the column's colour, which is what a null row or an invalid
        // stock keeps.
        vOICell(pInfo, "", m_tDef.iColor);
        if (!pRow) return;
        const T_OIRow& r = *static_cast<const T_OIRow*>(pRow);
        char sz[81];
        switch (m_tDef.eCell) {
        case E_OICell::kName: {
            T_CommodityLocator t;
            // The market kind comes from the table, since one vSetData call sets it for all rows;
            // the row supplies only the code.
            t.vSetKindCode(static_cast<uint16_t>(m_pData->m_iKind), r.wCode);
            if (!t.bIsValid()) return;
            // Prints the position stored by the last pGetRow, counted from 1, so position 0 shows
            // as "  1". Fetching another row before this cell is drawn would change the number.
            std::snprintf(sz, sizeof sz, "%3d %s", m_pData->m_iCurrent + 1, t.sGetName().c_str());
            pInfo->strData = sz;
            return;
        }
        case E_OICell::kCount:
            // The limit of 20 counts the terminating zero and leaves 19 characters. The largest
            // figure here, a sum of two 32-bit counts, has 10 digits.
            std::snprintf(sz, 20, "%" PRId64, m_tDef.fnCount(r));
            pInfo->strData = sz;
            return;
        case E_OICell::kDiff:
        case E_OICell::kBorrowDiff: {
            const int64_t v = m_tDef.fnCount(r);
            std::snprintf(sz, 20, "%" PRId64, v);
            // The sign decides the colour, so the 0 given as colour in the entries of these
            // columns serves only the empty cell. A zero change gets 7 in the margin columns and
            // 15 in the borrowing one.
            vOICell(pInfo, sz, v > 0 ? 12 : v < 0 ? 11 : m_tDef.eCell == E_OICell::kDiff ? 7 : 15);
            return;
        }
        case E_OICell::kRate: pInfo->strData = sOIRateText(m_tDef.fnRatio(r)); return;
        case E_OICell::kDayTrade:
            // The cast cuts toward zero, so 12.9 shows as 12, while the sort key keeps the
            // fraction.
            std::snprintf(sz, 20, "%lld", static_cast<long long>(m_tDef.fnRatio(r)));
            pInfo->strData = sz;
            return;
        case E_OICell::kMark: pInfo->strData = r.szMarkText(); return;
        }
    }
    T_OIColumnDef m_tDef;
    // Not owned; the table must outlive the column.
    C_DataOI* m_pData;
};

}  // namespace N_OIColumns

using namespace N_OIColumns;

// Defines the column classes nested in C_DataOI, each a C_OIColumn tied to one entry of
// kOIColumns. The index is the only link between the class name and what the column shows.
#define TQ_OI_COLUMN(Name, Index)                                                \
    class C_DataOI::Name : public C_OIColumn {                                   \
    public:                                                                      \
        explicit Name(C_DataOI* p) : C_OIColumn(Index, p) {}                     \
    };
TQ_OI_COLUMN(C_Name, 0)
TQ_OI_COLUMN(C_MoneyBuy, 1)
TQ_OI_COLUMN(C_MoneySell, 2)
TQ_OI_COLUMN(C_MoneyIncrease, 3)
TQ_OI_COLUMN(C_MoneyLimit, 4)
TQ_OI_COLUMN(C_MoneyRemain, 5)
TQ_OI_COLUMN(C_MoneyCash, 6)
TQ_OI_COLUMN(C_MoneyRemainRate, 7)
TQ_OI_COLUMN(C_MoneyIncreaseRate, 8)
TQ_OI_COLUMN(C_MoneyBuyRate, 9)
TQ_OI_COLUMN(C_MoneySellRate, 10)
TQ_OI_COLUMN(C_StockBuy, 11)
TQ_OI_COLUMN(C_StockSell, 12)
TQ_OI_COLUMN(C_StockIncrease, 13)
TQ_OI_COLUMN(C_StockLimit, 14)
TQ_OI_COLUMN(C_StockRemain, 15)
TQ_OI_COLUMN(C_StockCash, 16)
TQ_OI_COLUMN(C_StockRemainRate, 17)
TQ_OI_COLUMN(C_StockIncreaseRate, 18)
TQ_OI_COLUMN(C_StockBuyRate, 19)
TQ_OI_COLUMN(C_StockSellRate, 20)
TQ_OI_COLUMN(C_Buy, 21)
TQ_OI_COLUMN(C_Sell, 22)
TQ_OI_COLUMN(C_BuyRate, 23)
TQ_OI_COLUMN(C_SellRate, 24)
TQ_OI_COLUMN(C_StockOverMoney, 25)
TQ_OI_COLUMN(C_Volume, 26)
TQ_OI_COLUMN(C_Mark, 27)
TQ_OI_COLUMN(C_Offset, 28)
TQ_OI_COLUMN(C_OffsetRate, 29)
TQ_OI_COLUMN(C_DayTradeVol, 30)
TQ_OI_COLUMN(C_DayTradeVolRate, 31)
TQ_OI_COLUMN(C_BalSharePrev, 32)
TQ_OI_COLUMN(C_BarrowStockSell, 33)
TQ_OI_COLUMN(C_ReturnStockSell, 34)
TQ_OI_COLUMN(C_BorrowStockRemain, 35)
TQ_OI_COLUMN(C_BorrowStockIncrease, 36)
TQ_OI_COLUMN(C_BorrowStockShareLimit, 37)
#undef TQ_OI_COLUMN

void vBuildOIColumns(C_GridView::I_Data& tList, C_DataOI& tData) {
    // The list owns its items, so the old ones are deleted before new ones take their place. The
    // new order repeats that of kOIColumns.
    for (C_GridView::I_Item* p : tList.m_vItems) delete p;
    tList.m_vItems.clear();
    C_DataOI* d = &tData;
    tList.m_vItems = {
        new C_DataOI::C_Name(d), new C_DataOI::C_MoneyBuy(d), new C_DataOI::C_MoneySell(d),
        new C_DataOI::C_MoneyIncrease(d), new C_DataOI::C_MoneyLimit(d), new C_DataOI::C_MoneyRemain(d),
        new C_DataOI::C_MoneyCash(d), new C_DataOI::C_MoneyRemainRate(d), new C_DataOI::C_MoneyIncreaseRate(d),
        new C_DataOI::C_MoneyBuyRate(d), new C_DataOI::C_MoneySellRate(d), new C_DataOI::C_StockBuy(d),
        new C_DataOI::C_StockSell(d), new C_DataOI::C_StockIncrease(d), new C_DataOI::C_StockLimit(d),
        new C_DataOI::C_StockRemain(d), new C_DataOI::C_StockCash(d), new C_DataOI::C_StockRemainRate(d),
        new C_DataOI::C_StockIncreaseRate(d), new C_DataOI::C_StockBuyRate(d), new C_DataOI::C_StockSellRate(d),
        new C_DataOI::C_Buy(d), new C_DataOI::C_Sell(d), new C_DataOI::C_BuyRate(d), new C_DataOI::C_SellRate(d),
        new C_DataOI::C_StockOverMoney(d), new C_DataOI::C_Volume(d), new C_DataOI::C_Mark(d),
        new C_DataOI::C_Offset(d), new C_DataOI::C_OffsetRate(d), new C_DataOI::C_DayTradeVol(d),
        new C_DataOI::C_DayTradeVolRate(d), new C_DataOI::C_BalSharePrev(d), new C_DataOI::C_BarrowStockSell(d),
        new C_DataOI::C_ReturnStockSell(d), new C_DataOI::C_BorrowStockRemain(d),
        new C_DataOI::C_BorrowStockIncrease(d), new C_DataOI::C_BorrowStockShareLimit(d)};
}

// Finds the column by name and computes its key from the row, unrounded and before any formatting.
// For an unknown name and for 名稱 and 狀態 it returns false and leaves dKey untouched, so the caller
// must test the result before using the key.
bool bOISortKey(const std::string& sBindingName, const T_OIRow& r, double& dKey) {
    for (const T_OIColumnDef& c : kOIColumns) {
        if (sBindingName != c.pszName) continue;
        // Counts of this size fit a double exactly, so the conversion does not disturb the order.
        if (c.fnCount) dKey = static_cast<double>(c.fnCount(r));
        else if (c.fnRatio) dKey = c.fnRatio(r);
        else return false;
        return true;
    }
    return false;
}

// ---- the row source and its presenters ---------------------------------------------------

C_DataOI::C_DataOI() { vBuildOIColumns(*this, *this); }

// Keeps the pointer without copying the rows, so they must stay in place while the table is in
// use. The sort index is dropped because it counts into the former rows; a new order has to be set
// after this call.
void C_DataOI::vSetData(T_OIRow* pRows, int16_t nCount, int iKind) {
    m_vSortIndex.clear();
    m_pRows = pRows;
    m_nCount = nCount;
    m_iKind = iKind;
    m_iCurrent = 0;
}

// Stores the position before any test, so the name column sees it even when no row results. An
// empty index means array order; with the index {2, 0, 1}, position 0 gives row 2. Both the
// position and the index entry are checked against the row count.
void* C_DataOI::pGetRow(int32_t iPosition) {
    m_iCurrent = iPosition;
    if (iPosition < 0 || iPosition >= m_nCount || !m_pRows) return nullptr;
    if (m_vSortIndex.empty()) return m_pRows + iPosition;
    if (iPosition >= static_cast<int32_t>(m_vSortIndex.size())) return nullptr;
    const int32_t i = m_vSortIndex[static_cast<size_t>(iPosition)];
    return i >= 0 && i < m_nCount ? m_pRows + i : nullptr;
}

// A negative count reads as an empty table.
int32_t C_DataOI::iGetRowCount() { return m_nCount < 0 ? 0 : m_nCount; }

// Builds this view's own columns, bound to the given table. With null the view reads as empty and
// no columns are rebuilt.
void C_DataOIOne::vAttachData(C_DataOI* pData) {
    m_pData = pData;
    if (pData) vBuildOIColumns(*this, *pData);
}

void* C_DataOIOne::pGetRow(int32_t iPosition) { return m_pData ? m_pData->pGetRow(iPosition) : nullptr; }

int32_t C_DataOIOne::iGetRowCount() { return m_pData ? m_pData->iGetRowCount() : 0; }

// Mirrors the position: of 5 rows, position 0 gives row 4 and position 4 gives row 0, while 5
// becomes -1 and yields null. The table stores the mirrored position, so the name cell prints the
// row's number in the whole table.
void* C_DataOITwo::pGetRow(int32_t iPosition) {
    return m_pData ? m_pData->pGetRow(m_pData->iGetRowCount() - 1 - iPosition) : nullptr;
}

}  // namespace N_TableOI
