/*
 * Fills a fixed array of commodity locators from name-table records, kernel keys, list files or a
 * caller's keys, and writes such lists back to disk. The loaders gather their source first, then
 * empty the list and append through pNextSlot, which hands out the slot at m_iCount; the count
 * moves on only after that slot is filled. Name-table loads go through vFillRecords, which also
 * filters, registers push keys and sorts. The keys it registers stay in m_vPushKeys until vClear
 * or the destructor releases them. Sector reloads and group 7 fall back to the old kind tables
 * while the name table is not loaded.
 */
#include "lists/StockList.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/ScreenSetting.h"
#include "kernel/CommodityLocator.h"
#include "kernel/StockNameDirectory.h"
#include "lists/KindCode.h"
#include "lists/ListNameTable.h"
#include "lists/StockListServices.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <strings.h>

std::atomic<bool> g_bNameTableBroken{false};

namespace {

bool bKeysEqual(const T_StockInfoKeys& a, const T_StockInfoKeys& b) {
    return std::memcmp(a.abyKey, b.abyKey, sizeof a.abyKey) == 0;
}

// At most 10 characters of a locator's code text go between slots.
void vCopySlot(T_CommodityLocator& to, const T_CommodityLocator& from) {
    // Starting from a fresh locator leaves default values in whatever the lines below do not copy,
    // so nothing of the slot's former commodity survives.
    to = T_CommodityLocator();
    to.tKey = from.tKey;
    // A dynamic key goes with row 0 throughout this class; the source's row is kept for other keys
    // only.
    to.iRow = from.tKey.bIsDynamic() ? 0 : from.iRow;
    to.iCurrentRow = from.iCurrentRow;
    // strnlen keeps the read inside szCode even when the source text fills it without a
    // terminator.
    std::memcpy(to.szCode, from.szCode, std::min<size_t>(strnlen(from.szCode, sizeof from.szCode), 10));
    to.cFlag = from.cFlag;
    std::memcpy(to.abyAuxKey, from.abyAuxKey, sizeof to.abyAuxKey);
}

}  // namespace

// The default member values are in place before the assignment runs, so it works on a valid empty
// list.
C_StockList::C_StockList(const C_StockList& o) { *this = o; }

// Copies the entries and the list's settings, but not m_File or m_vPushKeys. The push registration
// thus stays with the list that made it: destroying a copy does not unregister the source's keys,
// and keys the target registered itself remain its own to release.
C_StockList& C_StockList::operator=(const C_StockList& o) {
    if (this == &o) return *this;
    m_iCapacity = o.m_iCapacity;
    m_iCount = o.m_iCount;
    m_iCurIndex = o.m_iCurIndex;
    m_iListType = o.m_iListType;
    m_iAllCodes = o.m_iAllCodes;
    std::memcpy(m_szSectorCode, o.m_szSectorCode, sizeof m_szSectorCode);
    m_iCategory = o.m_iCategory;
    m_cTag = o.m_cTag;
    m_bSelfSelect = o.m_bSelfSelect;
    m_iSelfPage = o.m_iSelfPage;
    m_iPrevSelfPage = o.m_iPrevSelfPage;
    m_pEntries.reset();
    if (o.m_pEntries) {
        // m_iCapacity already holds the source's value here, so the new array and the loop both
        // cover capacity + 1 slots, the spare included.
        m_pEntries = std::make_unique<T_CommodityLocator[]>(static_cast<size_t>(m_iCapacity) + 1);
        for (int32_t i = 0; i <= m_iCapacity; ++i) m_pEntries[static_cast<size_t>(i)] = o.m_pEntries[static_cast<size_t>(i)];
    }
    return *this;
}

C_StockList::~C_StockList() {
    if (!m_vPushKeys.empty()) rStockListServices().vUnregisterCommodityList(m_vPushKeys);
}

// The old slots go first and both counts drop to 0, so after a failure the list is empty with
// capacity 0 and pNextSlot answers null. A negative n is refused before the cast to size_t would
// turn it into a huge size. With n = 200, 201 slots are made and 200 can be filled.
bool C_StockList::bAlloc(int32_t n, uint8_t cTag) {
    m_pEntries.reset();
    m_iCapacity = 0;
    m_iCount = 0;
    if (n < 0) return false;
    m_pEntries.reset(new (std::nothrow) T_CommodityLocator[static_cast<size_t>(n) + 1]);
    if (!m_pEntries) return false;
    m_iCapacity = n;
    m_cTag = cTag;
    return true;
}

