#pragma once
// The entry of the warrant comprehensive quote codes 159-162
// (iWarrantMixQuoteScreen), registered as the dispatcher's "iWarrantQuote",
// which passes (3, false) for 159-161 and (32, true) for 162. Codes 159-161
// set the quote main screen's quote type to 3 (warrants) and return 144
// without building a screen; 162 runs the warrant comprehensive quote on the
// screen thread's navigator.
#include <cstdint>

class C_SHUTTLE;

namespace N_SUBS_MixQuo {

constexpr int32_t kWarrantQuoteType = 3;

int32_t iWarrantMixQuoteScreen(C_SHUTTLE* pNavigator, int32_t iType, bool bOpen);
void vRegisterWarrantMixQuoteScreen();

}  // namespace N_SUBS_MixQuo
