/*
 * Turns the five-minute file of one day into minute records, either written straight to the per-id
 * files or collected in a store the caller passes. A run first makes the plain file ready,
 * extracting it from its archive if need be, then reads it whole, checks its header again and
 * walks its blocks. A callback resolves the id of each block, drops those that do not belong to
 * the run and converts the rest record by record. Whether a store was passed decides the mode: it
 * changes the strictness of the walk, the messages and where the records go.
 */
#include "download/MinLineConvert.h"

#include "decode/StockNameLookup.h"
#include "display/TeleChannel.h"
#include "download/TeleDayRecord.h"
#include "download/TeleDayTable.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/Packages.h"
#include "foundation/StockInfoKeys.h"
#include "foundation/WholeFile.h"
#include "history/HisFileSys.h"
#include "kernel/CommodityLocator.h"
#include "platform/WinPath.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>

namespace {

using namespace N_TeleFormat;

// A float product as a field: + 0.5 and truncated, kept inside 32 bits.
uint32_t uMinRounded(float f) {
    // The bounds are tested before the cast because converting an out-of-range float to an integer
    // is undefined in C++. The negated comparison also catches NaN, which gives 0. Negative values
    // pass through int32 so that they keep their two's complement bits. 1234.4 gives 1234 and
    // 1234.5 gives 1235.
    f += 0.5f;
    if (!(f > -2147483648.0f)) return f != f ? 0 : 0x80000000u;
    if (f >= 4294967296.0f) return 0xFFFFFFFFu;
    return f < 0 ? static_cast<uint32_t>(static_cast<int32_t>(f)) : static_cast<uint32_t>(f);
}

// The same bounds as uMinRounded but without the half added, so 99.9 gives 99.
uint32_t uMinTruncated(float f) {
    if (!(f > -2147483648.0f)) return f != f ? 0 : 0x80000000u;
    if (f >= 4294967296.0f) return 0xFFFFFFFFu;
    return f < 0 ? static_cast<uint32_t>(static_cast<int32_t>(f)) : static_cast<uint32_t>(f);
}

// Minutes counted from day 0, with the seconds within the minute dropped: day 20000 at 34259
// seconds is 28800000 + 570 = 28800570. The product is unsigned so that a damaged day wraps
// instead of overflowing a signed integer.
int32_t lMinuteKey(int32_t lDay, uint32_t dwSeconds) {
    return static_cast<int32_t>(static_cast<uint32_t>(lDay) * 1440u + dwSeconds / 60u);
}

// On failure v keeps its former content, so callers must not use it after false.
bool bReadWholeFile(const std::string& sPath, std::vector<uint8_t>& v) {
    std::string s;
    if (eReadWholeFile(sPath, s) != E_FileRead::kRead) return false;
    v.assign(s.begin(), s.end());
    return true;
}

// The header test of the plain file, traced.
bool bMinuteHeaderGood(const std::string& sPlain, int32_t lDay) {
    std::vector<uint8_t> v;
    if (!bReadWholeFile(sPlain, v)) {
        iBugOut(0, "[技術分析][分線檔案][%s不存在]", sPlain.c_str());
        return false;
    }
    // 1 and 2 differ only in the trace; both make the file unusable.
    const int i = iCheckMinuteHeader(v.data(), v.size(), lDay);
    if (i == 1) iBugOut(0, "[技術分析][分線檔案%s] 檔頭有誤", sPlain.c_str());
    if (i == 2) iBugOut(0, "[技術分析][分線檔案%s] 檔案大小有誤", sPlain.c_str());
    return i == 0;
}

// The plain file ready to read: as it is, or extracted from its archive.
bool bPrepareMinuteFile(int32_t lDay, const std::string& sFolder, const std::string& sPlain, const std::string& sZip) {
    // A good plain file is used without touching the archive. A missing or bad one is extracted
    // again and must then pass the same test, as an archive can itself hold another day.
    if (bMinuteHeaderGood(sPlain, lDay)) return true;
    if (!N_Platform::bPathExists(sZip)) {
        iBugOut(0, "[技術分析][分線檔案][%s]不存在", sZip.c_str());
        return false;
    }
    if (!(sFolder.empty() ? bUnzipHere(sZip) : bUnzipFileTo(sZip, sFolder))) {
        iBugOut(0, "[技術分析][分線檔案][%s] 解壓縮有誤", sZip.c_str());
        return false;
    }
    return bMinuteHeaderGood(sPlain, lDay);
}

// One object serves one day and one file kind. The index table it loads belongs to that day, so it
// must not be reused for another.
class C_MinuteDay {
public:
    C_MinuteDay(int32_t lDay, const std::string& sFolder, bool bWarrants, T_TeleMinStore* pStore)
        : m_lDay(lDay), m_sFolder(sFolder), m_bWarrants(bWarrants), m_pStore(pStore), m_sDay(sTeleDayText(lDay)) {}