// Gives back the slots and resets the sector settings to their defaults. Push keys are not touched
// here; vClear or the destructor unregisters them.
void C_StockList::vFree() {
    m_pEntries.reset();
    m_iCapacity = m_iCount = m_iCurIndex = m_iListType = 0;
    m_cTag = 0;
    m_iCategory = -1;
    m_iAllCodes = 1;
    std::memset(m_szSectorCode, 0, sizeof m_szSectorCode);
}

// Empties the slots but keeps the capacity, list type, sector code and category, which the sector
// loaders still need after calling it. m_iCurIndex is also left alone; the loaders reset it
// themselves.
void C_StockList::vClear() {
    if (m_pEntries)
        for (int32_t i = 0; i <= m_iCapacity; ++i) m_pEntries[static_cast<size_t>(i)].vClear();
    // The service needs the keys to unregister them, so the vector is emptied only after the call.
    if (!m_vPushKeys.empty()) {
        rStockListServices().vUnregisterCommodityList(m_vPushKeys);
        m_vPushKeys.clear();
    }
    m_iCount = 0;
    m_bCutTraced = false;
}

// Does not advance m_iCount: the caller does so once the slot is filled, so an entry rejected
// halfway leaves its slot to the next one. With capacity 3 and count 3 the answer is null.
T_CommodityLocator* C_StockList::pNextSlot(const char* pszFiller) {
    if (!m_pEntries || m_iCount >= m_iCapacity) {
        if (!m_bCutTraced) {
            m_bCutTraced = true;
            iBugOut(0, "[C_StockList] %s 超過容量[%d], 其餘不列入", pszFiller, m_iCapacity);
        }
        return nullptr;
    }
    return &m_pEntries[static_cast<size_t>(m_iCount)];
}

void C_StockList::vAppendKindCode(uint16_t wKind, uint16_t wCode, const char* pszFiller) {
    if (T_CommodityLocator* p = pNextSlot(pszFiller)) {
        // The slot can still hold an older entry, since the file loaders reset only the count.
        p->vClear();
        p->vSetKindCode(wKind, wCode);
        ++m_iCount;
    }
}

void C_StockList::vAppendKey(const T_StockInfoKeys& k, const char* pszFiller) {
    if (T_CommodityLocator* p = pNextSlot(pszFiller)) {
        p->vClear();
        p->vSetKey(k);
        if (k.bIsDynamic()) p->iRow = 0;
        ++m_iCount;
    }
}

// Orders the first m_iCount slots and leaves the rest alone. std::sort is not stable, so entries
// with equal codes come in no fixed order, and m_iCurIndex may point at another commodity
// afterwards.
void C_StockList::vSort() {
    if (!m_pEntries || m_iCount < 2) return;
    std::sort(m_pEntries.get(), m_pEntries.get() + m_iCount, [](const T_CommodityLocator& a, const T_CommodityLocator& b) {
        return N_ApKernel::iCompareLocatorCodes(a, b) < 0;
    });
}

