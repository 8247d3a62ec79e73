/*
 * Converts between a commodity's text form and its key, leaving the results in m_tKey and m_sText.
 */
#include "lists/StockIDKey.h"

#include "kernel/Commodity.h"

namespace {
bool bEmpty(const T_StockInfoKeys& k) {
    for (uint8_t b : k.abyKey)
        if (b) return false;
    return true;
}
}  // namespace

bool C_StockIDKey::bParse(const std::string& sText) {
    m_tKey.vClear();
    m_sText.clear();
    if (sText.empty()) return false;
    const char c = sText[0];
    // The first letter alone decides: T, R or O is read as key text, anything else as a typed
    // code.
    if (c == 'T' || c == 'R' || c == 'O') {
        vSetStockKeyFromText(m_tKey, sText.c_str());
    } else {
        // A typed code: whatever the commodity objects resolve it to.
        C_Commodity commodity(sText.c_str());
        if (commodity.bIsValid())
            if (const T_StockInfoKeys* p = commodity.pGetKey()) m_tKey = *p;
    }
    // A key whose code word and fourth byte are both 0 names no commodity; it is cleared so that a
    // failed parse leaves no partial key.
    if (bEmpty(m_tKey) || (m_tKey.wCode() == 0 && m_tKey.abyKey[3] == 0)) {
        m_tKey.vClear();
        return false;
    }
    m_sText = sText;
    return true;
}

bool C_StockIDKey::bMakeIDText(const T_StockInfoKeys& key) {
    m_tKey = key;
    m_sText = T_StockInfoKeys::sKeyText(key);
    return !m_sText.empty();
}

bool C_StockIDKey::bSetStock(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return bMakeIDText(k);
}
