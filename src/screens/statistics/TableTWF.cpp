/*
 * Fills one record per stock from the foreign-investor ring files and shows the records as grid
 * columns, a sort and a foot line. iCompute walks the stocks of one kind and gets the two rates
 * from vTwfRates. The column items format the records through small lambdas, and vSortByColumn
 * picks its value by the same binding names, so a name changed in one must change in the other.
 * T_TwfSubtotal takes its sums anew from the marked rows, and vDraw shows either them or the
 * issued lots.
 */
#include "screens/statistics/TableTWF.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DisplayServices.h"
#include "display/DrawApi.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/StockPageHelpers.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

// With 1000 issued, 300 remaining and 200 held the rates are 0.3 and 0.2. With 700 and 500 the sum
// 1200 passes 1000, so 1200 becomes the base and they are about 0.583 and 0.417. An issued count
// of 0 skips the first division, and a nonzero sum then takes the second.
void vTwfRates(uint32_t dwIssued, uint32_t dwRemain, uint32_t dwHeld, float& fRemainRate, float& fHoldRate) {
    fRemainRate = fHoldRate = 0;
    if (dwIssued != 0) {
        fRemainRate = static_cast<float>(static_cast<double>(dwRemain) / dwIssued);
        fHoldRate = static_cast<float>(static_cast<double>(dwHeld) / dwIssued);
    }
    const uint32_t dwBoth = dwRemain + dwHeld;
    if (dwBoth > dwIssued) {
        fRemainRate = static_cast<float>(static_cast<double>(dwRemain) / dwBoth);
        fHoldRate = static_cast<float>(static_cast<double>(dwHeld) / dwBoth);
    }
}

// ---- the result files ------------------------------------------------------------------

C_TABLE_FILE_TWF::C_TABLE_FILE_TWF(int iKind) : C_KindTableFile(iKind, "TWF") {}

int C_TABLE_FILE_TWF::iCompute(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) {
    auto* pOut = tArray.pAs<T_TwfTableRecord>();
    const int n = std::min<int>(iGetOldKindCount(m_iKind), tArray.iCapacity);
    rDisplayServices().vShowStatusBox("計算中, 請稍待");
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable || !pOut || n <= 0) return 0;
    C_FILE_TWF twf;
    std::vector<T_TWFRecord> vWork;
    try {
        vWork.reserve(2400);
    } catch (const std::bad_alloc&) {
    }
    int iCount = 0;
    for (C_KindStockWalk tWalk(pTable, m_iKind); iCount < n && tWalk.bNext();) {
        const T_StockNameRecord* pRow = &tWalk.rRow();
        tWalk.vShowBox();
        // The row is counted and given its code before the file is read, so a stock without
        // records, or one whose buffer can't grow, still keeps a row of zeros.
        T_TwfTableRecord& r = pOut[iCount++];
        r = T_TwfTableRecord{};
        r.wCode = pRow->wCode;
        const std::string& sCode = tWalk.sCode();
        const int m = std::max(twf.iCount(sCode.c_str()), 0);
        const uint32_t dwIssued = static_cast<uint32_t>(m > 0 ? twf.lCapital() : 0);
        twf.vClose();
        try {
            if (vWork.size() < static_cast<size_t>(m)) vWork.resize(static_cast<size_t>(m));
        } catch (const std::bad_alloc&) {
            continue;
        }
        // The buffer is shared by the stocks and only grows, so the first m records are cleared to
        // keep the previous stock's figures out of a short read.
        std::fill(vWork.begin(), vWork.begin() + m, T_TWFRecord{});
        const int iBytes = m * static_cast<int>(sizeof(T_TWFRecord));
        const int w = m > 0 ? twf.iReadFile(sCode.c_str(), m, vWork.data(), iBytes) : 0;
        if (w < 1) continue;
        // The newest record not after the day; the oldest read when none is.
        auto iNewestUpTo = [&](int32_t iDay) {
            // The w records read are taken to fill the end of the buffer, indexes m - w to m - 1,
            // in rising day order. With days 10, 12 and 15 read, a day of 14 steps back once to
            // 12, and a day of 5 stops at 10.
            int k = m - 1;
            while (k > m - w && vWork[static_cast<size_t>(k)].sDay > iDay) --k;
            return k;
        };
        const T_TWFRecord& rEnd = vWork[static_cast<size_t>(iNewestUpTo(iEndDay))];
        const T_TWFRecord& rStart = vWork[static_cast<size_t>(iNewestUpTo(iStartDay))];
        r.dwIssued = dwIssued;
        r.dwRemain = static_cast<uint32_t>(rEnd.alValue[0]);
        r.dwHeld = static_cast<uint32_t>(rEnd.alValue[2]);
        float fRemainRate = 0, fHoldRate = 0;  // the record is packed: no references into it
        vTwfRates(r.dwIssued, r.dwRemain, r.dwHeld, fRemainRate, fHoldRate);
        r.fRemainRate = fRemainRate;
        r.fHoldRate = fHoldRate;
        // Unsigned subtraction wraps instead of overflowing, and the cast gives the sign back: 450
        // held at the end against 500 at the start gives -50.
        r.lChange = static_cast<int32_t>(r.dwHeld - static_cast<uint32_t>(rStart.alValue[2]));
        r.fLimitRate = r.fHoldRate + r.fRemainRate;
        r.nReason = rEnd.sValue;
    }
    twf.vClose();
    return iCount;
}