// Appends to what the list holds, so callers run vClear first; that also empties m_vPushKeys,
// which then collects the keys of this fill alone.
void C_StockList::vFillRecords(const std::vector<int32_t>& vRecords, bool bSkipCategory, E_Push ePush,
                               size_t uMaxRows, const char* pszFiller) {
    I_ListNameTable& t = rListNameTable();
    // The time is read once, so all rows are judged against the same moment.
    const int64_t llNow = N_Platform::llGetUnixTime();
    size_t uSeen = 0;
    for (int32_t iRecord : vRecords) {
        // The limit counts records looked at, skipped ones included. With uMaxRows 3 and records
        // -1, 5, 6, 7 the loop examines -1, 5 and 6 and stops before 7.
        if (uSeen++ >= uMaxRows) break;
        if (iRecord < 0) continue;
        T_ListNameRecord r;
        if (!t.bGetRecord(iRecord, r)) continue;
        int64_t llCut = 0;
        // A record without a cut-off time stays, and so does one whose cut-off equals the current
        // second; only an earlier cut-off drops it.
        if (t.bGetCutOffTime(iRecord, llCut) && llCut < llNow) continue;
        if (bSkipCategory && t.bIsCategoryStock(r.sCode)) continue;
        // Only kind 2 is registered for push. kWithSector also demands a sector code, so a prefix
        // load with an empty code registers nothing.
        if (r.byKind == 2 && (ePush == E_Push::kAll || (ePush == E_Push::kWithSector && m_szSectorCode[0]))) {
            T_StockInfoKeys k;
            vSetCommodityKey(k, 2, r.wCode);
            m_vPushKeys.push_back(k);
        }
        vAppendKindCode(r.byKind, r.wCode, pszFiller);
    }
    // Registered in one call after the loop, with the same vector that vClear and the destructor
    // later pass to unregister.
    if (!m_vPushKeys.empty()) rStockListServices().vRegisterCommodityList(m_vPushKeys);
    vSort();
}

void C_StockList::vLoadKind(int16_t nKind, bool bSkipCategoryStocks) {
    // Kinds 0 and 1 must each have at least one row. Otherwise the flag is raised and the method
    // leaves before vClear, so the list keeps its former contents.
    if (iGetOldKindCount(0) < 1 || iGetOldKindCount(1) < 1) {
        g_bNameTableBroken.store(true, std::memory_order_relaxed);
        return;
    }
    g_bNameTableBroken.store(false, std::memory_order_relaxed);
    vClear();
    m_iCurIndex = 0;
    int32_t iFirst = -1;
    const int32_t n = rListNameTable().iGetKindRange(nKind, &iFirst);
    std::vector<int32_t> v;
    // The range becomes consecutive record numbers: first 40 and count 3 give 40, 41, 42. A first
    // record below 0 gives an empty list.
    for (int32_t i = 0; i < n && iFirst >= 0; ++i) v.push_back(iFirst + i);
    // A whole market registers nothing for push.
    vFillRecords(v, bSkipCategoryStocks, E_Push::kNone, v.size(), "vLoadKind");
}

void C_StockList::iReload() {
    // With the name table loaded, a category of 0 or more takes precedence over the two-character
    // sector code.
    if (rListNameTable().bLoaded()) {
        if (m_iCategory >= 0) vLoadSectorByCategory();
        else vLoadSectorByPrefix();
        return;
    }
    int32_t iKind = 0;
    std::string sName;
    // An unknown sector code returns before vClear, so the entries on show stay.
    if (!bFindFixedSector(m_szSectorCode, iKind, sName)) return;
    vClear();
    m_iCurIndex = 0;
    const int32_t n = iGetOldKindCount(iKind);
    for (int32_t iRow = 0; iRow < n; ++iRow) {
        T_CommodityLocator t;
        t.vSetKindRow(iKind, iRow);
        const std::string sCode = t.sGetCode();
        // Matches the first two characters without regard to case. The casts matter because
        // toupper is undefined for negative char values, which bytes above 127 can be.
        if (sCode.size() < 2 || std::toupper(static_cast<unsigned char>(sCode[0])) != std::toupper(static_cast<unsigned char>(m_szSectorCode[0])) ||
            std::toupper(static_cast<unsigned char>(sCode[1])) != std::toupper(static_cast<unsigned char>(m_szSectorCode[1])))
            continue;
        if (!t.bIsValid()) continue;
        // With m_iAllCodes 0 only four-character codes pass, padded or not: "2330" and "2330  "
        // stay, "23301" and "233" are dropped.
        if (m_iAllCodes == 0 && !(sCode.size() == 4 || (sCode.size() > 4 && sCode[4] == ' '))) continue;
        if (T_CommodityLocator* p = pNextSlot("iReload")) {
            vCopySlot(*p, t);
            ++m_iCount;
        }
    }
}

