// Typed codes on the screens whose entry opens the typed stock's tick
// screen: the cases, and how a case is typed (the first key goes to the
// screen, the rest and ENTER wait in the input queue for the entry box).
#pragma once

#include "foundation/KeyCode.h"

#include <cstdint>

namespace typedtest {

struct T_TypedCase {
    const char* pszTyped;
    int32_t iResult;       // what the screen's key handler answers
    uint16_t wStockAfter;  // the navigator's stock afterwards; 0: unchanged
};

// The stock C_OneTypedStock("2317", 2317) knows opens its tick screen; a
// user-sector number names no stock here and opens no screen.
inline constexpr T_TypedCase kTickScreenCases[] = {{"2317", 145, 2317}, {"326", -1, 0}};

template <class Host, class Handler>
int32_t iTypeCode(Host& rHost, const char* pszTyped, Handler&& fnKey) {
    for (const char* c = pszTyped + 1; *c; ++c) rHost.vPost(*c);
    rHost.vPost(KEY_ENTER);
    return fnKey(static_cast<int32_t>(pszTyped[0]));
}

}  // namespace typedtest