    bool bRun() {
        const std::string sExt = m_bWarrants ? ".5_5" : ".5_4";
        const std::string sPlain = m_sFolder + m_sDay + sExt, sZip = m_sFolder + m_sDay + (m_bWarrants ? ".5M5" : ".5M4");
        const bool bSingle = m_pStore == nullptr;
        if (!bPrepareMinuteFile(m_lDay, m_sFolder, sPlain, sZip)) {
            // Removed so that the next run extracts it again from its archive.
            if (N_Platform::bPathExists(sPlain)) bDeleteFileRetry(sPlain, 0);
            if (!m_bWarrants) iBugOut(0, "分線檔案不存在 Day[%s][%s][%d]", m_sDay.c_str(), __FILE__, __LINE__);
            return false;
        }
        std::vector<uint8_t> v;
        if (!bReadWholeFile(sPlain, v)) {
            if (!m_bWarrants && bSingle) iBugOut(0, "[技術分析][單日轉檔]分線檔案[%s]開啟失敗", sPlain.c_str());
            else if (!m_bWarrants) iBugOut(0, "分線檔案不存在 Day[%s][%s][%d]", m_sDay.c_str(), __FILE__, __LINE__);
            else if (bSingle) iBugOut(0, "權證分線檔案不存在 Day[%s][%s][%d]", m_sDay.c_str(), __FILE__, __LINE__);
            else iBugOut(0, "分線檔案[%s]開啟失敗, [%s][%d]", sPlain.c_str(), __FILE__, __LINE__);
            return false;
        }
        // These bytes come from a second read, so the earlier test does not cover them; the walk
        // starts only on a buffer whose length matches its header.
        if (const int i = iCheckMinuteHeader(v.data(), v.size(), m_lDay); i != 0) {
            bDeleteFileRetry(sPlain, 0);
            if (m_bWarrants)
                iBugOut(0, i == 1 ? "權證分線檔案檔頭有誤 Day[%s][%s][%d]" : "權證分線檔案大小有誤 Day[%s][%s][%d]",
                        m_sDay.c_str(), __FILE__, __LINE__);
            else if (bSingle)
                iBugOut(0, i == 1 ? "[技術分析][單日轉檔]分線檔案[%s]檔頭有誤" : "[技術分析][單日轉檔]分線檔案[%s]檔案大小有誤",
                        sPlain.c_str());
            else
                iBugOut(0, i == 1 ? "分線檔案檔頭有誤 Day[%s][%s][%d]" : "分線檔案大小有誤 Day[%s][%s][%d]",
                        m_sDay.c_str(), __FILE__, __LINE__);
            return false;
        }
        vTeleMessage(m_sDay + (m_bWarrants ? "權證分線轉檔" : " 分線轉檔"));
        // Blocks are handled as they are met, so those before a cut-off have already been written
        // or collected when this gives false. Only the multi-day mode also fails on an unknown
        // group type that has blocks; the walk still goes on past such a group.
        const bool bRead = bWalkMinuteBlocks(v.data(), v.size(), !bSingle, [this](const T_MinBlockView& b) { vBlock(b); });
        if (!bRead) iBugOut(0, "[技術分析][分線檔案%s] 讀到檔尾前有誤", sPlain.c_str());
        return bRead;
    }

private:
    // The id of the index class of an uno: the first type-95 row of it in
    // the day's status file, loaded once.
    std::string sIndexId(uint16_t wUno) {
        // Loaded on the first index block only. After a failed load an empty table stays in place,
        // so the file is not tried again for each index and every lookup gives an empty id.
        if (!m_pTable) {
            m_pTable = std::make_unique<C_TeleDayTable>();
            try {
                if (!m_pTable->bLoadFile(m_sFolder + m_sDay + ".d_5")) m_pTable.reset(new C_TeleDayTable);
            } catch (const std::exception&) {
                iBugOut(0, "◢█◣技術分析分線轉檔有問題QQ");
                m_pTable.reset(new C_TeleDayTable);
            }
        }
        for (int i = 0; i < m_pTable->iRowCount(); ++i) {
            const uint8_t* pRow = m_pTable->pRow(i);
            if (C_TeleDayTable::wRow16(pRow, kRowType) == kTypeIndex && C_TeleDayTable::wRow16(pRow, kRowUno) == wUno)
                return C_TeleDayTable::sRowId(pRow);
        }
        return "";
    }