void C_StockList::vLoadSectorByPrefix() {
    std::vector<int32_t> v;
    // The prefix is built before vClear and is at most two characters; strnlen shortens it when
    // the code holds fewer.
    rListNameTable().vCollectByCodePrefix(std::string(m_szSectorCode, strnlen(m_szSectorCode, 2)), v);
    vClear();
    m_iCurIndex = 0;
    // Looks at no more than m_iCapacity records, whereas the category load passes all of its
    // records and leaves the limit to pNextSlot.
    vFillRecords(v, m_iAllCodes == 0, E_Push::kWithSector, static_cast<size_t>(m_iCapacity), "vLoadSectorByPrefix");
}

void C_StockList::vLoadSectorByCategory() {
    if (m_iCategory < 0) return;
    std::vector<int32_t> v;
    rListNameTable().vCollectByCategory(m_iCategory, v);
    vClear();
    m_iCurIndex = 0;
    vFillRecords(v, m_iAllCodes == 0, E_Push::kAll, v.size(), "vLoadSectorByCategory");
}

// Lists the commodities that the kind-7 records link to, not the records themselves, and keeps
// them in table order without sorting.
void C_StockList::vLoadGroup7() {
    vClear();
    m_iCurIndex = 0;
    I_ListNameTable& t = rListNameTable();
    if (t.bLoaded()) {
        int32_t iFirst = -1;
        const int32_t n = t.iGetKindRange(7, &iFirst);
        std::set<uint16_t> seen;
        for (int32_t i = 0; i < n && iFirst >= 0; ++i) {
            T_ListNameRecord r;
            // The insert stands last, so a code counts as seen only when its record was read and
            // its link kind is not 4. Duplicates are judged by code alone and the first one wins:
            // link codes 5, 5, 9 give two entries.
            if (!t.bGetRecord(iFirst + i, r) || r.byLinkKind == 4 || !seen.insert(r.wLinkCode).second) continue;
            vAppendKindCode(r.byLinkKind, r.wLinkCode, "vLoadGroup7");
        }
        return;
    }
    // The old kind-7 table, without the duplicate test.
    N_ApKernel::I_StockNameDirectory& d = N_ApKernel::rStockNameDirectory();
    const int32_t n = iGetOldKindCount(7);
    for (int32_t i = 0; i < n; ++i) {
        N_ApKernel::T_NameEntry e;
        if (!d.bGetOldByKindRow(7, i, e) || e.byLinkKind == 4) continue;
        vAppendKindCode(e.byLinkKind, e.wLinkCode, "vLoadGroup7");
    }
}

void C_StockList::vLoadCollected(uint8_t byMarket, int32_t iMode) {
    std::vector<T_StockInfoKeys> v;
    // Fetched before the list is emptied; an empty result leaves an empty list.
    rStockListServices().bCollectCommodities(byMarket, iMode, v);
    vClear();
    m_iCurIndex = 0;
    for (const T_StockInfoKeys& k : v) vAppendKey(k, "vLoadCollected");
}

void C_StockList::vLoadKernel(const char* pszKernel) {
    std::vector<T_StockInfoKeys> v;
    rStockListServices().vKernelKeys(pszKernel, v);
    vClear();
    m_iCurIndex = 0;
    // The kernel's name doubles as the filler name in the capacity trace.
    for (const T_StockInfoKeys& k : v) vAppendKey(k, pszKernel);
}

void C_StockList::vLoadIntlFinance() { vLoadKernel("國際金融"); }
void C_StockList::vLoadSpreads() { vLoadKernel("價差"); }

void C_StockList::vSetLocators(const std::vector<T_CommodityLocator>& v) {
    vClear();
    for (const T_CommodityLocator& t : v)
        if (T_CommodityLocator* p = pNextSlot("vSetLocators")) {
            vCopySlot(*p, t);
            ++m_iCount;
        }
}

// A null pointer or a count below 1 leaves the list as it was. pKeys must not point into this
// list's own slots or m_vPushKeys, because vClear wipes both before the keys are read. m_iCurIndex
// is not reset.
void C_StockList::vSetKeys(const T_StockInfoKeys* pKeys, int32_t iCount) {
    if (!pKeys || iCount < 1) return;
    vClear();
    for (int32_t i = 0; i < iCount; ++i) vAppendKey(pKeys[i], "vSetKeys");
}

