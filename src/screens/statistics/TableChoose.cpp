/*
 * Scores each stock of one market over a day range and feeds the result to a grid. A date range is
 * settled first; the table file object then takes the rows from a stored result file or computes
 * them from the institutional files, margin rings, lending store and day histories. Each row
 * carries quantities together with 0 or 1 marks, and the total is the sum of the marks. The grid's
 * columns hold no values of their own: they look up the row by binding name and follow the data
 * object's display mode, as sorting does. Replaceable hooks stand in for the date dialog, the
 * recorded day and the buffer limit.
 */
#include "screens/statistics/TableChoose.h"

#include "chart/datasource/JpRecordFormat.h"
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DisplayServices.h"
#include "display/MessageBoxes.h"
#include "download/FileArrReader.h"
#include "download/OIBroDB.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/StockInfoKeys.h"
#include "frame/StockPageHelpers.h"
#include "gui/DateRange.h"
#include "history/HisKinds.h"
#include "history/HisSettings.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <utility>

namespace {

// In bytes; 0 means no limit. Both buffer helpers test it before looking at what they already
// hold, so a limit also applies to buffers kept from an earlier computation.
size_t g_uChooseBufferLimit = 0;
PFN_ChooseJpDay g_pfnChooseJpDay = nullptr;
PFN_RunChooseDates g_pfnChooseDates = nullptr;

const char* const kChooseFilterFile = "SYSTEM\\FILTER.DAT";

// The lending balance's change over the range, whole shares: a damaged
// store's balances past 32 bits (or a change past them) stop at the bounds.
int32_t lBorrowChange(double dPrev, double dBalance) {
    // Each balance is cut to a whole number before the subtraction, so 100.9 to 250.2 gives 250 -
    // 100 = 150. NaN counts as 0, and the bounds of twice the 32-bit range keep infinities out,
    // whose difference would be NaN and could not be cast.
    auto whole = [](double d) {
        return std::isnan(d) ? 0.0 : std::clamp(std::trunc(d), double(INT32_MIN) * 2, double(INT32_MAX) * 2);
    };
    return static_cast<int32_t>(std::clamp(whole(dBalance) - whole(dPrev), double(INT32_MIN), double(INT32_MAX)));
}
const char* const kChooseStampFile = "CHOOSE\\CFILTER.DAT";

// A work buffer of n records, within the test limit; false when it cannot be had.
template <class T>
bool bChooseReserve(std::vector<T>& v, size_t n) {
    if (g_uChooseBufferLimit != 0 && n * sizeof(T) > g_uChooseBufferLimit) return false;
    // The vector only grows, so it may be longer than n and still hold an earlier stock's records.
    // Callers must go by their own count, never by size().
    if (v.size() >= n) return true;
    try {
        v.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Room for n records, within the test limit, the records themselves made as
// each file needs them; false when it cannot be had.
template <class T>
bool bChooseRoom(std::vector<T>& v, size_t n) {
    if (g_uChooseBufferLimit != 0 && n * sizeof(T) > g_uChooseBufferLimit) return false;
    // Only capacity is gained here; size() stays as it was, so elements must still be made with
    // bChooseReserve before they are indexed.
    if (v.capacity() >= n) return true;
    try {
        v.reserve(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The day the history download recorded for the institutional kind.
int32_t lChooseTeleJpDay() {
    static const N_TeleHistory::T_TeleKindSpec kSpec{"JP", 0, N_TeleHistory::T_TeleKindSpec::NO_SECOND, 0, "", "",
                                                     false, "", ""};
    N_TeleHistory::C_HisData d(kSpec);
    // A day of 0 matches no real end day, so iGetResults then discards the stored file of the
    // range.
    if (!d.bLoadTeleDate()) return 0;
    return d.lGetTeleDate("JP");
}

bool bRunChooseDateDialog(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    N_DialogBoxes::C_DateRange d(true);
    d.m_iMinDay = iFirst;
    d.m_iMaxDay = iLast;
    // On cancel the two output days stay untouched.
    if (!d.bDoModal()) return false;
    iStart = d.m_iStartDay;
    iEnd = d.m_iEndDay;
    return true;
}

// Exactly one 4-byte filter; false for a missing file or another length.
bool bReadChooseFilter(const char* pszPath, T_MainForceFilter& t) {
    FILE* f = N_Platform::pOpenFile(pszPath, "rb");
    if (!f) return false;
    // One byte more than a filter is asked for, so that a longer file shows itself: it yields 5
    // bytes instead of 4 and is refused. On any failure t keeps its former content.
    unsigned char b[sizeof(T_MainForceFilter) + 1];
    const size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    if (n != sizeof(T_MainForceFilter)) return false;
    std::memcpy(&t, b, sizeof t);
    return true;
}

void vChooseRemove(const std::string& sWinPath) {
    // The error code overload keeps a missing or locked file from throwing; the result is ignored.
    std::error_code ec;
    std::filesystem::remove(N_Platform::sNativePath(sWinPath), ec);
}

// The institutional ring's oldest and newest day (JP\<code>.JP).
bool bChooseJpKeys(const std::string& sCode, int& iFirst, int& iLast) {
    // Both days are -1 on every failure, and bChooseDateRange relies on that to tell a missing
    // bound from a real one.
    iFirst = iLast = -1;
    C_FileArrReaderBase<short> r("JP\\" + sCode + ".JP", sizeof(T_JP_DATA), 6);
    if (!r.bValid() || r.sCount() <= 0) return false;
    T_JP_DATA a{}, b{};
    if (!r.bReadAt(0, &a) || !r.bReadAt(r.sCount() - 1, &b)) return false;
    iFirst = a.sDate;
    iLast = b.sDate;
    return true;
}

}  // namespace

float fHighOverLowRise(const std::string& sCode, int32_t iStartDay, int32_t iEndDay) {
    KIV::DayHisFile f(true);
    f.m_bExistingOnly = true;
    if (!f.bOpen(sCode.c_str()) || f.m_iRecordCount == 0) return 0;
    uint32_t uStart = 0, uEnd = 0;
    f.bFindDate(iStartDay, uStart);
    const bool bEnd = f.bFindDate(iEndDay, uEnd);
    // A missing end day steps back by one record. With records on days 3, 5 and 8, the range 4 to
    // 7 finds index 1 for the start and 2 - 1 = 1 for the end, so day 5 serves as both. Signed
    // 64-bit values let an end before the first record become -1 instead of wrapping.
    const int64_t s = uStart, e = bEnd ? int64_t(uEnd) : int64_t(uEnd) - 1, n = f.m_iRecordCount;
    KIV::DayRecord46 a{}, b{};
    // The start past the end means that no record lies within the range. The other tests keep both
    // indexes inside the file before anything is read.
    if (s > e || e < 0 || s >= n || e >= n) return 0;
    if (f.iRead(static_cast<uint32_t>(s), &a, 1) != 1 || f.iRead(static_cast<uint32_t>(e), &b, 1) != 1) return 0;
    const int32_t lLow = static_cast<int32_t>(KIV::aValuesOf(a)[3]);
    const int32_t lHigh = static_cast<int32_t>(KIV::aValuesOf(b)[2]);
    // The start low is the divisor and must not be 0; an end record with a low of 0 is refused as
    // well. A start low of 50 and an end high of 60 give 10 * 100 / 50 = 20 percent.
    if (lLow == 0 || static_cast<int32_t>(KIV::aValuesOf(b)[3]) == 0) return 0;
    // The difference in 32 bits (wrapping as the stored values do), the rest in double.
    const int32_t lDiff = static_cast<int32_t>(static_cast<uint32_t>(lHigh) - static_cast<uint32_t>(lLow));
    return static_cast<float>(static_cast<double>(lDiff) * 100.0 / lLow);
}

void vSetChooseBufferLimit(size_t uBytes) { g_uChooseBufferLimit = uBytes; }
void vSetChooseJpDayReader(PFN_ChooseJpDay pfn) { g_pfnChooseJpDay = pfn; }
void vSetChooseDateRunner(PFN_RunChooseDates pfn) { g_pfnChooseDates = pfn; }

std::string sMainForceFilterText(const T_MainForceFilter& t) {
    static const char* const kNames[] = {"以比例過濾", "以張數過濾", "以名次過濾"};
    // A mode without a name shows nothing.
    if (t.nMode < 0 || t.nMode > 2) return std::string();
    char szDigits[16];
    std::snprintf(szDigits, sizeof szDigits, "%d", t.nParameter);
    const std::string s = szDigits;
    std::string sParameter;
    // The ratio is kept in hundredths of a percent and the point is set by text length: 5 becomes
    // 0.05%, 50 becomes 0.50%, 200 becomes 2.00% after a padding blank, and 1234 becomes 12.34%.
    if (t.nMode == 0) {
        std::string sInteger, sDecimals;
        switch (s.size()) {
        case 1: sInteger = "0", sDecimals = "0" + s; break;
        case 2: sInteger = "0", sDecimals = s; break;
        case 3: sInteger = " " + s.substr(0, 1), sDecimals = s.substr(1); break;
        // Four digits and more (a ratio above 99.99 % has no use): all but the last two.
        default: sInteger = s.substr(0, s.size() - 2), sDecimals = s.substr(s.size() - 2); break;
        }
        sParameter = sInteger + "." + sDecimals + "%";
    } else {
        sParameter = " " + s + (t.nMode == 1 ? "張" : "名");
    }
    return std::string(kNames[t.nMode]) + "  " + sParameter;
}

// ---- the result files ------------------------------------------------------------------

C_TABLE_FILE_CHOOSE::C_TABLE_FILE_CHOOSE(int iKind)
    : C_KindTableFile(iKind, "CHOOSE"), m_pFilter(new T_MainForceFilter{}) {
    // Without a usable filter file the filter stays at its defaults, mode 0 with parameter 0, and
    // that pair is then compared with the stamp like any other.
    T_MainForceFilter t;
    if (bReadChooseFilter(kChooseFilterFile, t)) *m_pFilter = t;
}

C_TABLE_FILE_CHOOSE::~C_TABLE_FILE_CHOOSE() { delete m_pFilter; }

int C_TABLE_FILE_CHOOSE::iGetResults(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) {
    std::error_code ec;
    std::filesystem::create_directories(N_Platform::sNativePath("CHOOSE"), ec);
    // The stamp must be read before the end of this method, where it is overwritten with the
    // current filter.
    T_MainForceFilter tStamp;
    const bool bStamp = bReadChooseFilter(kChooseStampFile, tStamp);
    char szName[60] = {};
    vMakeFileName(iStartDay, iEndDay, szName, sizeof szName);
    const std::string sName = szName;
    if (sName.empty()) return 0;
    const int32_t lJpDay = (g_pfnChooseJpDay ? g_pfnChooseJpDay : lChooseTeleJpDay)();
    if (lJpDay != iEndDay) {
        iBugOut(0, "[籌碼排行榜] 三大法人日期記錄檔案[%s]與日期選單日期[%s]不同，刪掉結果檔", sTeleDayText(lJpDay).c_str(),
                sTeleDayText(iEndDay).c_str());
        // A file that cannot be deleted is read below and checked like any other.
        vChooseRemove(sFullPath(sName));
    }
    int iCount = 0;
    if (bResultFileExists(sName)) {
        // The stored file is read only under a matching stamp. With no stamp, or another mode or
        // parameter, iCount stays 0, the file is removed and the rows are computed anew.
        if (bStamp && tStamp.nMode == m_pFilter->nMode && tStamp.nParameter == m_pFilter->nParameter)
            iCount = iReadResultFile(sName, tArray);
        if (iCount <= 0) vChooseRemove(sFullPath(sName));
    } else if (N_Frame::bNotDuringTrading()) {
        return 0;
    }
    if (iCount <= 0) {
        iCount = iCompute(iStartDay, iEndDay, tArray);
        if (iCount <= 0) return 0;
    }
    iDeleteOldFiles();
    // Rows just read from the stored file are written back too, so both paths end with the file
    // and the stamp on disk. A failed write does not change the returned count.
    bWriteResultFile(sName, tArray, iCount);
    if (FILE* f = N_Platform::pOpenFile(kChooseStampFile, "wb")) {
        std::fwrite(m_pFilter, sizeof(T_MainForceFilter), 1, f);
        std::fclose(f);
    }
    return iCount;
}

int C_TABLE_FILE_CHOOSE::iCompute(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) {
    // The work buffers (room for a ring's whole capacity, about 2.5 MB) are
    // kept for the thread's next computation instead of being had and given
    // back each time; a computation started inside one has buffers of its own.
    thread_local std::vector<T_JP_DATA> t_vJp;
    thread_local std::vector<T_OIRecord> t_vOi;
    thread_local bool t_bInUse = false;
    std::vector<T_JP_DATA> vOwnJp;
    std::vector<T_OIRecord> vOwnOi;
    // Decided before the flag is set below: the outermost computation on this thread gets the kept
    // buffers, a nested one its local vectors.
    const bool bShared = !t_bInUse;
    std::vector<T_JP_DATA>& vJp = bShared ? t_vJp : vOwnJp;
    std::vector<T_OIRecord>& vOi = bShared ? t_vOi : vOwnOi;
    // Clears the flag on every way out, including the early return below. A nested computation
    // holds false here and so leaves the outer one's claim standing.
    struct T_Hold {
        bool bHeld;
        ~T_Hold() {
            if (bHeld) t_bInUse = false;
        }
    } tHold{bShared};
    t_bInUse = true;
    if (!bChooseRoom(vJp, static_cast<size_t>(KIV::iRingCapacity("JP_HIS"))) ||
        !bChooseRoom(vOi, static_cast<size_t>(KIV::iRingCapacity("OI_HIS")))) {
        rDisplayServices().vShowStatusBox("資料有誤");
        return 0;
    }
    rDisplayServices().vShowStatusBox("計算中, 請稍待");
    std::map<std::string, T_BorrowSum> mBorrow;
    C_OIBroDB db;
    const bool bStore = db.bOpen() && db.m_bOpen;
    // Without the lending store the map stays empty, so every stock keeps a lending change of 0
    // and no mark for it; the other signals are still computed.
    if (bStore) {
        db.bBeginTransaction();
        db.iReadBorrowRange(iStartDay, iEndDay, mBorrow);
    }
    rDisplayServices().vShowStatusBox("計算中, 請稍待");

    auto* pOut = tArray.pAs<T_ChooseTableRecord>();
    const C_StockNameTable* pTable = pGetStockNameTable();
    int k = 0;
    C_FILE_OI oi;
    // A missing name table or output array gives 0 rows, and stocks beyond the array's capacity
    // are dropped.
    for (int32_t i = 0; pTable && pOut && i < pTable->iStockCount() && k < tArray.iCapacity; ++i) {
        const T_StockNameRecord* pRow = pTable->pGetRecord(i);
        if (!pRow) continue;
        const std::string sCode(pRow->szCode, ::strnlen(pRow->szCode, sizeof pRow->szCode));
        // The market totals 1000 and 4000, whose margin rings give bChooseDateRange its bounds,
        // fall under these prefixes and so never become rows.
        if (sCode.rfind("10", 0) == 0 || sCode.rfind("400", 0) == 0) continue;
        T_CommodityLocator t;
        t.vSetKindCode(pRow->byKind, pRow->wCode);
        if (!t.bIsValid() || t.iGetKind() != m_iKind) continue;
        if (i % 20 == 0) vShowCommodityBox(t);
        // The slot is taken before any file is read, so a stock without files still gets a row,
        // with zeros for its quantities and marks.
        T_ChooseTableRecord& r = pOut[k++];
        r = T_ChooseTableRecord{};
        r.wCode = pRow->wCode;

        // The institutional nets: newest first, days after the end skipped,
        // stopping at the first day before the start.
        {
            C_FileArrReaderBase<short> jp("JP\\" + sCode + ".JP", sizeof(T_JP_DATA), 6);
            const int n = jp.bValid() ? std::max<int>(jp.sCount(), 0) : 0;
            if (n > 0 && bChooseReserve(vJp, static_cast<size_t>(n))) {
                int m = 0;
                while (m < n && jp.bReadNext(&vJp[static_cast<size_t>(m)])) ++m;
                // Summed in 64 bits: a damaged file's nets may pass 32 bits,
                // the sums then stop at the bounds.
                int64_t llForeign = 0, llTrust = 0, llDealer = 0;
                // Stopping early relies on the file's days ascending. For the range 3 to 5 over
                // days 2, 3, 5 and 6, day 6 is skipped, 5 and 3 are added, and day 2 ends the
                // loop.
                for (int j = m - 1; j >= 0; --j) {
                    const T_JP_DATA& d = vJp[static_cast<size_t>(j)];
                    if (d.sDate > iEndDay) continue;
                    if (d.sDate < iStartDay) break;
                    llForeign += d.lForeign;
                    llTrust += d.lTrust;
                    llDealer += d.lDealer;
                }
                auto bounded = [](int64_t ll) { return static_cast<int32_t>(std::clamp<int64_t>(ll, INT32_MIN, INT32_MAX)); };
                r.lForeign = bounded(llForeign);
                r.lTrust = bounded(llTrust);
                r.lDealer = bounded(llDealer);
            }
        }

        // The margin balances: the newest record up to the end against the
        // one before the first record of the range (that record itself when
        // it is the oldest).
        {
            const int n = std::max(oi.iCount(sCode.c_str()), 0);
            const bool bBig = oi.m_bBigRecord;
            oi.vClose();
            // Rings with the big record layout are passed over, as the buffer holds T_OIRecord
            // only; both margin changes then stay 0.
            if (n > 0 && !bBig && bChooseReserve(vOi, static_cast<size_t>(n))) {
                // The buffer still holds the previous stock's records, so the part about to be
                // used is cleared before the read.
                std::fill(vOi.begin(), vOi.begin() + n, T_OIRecord{});
                const int w = oi.iReadFile(sCode.c_str(), n, vOi.data(), n * static_cast<int>(sizeof(T_OIRecord)));
                // Records read are taken to sit at the end of the n slots. With n = 10 and w = 8
                // the valid ones run from index 2 to 9, and neither search below may go under
                // first.
                const int first = n - std::max(w, 0);
                auto day = [&](int j) { return static_cast<int32_t>(vOi[static_cast<size_t>(j)].sDay); };
                int e = n - 1;
                while (e >= first && day(e) > iEndDay) --e;
                int s = first;
                while (s < n && day(s) < iStartDay) ++s;
                if (w > 0 && e >= first && s <= e) {
                    const T_OIRecord& rEnd = vOi[static_cast<size_t>(e)];
                    // Starting from the record before the range counts the first day's own change.
                    // With days 2, 3, 4 and 5 and the range 3 to 4, the balance of day 2 is taken
                    // from that of day 4.
                    const T_OIRecord& rBefore = vOi[static_cast<size_t>(s > first ? s - 1 : s)];
                    r.lFinance = static_cast<int32_t>(rEnd.auD[3] - rBefore.auD[3]);
                    r.lMargin = static_cast<int32_t>(rEnd.auD[8] - rBefore.auD[8]);
                }
            }
        }

        r.lMainForce = 0;
        if (auto it = mBorrow.find(sCode); it != mBorrow.end())
            r.lBorrow = lBorrowChange(it->second.dPrevBalance, it->second.dBalance);

        r.fUpDownRate = fHighOverLowRise(sCode, iStartDay, iEndDay);

        // A fall earns the mark for the margin-purchase and lending balances, a rise for the
        // others; no change earns none. Changes of -100, 50, 300, 0, -20 and -5 in finance,
        // margin, foreign, trust, dealer and borrow give 1 + 1 + 1 + 0 + 0 + 1 = 4.
        r.nFinanceMark = r.lFinance < 0;
        r.nMarginMark = r.lMargin > 0;
        r.nForeignMark = r.lForeign > 0;
        r.nTrustMark = r.lTrust > 0;
        r.nDealerMark = r.lDealer > 0;
        r.nMainForceMark = 0;
        r.nBorrowMark = r.lBorrow < 0;
        r.lTotal = r.nFinanceMark + r.nMarginMark + r.nForeignMark + r.nTrustMark + r.nDealerMark + r.nBorrowMark;
    }
    // Ends the transaction begun above. It is reached on every path that got past the buffer
    // check, since the loop has no return of its own.
    db.vCommitAndClose();
    return k;
}

bool bChooseDateRange(int32_t& iStartDay, int32_t& iEndDay, int iKind) {
    if (iStartDay == 0 || iEndDay == 0) {
        int a1 = -1, b1 = -1, a2 = -1, b2 = -1;
        // A failure here or in the margin ring below is only reported; the other source can still
        // supply the bounds.
        if (!bChooseJpKeys("2330", a1, b1)) vShowErrorMessage(0, "三大法人資料錯誤,請洽客服!", 0);
        C_FILE_OI oi;
        if (!oi.bGetLastKeys(iKind == 1 ? "4000" : "1000", a2, b2)) {
            // Both are reset because the failed call may already have filled one of them.
            a2 = b2 = -1;
            vShowErrorMessage(0, "融資融券資料錯誤,請洽客服!", 0);
        }
        oi.vClose();
        int32_t iFirst = 0, iLast = -1;
        // With two sources the earlier first day is used. With one, the missing side is -1, so the
        // larger value is the one that exists.
        if (a1 > 0 && a2 > 0) iFirst = std::min(a1, a2);
        else if (a1 > 0 || a2 > 0) iFirst = std::max(a1, a2);
        if (b1 > 0 && b2 > 0) iLast = std::max(b1, b2);
        else if (b1 > 0 || b2 > 0) iLast = std::max(b1, b2);
        if (iFirst <= 0 && iLast <= 0) return false;
        int32_t s = 0, e = 0;
        if (!(g_pfnChooseDates ? g_pfnChooseDates : bRunChooseDateDialog)(iFirst, iLast, s, e)) return false;
        iStartDay = s;
        iEndDay = e;
    }
    // Applies to days passed in by the caller as well as to those from the dialog.
    if (iStartDay > iEndDay) std::swap(iStartDay, iEndDay);
    return true;
}

// ---- the row source --------------------------------------------------------------------

namespace N_TableCHOOSE {

using N_GUI::N_Controls::T_CellInfo;

namespace {

void vChooseCell(T_CellInfo* p, const char* psz, int iColor) {
    p->strData = psz;
    p->iTextColor = iColor;
    p->iTextColorKind = 0;
    p->iBackColor = 0;
    p->iBackColorKind = 0;
}

int iChooseSignColor(double d) { return d > 0 ? 12 : d < 0 ? 11 : 15; }

// One of the six signal columns: its value, its mark and the mark's colour.
class C_ChooseSignal : public C_GridView::I_Item {
public:
    C_ChooseSignal(const char* pszBinding, C_DataCHOOSE* p, int iMarkColor)
        : I_Item(pszBinding), m_p(p), m_iMarkColor(iMarkColor), m_sBinding(pszBinding) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        char sz[32] = {};
        if (!pRow) {
            vChooseCell(pInfo, sz, 7);
            return;
        }
        const T_ChooseTableRecord& r = *static_cast<const T_ChooseTableRecord*>(pRow);
        // The mode is read at each draw, so switching m_bShowValues needs no new columns.
        const bool bValues = m_p->m_bShowValues;
        const double dValue = C_DataCHOOSE::dValueOf(r, m_sBinding, true);
        const double dMark = C_DataCHOOSE::dValueOf(r, m_sBinding, false);
        // In mark mode the price-change column shows 1 for a rise and 0 otherwise, though that
        // figure takes no part in the total.
        if (!bValues) {
            std::snprintf(sz, sizeof sz, "%7d", static_cast<int>(dMark));
            vChooseCell(pInfo, sz, m_iMarkColor);
        } else {
            if (m_sBinding == "漲跌幅") std::snprintf(sz, sizeof sz, "%7.2f%%", dValue);
            else std::snprintf(sz, sizeof sz, "%7d", static_cast<int>(dValue));
            vChooseCell(pInfo, sz, iChooseSignColor(dValue));
        }
    }

private:
    C_DataCHOOSE* m_p;
    int m_iMarkColor;
    std::string m_sBinding;
};

class C_ChooseTotal : public C_GridView::I_Item {
public:
    explicit C_ChooseTotal(C_DataCHOOSE* p) : I_Item("總分"), m_p(p) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        char sz[32] = {};
        if (pRow) std::snprintf(sz, sizeof sz, "%7d", static_cast<int>(static_cast<const T_ChooseTableRecord*>(pRow)->lTotal));
        vChooseCell(pInfo, sz, m_p->m_bShowValues ? 15 : 7);
    }

private:
    C_DataCHOOSE* m_p;
};

}  // namespace

class C_DataCHOOSE::C_Name : public C_GridView::I_Item {
public:
    explicit C_Name(C_DataCHOOSE* p) : I_Item("名稱"), m_p(p) {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        vChooseCell(pInfo, "", 14);
        if (!pRow) return;
        T_CommodityLocator t;
        t.vSetKindCode(static_cast<uint16_t>(m_p->m_iKind), static_cast<const T_ChooseTableRecord*>(pRow)->wCode);
        if (!t.bIsValid()) return;
        char sz[81];
        // The leading number comes from the data object, not from the row, so it is right only
        // while m_iCurrent is the index of the row being drawn.
        std::snprintf(sz, sizeof sz, "%3d %s", m_p->m_iCurrent + 1, t.sGetName().c_str());
        pInfo->strData = sz;
    }
    C_DataCHOOSE* m_p;
};

void vBuildChooseColumns(C_GridView::I_Data& tView, C_DataCHOOSE& tData) {
    // The old columns are deleted here, so no pointer to one may be kept across a rebuild. The new
    // ones hold a pointer to tData, which must outlive their use, also when tView is a different
    // object.
    for (C_GridView::I_Item* p : tView.m_vItems) delete p;
    tView.m_vItems.clear();
    tView.m_vItems.push_back(new C_DataCHOOSE::C_Name(&tData));
    tView.m_vItems.push_back(new C_ChooseTotal(&tData));
    const struct {
        const char* pszBinding;
        int iMarkColor;
    } kSignals[] = {{"融資", 15}, {"融券", 7}, {"外資", 15}, {"投信", 7}, {"自營商", 15}, {"漲跌幅", 7}, {"借券增減", 7}};
    for (const auto& s : kSignals) tView.m_vItems.push_back(new C_ChooseSignal(s.pszBinding, &tData, s.iMarkColor));
}

C_DataCHOOSE::C_DataCHOOSE() { vBuildChooseColumns(*this, *this); }

double C_DataCHOOSE::dSortValue(const T_ChooseTableRecord& r, const std::string& s) const {
    return dValueOf(r, s, m_bShowValues);
}

double C_DataCHOOSE::dValueOf(const T_ChooseTableRecord& r, const std::string& s, bool bValues) {
    if (s == "總分") return r.lTotal;
    if (s == "漲跌幅") return bValues ? double(r.fUpDownRate) : (r.fUpDownRate > 0 ? 1.0 : 0.0);
    const struct {
        const char* pszBinding;
        int32_t lValue;
        int16_t nMark;
    } k[] = {{"融資", r.lFinance, r.nFinanceMark}, {"融券", r.lMargin, r.nMarginMark},
             {"外資", r.lForeign, r.nForeignMark}, {"投信", r.lTrust, r.nTrustMark},
             {"自營商", r.lDealer, r.nDealerMark}, {"借券增減", r.lBorrow, r.nBorrowMark}};
    // A binding name without an entry, such as that of the name column, gives 0 for every row, so
    // sorting by it has nothing to order by.
    for (const auto& e : k)
        if (s == e.pszBinding) return bValues ? double(e.lValue) : double(e.nMark);
    return 0;
}

void C_DataCHOOSE::vSortByTitle(const std::string& s) {
    // The display mode counts at the moment of sorting; changing it later does not reorder the
    // rows until this is called again.
    vSortByValue(s, [&](const T_ChooseTableRecord& r) { return dSortValue(r, s); });
}

}  // namespace N_TableCHOOSE
