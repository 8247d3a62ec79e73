/*
 * Gathers the commodity keys of two kernels, puts them in the order of the futures mapping table
 * and turns them into commodities or contract names. Keys and mapping rows meet in a common route
 * text, built by sRouteIndex and matched by bOrderByMapping and bMergeByMapping. C_CommoditySet
 * keeps both key lists from its construction for membership tests, but collects afresh into
 * m_vWork for every request. The rest resolves market index codes for the locator, builds file
 * paths for commodities and measures deadlines in ticks.
 */
#include "kernel/CommoditySet.h"

#include "feed/TickReqManger.h"
#include "foundation/FolderUtil.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/ContractName.h"
#include "kernel/StockNameDirectory.h"
#include "kernel/Kernel.h"
#include "kernel/TARNKernel.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/MappingTable.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace {

constexpr const char* kTfe = "台指";
constexpr const char* kTwi = "摩根";

// Key byte 3 and the index as upper-case hex: 0x1A and 0x02BC give "1A,02BC". Mapping rows must
// have exactly this shape to match.
std::string sRouteIndex(const T_StockInfoKeys& k) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02X,%04X", k.abyKey[3], k.wIndex());
    return sz;
}

// Mapping rows are compared as the keys' texts are written: upper case.
std::string sRow(const std::string& s) { return N_Platform::sBig5Upper(s); }

// The result can still be null when the global list is not set, so callers check it.
const N_ApKernel::C_ApKernel* pKernelList(const N_ApKernel::C_ApKernel* p) { return p ? p : g_pTARNKernel; }

struct T_MappingRows {
    std::vector<std::string> vIndex, vStock;
};

// A table that can't be loaded gives empty rows, which bOrderByMapping handles as cases of their
// own.
T_MappingRows tReadMapping() {
    T_MappingRows t;
    C_MappingTable m;
    if (m.bLoad()) {
        m.iGetIndexFuturesMap(t.vIndex);
        m.iGetStockFuturesMap(t.vStock);
    }
    return t;
}

bool bCollect(const char* pszKernel, std::vector<T_StockInfoKeys>& v, bool bGeneric, int iMode,
              const N_ApKernel::C_ApKernel* pKernels) {
    std::vector<T_StockInfoKeys> vKeys;
    vGetKernelKeys(pKernelList(pKernels), pszKernel, vKeys, bGeneric);
    const T_MappingRows t = tReadMapping();
    return bOrderByMapping(vKeys, t.vIndex, t.vStock, iMode, v);
}

}  // namespace

// Appends to v without clearing it, and an unknown kernel adds nothing. With bGeneric set, only
// keys whose first byte is 0, 0xFE or 0xFF pass.
void vGetKernelKeys(const N_ApKernel::C_ApKernel* pKernels, const char* pszKernel, std::vector<T_StockInfoKeys>& v,
                    bool bGeneric) {
    N_ApKernel::C_Kernel* p = pKernels ? pKernels->pFindKernel(pszKernel) : nullptr;
    if (!p) return;
    std::vector<T_StockInfoKeys> vAll;
    p->vGetAllKeys(vAll, "", "");
    for (const T_StockInfoKeys& k : vAll) {
        const uint8_t byMonth = k.abyKey[0];
        if (!bGeneric || byMonth == 0 || byMonth == 0xFE || byMonth == 0xFF) v.push_back(k);
    }
}

void vGetKernelNameIDs(const N_ApKernel::C_ApKernel* pKernels, const char* pszKernel, std::vector<T_NameID>& v) {
    v.clear();
    N_ApKernel::C_Kernel* p = pKernelList(pKernels) ? pKernelList(pKernels)->pFindKernel(pszKernel) : nullptr;
    if (p) p->vGetAllNameIDs(v, nullptr, nullptr);
}

