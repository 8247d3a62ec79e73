/*
 * Declares the template's records and the class that owns them. Calls are added first, then
 * vPrepareFunTable orders the tables, after which the accessors give a runnable layout. The
 * accessors return references into the template, so adding, clearing or reading an archive changes
 * what they show.
 */
#pragma once
// A compiled template: a top-level call linked with every group formula,
// library function, indicator and raw series it reaches, laid out as flat
// tables in evaluation order. Per-stock execution states run it.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "formula/FmaGroup.h"
#include "formula/FmaResolver.h"

#pragma pack(push, 1)
// Packed because the archive stores it byte for byte; a changed field changes the format.
struct TFunctionEntry {
    TFunctionRef tRef;
    int32_t iKind = 0;  // kEntryFormula, kEntryRaw, kEntryUtl, kEntryTek
    // The function number for a library call, an expression index for a formula or indicator;
    // copied from the priority entry by vPrepareFunTable.
    int32_t iCode = 0;
};
struct TPriorityEntry {
    TFunctionRef tRef;
    int32_t iCode = 0;
    // Row in the function table, set by vPrepareFunTable.
    int32_t iFunIndex = 0;
    int32_t iPriority = 0;
};
#pragma pack(pop)
// Both sizes imply a 163-byte reference: 163 + 2 * 4 = 171 and 163 + 3 * 4 = 175.
static_assert(sizeof(TFunctionEntry) == 171);
static_assert(sizeof(TPriorityEntry) == 175);

class CTemplate {
public:
    CTemplate();
    explicit CTemplate(const std::string& sFolder);

    bool bAddFunction(const char* pszNamespace, const char* pszName, uint8_t cPeriodKind, uint8_t cMultiplier,
                      const TNode* pArgs);
    void vClear();
    void vPrepareFunTable();
    void vAddBaseSeries();
    const char* szGetErrorText();

    void vWriteArchive(std::ostream& s) const;
    void vReadArchive(std::istream& s);

    CFmaResolver& rResolver() { return m_tResolver; }
    const std::vector<TFunctionEntry>& vFunTable() const { return m_vectFunTable; }
    const std::vector<TPriorityEntry>& vPriorityTable() const { return m_vectPriorityTable; }
    const std::vector<TFunctionRef>& vStockTable() const { return m_vStockTable; }
    const std::vector<std::vector<TNode>>& vExpressions() const { return m_vExpressions; }
    int32_t iResultKind() const { return m_iResultKind; }
    // A row of the stock table when the kind is kEntryRaw, otherwise of the function table; -1
    // when there is no result.
    int32_t iResultIndex() const { return m_iResultIndex; }
    int32_t iErrorCode() const { return m_iError; }
    const TFunctionRef& tFailedRef() const { return m_tFailed; }
    bool bNeedPrepare() const { return m_cNeedPrepare != 0; }

private:
    bool bResolve(TFunctionRef ref, int iLevel);
    bool bResolveStock(const TFunctionRef& ref, int iLevel);
    bool bResolveUtl(const TFunctionRef& ref, int iLevel);
    bool bResolveTek(const TFunctionRef& ref, int iLevel);
    bool bResolveGroup(const TFunctionRef& ref, int iLevel);
    void vLink(TNode& element, const TFunctionRef& caller, std::vector<TFunctionRef>& refs, int iDepth);
    void vRaise(int32_t iFun, int32_t iDepth);
    uint32_t uFindOrAddFun(const TFunctionRef& ref, int32_t iKind);
    uint32_t uFindOrAddPriority(const TFunctionRef& ref);
    uint32_t uFindOrAddStock(const TFunctionRef& ref);
    uint32_t uFindOrAddExpr(const std::vector<TNode>& expr);
    void vFail(int iCode, const TFunctionRef& ref);
    bool bIndexesValid() const;

    std::vector<TFunctionEntry> m_vectFunTable;
    std::vector<TPriorityEntry> m_vectPriorityTable;
    std::vector<TFunctionRef> m_vStockTable;
    std::vector<std::vector<TNode>> m_vExpressions;
    // Has two uses: while linking, the table row for each reference of the current formula, or -1;
    // while raising priorities, the functions on the current path.
    std::vector<int32_t> m_vLinkMap;
    // References being resolved now, outermost first.
    std::vector<TFunctionRef> m_vResolving;
    CFmaResolver m_tResolver;
    int32_t m_iError = 0;
    TFunctionRef m_tFailed;
    uint8_t m_cNeedPrepare = 1;
    // Backs the pointer that szGetErrorText returns.
    char m_szError[255] = {};
    int32_t m_iResultKind = -1;
    int32_t m_iResultIndex = -1;
};

// Names and period of a call, with no commodity, date or time.
TFunctionRef tMakeFunctionRef(const char* pszNamespace, const char* pszName, uint8_t cPeriodKind, uint8_t cMultiplier,
                              const TNode* pArgs);
