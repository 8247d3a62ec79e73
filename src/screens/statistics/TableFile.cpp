/*
 * Delivers a statistics table's rows for a day range, from a cached file when that can be read in
 * full and from a computation otherwise. iGetResults runs the whole course: the derived class
 * names the file, records read from it pass through bAcceptRecord into the caller's array, and
 * rows go back out through vGetRecord once old files are pruned. Reading, computing and writing
 * share that array and the record size. The holdings table's own hooks follow; its computation
 * steps through the stocks with C_KindStockWalk and condenses each stock's ring records into one
 * row.
 */
#include "screens/statistics/TableFile.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DisplayServices.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/Find.h"
#include "foundation/FolderUtil.h"
#include "foundation/StockInfoKeys.h"
#include "frame/StockPageHelpers.h"
#include "history/RingFile.h"
#include "platform/FileCreationTime.h"
#include "platform/WinPath.h"
#include "shell/ExitCheck.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <utility>

namespace {

constexpr int kResultNameSize = 60;

// The key a result file's wait for one record ends with.
bool bCancelsResultRead(int iKey) { return iKey == KEY_ESC || iKey == KEY_CLOSING || iKey == KEY_REDRAW; }

// Leaves the position at the start, where the record loop begins to read. A failure gives -1,
// which the caller's test for a length of 0 or less refuses together with an empty file.
int64_t llResultFileLength(FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long l = std::ftell(f);
    if (l < 0 || std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return l;
}

}  // namespace

// ---- the common base ------------------------------------------------------------------

C_TABLE_FILE::C_TABLE_FILE(int16_t nRecordSize, int16_t nKeepCount)
    : m_nRecordSize(nRecordSize), m_nKeepCount(nKeepCount) {}

C_TABLE_FILE::~C_TABLE_FILE() = default;

bool C_TABLE_FILE::bCreationTime(const std::string& sPath, N_Platform::T_CreationTime& tOut) {
    return N_Platform::bGetFileCreationTime(sPath, tOut);
}

bool C_TABLE_FILE::bDeleteResultFile(const std::string& sName) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing; a file that is not there just
    // gives false.
    return std::filesystem::remove(N_Platform::sNativePath(sFullPath(sName)), ec);
}

int C_TABLE_FILE::iGetResults(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) {
    char szName[kResultNameSize] = {};
    vMakeFileName(iStartDay, iEndDay, szName, sizeof szName);
    const std::string sName = szName;
    // A kind without result files has no name: nothing is read, computed or written.
    if (sName.empty()) {
        iBugOut(0, "[C_TABLE_FILE]no file name for the range [%d][%d]", iStartDay, iEndDay);
        return 0;
    }
    if (bResultFileExists(sName)) {
        const int iCount = iReadResultFile(sName, tArray);
        if (iCount != 0) {
            iDeleteOldFiles();
            // Written again, so that it survives the pruning even when it was among the oldest.
            bWriteResultFile(sName, tArray, iCount);
            return iCount;
        }
        // Unreadable, cancelled or rejected: computed again at once.
        bDeleteResultFile(sName);
    } else {
        // Asked only when the range has no file: a true answer ends the call with 0 rows before
        // anything is computed. A file that exists but gave no rows goes on to the computation
        // without this question.
        if (N_Frame::bNotDuringTrading()) return 0;
        bDeleteResultFile(sName);
    }
    const int iCount = iCompute(iStartDay, iEndDay, tArray);
    if (iCount == 0) return 0;
    // Pruning comes before the write, so the new file is not counted: with a keep count of 6, a
    // seventh file can lie in the folder until the next pruning.
    iDeleteOldFiles();
    // A failed write changes nothing: the computed rows are shown.
    bWriteResultFile(sName, tArray, iCount);
    return iCount;
}

bool C_TABLE_FILE::bResultFileExists(const std::string& sName) {
    C_FindFile f;
    const bool b = f.bFindFirst(sFullPath(sName));
    f.vFindClose();
    return b;
}

