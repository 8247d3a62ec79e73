#pragma once
// ComboKey.DAT (task file): the key of the last option contract chosen for
// a tick display, written by the option quotation screen and read by the
// option tick chart and the option tick list.
#include "foundation/StockInfoKeys.h"

#pragma pack(push, 1)
// The 11-byte commodity key at offset 0 (8 bytes, the market word, one
// byte), nothing else.
struct T_ComboKeyFile {
    T_StockInfoKeys tKey;
};
static_assert(sizeof(T_ComboKeyFile) == 11);
#pragma pack(pop)

constexpr char kComboKeyFile[] = "ComboKey.DAT";

// ComboKey.DAT is written only where it exists already: it is never
// created. The reader is true only when the file held a whole key; the
// key is all zeros otherwise.
void vWriteComboKey(const T_StockInfoKeys& tKey);
bool bReadComboKey(T_StockInfoKeys& tKey);