namespace N_TableTWF {

using N_GUI::N_Controls::T_CellInfo;

namespace {

const T_TwfTableRecord& rTwfRecordOf(void* pRow) { return *static_cast<const T_TwfTableRecord*>(pRow); }

void vTwfCell(T_CellInfo* p, const char* psz, int iColor) { vSetTableCell(p, psz, iColor); }

// Gains are 12 and losses 11; the caller picks the colour of no change, 7 in the grid and 15 in
// the subtotal.
int iTwfChangeColor(int64_t v, int iZero) { return v > 0 ? 12 : v < 0 ? 11 : iZero; }

// A column whose text is one format of one value of the record.
template <class F>
class C_TwfItem : public C_GridView::I_Item {
public:
    C_TwfItem(const char* pszBinding, F f) : I_Item(pszBinding), m_f(std::move(f)) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        char sz[81] = {};
        int iColor = 7;
        if (pRow) iColor = m_f(rTwfRecordOf(pRow), sz, sizeof sz);
        vTwfCell(pInfo, sz, iColor);
    }

private:
    F m_f;
};

template <class F>
C_GridView::I_Item* pTwfItem(const char* pszBinding, F f) {
    return new C_TwfItem<F>(pszBinding, std::move(f));
}

}  // namespace

class C_DataTWF::C_Name : public C_RecordNameItem<T_TwfTableRecord> {
public:
    using C_RecordNameItem::C_RecordNameItem;
};

// The items are held as raw pointers, so the old ones are deleted first and a second call doesn't
// leak them or pile up columns.
void vBuildTwfColumns(C_GridView::I_Data& tView, C_DataTWF& tData) {
    for (C_GridView::I_Item* p : tView.m_vItems) delete p;
    tView.m_vItems.clear();
    tView.m_vItems.push_back(new C_DataTWF::C_Name(&tData));
    tView.m_vItems.push_back(pTwfItem("外資尚可投資率", [](const T_TwfTableRecord& r, char* sz, size_t n) {
        std::snprintf(sz, n, "%5.2f%%", r.fRemainRate * 100.0);
        return 7;
    }));
    tView.m_vItems.push_back(pTwfItem("外資尚可投資張數", [](const T_TwfTableRecord& r, char* sz, size_t n) {
        std::snprintf(sz, n, "%6" PRIu32, r.dwRemain);
        return 15;
    }));
    tView.m_vItems.push_back(pTwfItem("外資持有張數", [](const T_TwfTableRecord& r, char* sz, size_t n) {
        std::snprintf(sz, n, "%6" PRIu32, r.dwHeld);
        return 7;
    }));
    tView.m_vItems.push_back(pTwfItem("外資持股率", [](const T_TwfTableRecord& r, char* sz, size_t n) {
        std::snprintf(sz, n, "%5.2f%%", r.fHoldRate * 100.0);
        return 15;
    }));
    tView.m_vItems.push_back(pTwfItem("外資持張增減量", [](const T_TwfTableRecord& r, char* sz, size_t n) {
        std::snprintf(sz, n, "%6" PRId32, r.lChange);
        return iTwfChangeColor(r.lChange, 7);
    }));
    tView.m_vItems.push_back(pTwfItem("法令投資上限率", [](const T_TwfTableRecord& r, char* sz, size_t n) {
        std::snprintf(sz, n, "%5.2f%%", r.fLimitRate * 100.0);
        return 15;
    }));
    tView.m_vItems.push_back(pTwfItem("前日異動原因", [](const T_TwfTableRecord& r, char* sz, size_t n) {
        std::snprintf(sz, n, "%3d", r.nReason);
        return 7;
    }));
}

C_DataTWF::C_DataTWF() { vBuildTwfColumns(*this, *this); }

void C_DataTWF::vSortByColumn(const std::string& s) {
    // A double holds the 32-bit lots, the signed change and the float rates exactly, so one key
    // type serves these columns.
    vSortByValue(s, [&](const T_TwfTableRecord& r) -> double {
        if (s == "外資尚可投資率") return r.fRemainRate;
        if (s == "外資持股率") return r.fHoldRate;
        if (s == "法令投資上限率") return r.fLimitRate;
        if (s == "外資尚可投資張數") return r.dwRemain;
        if (s == "外資持有張數") return r.dwHeld;
        if (s == "外資持張增減量") return r.lChange;
        if (s == "前日異動原因") return r.nReason;
        return 0;
    });
}