int C_TABLE_FILE::iReadResultFile(const std::string& sName, T_ResultArray& tArray) {
    // The record size is the divisor of the length checks below, so 0 must not get past this line.
    if (m_nRecordSize <= 0 || !tArray.pData) return 0;
    std::vector<uint8_t> vRecord;
    try {
        vRecord.resize(static_cast<size_t>(m_nRecordSize));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    FILE* f = N_Platform::pOpenFile(sFullPath(sName), "rb");
    if (!f) return 0;
    // Closes the file on each of the returns below, including those from inside the loop.
    struct T_Close {
        FILE* f;
        ~T_Close() { std::fclose(f); }
    } tClose{f};
    const int64_t llLength = llResultFileLength(f);
    // With records of 16 bytes, a length of 48 passes as three records, while 40 leaves a
    // remainder of 8 and is refused.
    if (llLength <= 0 || llLength % m_nRecordSize != 0) return 0;
    const int64_t n = llLength / m_nRecordSize;
    if (n > tArray.iCapacity) return 0;
    int i = 0;
    // The index moves on only for an accepted record, yet n of them are needed. So one rejected
    // record fails the whole file: of three records with one refused, i stops at 2, the fourth
    // fread finds nothing and the result is 0.
    while (i < n) {
        vShowReadSpinner(i);
        if (bCheckExitRequest()) return 0;
        // Presents the screen, sleeps 10 ms, reads one event through the global filter.
        if (bCancelsResultRead(iPollKey())) return 0;
        if (std::fread(vRecord.data(), 1, vRecord.size(), f) != vRecord.size()) return 0;
        if (bAcceptRecord(vRecord.data(), tArray, i)) ++i;
    }
    return static_cast<int>(n);
}

bool C_TABLE_FILE::bWriteResultFile(const std::string& sName, T_ResultArray& tArray, int iCount) {
    if (m_nRecordSize <= 0) return false;
    std::vector<uint8_t> vRecord;
    try {
        vRecord.resize(static_cast<size_t>(m_nRecordSize));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Rewritten in place ("wb"): the file keeps its creation time. A data
    // root without the table's folder (GHR\) gets it: without, every visit
    // computed the table again.
    if (!bMakeFolderPath(sFullPath(sName))) return false;
    FILE* f = N_Platform::pOpenFile(sFullPath(sName), "wb");
    if (!f) return false;
    for (int i = 0; i < iCount && i < tArray.iCapacity; ++i) {
        vGetRecord(vRecord.data(), tArray, i);
        if (std::fwrite(vRecord.data(), 1, vRecord.size(), f) != vRecord.size()) {
            std::fclose(f);
            return false;
        }
    }
    // Buffered bytes may reach the disk only at the close, so its result counts too. Rows beyond
    // the array's capacity were not written, and such a count reports false.
    return std::fclose(f) == 0 && iCount <= tArray.iCapacity;
}

int C_TABLE_FILE::iPruneResultFiles(const std::string& sPattern) {
    const std::string sFullPattern = sFullPath(sPattern);
    std::string sFolder, sIgnored;
    // The search yields bare file names, so the folder is split off the pattern here and put
    // before each name again.
    N_Platform::vSplitWinPath(sFullPattern, sFolder, sIgnored);
    // Oldest first; files of equal times stay in the order found.
    std::multimap<std::pair<int64_t, int32_t>, std::string> mFiles;
    C_FindFile f;
    for (bool b = f.bFindFirst(sFullPattern); b; b = f.bFindNext()) {
        if (f.bIsFolder()) continue;
        const std::string sPath = sFolder + f.sFileName();
        N_Platform::T_CreationTime t;
        // A file whose creation time cannot be had is neither counted nor deleted.
        if (!bCreationTime(sPath, t)) continue;
        iBugOut(0, "[C_TABLE_FILE]find[%d][%s]", static_cast<int>(t.llSeconds), sPath.c_str());
        mFiles.emplace(std::make_pair(t.llSeconds, t.lNanoseconds), sPath);
    }
    f.vFindClose();
    // A keep count of 0 or less keeps nothing: each file entered in the map is then up for
    // deletion.
    const size_t uKeep = m_nKeepCount > 0 ? static_cast<size_t>(m_nKeepCount) : 0;
    // The map is ordered by seconds, then nanoseconds, so begin() is the oldest. With eight files
    // and a keep count of 6, the first two go.
    while (mFiles.size() > uKeep) {
        auto it = mFiles.begin();
        iBugOut(0, "[C_TABLE_FILE]delete[%d][%s]", static_cast<int>(it->first.first), it->second.c_str());
        std::error_code ec;
        std::filesystem::remove(N_Platform::sNativePath(it->second), ec);
        // The entry goes even when the file could not be removed; otherwise the loop would try the
        // same file for ever.
        mFiles.erase(it);
    }
    return 1;
}

void C_TABLE_FILE::vShowReadSpinner(int iCounter) {
    const char* psz = nullptr;
    // One turn takes 28 counts and changes the picture at 0, 8, 15 and 22. The other counts draw
    // nothing, so the status box is not redrawn for each record.
    switch (iCounter % 28) {
    case 0: psz = "讀檔中  ＼  "; break;
    case 8: psz = "讀檔中  ｜  "; break;
    case 15: psz = "讀檔中  ／  "; break;
    case 22: psz = "讀檔中 －－ "; break;
    default: return;
    }
    rDisplayServices().vShowStatusBox(psz);
}

// ---- the depository holdings table ----------------------------------------------------

bool C_KindStockWalk::bNext() {
    // The row index moves on before the row is tested, so skipped rows are not visited again and
    // the next call continues behind the stock returned last. A null table ends the walk at once.
    while (m_pTable && m_iRow < m_pTable->iStockCount()) {
        const T_StockNameRecord* pRow = m_pTable->pGetRecord(m_iRow++);
        if (!pRow) continue;
        T_CommodityLocator t;
        t.vSetKindCode(pRow->byKind, pRow->wCode);
        if (!t.bIsValid() || t.iGetKind() != m_iKind) continue;
        m_pRow = pRow;
        // The length is bounded by the field, as a code that fills it entirely has no terminating
        // zero.
        m_sCode.assign(pRow->szCode, ::strnlen(pRow->szCode, sizeof pRow->szCode));
        return true;
    }
    return false;
}

// Needs a preceding bNext that returned true: until then m_pRow is null. The same holds for rRow.
void C_KindStockWalk::vShowBox() const {
    T_CommodityLocator t;
    t.vSetKindCode(m_pRow->byKind, m_pRow->wCode);
    vShowCommodityBox(t);
}

C_TABLE_FILE_GHR::C_TABLE_FILE_GHR(int iKind) : C_KindTableFile(iKind, "GHR") {}

const char* C_TABLE_FILE_GHR::pszExtension(int iKind) {
    switch (iKind) {
    case 0: return ".TBX";
    case 1: return ".TBO";
    case 2: return ".TBS";
    case 5: return ".TBD";
    case 6: return ".TBT";
    default: return nullptr;
    }
}

std::string C_TABLE_FILE::sRangePath(int32_t iStartDay, int32_t iEndDay) {
    char sz[60] = {};
    vMakeFileName(iStartDay, iEndDay, sz, sizeof sz);
    return sz[0] ? sFullPath(sz) : std::string();
}

std::string C_TABLE_FILE::sDeleteRangeFile(int32_t iStartDay, int32_t iEndDay) {
    const std::string s = sRangePath(iStartDay, iEndDay);
    if (s.empty()) return s;
    std::error_code ec;
    std::filesystem::remove(N_Platform::sNativePath(s), ec);
    // The path comes back whether or not a file was there to remove, so it is no sign of success.
    return s;
}

bool C_TABLE_FILE::bIsKnownStock(int iKind, uint16_t wCode) {
    T_CommodityLocator t;
    t.vSetKindCode(static_cast<uint16_t>(iKind), wCode);
    return t.bIsValid();
}

void C_TABLE_FILE::vMakeMarketFileName(int iKind, int32_t iStartDay, int32_t iEndDay, char* pBuffer, int iSize) {
    // The buffer stays untouched for other kinds. The callers zero it beforehand, so they see an
    // empty name and take it as a table without result files.
    if ((iKind != 0 && iKind != 1) || !pBuffer || iSize <= 0) return;
    // Four hexadecimal digits per day: for kind 0, days 17286 and 17290 give "4386438A.TBX". The
    // mask keeps a larger or negative day from widening the name.
    std::snprintf(pBuffer, static_cast<size_t>(iSize), "%04X%04X%s", static_cast<unsigned>(iStartDay & 0xFFFF),
                  static_cast<unsigned>(iEndDay & 0xFFFF), iKind == 0 ? ".TBX" : ".TBO");
}

void C_TABLE_FILE_GHR::vMakeFileName(int32_t iStartDay, int32_t iEndDay, char* pBuffer, int iSize) {
    const char* pszExt = pszExtension(m_iKind);
    if (!pszExt || !pBuffer || iSize <= 0) return;
    // Days of the same week share a name: 17286 and 17292 both fall in week 2470 and give
    // "24702470.TBX" for kind 0, while 17293 already belongs to week 2471.
    std::snprintf(pBuffer, static_cast<size_t>(iSize), "%04d%04d%s", iWeekOf(iStartDay), iWeekOf(iEndDay), pszExt);
}

int C_TABLE_FILE_GHR::iDeleteOldFiles() {
    const char* pszExt = pszExtension(m_iKind);
    if (!pszExt) return 0;
    // Only this kind's result files: the folder also holds the stocks' ring files.
    return iPruneResultFiles(std::string("*") + pszExt);
}

int C_TABLE_FILE_GHR::iCompute(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) {
    auto* pOut = tArray.pAs<T_GhrTableRecord>();
    // Never more records than the caller's array holds.
    const int n = std::min<int>(iGetOldKindCount(m_iKind), tArray.iCapacity);
    rDisplayServices().vShowStatusBox("計算中, 請稍待");
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable || !pOut || n <= 0) return 0;
    C_FILE_GHR ghr;
    std::vector<T_GHRRecord> vWork;
    int iCount = 0;
    for (C_KindStockWalk tWalk(pTable, m_iKind); iCount < n && tWalk.bNext();) {
        const T_StockNameRecord* pRow = &tWalk.rRow();
        const std::string& sCode = tWalk.sCode();
        const int m = std::max(ghr.iCount(sCode.c_str()), 0);
        ghr.vClose();
        try {
            // The buffer only grows and serves all stocks in turn; a stock whose records find no
            // memory gets no row.
            if (vWork.size() < static_cast<size_t>(m)) vWork.resize(static_cast<size_t>(m));
        } catch (const std::bad_alloc&) {
            continue;
        }
        // Clears what the previous stock left in the part used now.
        std::fill(vWork.begin(), vWork.begin() + m, T_GHRRecord{});
        tWalk.vShowBox();
        T_GhrTableRecord& r = pOut[iCount];
        r.wCode = pRow->wCode;
        const int iBytes = m * static_cast<int>(sizeof(T_GHRRecord));
        const int w = m > 0 ? ghr.iReadFile(sCode.c_str(), m, vWork.data(), iBytes) : 0;
        if (w >= 1) {
            // The newest record not after the day; the oldest read when none is.
            auto iNewestUpTo = [&](int32_t iDay) {
                // The w records read are taken as the last of the m slots, in rising day order.
                // With m = 5, w = 3 and days 10, 17, 24 in slots 2 to 4, day 20 gives slot 3, and
                // day 5 stops at slot 2.
                int k = m - 1;
                while (k > m - w && vWork[static_cast<size_t>(k)].sDay > iDay) --k;
                return k;
            };
            const T_GHRRecord& rStart = vWork[static_cast<size_t>(iNewestUpTo(iStartDay))];
            const T_GHRRecord& rEnd = vWork[static_cast<size_t>(iNewestUpTo(iEndDay))];
            r.lHoldings = rEnd.alValue[0];
            r.lRatio = rEnd.alValue[1];
            // Holdings are unsigned counts: the difference of their 32-bit patterns.
            r.lChange = static_cast<int32_t>(static_cast<uint32_t>(rEnd.alValue[0]) -
                                             static_cast<uint32_t>(rStart.alValue[0]));
        }
        // A stock without ring records still takes up a row, for which only the code is set here.
        ++iCount;
    }
    ghr.vClose();
    return iCount;
}
