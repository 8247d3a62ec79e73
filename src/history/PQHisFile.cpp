/*
 * Loads a per-code file into an index of days and a parallel list of day blocks, answers queries
 * from memory and, for a modified writer, writes everything back in the destructor. The day count
 * in m_tHeader, the size of m_vDays and the place of a day in both must agree, and the days must
 * ascend, because iFindDay searches them by halving. Changes leave block offsets stale; vWrite
 * works them out again just before writing. The free functions at the end add up weighted pairs in
 * a caller's array.
 */
#include "history/PQHisFile.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "history/HisPath.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

namespace {

constexpr const char* kPQSource = "PQHiFile.cpp";

bool bPQReadAll(std::FILE* f, void* p, size_t n) { return n == 0 || std::fread(p, 1, n, f) == n; }
bool bPQWriteAll(std::FILE* f, const void* p, size_t n) { return n == 0 || std::fwrite(p, 1, n, f) == n; }

// Leaves the stream at its end, so a caller must seek before it reads.
int64_t llPQLength(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    return ::ftello(f);
}

// Neighbouring pairs of one price become the first of them with the summed volume.
void vMergeNeighbours(std::vector<T_PQ_ITEM>& v) {
    // w is the length of the merged front part, r the pair being read: (10,5) (10,3) (9,1) becomes
    // (10,8) (9,1). The sum is made unsigned because signed overflow is undefined in C++.
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
        if (w > 0 && v[w - 1].lPrice == v[r].lPrice) {
            v[w - 1].lVolume = static_cast<int32_t>(static_cast<uint32_t>(v[w - 1].lVolume) + static_cast<uint32_t>(v[r].lVolume));
        } else {
            v[w++] = v[r];
        }
    }
    v.resize(w);
}

// The list is in descending price with each price once, so the walk from
// the highest price is a binary search for the first price not above P.
void vInsertItem(const T_PQ_ITEM& t, T_PQ_ITEM* pList, int& iCount) {
    int lo = 0, hi = iCount;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (pList[mid].lPrice > t.lPrice)
            lo = mid + 1;
        else
            hi = mid;
    }
    // lo is now the first place whose price is not above the new one: with 12, 10, 9 in the list,
    // 10 finds place 1 and is summed, while 11 also finds place 1 but is inserted there.
    const int i = lo;
    if (i < iCount && pList[i].lPrice == t.lPrice) {
        pList[i].lVolume = static_cast<int32_t>(static_cast<uint32_t>(pList[i].lVolume) + static_cast<uint32_t>(t.lVolume));
        return;
    }
    if (i < iCount) {
        if (iCount >= MAX_ACCU_ITEM - 1) --iCount;
        std::memmove(pList + i + 1, pList + i, sizeof(T_PQ_ITEM) * static_cast<size_t>(iCount - i));
        pList[i] = t;
        ++iCount;
        return;
    }
    if (iCount < MAX_ACCU_ITEM) pList[iCount++] = t;
}

}  // namespace

std::string PQHisFile::sPathOf(const std::string& sCode) {
    // The length test comes first because the first two characters become folder names below. An
    // empty result makes the constructor leave the object invalid.
    if (sCode.size() < 2 || sCode.size() > 20 || !KIV::bHisSafeName(sCode) || KIV::bReservedDeviceName(sCode)) return {};
    return KIV::sHisFormat("HIS\\PQL\\%c\\%c\\%s", sCode[0], sCode[1], sCode.c_str());
}

PQHisFile::PQHisFile(const std::string& sCode, E_Mode eMode) : m_eMode(eMode) {
    int iStep = __LINE__;
    try {
        mp_filename = sPathOf(sCode);
        if (mp_filename.empty()) {
            iBugOut(0, "[PQHisFile] 商品代號不能作為檔名，無法建立分價量表路徑 [%s]", sCode.c_str());
            return;
        }
        iStep = __LINE__;
        vLoad();
    } catch (const std::exception&) {
        m_bDamaged = m_bValid;  // a load cut short read less than the file holds
        if (mp_filename.empty())
            iBugOut(0, "[PQHisFile] catch %s %d (%d)", kPQSource, __LINE__, iStep);
        else
            iBugOut(0, "[PQHisFile] catch %s %d (%d), filename:[%s]", kPQSource, __LINE__, iStep, mp_filename.c_str());
    }
}