// All codes share the one kind. True means the input was accepted, even when the capacity cut some
// of the codes.
bool C_StockList::bSetCodeWords(const uint16_t* pCodes, int32_t iCount, int16_t nKind) {
    if (!pCodes || iCount < 1) return false;
    vClear();
    for (int32_t i = 0; i < iCount; ++i) vAppendKindCode(static_cast<uint16_t>(nKind), pCodes[i], "bSetCodeWords");
    return true;
}

bool C_StockList::bIsTaskListName(const char* pszName) {
    return pszName && ::strcasecmp(pszName, "USERPOP2.DAT") == 0;
}

namespace {

// SYSTEM\USERPOP2.DAT as 4-byte records (kind word, code word).
bool bReadTaskList(std::vector<std::pair<uint16_t, uint16_t>>& v) {
    v.clear();
    const std::string sPath = sTaskFile("USERPOP2.DAT");
    FILE* f = N_Platform::pOpenFile(sPath, "rb");
    if (!f) return false;
    std::string s;
    char ab[4096];
    size_t n = 0;
    while ((n = std::fread(ab, 1, sizeof ab, f)) > 0 && s.size() <= (1u << 20)) s.append(ab, n);
    std::fclose(f);
    // The read loop gives up soon after 1 MiB, so a larger file shows here as a size above the
    // limit. A 10-byte file is refused as a whole; its two complete records are not used.
    if (s.size() % 4 != 0 || s.size() > (1u << 20)) {
        iBugOut(0, "[C_StockList] %s 長度[%d]不是 4 的倍數, 不讀", sPath.c_str(), static_cast<int>(s.size()));
        sKeepDamagedCopy(sPath, "讀取不完整");
        return false;
    }
    for (size_t i = 0; i < s.size(); i += 4) {
        const auto* p = reinterpret_cast<const unsigned char*>(s.data() + i);
        // Low byte first: the bytes 02 00 39 30 give kind 2 and code 0x3039, which is 12345.
        // Reading through unsigned char avoids sign extension of bytes above 127.
        v.emplace_back(static_cast<uint16_t>(p[0] | p[1] << 8), static_cast<uint16_t>(p[2] | p[3] << 8));
    }
    return true;
}

bool bWriteTaskList(const std::string& sBytes) {
    const std::string sPath = sTaskFile("USERPOP2.DAT");
    // A file of records the reader could not take is kept aside first.
    std::error_code ecSize;
    const auto uSize = std::filesystem::file_size(N_Platform::sNativePath(sPath), ecSize);
    // The same size rule as in bReadTaskList. If the odd file cannot be set aside, nothing is
    // written and it stays in place. A missing file sets ecSize and skips the test.
    if (!ecSize && (uSize % 4 != 0 || uSize > (1u << 20)) && !bDamagedFileSetAside(sPath, "讀取不完整")) return false;
    // The bytes go to a temporary file that is then renamed over the real one, so a failed write
    // leaves the previous list intact.
    const std::string sTemp = sPath + ".tmp";
    FILE* f = N_Platform::pOpenFile(sTemp, "wb");
    // An empty list is valid and produces a file of length 0, which the reader accepts as no
    // records.
    bool bOk = f && (sBytes.empty() || std::fwrite(sBytes.data(), 1, sBytes.size(), f) == sBytes.size());
    // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed write.
    if (f && std::fclose(f) != 0) bOk = false;
    std::error_code ec;
    if (bOk) {
        std::filesystem::rename(N_Platform::sNativePath(sTemp), N_Platform::sNativePath(sPath), ec);
        bOk = !ec;
    }
    if (!bOk) {
        std::filesystem::remove(N_Platform::sNativePath(sTemp), ec);
        iBugOut(0, "[C_StockList] %s 寫入失敗", sPath.c_str());
    }
    return bOk;
}

}  // namespace

bool C_StockList::bLoadFile(const char* pszName, bool bPush) {
    if (bIsTaskListName(pszName)) {
        // Set before the read, so a failed read leaves this list empty. For other names a failed
        // bLoad returns with the entries still in place.
        m_iCount = 0;
        std::vector<std::pair<uint16_t, uint16_t>> v;
        if (!bReadTaskList(v)) return false;
        for (const auto& [wKind, wCode] : v) vAppendKindCode(wKind, wCode, "USERPOP2.DAT");
        return true;
    }
    m_File.m_byPush = bPush ? 1 : 0;
    if (!pszName || !m_File.bLoad(-1, pszName)) return false;
    vBuildRecords();
    return true;
}