// Take routes 01,0001 to 01,0003 with the index row "01,0002". Index mode gives the second key;
// stock mode gives the first and third, or just the third if the stock rows hold only "01,0003".
// Results are appended to vOut.
bool bOrderByMapping(const std::vector<T_StockInfoKeys>& vKeys, const std::vector<std::string>& vIndexRows,
                     const std::vector<std::string>& vStockRows, int iMode, std::vector<T_StockInfoKeys>& vOut) {
    if (iMode == COLLECT_ALL || (iMode == COLLECT_INDEX_FUTURES && vIndexRows.empty())) {
        vOut.insert(vOut.end(), vKeys.begin(), vKeys.end());
        return true;
    }
    // Stock futures are what remains after the index rows are taken out, so without index rows
    // they can't be told apart.
    if (iMode == COLLECT_STOCK_FUTURES && vIndexRows.empty()) return false;
    // Keys with the same route keep the order in which the kernel listed them, because a multimap
    // inserts equal keys behind each other.
    std::multimap<std::string, T_StockInfoKeys> m;
    for (const T_StockInfoKeys& k : vKeys) m.emplace(sRouteIndex(k), k);
    for (const std::string& sRowText : vIndexRows) {
        auto [b, e] = m.equal_range(sRow(sRowText));
        if (iMode == COLLECT_INDEX_FUTURES)
            for (auto it = b; it != e; ++it) vOut.push_back(it->second);
        // Removing the matches keeps a repeated row from giving its keys twice, and in stock mode
        // it is what takes the index futures out.
        m.erase(b, e);
    }
    if (iMode == COLLECT_STOCK_FUTURES) {
        if (vStockRows.empty()) {
            for (const auto& [s, k] : m) vOut.push_back(k);
        } else {
            for (const std::string& sRowText : vStockRows) {
                auto [b, e] = m.equal_range(sRow(sRowText));
                for (auto it = b; it != e; ++it) vOut.push_back(it->second);
                m.erase(b, e);
            }
        }
    }
    return true;
}

// vOut is cleared first, so it must not be one of the input lists. Stock mode takes vTfe alone.
// Index mode sorts both lists together by the mapping rows, with vTfe ahead on equal routes, and
// drops keys whose route has no row.
bool bMergeByMapping(const std::vector<T_StockInfoKeys>& vTfe, const std::vector<T_StockInfoKeys>& vTwi,
                     const std::vector<std::string>& vIndexRows, int iMode, std::vector<T_StockInfoKeys>& vOut) {
    vOut.clear();
    if (iMode == COLLECT_STOCK_FUTURES) {
        vOut = vTfe;
    } else if (iMode == COLLECT_ALL || vIndexRows.empty()) {
        vOut = vTfe;
        vOut.insert(vOut.end(), vTwi.begin(), vTwi.end());
    } else {
        std::multimap<std::string, T_StockInfoKeys> m;
        for (const T_StockInfoKeys& k : vTfe) m.emplace(sRouteIndex(k), k);
        for (const T_StockInfoKeys& k : vTwi) m.emplace(sRouteIndex(k), k);
        for (const std::string& s : vIndexRows) {
            auto [b, e] = m.equal_range(sRow(s));
            for (auto it = b; it != e; ++it) vOut.push_back(it->second);
        }
    }
    return true;
}

bool bCollectTfeKeys(std::vector<T_StockInfoKeys>& v, bool bGeneric, int iMode, const N_ApKernel::C_ApKernel* p) {
    return bCollect(kTfe, v, bGeneric, iMode, p);
}

bool bCollectTwiKeys(std::vector<T_StockInfoKeys>& v, bool bGeneric, int iMode, const N_ApKernel::C_ApKernel* p) {
    return bCollect(kTwi, v, bGeneric, iMode, p);
}

// v is replaced, not extended. In COLLECT_ALL mode the result is true even when no key was found,
// so callers have to look at v as well.
bool bCollectCommodities(std::vector<T_StockInfoKeys>& v, bool bGeneric, int iMode,
                         const N_ApKernel::C_ApKernel* p) {
    std::vector<T_StockInfoKeys> vTfe, vTwi;
    const bool bTfe = bCollectTfeKeys(vTfe, bGeneric, iMode, p);
    const bool bTwi = bCollectTwiKeys(vTwi, bGeneric, iMode, p);
    bMergeByMapping(vTfe, vTwi, tReadMapping().vIndex, iMode, v);
    return bTfe || bTwi;
}