void PQHisFile::vLoad() {
    std::FILE* f = nullptr;
    if (m_eMode == WRITER) {
        std::string sFolder, sName;
        N_Platform::vSplitWinPath(mp_filename, sFolder, sName);
        bMakeDirectoryTree(sFolder);
        // Append mode creates a missing file but does not truncate an existing one, so a writer's
        // first load sees length 0 and counts as new, not damaged.
        f = N_Platform::pOpenFile(mp_filename, "a+b");
    } else if (N_Platform::bPathExists(mp_filename)) {
        f = N_Platform::pOpenFile(mp_filename, "rb");
    } else {
        // A reader finds a missing file empty, as a writer would create it.
        m_bValid = m_bNew = true;
        return;
    }
    if (!f) {
        m_tHeader = T_PQ_HEADER{};
        iBugOut(0, "[PQHisFile] 讀取檔案時，開啟檔案失敗，所以無法讀取 %s %d (%d), mp_filename:[%s]", kPQSource, __LINE__,
                __LINE__, mp_filename.c_str());
        return;
    }
    m_bValid = true;
    const int64_t llLength = llPQLength(f);
    T_PQ_HEADER t{};
    // Anything shorter than the index is treated as new: 0 bytes are a plain new file, 500 bytes
    // are new and damaged.
    if (llLength < kPQHeaderSize || std::fseek(f, 0, SEEK_SET) != 0 || !bPQReadAll(f, &t, sizeof t)) {
        m_bNew = true;
        m_bDamaged = llLength != 0;
        std::fclose(f);
        return;
    }
    int iCount = t.sCount;
    bool bCountDamaged = false;
    if (iCount > kPQIndexEntries) {
        // A count beyond the index is damage: the entries the index holds are
        // read up to the first bad one, then the newest 180 of them kept.
        iBugOut(0, "[PQHisFile] 分價量表索引天數[%d]超過上限，只讀索引內的日子 [%s]", iCount, mp_filename.c_str());
        iCount = kPQIndexEntries;
        bCountDamaged = true;
        m_bDamaged = true;
    } else if (iCount > kPQMaxDays) {
        // With 181 entries the source starts at entry 1, so the oldest day is dropped before any
        // block is read.
        std::memmove(&t.atEntry[0], &t.atEntry[iCount - kPQMaxDays], sizeof(T_PQ_INDEX_ENTRY) * kPQMaxDays);
        iCount = kPQMaxDays;
    }
    if (iCount < 0) {
        m_bDamaged = true;
        iCount = 0;
    }
    // The entries are copied whole for the look-ahead in vLoadDays, but the count restarts at 0
    // and grows with each block read, so it does not cover a day without data.
    m_tHeader.sCount = 0;
    std::memcpy(m_tHeader.atEntry, t.atEntry, sizeof(T_PQ_INDEX_ENTRY) * static_cast<size_t>(iCount));
    try {
        vLoadDays(f, llLength, iCount);
    } catch (...) {
        std::fclose(f);
        throw;
    }
    std::fclose(f);
    // Only when all 181 days did read is there one too many; the oldest then goes from both lists.
    if (bCountDamaged && m_tHeader.sCount > kPQMaxDays) {
        m_vDays.erase(m_vDays.begin());
        std::memmove(&m_tHeader.atEntry[0], &m_tHeader.atEntry[1], sizeof(T_PQ_INDEX_ENTRY) * kPQMaxDays);
        m_tHeader.atEntry[kPQMaxDays] = T_PQ_INDEX_ENTRY{};
        m_tHeader.sCount = kPQMaxDays;
    }
}

// Stops at the first entry that fails a check and gives up the ones behind it, so the days held
// are an unbroken run from the oldest on.
void PQHisFile::vLoadDays(std::FILE* f, int64_t llLength, int iCount) {
    for (int i = 0; i < iCount; ++i) {
        const T_PQ_INDEX_ENTRY& e = m_tHeader.atEntry[i];
        int16_t n = 0;
        // Read as unsigned, an offset with the top bit set is large instead of negative and is
        // judged by the length test.
        const int64_t llOffset = static_cast<uint32_t>(e.lOffset);
        if (llOffset < kPQHeaderSize || llOffset + 2 > llLength || std::fseek(f, static_cast<long>(llOffset), SEEK_SET) != 0 ||
            !bPQReadAll(f, &n, sizeof n))
            break;
        if (n <= 0 || n > kPQMaxBlockPairs) break;
        // Two bytes of count and eight per pair: 3 pairs take 26 bytes, so a block at 1088 ends
        // before 1114, and a next offset of 1100 ends the load.
        const int64_t llBlock = 2 + 8 * static_cast<int64_t>(n);
        if (llOffset + llBlock > llLength) break;
        if (i + 1 < iCount &&
            static_cast<uint32_t>(m_tHeader.atEntry[i + 1].lOffset) - static_cast<uint32_t>(e.lOffset) < static_cast<uint32_t>(llBlock))
            break;
        if (i > 0 && e.sDay <= m_tHeader.atEntry[i - 1].sDay) break;  // days out of order
        T_PQ_DAY d;
        try {
            d.vItems.resize(static_cast<size_t>(n));
        } catch (const std::bad_alloc&) {
            iBugOut(0, "Memory不足，無法建立分價量表data [%d]", __LINE__);
            break;
        }
        if (!bPQReadAll(f, d.vItems.data(), sizeof(T_PQ_ITEM) * d.vItems.size())) break;
        // Merging can leave fewer pairs than the file's count n, so sCount is taken from the list
        // afterwards.
        vMergeNeighbours(d.vItems);
        d.sCount = static_cast<int16_t>(d.vItems.size());
        m_vDays.push_back(std::move(d));
        m_tHeader.sCount = static_cast<int16_t>(m_vDays.size());
    }
    if (m_tHeader.sCount < iCount) {
        m_bDamaged = true;
        iBugOut(0, "[PQHisFile] 分價量表第%d天起資料損壞，只讀前%d天 [%s]", m_tHeader.sCount + 1, m_tHeader.sCount,
                mp_filename.c_str());
    }
    // Clears entries copied for days that did not load, so vWrite cannot store them.
    for (int i = m_tHeader.sCount; i < kPQIndexEntries; ++i) m_tHeader.atEntry[i] = T_PQ_INDEX_ENTRY{};
}

