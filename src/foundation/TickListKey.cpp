#include "foundation/TickListKey.h"

#include <cstring>

namespace {

void vCopy15(char (&szTo)[16], const char* pszFrom) {
    if (!pszFrom) return;
    std::memset(szTo, 0, sizeof szTo);
    std::memcpy(szTo, pszFrom, strnlen(pszFrom, 15));
}

}  // namespace

void T_TickListKey::vSetFirstText(const char* pszText) { vCopy15(szFirst, pszText); }

void T_TickListKey::vSetSecondText(const char* pszText) { vCopy15(szSecond, pszText); }

void T_TickListKey::vFromContractKey(const uint8_t* p) {
    if (!p) return;
    std::memcpy(abyKey, p, 8);
    byKey8 = p[8];
    std::memcpy(szFirst, p + 11, 16);
    std::memcpy(szSecond, p + 27, 16);
    bySelector1 = p[43];
    bySelector2 = p[44];
}
