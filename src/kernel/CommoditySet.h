#pragma once
// The keys of the two futures kernels, "台指" and "摩根", ordered by the
// mapping table (its index-futures and stock-futures rows), the set of
// both for membership tests, per-commodity history file paths and the
// 55 ms deadline record.
#include "feed/NameID.h"
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <string>
#include <vector>

class C_Commodity;
class C_ContractName;
class I_KernelRecordLink;

namespace N_ApKernel {
class C_ApKernel;
}

// Mode 0 index futures, 1 stock futures, 2 all.
enum : int { COLLECT_INDEX_FUTURES = 0, COLLECT_STOCK_FUTURES = 1, COLLECT_ALL = 2 };

// The named kernel's keys appended (generic: only months 0, 0xFE, 0xFF).
void vGetKernelKeys(const N_ApKernel::C_ApKernel* pKernels, const char* pszKernel, std::vector<T_StockInfoKeys>& v,
                    bool bGeneric);
// The vector emptied, then the named kernel's ID-and-name records.
void vGetKernelNameIDs(const N_ApKernel::C_ApKernel* pKernels, const char* pszKernel, std::vector<T_NameID>& v);
// A kernel's keys in the order of the mapping rows ("ROUTE,INDEX" texts of
// the index-futures and stock-futures tables); false for stock futures when
// the table has no index-futures rows.
bool bOrderByMapping(const std::vector<T_StockInfoKeys>& vKernelKeys, const std::vector<std::string>& vIndexRows,
                     const std::vector<std::string>& vStockRows, int iMode, std::vector<T_StockInfoKeys>& vOut);
// Both kernels: mode 1 "台指" only, mode 2 "台指" then "摩根", mode 0 by
// the index-futures rows over both.
bool bMergeByMapping(const std::vector<T_StockInfoKeys>& vTfe, const std::vector<T_StockInfoKeys>& vTwi,
                     const std::vector<std::string>& vIndexRows, int iMode, std::vector<T_StockInfoKeys>& vOut);

// The collectors over the kernel list and Mapping.TBL (null list: the
// kernel manager's).
bool bCollectTfeKeys(std::vector<T_StockInfoKeys>& v, bool bGeneric, int iMode,
                     const N_ApKernel::C_ApKernel* pKernels = nullptr);
bool bCollectTwiKeys(std::vector<T_StockInfoKeys>& v, bool bGeneric, int iMode,
                     const N_ApKernel::C_ApKernel* pKernels = nullptr);
bool bCollectCommodities(std::vector<T_StockInfoKeys>& v, bool bGeneric, int iMode,
                         const N_ApKernel::C_ApKernel* pKernels = nullptr);

class C_CommoditySet {
public:
    explicit C_CommoditySet(const N_ApKernel::C_ApKernel* pKernels = nullptr);
    bool bIsTfeKey(const T_StockInfoKeys& k) const;
    bool bIsTwiKey(const T_StockInfoKeys& k) const;
    // Type 4 index futures of "台指", type 3 of "摩根"; false otherwise.
    bool bCollect(std::vector<C_Commodity>& v, int iType);
    bool bCollectKind4(std::vector<C_Commodity>& v);
    bool bCollectKind3(std::vector<C_Commodity>& v);
    bool bCollectOther(std::vector<C_Commodity>& v);
    // A resolver for every key of both kernels that resolves; false without
    // kernels or a record link, or when none resolves.
    bool bCollectContracts(std::vector<C_ContractName>& v);
    // Null: the program's record link.
    void vSetRecordLink(I_KernelRecordLink* p) { m_pRecordLink = p; }

private:
    bool bToCommodities(bool bOk, std::vector<C_Commodity>& v);
    const N_ApKernel::C_ApKernel* m_pKernels;
    I_KernelRecordLink* m_pRecordLink = nullptr;
    std::vector<T_StockInfoKeys> m_vWork;
    std::vector<T_StockInfoKeys> m_vTfe;
    std::vector<T_StockInfoKeys> m_vTwi;
};

// A history folder ("DATA\", "MIN5N\" …) and the extension of files of
// commodities without a year selector.
class C_CommodityFilePath {
public:
    explicit C_CommodityFilePath(const std::string& sFolder, const char* pszExtension = nullptr);
    // Adds the trailing "\" and makes every level under the data root.
    void vSetFolder(const std::string& sFolder);
    // Folder + code text + (year selector 255: the extension; else "." and
    // the year's last digit).
    std::string szGetPath(const std::string& sCodeText, uint8_t byYear) const;
    std::string szGetPath(const C_Commodity& c) const;
    // The path of the commodity a code text names (market 0, no sector
    // codes); for a text that names none (a file name such as "ADL.DAT"),
    // the folder followed by the text.
    std::string szAppendCommodityText(const std::string& sText) const;
    const std::string& sFolder() const { return m_sFolder; }

private:
    std::string m_sFolder;
    std::string m_sExtension;
    bool m_bExtension = false;
};

// The code word of a code text (at most 9 characters, cut at the first
// blank) in a kind: that of its name-table record when the record is of
// the kind, else 0; 0 without a name table.
uint16_t wCodeOfKindText(const char* pszText, uint16_t wKind);

struct T_Deadline {
    uint32_t dwEnd = 0;
    uint32_t dwStart = 0;
};
// start = now, end = start + n x 55 ms.
void vSetDeadline(T_Deadline& t, uint32_t dwUnits);
bool bDeadlinePassed(const T_Deadline& t);