PQHisFile::~PQHisFile() {
    if (m_bValid && m_bModified && m_eMode == WRITER) vWrite();
}

// Blocks lie in index order without gaps: days of 3 and 1 pairs get offsets 1088 and 1114, and the
// file ends at 1124.
void PQHisFile::vWrite() {
    int64_t llOffset = kPQHeaderSize;
    for (int i = 0; i < m_tHeader.sCount; ++i) {
        m_tHeader.atEntry[i].lOffset = static_cast<int32_t>(llOffset);
        llOffset += 2 + 8 * static_cast<int64_t>(m_vDays[static_cast<size_t>(i)].vItems.size());
    }
    std::FILE* f = N_Platform::pOpenFile(mp_filename, "wb");
    if (!f) {
        iBugOut(0, "[~PQHisFile] 寫入檔案時，開啟檔案失敗，所以無法寫入 %s %d (%d), mp_filename:[%s]", kPQSource, __LINE__, __LINE__,
                mp_filename.c_str());
        return;
    }
    bool bOk = bPQWriteAll(f, &m_tHeader, sizeof m_tHeader);
    for (int i = 0; bOk && i < m_tHeader.sCount; ++i) {
        const T_PQ_DAY& d = m_vDays[static_cast<size_t>(i)];
        bOk = bPQWriteAll(f, &d.sCount, sizeof d.sCount) && bPQWriteAll(f, d.vItems.data(), sizeof(T_PQ_ITEM) * d.vItems.size());
    }
    // Closing flushes buffered data, so a full disk may show only here.
    if (std::fclose(f) != 0) bOk = false;
    if (!bOk) iBugOut(0, "[~PQHisFile] 寫入檔案失敗 mp_filename:[%s]", mp_filename.c_str());
}

