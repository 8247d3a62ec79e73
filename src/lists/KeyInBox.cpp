#include "lists/KeyInBox.h"

#include "display/KeyScript.h"

#include "display/DrawApi.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/ScreenHelpers.h"
#include "lists/KindCode.h"
#include "lists/KindCounts.h"
#include "lists/ListNameTable.h"
#include "lists/NavigatorServices.h"
#include "lists/TypedCodeLookup.h"
#include "platform/Clock.h"
#include "shell/MappingTable.h"

#include <atomic>
#include <cctype>
#include <cstring>

namespace {

class C_DisplayKeyInScreen : public I_KeyInScreen {
public:
    // A waiting box takes the next scripted key (end-to-end runs).
    int iPollKey() override {
        const int k = ::iPollKey();
        if (k == 0) bOfferScriptedKey();
        return k;
    }
    int iScreenWidth() override { return ::iGetScreenWidth(); }
    int iScreenHeight() override { return ::iGetScreenHeight(); }
    int iFontSize() override { return ::iGetFontSize(); }
    int iBytesPerPixel() override { return ::iGetBytesPerPixel(); }
    int32_t lImageSize(int x1, int y1, int x2, int y2) override { return ::lImageSize(x1, y1, x2, y2); }
    void vGetImage(int x1, int y1, int x2, int y2, void* p) override { ::vGetImage(x1, y1, x2, y2, p); }
    void vPutImage(int x, int y, const void* p) override { ::vPutImage(x, y, p); }
    void vFillBar(int x1, int y1, int x2, int y2, int iColor) override {
        ::vSetFillStyle(1, static_cast<uint32_t>(iColor));
        ::vDrawBar(x1, y1, x2, y2);
    }
    void vDrawText(int x, int y, const std::string& s, int iColor) override {
        ::vTextOut(x, y, s, static_cast<uint32_t>(iColor));
    }
    void vBeepAndWait(uint32_t ms) override { rBoxServices().vBeepAndWait(ms); }
    int iWaitKey() override { return ::iWaitKey(); }
    void vFillPatternBox(int x1, int y1, int x2, int y2, int iColor) override {
        N_Frame::vDrawBoxWithFill(x1, y1, x2, y2, iColor, true);
    }
    void vShowStatus(const std::string& s) override { ::vShowStatusBox(s); }
    void vClearStatus() override { ::vClearStatusBoxArea(); }
    void vShowError(int iType, const std::string& s, float f) override { ::vShowErrorMessage(iType, s, f); }
};

C_DisplayKeyInScreen g_display;
std::atomic<I_KeyInScreen*> g_keyInBoxP{nullptr};

constexpr int kKeyInBoxEsc = 27;
constexpr int kKeyInBoxEnter = 13;
constexpr int kKeyInBoxClosing = 0xFC19;

uint32_t dwNow() { return N_Platform::dwGetTickCount(); }

// An old global-futures hot key of Mapping.TBL: its text becomes the code.
bool bOldHotKey(const char* pszText, T_CommodityLocator& out, int iTraceNumber) {
    C_MappingTable m;
    if (!m.bLoad() || !m.bGetGlobalFutureHotKey(pszText)) return false;
    iBugOut(0, "STK_IDX.CPP ,bFindOldHotKeyInGlobalFutureTable %d", iTraceNumber);
    std::memset(out.szCode, 0, sizeof out.szCode);
    std::memcpy(out.szCode, pszText, std::min<size_t>(std::strlen(pszText), 6));
    return true;
}

// The stored form of a shown code, within a size.
void vToStored(char* psz, int32_t iSize) {
    if (!bToDisplayCode(psz, iSize, 0)) bConvertLetterCode(psz, 0);
}

int32_t iRowResult(const T_CommodityLocator& t) { return t.tKey.bIsDynamic() ? 0 : t.iRow; }

// The key-in's box: its corner and size.
void vPlace(C_HotKeyIndex& k) {
    I_KeyInScreen& s = rKeyInScreen();
    const int f = s.iFontSize();
    k.m_iX = s.iScreenWidth() - 7 * (f / 2) - 1;
    k.m_iY = s.iScreenHeight() - f - 1;
}

void vBoxRect(const C_HotKeyIndex& k, int& x2, int& y2) {
    const int f = rKeyInScreen().iFontSize();
    x2 = k.m_iX + 7 * (f / 2) - 1;
    y2 = k.m_iY + f - 1;
}

// The typed text resolved once after ENTER, as the two callers want it.
int32_t iResolve(C_HotKeyIndex& k, T_CommodityLocator& out, bool bOrSector, int32_t* pCategory) {
    int32_t iCategory = -1;
    if (bOrSector && std::strlen(k.m_szText) < 4) {
        const int32_t r = k.iFindOldGlobalFutureKey(out, &iCategory);
        if (pCategory) *pCategory = iCategory;
        return r;
    }
    return k.iFindKey(out);
}

int32_t iKeyIn(int32_t iMode, int32_t iFirstKey, T_CommodityLocator& out, int32_t iAnyMarket, int32_t iAllowIndex,
               int32_t* pLength, bool bOrSector, int32_t* pCategory) {
    C_HotKeyIndex k;
    k.vReset();
    k.m_iMode = iKeyInMarketType(iMode);
    k.m_bAnyMarket = iAnyMarket;
    k.m_bAllowIndex = iAllowIndex;
    k.m_szText[0] = static_cast<char>(iFirstKey);
    k.m_iLength = 1;
    int x2 = 0, y2 = 0;
    vBoxRect(k, x2, y2);
    const int32_t lSize = rKeyInScreen().lImageSize(k.m_iX, k.m_iY, x2, y2);
    if (lSize > 0) k.m_vSavedImage.resize(static_cast<size_t>(lSize));
    int32_t iLength = 0;
    int32_t r = k.iRun(&iLength);
    if (pLength) *pLength = iLength;
    if (r != -1) r = iResolve(k, out, bOrSector, pCategory);
    k.vClose();
    return r;
}

}  // namespace