    void vBlock(const T_MinBlockView& b) {
        // Needed because the walker hands over blocks of unknown groups too, even in strict mode.
        if (b.wGroupType != kGroupBig && b.wGroupType != kGroupSmall) return;
        // Warrant blocks are taken only by a warrant run and all others only by a stock run.
        if ((b.byKind == kKindWarrantBlock) != m_bWarrants) return;
        const bool bBig = b.wGroupType == kGroupBig, bSingle = m_pStore == nullptr;
        const bool bIndex = b.byKind == kKindIndexBlock;
        std::string sId;
        T_CommodityLocator t;
        t.vSetKindCode(b.byKind, b.wUno);
        if (bIndex) {
            try {
                sId = sIndexId(b.wUno);
            } catch (const std::exception&) {
                iBugOut(0, "%s [%s][%d]", bBig ? "分線轉大檔有誤" : "分線轉小檔有誤", __FILE__, __LINE__);
                return;
            }
            if (sId.empty()) {
                iBugOut(0, "[技術分析][分線] 指數Uno[%u]找不到ID [%s][%d]", b.wUno, __FILE__, __LINE__);
                return;
            }
            // For an index this day test applies only to small blocks in single-day mode; other
            // ids are tested in both modes and for both groups.
            if (bSingle && !bBig && iGetStockDays(sId.c_str()) > m_lDay) return;
        } else {
            sId = N_ApKernel::sGetStockCode(t);
            if (sId.empty()) return;
            if (iGetStockDays(sId.c_str()) > m_lDay) return;
            if (bSingle) vTeleStockMsg(sId);
        }
        // The id becomes part of a file name, so one that cannot be a name is dropped before
        // anything is written or stored.
        if (!bIsHistoryFileId(sId)) {
            iBugOut(0, "[技術分析][分線] ID[%s]不能當檔名，略過", sId.c_str());
            return;
        }
        if (b.wCount == 0) return;
        // Fewer decimals than the stock keeps multiply, as the day lines do.
        const int iScaleExp = bBig ? 0 : iFlagDecimals(b.byDecimals) - t.iGetDecimals();
        // A block whose prices carry 2 decimals for a stock that keeps 4 has the exponent 2 - 4 =
        // -2, so its prices are multiplied by 100.
        std::vector<KIV::MinRecord32> v(b.wCount);
        for (uint16_t i = 0; i < b.wCount; ++i) {
            // Big and small records have the same size, so one stride serves both.
            const uint8_t* pRec = b.pRecords + static_cast<size_t>(i) * sizeof(T_MinBigRecord);
            v[i] = bBig ? tMinRecordFromBig(m_lDay, pRec, bIndex) : tMinRecordFromSmall(m_lDay, pRec, iScaleExp);
        }
        if (bSingle) {
            iWriteMinuteList(sId, v);
            if (!bBig && !bIndex) iWriteMinuteList(sId, v, true);
        } else {
            auto& rList = (*m_pStore)[sId];
            // Room for ten days of the same length is taken at the first block of an id, to spare
            // repeated growth; a longer list still grows.
            if (rList.empty()) rList.reserve(static_cast<size_t>(b.wCount) * 10);
            // Appended without sorting, so the list follows the order in which the days are
            // converted.
            rList.insert(rList.end(), v.begin(), v.end());
        }
    }

