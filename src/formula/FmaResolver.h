#pragma once
// Finds formula groups by namespace (in the search folders, the base folder
// or a bound table of group files), keeps them loaded, and gives a called
// formula's code with its references completed for the call.
#include <map>
#include <string>
#include <vector>

#include "formula/FmaGroup.h"

class C_DataSetTable;

class CFmaResolver {
public:
    enum { kErrNone = 0, kErrNoFile = 1, kErrUnreadable = 2, kErrNoFormula = 3 };

    CFmaResolver();

    void vSetSearchPath(const std::string& sFolder);
    void vAddSearchPath(const std::string& sFolder);
    // A table with a STRING column "FmaName" and a BINARY column "FmaData";
    // null unbinds. The table must outlive its binding.
    void vBindTable(C_DataSetTable* pTable);

    bool bFindGroupFile(const std::string& sNamespace, std::string& sFound);
    bool bResolveCode(const TFunctionRef& ref, std::vector<TNode>& nodes, std::vector<TFunctionRef>& refs);
    bool bResolveHeader(const std::string& sNamespace, const std::string& sName, TFmaHeader& header);

    int iErrorCode() const { return m_iError; }
    const TFunctionRef& tFailedRef() const { return m_tFailed; }
    size_t uCachedGroups() const { return m_mCache.size(); }
    void vEmptyCache() { m_mCache.clear(); }

private:
    CFmaGroup* pLoadedGroup(const std::string& sFound);

    std::string m_sBaseFolder = ".\\FORMULA\\";
    std::vector<std::string> m_vFolders;
    C_DataSetTable* m_pTable = nullptr;
    std::string m_sTableBytes;
    std::map<std::string, CFmaGroup> m_mCache;
    int m_iError = kErrNone;
    TFunctionRef m_tFailed;
};

// "stk", "tek" and "utl" name the raw series and the function libraries.
bool bIsLibraryNamespace(const char* pszNamespace);
