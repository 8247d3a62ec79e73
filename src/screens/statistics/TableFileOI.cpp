/*
 * Computes the margin trading rows of one kind of stock over a day range and names and prunes
 * their result files. iCompute works in two passes over the caller's array: the first condenses
 * each stock's ring records into a row, the second adds borrowing and day-trade figures from the
 * lending store. The second finds its rows by the code text the first has written, so the order is
 * fixed. When the store does not open, the second pass is left out and the margin rows still
 * stand.
 */
#include "screens/statistics/TableFileOI.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DisplayServices.h"
#include "display/MessageBoxes.h"
#include "download/OIBroDB.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"
#include "platform/WinPath.h"
#include "screens/statistics/StatTableFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <vector>

namespace {

// Day 17286 (2017-04-30): from then on the day-trade table carries its own total volume.
constexpr int32_t kOIOwnVolumeFrom = 17286;
// Only the starting size of the work buffer; a longer ring enlarges it.
constexpr int kOIWorkRecords = 300;

// A ring that is there but not readable as one (a length that is not the
// header and whole records, a head past the count) is traced, not skipped silently.
void vTraceDamagedOIRing(const std::string& sCode) {
    std::error_code ec;
    const std::string sPath = N_Platform::sNativePath("YLOAN\\" + sCode + ".TOI");
    // A missing file gives the largest unsigned value along with an error, so the size test alone
    // would pass it; checking ec keeps stocks without a ring out of the trace.
    if (std::filesystem::file_size(sPath, ec) > 0 && !ec)
        iBugOut(0, "[融資融券]檔案[YLOAN\\%s.TOI]格式不符, 不列入統計", sCode.c_str());
}


// The sums keep the 32-bit fields of the result file: a damaged ring's huge
// values wrap as the stored words do instead of overflowing a signed int.
int32_t iOIWrapAdd(int32_t lSum, uint32_t uValue) {
    // Unsigned addition wraps by definition: a sum of 5 plus 4294967295 gives 4.
    return static_cast<int32_t>(static_cast<uint32_t>(lSum) + uValue);
}
}  // namespace

C_TABLE_FILE_OI::C_TABLE_FILE_OI(int iKind) : C_KindTableFile(iKind, "YLOAN") {}

void C_TABLE_FILE_OI::vMakeFileName(int32_t iStartDay, int32_t iEndDay, char* pBuffer, int iSize) {
    if (!pBuffer || iSize <= 0) return;
    // Days 17286 and 17290 give "4386438A.OIC". Each kind but 1 takes .OIC, and iDeleteOldFiles
    // makes the same choice; the two must agree, or pruning would miss the files written here.
    std::snprintf(pBuffer, static_cast<size_t>(iSize), m_iKind == 1 ? "%04X%04X.OIT" : "%04X%04X.OIC",
                  static_cast<unsigned>(iStartDay), static_cast<unsigned>(iEndDay));
}

int C_TABLE_FILE_OI::iDeleteOldFiles() { return iPruneResultFiles(m_iKind == 1 ? "*.OIT" : "*.OIC"); }