// ---- the item subtotal and the information line ------------------------------------------

void T_TwfSubtotal::vReset() {
    llRemain = llHeld = llChange = 0;
    vClearMarks();
}

// The sums are cleared first, so they stay 0 when bInsertMark returns false; on true they are
// taken anew over the marked rows.
void T_TwfSubtotal::vInsert(int32_t p, C_DataTWF& tData) {
    llRemain = llHeld = llChange = 0;
    if (bInsertMark(p)) vSum(tData);
}

void T_TwfSubtotal::vSetEndMark(int32_t p, C_DataTWF& tData) {
    vEndMarkAt(p);
    vSum(tData);
}

void T_TwfSubtotal::vSum(C_DataTWF& tData) {
    llRemain = llHeld = llChange = 0;
    vEachMarked<T_TwfTableRecord>(tData, [this](const T_TwfTableRecord& r) {
        llRemain += r.dwRemain;
        llHeld += r.dwHeld;
        llChange += r.lChange;
    });
}

// Marks count from 0 and ranks from 1: marks 4 and 9 read as 5 and 10. With only a start mark the
// end number is three blanks, so the text keeps its width; without one the caption is empty.
std::string T_TwfSubtotal::sCaption() const {
    char sz[96] = {};
    if (iFromMark >= 0 && iToMark < 0) std::snprintf(sz, sizeof sz, "自%3d至   號股票小計為:", iFromMark + 1);
    else if (iFromMark >= 0) std::snprintf(sz, sizeof sz, "自%3d至%3d號股票小計為:", iFromMark + 1, iToMark + 1);
    return sz;
}

// bTableMouse tests this same place, 240 wide at the right edge and starting 26 above the bottom,
// so the two must move together. The font size is put back for the caller.
void vDrawTwfHint(bool bHover) {
    const int iOldSize = iGetFontSize();
    bSetFontSize(20);
    const int W = iGetScreenWidth(), y = iGetScreenHeight() - 26;
    vSetFillStyle(1, bHover ? 7 : 0);
    vDrawBar(W - 240, y, W - 1, y + 20);
    vTextOut(W - 240, y, "C_F1: 與日前異動原因說明", bHover ? 1 : 14);
    bSetFontSize(iOldSize);
}

void T_TwfSubtotal::vDraw(uint32_t dwIssued) const {
    int fs = 0, W = 0, y = 0;
    const int iOldSize = iOpenSubtotalLine(fs, W, y);
    if (iFromMark >= 0) {
        vTextOut(3, y, sCaption(), 14);
        if (iToMark >= 0) {
            const int iFull = fs & ~1;
            // The caption takes 23 half-width cells, so the figures start after 24. At fs 20 that
            // is x = 243, and each ten-digit figure takes 100 plus a gap of 20, which puts the
            // next two at 363 and 483.
            int x = 3 + 24 * (fs / 2);
            char sz[32];
            const std::pair<int64_t, uint32_t> a[3] = {{llRemain, 7u}, {llHeld, 15u},
                                                       {llChange, static_cast<uint32_t>(iTwfChangeColor(llChange, 15))}};
            for (const auto& [ll, uColor] : a) {
                std::snprintf(sz, sizeof sz, "%10" PRId64, ll);
                vTextOut(x, y, sz, uColor);
                // Digits are half-width characters.
                x += static_cast<int>(std::strlen(sz)) * (fs / 2) + iFull;
            }
        }
    } else {
        vSetFillStyle(g_iBoxPattern, 0);
        vDrawBar(3, y, W - 1, y + 20);
        if (g_iBoxPattern != 1) vDrawRectangleColor(3, y, W - 1, y + 20, 0);
        vSetFillStyle(g_iBoxPattern, 6);
        // The label is 12 full-width characters long: six Chinese characters, a colon, a blank and
        // ten digits make 24 half-width cells.
        vDrawBar(3, y, 3 + 12 * fs, y + fs);
        if (g_iBoxPattern != 1) vDrawRectangleColor(3, y, 3 + 12 * fs, y + fs, 6);
        char sz[48];
        std::snprintf(sz, sizeof sz, "外資發行張數: %10" PRIu32, dwIssued);
        vTextOut(3, y, sz, 14);
        bSetFontSize(iOldSize);
        // The bar above runs to the right edge and covers the hint's place, so the hint is drawn
        // last.
        vDrawTwfHint(false);
    }
    bSetFontSize(iOldSize);
}

}  // namespace N_TableTWF
