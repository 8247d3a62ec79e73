#pragma once
// The entry of the warrant comprehensive quote codes 159-162
// (iWarrantMixQuoteScreen), registered as the dispatcher's "iWarrantQuote",
// which passes (3, false) for 159-161 and (32, true) for 162. Codes 159-161
// set the quote main screen's quote type to 3 (warrants) and return 144
// without building a screen. Screen 162 itself (its facts panel, tick chart
// panel and grid) is not built yet: its call is traced and leads back to 144.
#include <cstdint>

struct T_Shuttle;

namespace N_SUBS_MixQuo {

constexpr int32_t kWarrantQuoteType = 3;
constexpr const char* kScreen162Absent = "[權證綜合報價]畫面162尚未建置，回到報價畫面144";

int32_t iWarrantMixQuoteScreen(T_Shuttle* pNavigator, int32_t iType, bool bOpen);
void vRegisterWarrantMixQuoteScreen();

}  // namespace N_SUBS_MixQuo