// Turns the keys of m_File into entries and may change m_iListType on the way. When the keys
// cannot be expanded, the list ends up empty.
void C_StockList::vBuildRecords() {
    m_iCount = 0;
    m_bCutTraced = false;
    std::vector<T_StockInfoKeys> vKeys;
    if (!m_File.bExpandKeys(vKeys)) return;
    std::vector<T_StockInfoKeys> vEmerging, vSectors;
    rStockListServices().vKernelKeys("興櫃", vEmerging);
    rStockListServices().vKernelKeys("新大盤類股", vSectors);
    // Only the code word is kept, so a key of any kind whose code matches one of these counts as a
    // member.
    std::set<uint16_t> emergingCodes;
    for (const T_StockInfoKeys& k : vEmerging) emergingCodes.insert(k.wCode());
    for (const T_StockInfoKeys& k : vKeys) {
        T_CommodityLocator* p = pNextSlot("vBuildRecords");
        if (!p) break;
        const bool bSector = std::any_of(vSectors.begin(), vSectors.end(), [&](const T_StockInfoKeys& s) { return bKeysEqual(s, k); });
        // These keys enter without the list-type step and without the row test below.
        if (emergingCodes.count(k.wCode()) || bSector || k.wKind() == 95) {
            p->vClear();
            p->vSetKey(k);
            ++m_iCount;
            continue;
        }
        // Each key that gets here can change the type, so the last one decides. Starting at 5, a
        // dynamic key makes it 11, a key of kind 112 makes it 31 and a plain key brings it back to
        // 5. A plain key leaves 33 as it is, and types outside this group do not change.
        if (m_iListType == 5 || m_iListType == 8 || m_iListType == 11 || m_iListType == 31 || m_iListType == 33) {
            if (k.bIsDynamic()) {
                if (m_iListType != 8) m_iListType = 11;
            } else if (k.wKind() == 112) {
                // Like every other rule here, a type 8 stays 8.
                if (m_iListType != 8) m_iListType = 31;
            } else if (m_iListType != 33 && m_iListType != 8) {
                m_iListType = 5;
            }
        }
        p->vClear();
        p->vSetKey(k);
        if (k.bIsDynamic()) p->iRow = 0;
        const int32_t iKind = k.bIsDynamic() ? 4 : k.wKind();
        // A key with a nonzero byte 3, code 0 or kind 112 is taken without a row test. Others need
        // a row inside the old table of their kind: with 900 rows, row 899 is kept and row 900 is
        // dropped.
        const bool bCounts = k.abyKey[3] != 0 || k.wCode() == 0 || k.wKind() == 112 ||
                             (p->iRow >= 0 && p->iRow < iGetOldKindCount(iKind));
        if (bCounts) {
            ++m_iCount;
        } else {
            // A stale key leaves no gap: its slot is reused by the next one.
            p->vClear();
            p->iRow = N_ApKernel::iFindStockRow(0, 0);
        }
    }
}

bool C_StockList::bSaveFile(const char* pszName) {
    if (!pszName) return false;
    if (bIsTaskListName(pszName)) {
        std::string s;
        for (int32_t i = 0; i < m_iCount; ++i) {
            const T_StockInfoKeys& k = m_pEntries[static_cast<size_t>(i)].tKey;
            // The entry is skipped and traced while the rest are still written, so the result
            // speaks for the file write and not for completeness.
            if (k.bIsNewForm() || k.bIsDynamic()) {
                iBugOut(0, "[C_StockList] USERPOP2.DAT 不存新式期貨代碼[%d]", static_cast<int>(i));
                continue;
            }
            const uint16_t w[2] = {k.wKind(), k.wCode()};
            // Kind then code, each low byte first, which is the layout bReadTaskList takes apart.
            for (uint16_t x : w) {
                s.push_back(static_cast<char>(x & 0xFF));
                s.push_back(static_cast<char>(x >> 8));
            }
        }
        return bWriteTaskList(s);
    }
    std::vector<T_StockInfoKeys> v;
    for (int32_t i = 0; i < m_iCount; ++i) v.push_back(m_pEntries[static_cast<size_t>(i)].tKey);
    // A separate file object does the saving, so the data set loaded in m_File is not replaced by
    // the entries.
    C_StockListFile f;
    f.m_sListName = pszName;
    f.vSetGroupKeys(v);
    return f.bSave(pszName);
}