I_KeyInScreen& rKeyInScreen() {
    I_KeyInScreen* p = g_keyInBoxP.load(std::memory_order_acquire);
    return p ? *p : g_display;
}
void vSetKeyInScreen(I_KeyInScreen* p) { g_keyInBoxP.store(p, std::memory_order_release); }

void vAddDotPrefix(char* psz, size_t uSize) {
    const size_t n = std::strlen(psz);
    if (psz[0] == '.' || (std::strncmp(psz, "10", 2) != 0 && std::strncmp(psz, "40", 2) != 0) || n + 2 > uSize) return;
    std::memmove(psz + 1, psz, n + 1);
    psz[0] = '.';
}

void C_HotKeyIndex::vReset() {
    *this = C_HotKeyIndex();
    vPlace(*this);
}

void C_HotKeyIndex::vDrawBox() {
    int x2 = 0, y2 = 0;
    vBoxRect(*this, x2, y2);
    rKeyInScreen().vFillBar(m_iX, m_iY, x2, y2, m_iBoxColor);
}

void C_HotKeyIndex::vDrawChar(int32_t i) {
    I_KeyInScreen& s = rKeyInScreen();
    const int w = s.iFontSize() / 2;
    const int x = m_iX + i * w;
    s.vFillBar(x, m_iY, x + w - 1, m_iY + s.iFontSize() - 1, m_iBoxColor);
    const char c = i < m_iLength ? m_szText[i] : ' ';
    if (c != ' ') s.vDrawText(x, m_iY, std::string(1, c), m_iTextColor);
}

int32_t C_HotKeyIndex::iRun(int32_t* pLength) {
    I_KeyInScreen& s = rKeyInScreen();
    if (!m_vSavedImage.empty()) {
        int x2 = 0, y2 = 0;
        vBoxRect(*this, x2, y2);
        s.vGetImage(m_iX, m_iY, x2, y2, m_vSavedImage.data());
        m_iSavedBytesPerPixel = s.iBytesPerPixel();
    }
    vDrawBox();
    m_dwLastKey = dwNow();
    m_dwDeadline = m_dwLastKey + kSilenceMs;
    vDrawChar(0);
    const int iEnd = iTypeLoop();
    if (iEnd == kKeyInBoxEsc || iEnd == kKeyInBoxClosing) {
        if (pLength) *pLength = 0;
        return -1;
    }
    if (pLength) *pLength = static_cast<int32_t>(std::strlen(m_szText));
    return 0;
}