// A lower bound: for days 100, 102, 105 it gives 1 for 102, 2 for 103 and 3 for 106, so callers
// must check both the range and the day found.
int PQHisFile::iFindDay(int iDay) const {
    int lo = 0, hi = m_tHeader.sCount;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (m_tHeader.atEntry[mid].sDay < iDay)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int PQHisFile::iGetDayPQ(int iDay, std::vector<T_PQ_ITEM>& v) const {
    v.clear();
    const int b = iFindDay(iDay);
    if (b >= m_tHeader.sCount || m_tHeader.atEntry[b].sDay != iDay) return 0;
    v = m_vDays[static_cast<size_t>(b)].vItems;
    return static_cast<int>(v.size());
}

bool PQHisFile::bAddDayPQ(int iDay, T_PQ_ITEM* pList, int& iCount, float fWeight) const {
    const int b = iFindDay(iDay);
    if (b >= m_tHeader.sCount || m_tHeader.atEntry[b].sDay != iDay) return false;
    for (const T_PQ_ITEM& t : m_vDays[static_cast<size_t>(b)].vItems) vAccumulateWeighted(t, pList, iCount, fWeight);
    return true;
}

void PQHisFile::putDayPQ(int iDay, const std::vector<T_PQ_ITEM>& v) { putDayPQ(iDay, v.data(), static_cast<int>(v.size())); }

void PQHisFile::putDayPQ(int iDay, const T_PQ_ITEM* p, int n) {
    int iStep = __LINE__;
    try {
        // A reader's object, an invalid one and an empty list are ignored without a message; an
        // empty list does not delete the day.
        if (!m_bValid || m_eMode != WRITER || !p || n <= 0) return;
        if (n > kPQMaxBlockPairs) {
            // A longer block would read back as damage.
            iBugOut(0, "[PQHisFile::putDayPQ] 一天%d個價位超過上限%d，只存前%d個 [%s]", n, kPQMaxBlockPairs, kPQMaxBlockPairs,
                    mp_filename.c_str());
            n = kPQMaxBlockPairs;
        }
        iStep = __LINE__;
        vPut(iDay, std::vector<T_PQ_ITEM>(p, p + n), iStep);
    } catch (const std::exception&) {
        if (mp_filename.empty())
            iBugOut(0, "[PQHisFile::putDayPQ] catch %s %d (%d)", kPQSource, __LINE__, iStep);
        else
            iBugOut(0, "[PQHisFile::putDayPQ] catch %s %d (%d), filename:[%s]", kPQSource, __LINE__, iStep, mp_filename.c_str());
    }
}

// Replaces the day, inserts it while there is room, or drops the oldest of 180 to make room. iStep
// is a reference so that the caller's catch logs the step reached here.
void PQHisFile::vPut(int iDay, std::vector<T_PQ_ITEM>&& v, int& iStep) {
    T_PQ_DAY d;
    d.sCount = static_cast<int16_t>(v.size());
    d.vItems = std::move(v);
    const int b = iFindDay(iDay);
    iStep = __LINE__;
    if (b < m_tHeader.sCount && m_tHeader.atEntry[b].sDay == iDay) {
        m_vDays[static_cast<size_t>(b)] = std::move(d);
    } else if (m_tHeader.sCount < kPQMaxDays) {
        iStep = __LINE__;
        m_vDays.insert(m_vDays.begin() + b, std::move(d));
        std::memmove(&m_tHeader.atEntry[b + 1], &m_tHeader.atEntry[b],
                     sizeof(T_PQ_INDEX_ENTRY) * static_cast<size_t>(m_tHeader.sCount - b));
        m_tHeader.atEntry[b] = T_PQ_INDEX_ENTRY{static_cast<int16_t>(iDay), 0};
        ++m_tHeader.sCount;
    } else {
        iStep = __LINE__;
        if (b == 0) return;  // older than every held day
        // With the oldest gone every later place moves down by one, so the new day goes to b - 1:
        // a day newer than all has b = 180 and lands at 179.
        m_vDays.erase(m_vDays.begin());
        m_vDays.insert(m_vDays.begin() + (b - 1), std::move(d));
        std::memmove(&m_tHeader.atEntry[0], &m_tHeader.atEntry[1], sizeof(T_PQ_INDEX_ENTRY) * static_cast<size_t>(b - 1));
        m_tHeader.atEntry[b - 1] = T_PQ_INDEX_ENTRY{static_cast<int16_t>(iDay), 0};
    }
    m_bModified = true;
}

bool PQHisFile::bDeleteBefore(int iDay) {
    if (m_bNew) return false;
    int iStep = __LINE__;
    try {
        const int a = iFindDay(iDay);
        // Nothing older is held, so this call does not mark the object modified and causes no
        // rewrite.
        if (a == 0) return true;
        iStep = __LINE__;
        // What stays keeps its order: the first a days go.
        m_vDays.erase(m_vDays.begin(), m_vDays.begin() + a);
        const int iLeft = m_tHeader.sCount - a;
        std::memmove(&m_tHeader.atEntry[0], &m_tHeader.atEntry[a], sizeof(T_PQ_INDEX_ENTRY) * static_cast<size_t>(iLeft));
        for (int i = iLeft; i < kPQIndexEntries; ++i) m_tHeader.atEntry[i] = T_PQ_INDEX_ENTRY{};
        m_tHeader.sCount = static_cast<int16_t>(iLeft);
        m_bModified = true;
    } catch (const std::exception&) {
        if (mp_filename.empty())
            iBugOut(0, "catch %s %d (%d)", kPQSource, __LINE__, iStep);
        else
            iBugOut(0, "catch %s %d (%d), mp_filename:[%s]", kPQSource, __LINE__, iStep, mp_filename.c_str());
    }
    return true;
}

void vAccumulateItem(const T_PQ_ITEM& t, T_PQ_ITEM* pList, int& iCount) { vInsertItem(t, pList, iCount); }

void vAccumulateWeighted(const T_PQ_ITEM& t, T_PQ_ITEM* pList, int& iCount, float fWeight) {
    T_PQ_ITEM w = t;
    // The product in single precision, the rounding in double, as unsigned;
    // what lies outside the unsigned range is held at its ends.
    const double d = static_cast<double>(static_cast<float>(static_cast<uint32_t>(t.lVolume)) * fWeight) + 0.5;
    // The negated test also sends a NaN to 0. Volume 5 at weight 0.5 gives 2.5, plus 0.5 is 3.0,
    // stored as 3.
    const uint32_t u = !(d > 0.0) ? 0u : d >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(d);
    w.lVolume = static_cast<int32_t>(u);
    vInsertItem(w, pList, iCount);
}
