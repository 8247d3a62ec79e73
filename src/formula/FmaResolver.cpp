#include "formula/FmaResolver.h"

#include <cstring>

#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/FolderUtil.h"
#include "platform/Big5.h"

namespace {

std::string sWithBackslash(const std::string& s) {
    if (!s.empty() && N_Platform::uBig5FindLast(s, '\\') == s.size() - 1) return s;
    return s + "\\";
}

// Namespaces come from formula sources, decision files and downloaded
// groups: only a plain name may become part of a path.
bool bPlainGroupName(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (char c : {'\\', '/', ':'})
        if (N_Platform::uBig5Find(s, c) != std::string::npos) return false;
    return true;
}

}  // namespace

bool bIsLibraryNamespace(const char* p) {
    return iCompareFmaName(p, "stk") == 0 || iCompareFmaName(p, "tek") == 0 || iCompareFmaName(p, "utl") == 0;
}

CFmaResolver::CFmaResolver() = default;

void CFmaResolver::vSetSearchPath(const std::string& sFolder) {
    m_vFolders.assign(1, sWithBackslash(sFolder));
    m_mCache.clear();
}

void CFmaResolver::vAddSearchPath(const std::string& sFolder) {
    m_vFolders.push_back(sWithBackslash(sFolder));
    m_mCache.clear();
}

void CFmaResolver::vBindTable(C_DataSetTable* pTable) {
    m_pTable = pTable;
    m_sTableBytes.clear();
    m_mCache.clear();
}

bool CFmaResolver::bFindGroupFile(const std::string& sNamespace, std::string& sFound) {
    if (bIsLibraryNamespace(sNamespace.c_str())) return false;
    if (m_pTable) {
        const C_DataSetTableBody* b = m_pTable->pBody();
        if (!b) return false;
        const int iName = b->iFindColumn("FmaName"), iData = b->iFindColumn("FmaData");
        if (iName < 0 || iData < 0) return false;
        for (int r = b->iFirstRow(); r >= 0; r = b->iNextRow(r)) {
            const std::string* pName = b->pText(iName, r);
            if (!pName || iCompareFmaName(pName->c_str(), sNamespace.c_str()) != 0) continue;
            const std::vector<uint8_t>* pData = b->pBinary(iData, r);
            m_sTableBytes.assign(pData ? reinterpret_cast<const char*>(pData->data()) : "", pData ? pData->size() : 0);
            sFound = sNamespace;
            return true;
        }
        return false;
    }
    if (!bPlainGroupName(sNamespace)) return false;
    if (!m_vFolders.empty()) {
        for (const auto& f : m_vFolders) {
            const std::string c = f + sNamespace + ".FMA";
            if (bPathExists(c)) {
                sFound = c;
                return true;
            }
        }
        return false;
    }
    const std::string c = m_sBaseFolder + sNamespace + ".FMA";
    if (!bPathExists(c)) return false;
    sFound = c;
    return true;
}

CFmaGroup* CFmaResolver::pLoadedGroup(const std::string& sFound) {
    CFmaGroup& g = m_mCache[sFound];
    if (!g.bIsLoaded()) {
        const bool bOk = m_pTable ? g.bLoadMemory(m_sTableBytes) : g.bLoadFile(sFound);
        if (!bOk) return nullptr;
    }
    return &g;
}

bool CFmaResolver::bResolveCode(const TFunctionRef& ref, std::vector<TNode>& nodes, std::vector<TFunctionRef>& refs) {
    m_iError = kErrNone;
    std::string sFound;
    m_tFailed = ref;
    if (!bFindGroupFile(ref.szNamespace, sFound)) {
        m_iError = kErrNoFile;
        return false;
    }
    CFmaGroup* g = pLoadedGroup(sFound);
    if (!g) {
        m_iError = kErrUnreadable;
        return false;
    }
    if (!g->bGetFormulaCode(ref.szName, nodes, refs)) {
        m_iError = kErrNoFormula;
        return false;
    }
    for (auto& r : refs) {
        if (!bIsLibraryNamespace(r.szNamespace)) {
            if (!r.szNamespace[0]) std::memcpy(r.szNamespace, ref.szNamespace, sizeof r.szNamespace);
            TFmaHeader h;
            if (!bResolveHeader(r.szNamespace, r.szName, h)) return false;
            r.cBinding = h.cBinding;
            // A period-bound callee called without a period runs in its own.
            if (r.cPeriodKind == 0 && r.cBinding == 1) r.cPeriodKind = h.cPeriodKind, r.cPeriodCount = h.cPeriodCount;
        } else {
            r.cBinding = 0;
        }
        if (ref.szStock[0]) {
            std::memcpy(r.szStock, ref.szStock, 15);
            r.szStock[15] = 0;
        }
    }
    return true;
}

bool CFmaResolver::bResolveHeader(const std::string& sNamespace, const std::string& sName, TFmaHeader& header) {
    m_iError = kErrNone;
    std::string sFound;
    m_tFailed = TFunctionRef{};
    vCopyFmaName(m_tFailed.szName, 32, sName);
    if (!bFindGroupFile(sNamespace, sFound)) {
        vCopyFmaName(m_tFailed.szNamespace, 32, sNamespace);
        m_iError = kErrNoFile;
        return false;
    }
    vCopyFmaName(m_tFailed.szNamespace, 32, sFound);
    CFmaGroup* g = pLoadedGroup(sFound);
    if (!g) {
        m_iError = kErrUnreadable;
        return false;
    }
    if (!g->bGetFormulaHeader(sName.c_str(), header)) {
        m_iError = kErrNoFormula;
        return false;
    }
    return true;
}
