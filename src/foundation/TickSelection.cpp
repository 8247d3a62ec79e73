#include "foundation/TickSelection.h"

#include <cstring>

void C_TickSelection::vFillFromCommodity(T_TickListKey& tKey) {
    const uint8_t* pKey = m_pReader->pGetKey();
    if (pKey) {
        std::memcpy(tKey.abyKey, pKey, 8);
        tKey.byKey8 = pKey[8];
    }
    tKey.vSetFirstText(m_pReader->sGetCode().c_str());
    tKey.vSetSecondText(m_pReader->sGetSecondText().c_str());
}

void C_TickSelection::vFollowContinuous(T_TickListKey& tKey) {
    const uint8_t* pKey = m_pReader->pGetKey();
    if (!pKey || (pKey[0] != 255 && pKey[0] != 254)) return;
    bool bRebuild;
    const int32_t lMap = m_pReader->lGetFuturesMapValue();
    int32_t& rRemembered = m_pReader->rRememberedMapValue();
    if (lMap != rRemembered) {
        rRemembered = lMap;
        bRebuild = true;
    } else {
        bRebuild = m_pReader->bCurrentDiffersFromBase();
    }
    if (!bRebuild) return;
    std::string sCode, sSecond;
    // A base key the scratch reader cannot reach keeps the commodity's texts.
    if (!m_pReader->bBaseTexts(sCode, sSecond)) return;
    tKey.vSetFirstText(sCode.c_str());
    tKey.vSetSecondText(sSecond.c_str());
}

bool C_TickSelection::vLoad(uint8_t by1, uint8_t by2, int iMode) {
    if (!bReady()) return false;
    m_iMode = iMode;
    T_TickListKey tKey;
    vFillFromCommodity(tKey);
    const uint8_t* pRecord = m_pReader->pGetContractRecord();
    tKey.bySelector1 = pRecord ? pRecord[34] : 0;
    tKey.bySelector2 = pRecord ? pRecord[35] : 0;
    if (iMode == 0) {
        if (tKey.bySelector1 == 0 && tKey.bySelector2 == 0) {
            if (m_pReader->iGetKind() == 0) m_pReader->bGetCurrentContractEntry(tKey.bySelector1, tKey.bySelector2);
            if (m_pReader->iGetKind() == 2) m_pReader->bGetOptionPair(tKey.bySelector1, tKey.bySelector2);
        }
        return m_pReader->rStore(0).bAttach(tKey);
    }
    if (iMode == 2) m_pReader->rStore(0).bAttach(tKey);
    vFollowContinuous(tKey);
    tKey.bySelector1 = by1;
    tKey.bySelector2 = by2;
    return m_pReader->rStore(1).bAttach(tKey);
}

void C_TickSelection::vClear() {
    if (!m_pReader) return;
    if (m_iMode == 0 || m_iMode == 2) m_pReader->rStore(0).vDetach();
    if (m_iMode == 1 || m_iMode == 2) m_pReader->rStore(1).vDetach();
}

int C_TickSelection::iCount() {
    if (!bReady()) return 0;
    if (m_iMode == 0) return m_pReader->rStore(0).iCount();
    if (m_iMode == 1) return m_pReader->rStore(1).iCount();
    return m_pReader->rStore(0).iCount() + m_pReader->rStore(1).iCount();
}

const uint8_t* C_TickSelection::pTickAt(int i) {
    if (!bReady()) return m_abyDefault;
    if (m_iMode == 0) return m_pReader->rStore(0).pEntryAt(i);
    if (m_iMode == 1) return m_pReader->rStore(1).pEntryAt(i);
    const int iSecond = m_pReader->rStore(1).iCount();
    return i < iSecond ? m_pReader->rStore(1).pEntryAt(i) : m_pReader->rStore(0).pEntryAt(i - iSecond);
}

bool C_TickSelection::bHasChanged() {
    if (!bReady()) return false;
    if (m_iMode == 0) return m_pReader->rStore(0).bChanged();
    if (m_iMode == 1) return m_pReader->rStore(1).bChanged();
    const bool b0 = m_pReader->rStore(0).bChanged();
    const bool b1 = m_pReader->rStore(1).bChanged();
    return b0 || b1;
}

bool C_TickSelectionRef::vLoad(uint8_t by1, uint8_t by2, int iMode) {
    C_TickSelection* p = pSelection();
    return p ? p->vLoad(by1, by2, iMode) : false;
}

void C_TickSelectionRef::vClear() {
    if (C_TickSelection* p = pSelection()) p->vClear();
}

int C_TickSelectionRef::iCount() {
    C_TickSelection* p = pSelection();
    return p ? p->iCount() : 0;
}
