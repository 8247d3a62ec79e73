/*
 * Describes two older ring-file formats to the shared ring-file base: the header layout, record
 * size, capacity, file name and the stored form of a record. The constructors set the layout and
 * vSetName sets the ring and the path; the base does the reading. bGetTopFileDateRange uses the
 * first format to report the days it covers.
 */
#include "broker/TopRingFile.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "history/HisPath.h"

#include <cstddef>
#include <cstring>

namespace {
// A ring's stored record: its bytes with the day in the first two.
std::vector<uint8_t> vRecordWithDay(const void* pRecord, size_t nSize, int iDay) {
    const auto* p = static_cast<const uint8_t*>(pRecord);
    std::vector<uint8_t> v(p, p + nSize);
    // Days are kept as int16, which holds values up to 32767; the record must have at least these
    // two bytes.
    const int16_t s = static_cast<int16_t>(iDay);
    std::memcpy(v.data(), &s, sizeof s);
    return v;
}
}  // namespace

void C_FILE_LONG::vSetFixedRing(const char* pszId, int iRecordSize, int iCapacity,
                                std::string (*pfnFile)(const std::string&), const char* pszExt) {
    m_iKeyPos = 0;
    m_iRecordSize = m_iWorkSize = iRecordSize;
    m_iCapacity = iCapacity;
    // Cleared before the id is checked, so a refused id cannot leave the name of an earlier file
    // in place.
    m_sName.clear();
    if (!pszId || !KIV::bHisSafeName(pszId)) {
        if (pszId) iBugOut(0, "[券商進出] 商品ID不合法[%s]", pszId);
        return;
    }
    vSetFileName(pfnFile(pszId), pszExt);
}

C_FILE_TOP::C_FILE_TOP() { bSetHeaderLayout(sizeof(T_TopHeader), offsetof(T_TopHeader, sHead), offsetof(T_TopHeader, sLastKey)); }

void C_FILE_TOP::vSetName(const char* pszId) { vSetFixedRing(pszId, kRecordSize, kCapacity, sBrokerFile, ".TOP"); }

void C_FILE_TOP::vSetHeader(int iHead, int iLastKey, int iCount, const void* pLast, bool bTakeValue) {
    vSetHead(iHead);
    vSetLastKey(iLastKey);
    // With the ring full at head 5, (5 + 120) % 120 is 5 again; with 30 records at head 0 it is
    // 30.
    vSetHeaderField(offsetof(T_TopHeader, sNext), static_cast<int16_t>((iHead + iCount) % kCapacity));
    if (bTakeValue && pLast) std::memcpy(m_vHeader.data() + offsetof(T_TopHeader, lFirstRow), static_cast<const uint8_t*>(pLast) + 2, 4);
}

std::vector<uint8_t> C_FILE_TOP::vStored(const void* pRecord, int iDay) {
    return vRecordWithDay(pRecord, kRecordSize, iDay);
}

C_FILE_BIG_MAN::C_FILE_BIG_MAN() { bSetHeaderLayout(kHeaderSize, kHeadPos, kLastKeyPos); }

void C_FILE_BIG_MAN::vSetName(const char* pszId) { vSetFixedRing(pszId, kRecordSize, kCapacity, sQuickFile, ""); }

std::vector<uint8_t> C_FILE_BIG_MAN::vStored(const void* pRecord, int iDay) {
    return vRecordWithDay(pRecord, kRecordSize, iDay);
}

bool bGetTopFileDateRange(const char* pszCode, int32_t& iFirst, int32_t& iLast) {
    C_FILE_TOP f;
    // Results go to locals first, which keeps the caller's values intact on the false returns.
    int a = 0, b = 0;
    if (!f.bGetLastKeys(pszCode, a, b) || a <= 0 || b <= 0) return false;
    // A header whose newest day is older than the oldest record is damaged:
    // no range is offered rather than an empty one.
    if (a > b) {
        iBugOut(0, "[券商進出] %s 日期範圍不合 [%d - %d]", f.sName().c_str(), a, b);
        return false;
    }
    iFirst = a;
    iLast = b;
    return true;
}
