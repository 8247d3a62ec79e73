/*
 * Maps a tick file's name to the sizes of its key and tick and to a function that prints the key.
 * A constant table ties each word to its C++ types, so a tool holding only raw bytes can step
 * through records without knowing those types.
 */
#include "tickfile/TickFileKinds.h"

#include "tickfile/IndexTickFiles.h"
#include "tickfile/InternationalTickFiles.h"
#include "tickfile/StockTickFiles.h"

#include <strings.h>

#include <cstring>

namespace NTick::NKernel {

namespace {

using namespace N_ApKernel::N_Kernel;

// Copies the bytes into a real Key so that argument lookup picks that type's sTickKeyText; p must
// hold sizeof(Key) bytes.
template <typename Key>
std::string sKeyTextOf(const uint8_t* p) {
    Key k;
    std::memcpy(static_cast<void*>(&k), p, sizeof k);
    return sTickKeyText(k);
}

template <typename Key, typename Tick>
constexpr T_TickFileKind tKind(const char* pszWord) {
    return T_TickFileKind{pszWord, sizeof(Key), sizeof(Tick), &sKeyTextOf<Key>};
}

// One key type can serve several words: STK and STKSSB share the 46-byte key but hold 20-byte and
// 12-byte ticks.
const T_TickFileKind kKinds[] = {
    tKind<T_StkAKeyWithIDName, T_ComboTick>("STK"),
    tKind<T_StkAKeyWithIDName, T_ComboSSBTick>("STKSSB"),
    tKind<T_StkBKeyWithIDName, T_ComboTick>("OTC"),
    tKind<T_StkBKeyWithIDName, T_ComboSSBTick>("OTCSSB"),
    tKind<T_StkCKeyWithIDName, T_ComboTick>("SUBS"),
    tKind<T_FutBuySellKeyWithIDName, T_FutOrdBuySellTick>("FBuySell"),
    tKind<T_IDXKeyWithIDName, T_IDX_Tick>("IDX"),
    tKind<T_IDXKeyWithIDName, T_IDX_BSTick>("IDXBuySell"),
    tKind<T_IDXKeyWithIDName, T_IDX_TSTick>("IDXTS"),
    tKind<T_IDXKeyWithIDName, T_IDX_UD_COUNT_TICK>("IDXUD"),
    tKind<T_InternationalalTickKey, T_Internationalal_Tick>("National"),
    tKind<T_GlobalForeignExchangealTickKey, T_GlobalForeignExchangeal_Tick>("FChange"),
};

}  // namespace

const T_TickFileKind* pFindTickFileKind(const std::string& sFileName) {
    for (const auto& k : kKinds)
        if (::strcasecmp(k.pszWord, sFileName.c_str()) == 0) return &k;
    return nullptr;
}

}  // namespace NTick::NKernel