    int32_t m_lDay;
    std::string m_sFolder;
    bool m_bWarrants;
    // Not owned; null means single-day mode. The store must outlive the run.
    T_TeleMinStore* m_pStore;
    std::string m_sDay;
    std::unique_ptr<C_TeleDayTable> m_pTable;
};

}  // namespace

// The size is tested first so that the copy stays inside the buffer. The header keeps only 16 bits
// of the day, so just the low 16 bits of lDay are compared.
int iCheckMinuteHeader(const uint8_t* p, size_t n, int32_t lDay) {
    if (n < sizeof(T_MinFileHeader)) return 1;
    T_MinFileHeader h;
    std::memcpy(&h, p, sizeof h);
    if (h.wDay != static_cast<uint16_t>(lDay)) return 1;
    return h.dwLength == n ? 0 : 2;
}

// Index prices keep 2 decimals and others 4: 17500.25 of an index becomes 1750025, 23.45 of a
// stock becomes 234500. The volume is multiplied by 100 in both cases.
KIV::MinRecord32 tMinRecordFromBig(int32_t lDay, const uint8_t* pRecord, bool bIndex) {
    T_MinBigRecord r;
    std::memcpy(&r, pRecord, sizeof r);
    KIV::MinRecord32 m;
    m.m_Key = lMinuteKey(lDay, r.dwSeconds);
    const float fPrice = bIndex ? 100.0f : 10000.0f;
    for (int i = 0; i < 4; ++i) m.m_aValue[i] = uMinRounded(r.afPrice[i] * fPrice);
    m.m_aValue[4] = uMinRounded(r.fVolume * 100.0f);
    return m;
}

// Prices are already integers and are only shifted by the power of ten. The volume is truncated
// without the factor 100 of the big records.
KIV::MinRecord32 tMinRecordFromSmall(int32_t lDay, const uint8_t* pRecord, int iScaleExp) {
    T_MinSmallRecord r;
    std::memcpy(&r, pRecord, sizeof r);
    KIV::MinRecord32 m;
    m.m_Key = lMinuteKey(lDay, r.dwSeconds);
    for (int i = 0; i < 4; ++i)
        m.m_aValue[i] = static_cast<uint32_t>(lScaledRowValue(static_cast<int32_t>(r.adwPrice[i]), iScaleExp));
    m.m_aValue[4] = uMinTruncated(r.fVolume);
    return m;
}

bool bTransMinToMemory(int32_t lDay, T_TeleMinStore& tStore) { return C_MinuteDay(lDay, "", false, &tStore).bRun(); }
bool bTransMin(int32_t lDay, const std::string& sFolder) { return C_MinuteDay(lDay, sFolder, false, nullptr).bRun(); }
bool bTransWarrantMinToMemory(int32_t lDay, T_TeleMinStore& tStore) { return C_MinuteDay(lDay, "", true, &tStore).bRun(); }
bool bTransWarrantMin(int32_t lDay, const std::string& sFolder) { return C_MinuteDay(lDay, sFolder, true, nullptr).bRun(); }
