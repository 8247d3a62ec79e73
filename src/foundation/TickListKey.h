#pragma once
// The 43-byte key by which a tick store is attached to a commodity's tick
// list: the commodity key's first nine bytes, two texts and two selectors.
#include <cstdint>

#pragma pack(push, 1)
struct T_TickListKey {
    uint8_t abyKey[8] = {};
    uint8_t byKey8 = 0;
    char szFirst[16] = {};   // the commodity's code
    char szSecond[16] = {};  // the reader's second text
    uint8_t bySelector1 = 0;
    uint8_t bySelector2 = 0;

    // At most 15 characters; a null text leaves the field alone.
    void vSetFirstText(const char* pszText);
    void vSetSecondText(const char* pszText);
    // From a 45-byte contract key: bytes 0-8, texts at 11 and 27, selectors
    // at 43 and 44.
    void vFromContractKey(const uint8_t* pContractKey);
    void vClear() { *this = T_TickListKey(); }
};
#pragma pack(pop)
static_assert(sizeof(T_TickListKey) == 43);