int32_t C_HotKeyIndex::iTypeLoop() {
    I_KeyInScreen& s = rKeyInScreen();
    int iEnd = 0;
    for (;;) {
        const int iKey = s.iPollKey();
        if (iKey == kKeyInBoxEsc || iKey == kKeyInBoxClosing || iKey == kKeyInBoxEnter) {
            iEnd = iKey;
            break;
        }
        // Elapsed time, so the tick counter's wrap changes nothing.
        if (dwNow() - m_dwLastKey >= kSilenceMs) {
            iEnd = kKeyInBoxEsc;
            break;
        }
        if (iKey == 0 || (iKey >= 0xFFDA && iKey <= 0xFFE5)) continue;
        m_dwLastKey = dwNow();
        m_dwDeadline = m_dwLastKey + kSilenceMs;
        if (iKey == 8 || iKey == 133) {
            if (m_iLength > 0) {
                m_szText[--m_iLength] = '\0';
                vDrawChar(m_iLength);
            }
            continue;
        }
        const int c = iKey < 256 ? std::toupper(iKey) : 0;
        const bool bTaken = m_iLength < 6 && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '*' || c == '.');
        if (!bTaken) {
            s.vBeepAndWait(100);
            continue;
        }
        m_szText[m_iLength++] = static_cast<char>(c);
        vDrawChar(m_iLength - 1);
    }
    m_szText[m_iLength] = '\0';
    vAddDotPrefix(m_szText, sizeof m_szText);
    return iEnd;
}

void C_HotKeyIndex::vClose() {
    I_KeyInScreen& s = rKeyInScreen();
    // A display mode changed meanwhile: the saved pixels no longer fit.
    if (!m_vSavedImage.empty() && m_iSavedBytesPerPixel == s.iBytesPerPixel())
        s.vPutImage(m_iX, m_iY, m_vSavedImage.data());
    m_vSavedImage.clear();
    vReset();
}

bool C_HotKeyIndex::bFindContractCode(T_CommodityLocator& out) {
    T_StockInfoKeys k;
    if (!rNavigatorServices().bFindContractKey(m_szText, k)) return false;
    out.vClear();
    out.tKey.abyKey[0] = k.abyKey[0];
    out.tKey.abyKey[1] = k.abyKey[1];
    out.tKey.abyKey[2] = k.abyKey[2];
    out.tKey.abyKey[3] = k.abyKey[3];
    return true;
}

int32_t C_HotKeyIndex::iFindKey(T_CommodityLocator& out) {
    std::memset(out.szCode, 0, sizeof out.szCode);
    if (m_szText[0] == '.') {
        if (bFindContractCode(out)) return 1;
        if (bOldHotKey(m_szText, out, 552)) return 1;
    }
    char ac[24] = {};
    std::memcpy(ac, m_szText, std::strlen(m_szText));
    vToStored(ac, 9);
    const T_KindCounts* t = pGetKindCounts();
    if (t && t->m_pLocators) {
        T_CommodityLocator found = out;
        const int32_t r = lFindCommodityByCode(ac, static_cast<int32_t>(std::strlen(ac)), found);
        if (r >= 0 && (found.iRow >= 0 || found.tKey.bIsDynamic())) {
            out = found;
            if ((!m_bAnyMarket && out.iGetKind() != m_iMode) || (!m_bAllowIndex && out.bIsIndexKind())) return -1;
            return iRowResult(out);
        }
    }
    if (std::strlen(ac) == 2) {
        int32_t iCategory = -1;
        return iFindOldGlobalFutureKey(out, &iCategory);
    }
    T_StockInfoKeys k;
    if (rNavigatorServices().bCommodityKeyFromText(ac, k) && !k.bIsNewForm() && k.wKind() == 112) {
        out.vClear();
        out.vSetKey(k);
        return 1;
    }
    return -1;
}