// The two lists are a snapshot: keys that the kernels gain later are not seen by bIsTfeKey and
// bIsTwiKey.
C_CommoditySet::C_CommoditySet(const N_ApKernel::C_ApKernel* pKernels) : m_pKernels(pKernelList(pKernels)) {
    bCollectTfeKeys(m_vTfe, false, COLLECT_ALL, m_pKernels);
    bCollectTwiKeys(m_vTwi, false, COLLECT_ALL, m_pKernels);
}

bool C_CommoditySet::bIsTfeKey(const T_StockInfoKeys& k) const {
    for (const T_StockInfoKeys& t : m_vTfe)
        if (t == k) return true;
    return false;
}

bool C_CommoditySet::bIsTwiKey(const T_StockInfoKeys& k) const {
    for (const T_StockInfoKeys& t : m_vTwi)
        if (t == k) return true;
    return false;
}

// Callers fill m_vWork inside the call that supplies bOk, so it is complete before this body reads
// it. Commodities are appended to v, and an empty work list counts as failure.
bool C_CommoditySet::bToCommodities(bool bOk, std::vector<C_Commodity>& v) {
    if (!bOk || m_vWork.empty()) return false;
    for (const T_StockInfoKeys& k : m_vWork) v.emplace_back(k);
    return true;
}

bool C_CommoditySet::bCollect(std::vector<C_Commodity>& v, int iType) {
    if (iType == 4) return bCollectKind4(v);
    if (iType == 3) return bCollectKind3(v);
    return false;
}

bool C_CommoditySet::bCollectKind4(std::vector<C_Commodity>& v) {
    if (!m_pKernels) return false;
    // Needed because the collecting functions append; the keys of the previous request would
    // otherwise come back.
    m_vWork.clear();
    return bToCommodities(bCollectTfeKeys(m_vWork, false, COLLECT_INDEX_FUTURES, m_pKernels), v);
}

bool C_CommoditySet::bCollectKind3(std::vector<C_Commodity>& v) {
    if (!m_pKernels) return false;
    m_vWork.clear();
    return bToCommodities(bCollectTwiKeys(m_vWork, false, COLLECT_INDEX_FUTURES, m_pKernels), v);
}

bool C_CommoditySet::bCollectOther(std::vector<C_Commodity>& v) {
    if (!m_pKernels) return false;
    m_vWork.clear();
    return bToCommodities(bCollectCommodities(m_vWork, false, COLLECT_ALL, m_pKernels), v);
}

// Each contract name is built in place at the end of v and taken off again when its key can't be
// resolved: three keys with one unresolved add two entries. The reserve beforehand keeps the
// elements from moving during the loop. True means at least one was resolved.
bool C_CommoditySet::bCollectContracts(std::vector<C_ContractName>& v) {
    I_KernelRecordLink* pLink = m_pRecordLink ? m_pRecordLink : pKernelRecordLink();
    if (!m_pKernels || !pLink) return false;
    m_vWork.clear();
    bCollectCommodities(m_vWork, false, COLLECT_ALL, m_pKernels);
    bool bAny = false;
    v.reserve(v.size() + m_vWork.size());
    for (const T_StockInfoKeys& k : m_vWork) {
        v.emplace_back();
        if (v.back().bFind(&k, pLink)) bAny = true;
        else v.pop_back();
    }
    return bAny;
}

// Cuts the text at 9 bytes and at the first blank, then accepts the entry only if its kind agrees.
// 0 stands for every failure, including tables that are not loaded.
uint16_t wCodeOfKindText(const char* pszText, uint16_t wKind) {
    N_ApKernel::I_StockNameDirectory& d = N_ApKernel::rStockNameDirectory();
    if (!pszText || !d.bLoaded()) return 0;
    std::string s(pszText, strnlen(pszText, 9));
    const size_t uBlank = s.find(' ');
    if (uBlank != std::string::npos) s.resize(uBlank);
    N_ApKernel::T_NameEntry e;
    return d.bFindByCode(s, e) && e.byKind == wKind ? e.wCode : 0;
}