int C_TABLE_FILE_OI::iCompute(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) {
    std::vector<T_OIRecord> vWork;
    try {
        vWork.resize(kOIWorkRecords);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    rDisplayServices().vShowStatusBox("計算中, 請稍待");
    auto* pOut = tArray.pAs<T_OIRow>();
    const int n = std::min<int>(iGetOldKindCount(m_iKind), tArray.iCapacity);
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable || !pOut || n <= 0) return 0;

    C_OIBroDB db;
    const bool bStore = db.bOpen() && db.m_bOpen;
    if (bStore) db.bBeginTransaction();

    // Cut to 16 bits for the comparison with the ring records' day words.
    const int16_t sFrom = static_cast<int16_t>(iStartDay), sTo = static_cast<int16_t>(iEndDay);
    C_FILE_OI ring;
    int iCount = 0;
    for (C_KindStockWalk tWalk(pTable, m_iKind); iCount < n && tWalk.bNext();) {
        const T_StockNameRecord* pRow = &tWalk.rRow();
        tWalk.vShowBox();
        const std::string& sCode = tWalk.sCode();
        const int m = std::max(ring.iCount(sCode.c_str()), 0);
        // The index ids' 124-byte records are not stock days.
        const bool bBig = ring.m_bBigRecord;
        ring.vClose();
        // A count of 0 can mean no ring or an unreadable one; the trace tells them apart, and
        // neither gets a row.
        if (m == 0) vTraceDamagedOIRing(sCode);
        if (m == 0 || bBig) continue;
        try {
            if (vWork.size() < static_cast<size_t>(m)) vWork.resize(static_cast<size_t>(m));
        } catch (const std::bad_alloc&) {
            vWork.clear();
            continue;
        }
        std::fill(vWork.begin(), vWork.begin() + m, T_OIRecord{});
        const int w = ring.iReadFile(sCode.c_str(), m, vWork.data(), m * static_cast<int>(sizeof(T_OIRecord)));
        if (w <= 0) continue;
        // The w records read are taken as the last of the m slots; those before first hold only
        // zeros and must stay out of the search.
        const int first = m - w;
        auto day = [&](int k) { return vWork[static_cast<size_t>(k)].sDay; };
        // Finds the slots of the range. With days 10, 12, 15, 18 and a range of 11 to 16, last
        // stops at 15; start runs back to 10, which lies before the range, and steps forward to
        // 12. A range of 13 to 14 puts start behind last, and the stock is skipped.
        int last = m - 1;
        while (last >= first && day(last) > sTo) --last;
        int start = last;
        while (start >= first && day(start) > sFrom) --start;
        if (start < first || day(start) < sFrom) ++start;
        if (last < start) continue;

        T_OIRow& r = pOut[iCount];
        // The day loop adds onto this row, so it must begin from a fresh one.
        r = T_OIRow();
        const size_t uLen = std::min<size_t>(sCode.size(), 15);
        std::memcpy(r.szCode, sCode.data(), uLen);
        r.dwCodeLength = static_cast<uint32_t>(uLen);
        r.dwFifteen = 15;
        // The balances before the range come from the record just ahead of its first day: day 10
        // in the example above. If the ring starts inside the range, the first day's own balances
        // stand in.
        const T_OIRecord& rBefore = vWork[static_cast<size_t>(start > first ? start - 1 : start)];
        r.dwMoneyBefore = rBefore.auD[3];
        r.dwStockBefore = rBefore.auD[8];
        for (int k = start; k <= last; ++k) {
            const T_OIRecord& d = vWork[static_cast<size_t>(k)];
            r.dwTotalVolume += d.uA;
            r.lOffset = iOIWrapAdd(r.lOffset, d.uC);
            r.lMoneyBuy = iOIWrapAdd(r.lMoneyBuy, d.auD[0]);
            r.lMoneySell = iOIWrapAdd(r.lMoneySell, d.auD[1]);
            r.lMoneyCash = iOIWrapAdd(r.lMoneyCash, d.auD[2]);
            r.lStockSell = iOIWrapAdd(r.lStockSell, d.auD[5]);
            r.lStockBuy = iOIWrapAdd(r.lStockBuy, d.auD[6]);
            r.lStockCash = iOIWrapAdd(r.lStockCash, d.auD[7]);
            // From here on the fields are assigned, not added: after the loop they hold the values
            // of the last day in the range.
            r.dwLimit = d.uB;
            r.dwMoneyRemain = d.auD[3];
            r.dwStockRemain = d.auD[8];
            r.byStatus = static_cast<uint8_t>(d.acFlag[0]);
            std::memcpy(r.acMark, d.acFlag + 1, sizeof r.acMark);
        }
        r.wCode = pRow->wCode;
        // Reached only by stocks with a day in the range, so the rows lie without gaps.
        ++iCount;
    }

    if (bStore) {
        std::map<std::string, T_BorrowSum> mBorrow;
        std::map<std::string, T_DayTradeSum> mDayTrade;
        db.iReadBorrowRange(iStartDay, iEndDay, mBorrow);
        db.iReadDayTradeRange(iStartDay, iEndDay, mDayTrade);
        for (int i = 0; i < n; ++i) {
            T_OIRow& r = pOut[i];
            const std::string sKey(r.szCode, ::strnlen(r.szCode, sizeof r.szCode));
            // The loop runs to the row limit, not to the number of rows filled; a row without a
            // code has nothing to look up.
            if (sKey.empty()) continue;
            if (auto it = mBorrow.find(sKey); it != mBorrow.end()) {
                const T_BorrowSum& b = it->second;
                r.lBorrowDate = b.lDate;
                T_OIRow::vPut(r.abPrevBalance, b.dPrevBalance);
                T_OIRow::vPut(r.abBorrowSold, b.dSold);
                T_OIRow::vPut(r.abBorrowReturn, b.dReturned);
                T_OIRow::vPut(r.abBorrowAdjust, b.dAdjusted);
                T_OIRow::vPut(r.abBorrowRemain, b.dBalance);
                T_OIRow::vPut(r.abBorrowLimit, b.dLimit);
                std::memcpy(r.acNote, b.szNote, sizeof r.acNote);
            }
            if (auto it = mDayTrade.find(sKey); it != mDayTrade.end()) {
                int32_t lVolume = it->second.lVolume;
                // The range's first day decides for the whole sum: a range from 17280 to 17290
                // takes the volume added up from the ring, though it ends after the change.
                if (iStartDay < kOIOwnVolumeFrom) lVolume = static_cast<int32_t>(r.dwTotalVolume);
                T_OIRow::vPut(r.abDayTrade, it->second.dDayTrade);
                r.lDayTradeVolume = lVolume;
            }
        }
    }
    db.vCommitAndClose();
    return iCount;
}
