#pragma once
// The key text of a commodity as the list files store it: "T" with market
// and code for old-style stocks, "R" route, index and month for futures
// contracts, "O" for options (the forms of T_StockInfoKeys::sKeyText). A
// typed code is resolved through the commodity objects.
#include "foundation/StockInfoKeys.h"

#include <string>

class C_StockIDKey {
public:
    // False when the text gives no key.
    bool bParse(const std::string& sText);
    // False when no text can be made for the key.
    bool bMakeIDText(const T_StockInfoKeys& key);
    // An old-style stock key from its kind and code words, with its text.
    bool bSetStock(uint16_t wKind, uint16_t wCode);

    T_StockInfoKeys m_tKey;
    std::string m_sText;
};