bool C_StockList::bSaveFileFor(const char* pszName, int32_t iWindow) {
    if (!pszName) return false;
    std::vector<T_StockInfoKeys> v;
    for (int32_t i = 0; i < m_iCount; ++i) v.push_back(m_pEntries[static_cast<size_t>(i)].tKey);
    C_StockListFile f;
    f.m_sListName = pszName;
    f.vSetGroupKeysFor(v, iWindow);
    return f.bSaveFor(iWindow, pszName);
}

bool C_StockList::bReadDataSet(const char* pszPath) {
    std::error_code ec;
    // A missing file is noticed before the clear, so the data set already loaded survives. The
    // entries themselves are not rebuilt here.
    if (!pszPath || !std::filesystem::exists(N_Platform::sNativePath(pszPath), ec)) return false;
    m_File.m_tDataSet.vClear();
    return bLoadUserDataSetFile(pszPath, m_File.m_tDataSet);
}

bool C_StockList::bGetSectorTitle(char* pszOut) {
    if (!pszOut) return false;
    // From here on a false result leaves an empty string in the caller's buffer.
    pszOut[0] = '\0';
    I_ListNameTable& t = rListNameTable();
    if (t.bLoaded()) {
        if (m_iCategory >= 0) {
            if (m_iCategory >= t.iCategoryCount()) return false;
            const std::string s = t.sCategoryName(m_iCategory).substr(0, 6);
            std::snprintf(pszOut, 20, "%s", s.c_str());
            return true;
        }
        char ac[12] = {};
        std::memcpy(ac, m_szSectorCode, strnlen(m_szSectorCode, 2));
        // The second conversion is tried only when the first one reports failure. ac starts zeroed
        // and takes at most two characters, so it is terminated.
        if (!bToDisplayCode(ac, 10, 1)) bConvertLetterCode(ac, 1);
        std::snprintf(pszOut, 20, "%s類股", ac);
        return true;
    }
    int32_t iKind = 0;
    std::string sName;
    if (!bFindFixedSector(m_szSectorCode, iKind, sName) || sName.size() < 4) return false;
    std::string s;
    // For kind 0 the name is spread with two spaces: 2 + 2 + 2 bytes make 6, which with the
    // terminator fill the 7 that snprintf may write below.
    if (iKind == 0) s = sName.substr(0, 2) + "  " + sName.substr(2, 2);
    else s = sName.substr(0, 4) + (iKind == 1 ? "櫃" : "二");
    std::snprintf(pszOut, 7, "%s", s.c_str());
    return true;
}

bool C_StockList::vSetMarketCode(const T_CommodityLocator& t) {
    if (!t.bIsValid()) return false;
    // Clearing all three bytes keeps the terminator behind the two characters copied at most:
    // "2330" leaves "23". An invalid locator returns earlier and keeps the old code.
    std::memset(m_szSectorCode, 0, sizeof m_szSectorCode);
    const std::string s = t.sGetCode();
    std::memcpy(m_szSectorCode, s.data(), std::min<size_t>(s.size(), 2));
    return true;
}

// Moves m_iCurIndex to the first entry with the same key. It stays where it was when nothing
// matches, when the row is negative, or when a key that is not dynamic has kind 8 or above.
void C_StockList::vSeekKey(const T_CommodityLocator& t) {
    if (t.iRow < 0 || !(t.tKey.bIsDynamic() || t.tKey.wKind() < 8)) return;
    for (int32_t i = 0; i < m_iCount; ++i)
        if (bKeysEqual(m_pEntries[static_cast<size_t>(i)].tKey, t.tKey)) {
            m_iCurIndex = i;
            return;
        }
}

void iGetKernelItems(std::vector<T_StockInfoKeys>& vKeys) {
    vKeys.clear();
    rStockListServices().vKernelKeys("國際金融", vKeys);
}
