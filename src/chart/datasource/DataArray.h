#pragma once
// The data arrays of the day document: records from another store (a
// record-array file, a history file, a database) aligned to one record per
// bar, so that a chart reads record n for bar n. An array loads on its
// first acquisition and keeps its records until the document goes. The
// alignment walks the bars and the source in step, with the comparison, the
// merge of several records into one bar and the empty record of each family.
#include "chart/framework/GridRec.h"
#include "chart/framework/TekDoc.h"
#include "chart/view/DocDataArray.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_DAY_TEK_DOC;

template <class T>
class C_DISCARDABLE_ARRAY : public C_DOC_DATA_ARRAY {
public:
    explicit C_DISCARDABLE_ARRAY(C_DAY_TEK_DOC* pDoc) : m_pDoc(pDoc) {}
    C_DISCARDABLE_ARRAY(const C_DISCARDABLE_ARRAY&) = delete;
    C_DISCARDABLE_ARRAY& operator=(const C_DISCARDABLE_ARRAY&) = delete;

    // A live record of the document's update; true when the array changed.
    virtual bool bAppendLive(const T&) { return false; }
    // The 32-bit value the file supplies besides the records, or null.
    virtual const int32_t* pGetInfo() { return nullptr; }
    virtual void vLoad() {}
    virtual void vRelease() {}

    // A chart takes the array in its constructor (the first holder loads
    // it) and lets it go in its destructor.
    void vAcquire() {
        if (m_iRefCount++ == 0) vLoad();
    }
    void vLetGo() {
        if (m_iRefCount > 0 && --m_iRefCount == 0) vRelease();
    }

    int iSize() const { return static_cast<int>(m_vRecords.size()); }
    bool bEmpty() const { return m_vRecords.empty(); }
    const T& operator[](int i) const { return m_vRecords[static_cast<size_t>(i)]; }

    std::vector<T> m_vRecords;
    int32_t m_iRefCount = 0;
    C_DAY_TEK_DOC* const m_pDoc;
};

// The 16-bit day number every aligned record starts with.
template <class T>
int iRecordDay(const T& r) {
    int16_t s;
    std::memcpy(&s, &r, sizeof s);
    return s;
}
template <class T>
void vSetRecordDay(T& r, int iDay) {
    const int16_t s = static_cast<int16_t>(iDay);
    std::memcpy(&r, &s, sizeof s);
}

// The bar precedes the record: by time stamp against the record's noon
// mark, or by day number.
inline bool bBarPrecedes(int32_t lBarTime, int iRecordDay, bool bByTime) {
    if (bByTime) return static_cast<int64_t>(lBarTime) < static_cast<int64_t>(iRecordDay) * 86400 + 43200;
    return lBarTime / 86400 < iRecordDay;
}
// Minute documents (kinds 3 and 4) compare by time stamp.
inline bool bAlignByTime(const C_TEK_DOC& rDoc) { return rDoc.m_iKind == 3 || rDoc.m_iKind == 4; }

// The date alignment: vOut gets exactly one record per bar of the document.
// fnNext(T&) yields the source's records in ascending day order;
// fnMerge(T& out, const T& later) adds a later record of the same bar;
// fnEmpty(const std::vector<T>& sofar) gives the record of a bar without data.
// The same over bars a loader copied (their times and the loaded count).
template <class T, class Next, class Merge, class Empty>
void vAlignRecordsOver(std::vector<T>& vOut, const std::vector<T_GRID_REC>& vBars, int iLoadedCount, bool bByTime,
                       Next&& fnNext, Merge&& fnMerge, Empty&& fnEmpty) {
    vOut.clear();
    const size_t N = vBars.size();
    if (N == 0) return;
    vOut.reserve(N);
    const size_t L = std::min<size_t>(N, static_cast<size_t>(std::max(iLoadedCount, 0)));
    T tPending{};
    if (fnNext(tPending)) {
        bool bExhausted = false;
        while (vOut.size() < L && !bExhausted) {
            const int32_t t = vBars[vOut.size()].lTime;
            if (bBarPrecedes(t, iRecordDay(tPending), bByTime)) {
                vOut.push_back(fnEmpty(vOut));
                continue;
            }
            T tOut = tPending;
            for (;;) {
                T r{};
                if (!fnNext(r)) {
                    bExhausted = true;
                    break;
                }
                if (bBarPrecedes(t, iRecordDay(r), bByTime)) {
                    tPending = r;
                    break;
                }
                fnMerge(tOut, r);
            }
            vOut.push_back(tOut);
        }
    }
    while (vOut.size() < N) vOut.push_back(fnEmpty(vOut));
}
template <class T, class Next, class Merge, class Empty>
void vAlignRecords(std::vector<T>& vOut, const C_TEK_DOC& rDoc, bool bByTime, Next&& fnNext, Merge&& fnMerge,
                   Empty&& fnEmpty) {
    vAlignRecordsOver(vOut, rDoc.m_vRecords, rDoc.m_iLoadedCount, bByTime, fnNext, fnMerge, fnEmpty);
}

// A record-array file: a header, then fixed-size records in ring order,
// read oldest first. The history download's reader serves it; tests give
// their own.
class I_FileArrReader {
public:
    virtual ~I_FileArrReader() = default;
    // The next record, oldest first; false at the end or without a file.
    virtual bool bReadNext(void* pRecord) = 0;
};
using F_OpenFileArr =
    std::function<std::unique_ptr<I_FileArrReader>(const std::string& sPath, int iRecordSize, int iHeaderSize)>;
// An empty function: no reader (the arrays of these files stay empty).
void vSetFileArrReader(F_OpenFileArr fn);
// The reader of the file, or null (traced once when none is installed).
std::unique_ptr<I_FileArrReader> pOpenFileArr(const std::string& sPath, int iRecordSize, int iHeaderSize);
bool bFileArrReaderInstalled();