int32_t C_HotKeyIndex::iFindOldGlobalFutureKey(T_CommodityLocator& out, int32_t* pCategory) {
    std::memset(out.szCode, 0, sizeof out.szCode);
    if (m_szText[0] == '.' && bOldHotKey(m_szText, out, 651)) return 1;
    I_ListNameTable& t = rListNameTable();
    const int32_t iCategory = t.iFindCategoryByCode(m_szText);
    if (iCategory >= 0) {
        std::vector<int32_t> vRows;
        t.vCollectByCategory(iCategory, vRows);
        T_ListNameRecord r;
        if (!vRows.empty() && t.bGetRecord(vRows.front(), r)) {
            if (pCategory) *pCategory = iCategory;
            out.vClear();
            out.vSetKindCode(r.byKind, r.wCode);
            return iRowResult(out);
        }
    }
    char ac[24] = {};
    std::memcpy(ac, m_szText, std::strlen(m_szText));
    vToStored(ac, 2);
    std::vector<int32_t> vRows;
    t.vCollectByCodePrefix(ac, vRows);
    T_ListNameRecord r;
    if (!vRows.empty() && t.bGetRecord(vRows.front(), r)) {
        out.vClear();
        out.vSetKindCode(r.byKind, r.wCode);
        if (pCategory) *pCategory = -1;
        return 1;
    }
    return -1;
}

int32_t iKeyInStockCode(int32_t iMode, int32_t iFirstKey, T_CommodityLocator& out, int32_t iAnyMarket,
                        int32_t iAllowIndex, int32_t* pLength) {
    return iKeyIn(iMode, iFirstKey, out, iAnyMarket, iAllowIndex, pLength, false, nullptr);
}

int32_t iKeyInStockOrSector(int32_t iMode, int32_t iFirstKey, T_CommodityLocator& out, int32_t* pLength,
                            int32_t* pCategory) {
    return iKeyIn(iMode, iFirstKey, out, 1, 0, pLength, true, pCategory);
}

int32_t iLookUpStockCode(const char* pszText, int32_t iMode, T_CommodityLocator& out, int32_t* pCategory) {
    if (!pszText || std::strlen(pszText) > 8) return -1;
    C_HotKeyIndex k;
    k.vReset();
    k.m_iMode = iKeyInMarketType(iMode);
    k.m_bAnyMarket = 1;
    k.m_bAllowIndex = 0;
    std::memcpy(k.m_szText, pszText, std::strlen(pszText));
    k.m_iLength = static_cast<int32_t>(std::strlen(pszText));
    return iResolve(k, out, true, pCategory);
}

bool bKeyInStockWithFrame(T_CommodityLocator& out, int32_t iFirstKey) {
    I_KeyInScreen& s = rKeyInScreen();
    C_HotKeyIndex k;
    k.vReset();
    const int x1 = k.m_iX - 2, y1 = k.m_iY - 2, x2 = s.iScreenWidth() - 3, y2 = s.iScreenHeight() - 3;
    std::vector<uint8_t> vArea;
    const int32_t lSize = s.lImageSize(x1, y1, x2, y2);
    if (lSize > 0) {
        vArea.resize(static_cast<size_t>(lSize));
        s.vGetImage(x1, y1, x2, y2, vArea.data());
    }
    const int iBpp = s.iBytesPerPixel();
    s.vFillBar(x1, y1, x2, y2, 2);
    bool bChosen = false;
    if ((iFirstKey >= '0' && iFirstKey <= '9') || iFirstKey == '.') {
        int32_t iLength = 0;
        T_CommodityLocator t = out;
        if (iKeyInStockCode(0, iFirstKey, t, 1, 1, &iLength) >= 0) {
            if (iLength >= 4) {
                bChosen = true;
            } else if (iLength >= 2) {
                const std::string sCode = t.sGetCode();
                T_CommodityLocator idx;
                if (sCode.size() >= 2 && iFindIndexBySectorCode(sCode.substr(0, 2).c_str(), idx) >= 0) {
                    t = idx;
                    bChosen = true;
                }
            }
        }
        if (bChosen) out = t;
    }
    if (!vArea.empty() && iBpp == s.iBytesPerPixel()) s.vPutImage(x1, y1, vArea.data());
    return bChosen;
}
