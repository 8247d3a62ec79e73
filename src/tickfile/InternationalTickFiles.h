#pragma once
// The day files of the international-index ("National") and
// foreign-exchange ("FChange") kernels: one file per kernel and day,
// holding every commodity's ticks; their key order and texts, the managers
// over them, and the loading of the two kernels' current-status files.
#include "tickfile/FixedFolderTickManager.h"
#include "tickfile/IndexTickFileFormat.h"

#include <cstring>
#include <string>

class C_DyCommodityTable;

namespace NTick::NKernel {

template <>
struct T_TickKeyOrder<N_ApKernel::N_Kernel::T_InternationalalTickKey> {
    bool operator()(const N_ApKernel::N_Kernel::T_InternationalalTickKey& a,
                    const N_ApKernel::N_Kernel::T_InternationalalTickKey& b) const {
        return N_ApKernel::N_Kernel::T_InternationalalTickKey::bLess(a, b);
    }
};
template <>
struct T_TickKeyOrder<N_ApKernel::N_Kernel::T_GlobalForeignExchangealTickKey>
    : T_TickKeyOrder<N_ApKernel::N_Kernel::T_InternationalalTickKey> {};

static_assert(sizeof(T_OneIndex<N_ApKernel::N_Kernel::T_InternationalalTickKey>) == 66);
static_assert(sizeof(T_TickQueueRecord<N_ApKernel::N_Kernel::T_InternationalalTickKey,
                                       N_ApKernel::N_Kernel::T_Internationalal_Tick>) == 86 &&
              sizeof(T_TickQueueRecord<N_ApKernel::N_Kernel::T_GlobalForeignExchangealTickKey,
                                       N_ApKernel::N_Kernel::T_GlobalForeignExchangeal_Tick>) == 86);

}  // namespace NTick::NKernel

namespace N_ApKernel::N_Kernel {

using T_GlobalTickFileSizes = NTick::NKernel::T_FixedTickFileSizes<kGlobalBlockSize, kGlobalTableCapacity>;
class C_InternationalStockTickRule : public T_GlobalTickFileSizes {
public:
    static constexpr const char* kFileWord = "National";
    static constexpr const char* kCurStatusFile = "GBF_Cur.dat";
};
class C_GlobalForeignExchangeStockTickRule : public T_GlobalTickFileSizes {
public:
    static constexpr const char* kFileWord = "FChange";
    static constexpr const char* kCurStatusFile = "GFE_Cur.dat";
};

// Found by argument lookup from the tick-file templates: the day folder
// from the key's date, the file word of the kernel whatever the key.
std::string sTickDayFolder(const T_InternationalalTickKey& k);
std::string sTickKeyText(const T_InternationalalTickKey& k);
inline std::string sTickKindWord(const T_InternationalalTickKey&) { return C_InternationalStockTickRule::kFileWord; }
inline std::string sTickKindWord(const T_GlobalForeignExchangealTickKey&) {
    return C_GlobalForeignExchangeStockTickRule::kFileWord;
}

// Zero-filled key of a symbol on a day, with its kernel's market word; the
// ID is cut to 39 characters so that its NUL always follows.
template <typename Key>
Key tMakeGlobalTickKey(const char* pszID, uint8_t byMonth, uint8_t byDay) {
    Key k;
    std::memset(static_cast<void*>(&k), 0, sizeof k);
    if (pszID) std::memcpy(k.szID, pszID, strnlen(pszID, sizeof k.szID - 1));
    k.iMarket = Key::kMarketWord;
    k.byMonth = byMonth;
    k.byDay = byDay;
    return k;
}

using C_InternationalTickManager =
    NTick::NKernel::C_FixedFolderTickManager<T_InternationalalTickKey, T_Internationalal_Tick,
                                             C_InternationalStockTickRule>;
using C_GlobalForeignExchangeTickManager =
    NTick::NKernel::C_FixedFolderTickManager<T_GlobalForeignExchangealTickKey, T_GlobalForeignExchangeal_Tick,
                                             C_GlobalForeignExchangeStockTickRule>;

// The kernel's dynamic commodity table from its current-status file; its
// old content is replaced. False for a missing or empty file, for a file
// the table's reader cannot finish (the table keeps what it read), and
// without a table.
bool bLoadDyCurStatusFile(C_DyCommodityTable* pTable, const std::string& sPath);

}  // namespace N_ApKernel::N_Kernel