void T_CommodityLocator::vSetMarketIndex(int32_t iType) {
    if (iType == 3 || iType == 4) {
        // The index commodities of those markets are resolved by their codes.
        const C_Commodity c(iType == 3 ? "9000" : "7000");
        // Without a key the locator keeps its earlier content.
        if (const T_StockInfoKeys* p = c.pGetKey()) vSetKey(*p);
        return;
    }
    const uint16_t wKind = static_cast<uint16_t>(iType);
    // A code missing from this kind comes back as 0, and the locator is then set to the kind with
    // code word 0.
    vSetKindCode(wKind, wCodeOfKindText(iType == 1 ? "4000" : "1000", wKind));
}

C_CommodityFilePath::C_CommodityFilePath(const std::string& sFolder, const char* pszExtension) {
    if (pszExtension) {
        m_sExtension = pszExtension;
        m_bExtension = true;
    }
    vSetFolder(sFolder);
}

// The cut at 259 bytes falls between Big5 characters, so no half character is left at the end.
void C_CommodityFilePath::vSetFolder(const std::string& sFolder) {
    std::string s = sFolder.substr(0, N_Platform::uBig5CutPos(sFolder, 259));
    // The last character (walked by Big5 character: a trail byte may be '\\').
    bool bEndsWithSeparator = false;
    // The Big5 character 功 is the bytes A5 5C, and 5C is also the backslash. Testing the last byte
    // alone would take a folder ending in it as already closed and add no separator.
    for (size_t i = 0; i < s.size();) {
        const size_t n = N_Platform::uBig5CharLen(s, i);
        bEndsWithSeparator = n == 1 && s[i] == '\\';
        i += n;
    }
    if (!s.empty() && !bEndsWithSeparator) s += '\\';
    // Every level under the data root; a name leaving it is refused there.
    std::string sNative;
    if (!s.empty() && N_Platform::bOutsidePath(s, sNative)) {
        std::error_code ec;
        // A failure lands in ec and is not passed on: the folder is stored whether or not it could
        // be created.
        std::filesystem::create_directories(sNative, ec);
    }
    m_sFolder = s;
}

// Year 255 selects the extension, if one was given. Any other year adds its last digit instead:
// 124 stands for 2024 and gives ".4", so years ten apart share a file name.
std::string C_CommodityFilePath::szGetPath(const std::string& sCodeText, uint8_t byYear) const {
    std::string s = m_sFolder + sCodeText;
    if (byYear == 255) {
        if (m_bExtension) s += m_sExtension;
    } else {
        s += '.';
        s += static_cast<char>('0' + (byYear + 1900) % 10);
    }
    return s;
}

std::string C_CommodityFilePath::szGetPath(const C_Commodity& c) const {
    char sz[21] = {};
    c.szGetCodeText(sz, sizeof sz);
    return szGetPath(sz, c.byYear());
}

// Text that doesn't name a valid commodity is joined to the folder as it is, without extension or
// year digit.
std::string C_CommodityFilePath::szAppendCommodityText(const std::string& sText) const {
    const C_Commodity c(sText.c_str(), T_StockInfoKeys{}, false);
    return c.bIsValid() ? szGetPath(c) : m_sFolder + sText;
}

// One unit adds 55 to the tick count, so 18 units end 990 ms after the start. dwEnd may wrap past
// zero along with the tick counter.
void vSetDeadline(T_Deadline& t, uint32_t dwUnits) {
    t.dwStart = N_Platform::dwGetTickCount();
    t.dwEnd = t.dwStart + dwUnits * 55u;
}

// The tick is read at the moment of the call, and the two-argument overload compares it with
// dwEnd; dwStart plays no part.
bool bDeadlinePassed(const T_Deadline& t) { return ::bDeadlinePassed(N_Platform::dwGetTickCount(), t.dwEnd); }
