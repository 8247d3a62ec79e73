/*
 * Reads a typed code key by key in a small box and turns it into a navigator change and a result
 * number. bReadCode gathers the text; iResolveTypedCode tries refused and special codes first,
 * then a commodity, then a symbol after a point. iKeyInCommodity and iKeyInForChart put the
 * category lookup of iCategoryCode in front of it. Lookups go through the installed services and
 * questions through the installed confirmer, both held as atomic pointers with a built-in
 * fallback, so callers need no null test.
 */
#include "frame/KeyinID.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "gui/YesNoDialog.h"
#include "platform/Clock.h"

#include <atomic>
#include <cctype>
#include <mutex>

namespace N_Frame {

namespace {

constexpr uint32_t kIdleMs = 9900;

class C_MissingKeyinServices : public I_KeyinServices {
public:
    // m_once keeps the trace to one line however many codes are typed. The default result has
    // bValid false, so the resolver goes on to its symbol step and ends with -1.
    T_TypedCommodity tCommodityFromText(const std::string&, const T_StockInfoKeys&) override {
        std::call_once(m_once, [] { iBugOut(0, "typed codes: no commodity registry installed, codes resolve to nothing"); });
        return {};
    }
    bool bMappingHasSymbol(const std::string&, const std::string&) override { return false; }
    bool bFindIdentifier(const std::string&, const std::string&, int32_t&) override { return false; }
    void vBuildBrokerIndexes() override { iBugOut(0, "typed codes: no broker-branch database to index"); }
    void vRestartSession() override { iBugOut(0, "typed codes: no quote-server session to restart"); }
    bool bNameTablesLoaded() override { return false; }
    int iFindCategoryByCode(const std::string&) override { return -1; }
    bool bFirstStockOfCategory(int, T_CommodityLocator&) override { return false; }
    bool bFirstStockByCodePrefix(const std::string&, T_CommodityLocator&) override { return false; }
    std::string sStoredCode(const std::string& s) override { return s; }
    bool bIsPublicIndexCode(const std::string&) override { return false; }
    bool bIndexOfCode(const std::string&, T_CommodityLocator&) override { return false; }
    bool bIsFuture(const T_CommodityLocator&) override { return false; }
    std::string sCodeOf(const T_StockInfoKeys&) override { return std::string(); }

private:
    std::once_flag m_once;
};

C_MissingKeyinServices g_keyinIDMissing;
std::atomic<I_KeyinServices*> g_pKeyinIDServices{nullptr};

class C_BoxConfirm : public I_KeyinConfirm {
public:
    bool bConfirm(const std::string& s) override { return N_DialogBoxes::bAskYesNo(s); }
};
C_BoxConfirm g_boxConfirm;
std::atomic<I_KeyinConfirm*> g_pConfirm{nullptr};

bool bConfirm(const std::string& s) {
    I_KeyinConfirm* p = g_pConfirm.load();
    return (p ? p : &g_boxConfirm)->bConfirm(s);
}

std::string sUpper(const std::string& s) {
    std::string r = s;
    // toupper accepts only unsigned char values or EOF, and a Big5 byte can be negative as a plain
    // char.
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Both fields must be zero. The callers then take the navigator's current commodity as the
// context.
bool bEmptyKey(const T_StockInfoKeys& k) { return k.wCode() == 0 && k.abyKey[3] == 0; }

// First the list type, then the current commodity.
void vApplyCommodity(const T_TypedCommodity& c, I_KeyinNavigator& nav) {
    // Old-form keys choose the list by kind: 0, 1, 2 and 112 give lists 1, 2, 3 and 12. Other
    // kinds and new-form keys leave the list alone unless the market is 278 and the current list
    // is the index one. A contract gets list 4 whatever its key.
    const T_StockInfoKeys& k = c.tLocator.tKey;
    if (c.bContract) {
        nav.iSetListType(4);
    } else if (!k.bIsNewForm()) {
        switch (k.wKind()) {
            case 0: nav.iSetListType(1); break;
            case 1: nav.iSetListType(2); break;
            case 2: nav.iSetListType(3); break;
            case 112: nav.iSetListType(12); break;
            default:
                if (k.wMarket() == 278 && nav.sCurrentListName() == "指數類") nav.iSetListType(20);
                break;
        }
    } else if (k.wMarket() == 278 && nav.sCurrentListName() == "指數類") {
        nav.iSetListType(20);
    }
    // This comes after the choice above, so a dynamic commodity ends on list 24 even if it is a
    // contract that was just given list 4.
    if (c.bDynamic) {
        nav.iSetListType(24);
        nav.vSetCurId(c.iId, c.sIdText);
    } else if (!k.bIsNewForm() && k.wKind() == 112) {
        nav.iSetCurStock(112, k.wCode());
    } else {
        nav.iSetCurStockKey(c.tLocator);
    }
    // The weight display goes off with each commodity applied here, so a caller that wants it on
    // must set it without coming through this function afterwards.
    nav.vSetShowWeight(false);
    nav.vSetWeightPos(0);
}

// The category code of the list and chart screens; 0 when it does not apply.
int iCategoryCode(const std::string& sText, I_KeyinNavigator* pNav, const T_StockInfoKeys& tKey,
                  T_StockInfoKeys& tKeyOut, bool& bFound) {
    // The result is -3 after switching to list 4, -2 after list 6, otherwise -1, or 0 when the
    // code does not apply. bFound is separate: it can be true along with -1, and tKeyOut is
    // written only when it is true.
    bFound = false;
    if (!pNav || tKey.wMarket() != 0 || sText.size() > 3) return 0;
    I_KeyinServices& s = rKeyinServices();
    T_CommodityLocator loc;
    bool bCategoryHit = false;
    const int iCategory = s.iFindCategoryByCode(sText);
    // A category without a stock goes on to the prefix search, as does text that is no category
    // code.
    if (iCategory >= 0 && s.bFirstStockOfCategory(iCategory, loc)) {
        bCategoryHit = true;
    } else if (!s.bFirstStockByCodePrefix(s.sStoredCode(sText), loc)) {
        return -1;
    }
    bFound = true;
    tKeyOut = loc.tKey;
    if (s.bIsFuture(loc)) {
        pNav->iSetListType(4);
        return -3;
    }
    if (bCategoryHit && loc.tKey.wKind() == 5) {
        pNav->iSetListType(9);
        return -1;
    }
    const bool bOk = s.bNameTablesLoaded() ? pNav->bSetListCategory(iCategory, loc) : pNav->bSetMarketCode(loc);
    if (!bOk) return -1;
    pNav->iSetListType(6);
    return -2;
}

}  // namespace

void vSetKeyinServices(I_KeyinServices* p) { g_pKeyinIDServices.store(p); }
I_KeyinServices& rKeyinServices() {
    I_KeyinServices* p = g_pKeyinIDServices.load();
    return p ? *p : g_keyinIDMissing;
}
void vSetKeyinConfirm(I_KeyinConfirm* p) { g_pConfirm.store(p); }

// ---- the box -----------------------------------------------------------------

C_KeyinID::C_KeyinID() {
    vAddChild(&m_oLabel);
    vPlace();
    vSaveBackground();
}

C_KeyinID::~C_KeyinID() { vRestoreBackground(); }

void C_KeyinID::vPlace() {
    // Font size 16 gives a width of 8 * 9 = 72; on a 1024 by 768 screen the box then stands at x =
    // 1024 - 72 - 1 = 951 and y = 768 - 16 - 1 = 751.
    const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
    m_oLabel.vSetFontSize(F);
    m_oLabel.m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    const int w = (F / 2) * 9;
    const int x = iGetScreenWidth() - w - 1, y = iGetScreenHeight() - F - 1;
    m_oLabel.vSetRect(x, y, w, F);
    // The base version is named outright because this class overrides vSetRect with an empty body;
    // a plain call would leave the control's own rectangle unset.
    C_Control::vSetRect(x, y, w, F);
}

void C_KeyinID::vRestoreArea() {
    // The old area must be put back before vPlace changes the rectangle, and the new one saved
    // before the box is drawn there.
    vRestoreBackground();
    vPlace();
    vSaveBackground();
}

void C_KeyinID::vDraw() {
    m_oLabel.vSetText(m_sText);
    m_oLabel.vSetTextColor(15, 0);
    m_oLabel.vSetBkColor(2, 0);
    m_oLabel.vDraw();
}

void C_KeyinID::vShowText(const std::string& sText) {
    // Goes to the label only: m_sText keeps the typed text, and the next vDraw shows that again.
    m_oLabel.vSetText(sText);
    m_oLabel.vSetTextColor(15, 0);
    m_oLabel.vSetBkColor(1, 0);
    m_oLabel.vDraw();
}

bool C_KeyinID::bReadCode(int iFirstKey, std::string& sText) {
    sText.clear();
    if (!((iFirstKey >= '0' && iFirstKey <= '9') || iFirstKey == '.')) return false;
    // The constructor has saved the background once already. Saving again while an image is held
    // could take the box itself for the background.
    if (!m_pSavedImage) vSaveBackground();
    m_sText = std::string(1, static_cast<char>(iFirstKey));
    vDraw();
    uint32_t dwSince = N_Platform::dwGetTickCount();
    int iEnd = 0;
    for (;;) {
        const int k = iPollKey();
        if (k == KEY_ESC || k == KEY_ENTER || k == KEY_CLOSING) {
            iEnd = k;
            break;
        }
        // Mouse events count as no key, so moving the mouse does not restart the idle time.
        if (k == 0 || (k >= MOUSE_WHEEL_UP && k <= MOUSE_MOVE)) {
            // A scripted run types its code here as a user would.
            if (k == 0 && bOfferScriptedKey()) continue;
            // After kIdleMs without a key the entry is dropped as with ESC: sText stays empty and
            // the result is false.
            if (N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwSince, kIdleMs)) {
                vRestoreBackground();
                return false;
            }
            continue;
        }
        dwSince = N_Platform::dwGetTickCount();
        // The first key can be deleted too, so ENTER may return true with an empty text.
        if (k == KEY_BACKSPACE || k == KEY_LEFT) {
            if (!m_sText.empty()) m_sText.pop_back();
        } else if (m_sText.size() < 10 && k < 256) {
            // The text holds at most 10 characters, the first key included. Letters are stored in
            // upper case and other characters are ignored.
            const char c = static_cast<char>(std::toupper(k));
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '*' || c == '.') m_sText += c;
        }
        vDraw();
    }
    vRestoreBackground();
    if (iEnd == KEY_ESC) return false;
    sText = m_sText;
    return true;
}

int C_KeyinID::iKeyIn(int iFirstKey, I_KeyinNavigator& rNavigator) {
    std::string s;
    if (!bReadCode(iFirstKey, s)) return -1;
    return iResolveTypedCode(s, rNavigator, rNavigator.tCurrentStock().tKey, "Tick走勢");
}

int C_KeyinID::iKeyInText(int iFirstKey, I_KeyinNavigator& rNavigator, const T_StockInfoKeys& tKey,
                          const std::string& sScreenName) {
    std::string s;
    if (!bReadCode(iFirstKey, s)) return -1;
    const T_StockInfoKeys k = bEmptyKey(tKey) ? rNavigator.tCurrentStock().tKey : tKey;
    return iResolveTypedCode(s, rNavigator, k, sScreenName);
}

// ---- resolving -----------------------------------------------------------------

int iResolveTypedCode(const std::string& sText, I_KeyinNavigator& nav, const T_StockInfoKeys& tContext,
                      const std::string& sScreen) {
    std::string sWork = sText;
    // ".7123" has 5 characters and becomes "7123"; ".712" has 4 and keeps its point. Only sWork
    // changes: the special codes and the symbol step below go by the text as typed.
    if (sWork.size() >= 5 && (sWork.rfind(".7", 0) == 0 || sWork.rfind(".9", 0) == 0)) sWork.erase(0, 1);
    const std::string sUp = sUpper(sText);
    if (sUp == "1000.1" || sUp == "1000.TW" || sUp == "4000.1" || sUp == "4000.TW") return -1;
    // The box opens on a digit or '.', so the warrant quote's code is typed
    // after the point as well.
    if (sUp == "CTLF3" || sUp == ".CTLF3") return 162;
    I_KeyinServices& s = rKeyinServices();
    // The index command asks its own question (after its check that the
    // indexes are missing), so it is asked only once. It goes by both its
    // names: the broker database's and the box's own.
    if (sUp == "TUFGOLMA" || sUp == "INDEXBRK") {
        s.vBuildBrokerIndexes();
        return -1;
    }
    // The session restart reaches every screen: ask first.
    if (sUp == "MOSKIT") {
        if (bConfirm("將中斷並重新啟動報價連線，確定執行嗎?")) s.vRestartSession();
        return -1;
    }
    const T_TypedCommodity c = s.tCommodityFromText(sWork, tContext);
    if (c.bValid) {
        // This screen takes every valid commodity. The others refuse one that is dynamic, found by
        // its identifier, or without a name row, the last unless it has an old-form key of kind
        // 112. A refused commodity ends with -1 and does not reach the symbol step.
        if (sScreen == "技術分析") {
            vApplyCommodity(c, nav);
            return 172;
        }
        if (c.bDynamic || c.bFoundById) return -1;
        const bool bEmerging = !c.tLocator.tKey.bIsNewForm() && c.tLocator.tKey.wKind() == 112;
        if (!c.bHasNameRow && !bEmerging) return -1;
        vApplyCommodity(c, nav);
        if (sScreen == "Tick走勢") return 145;
        if (sScreen == "Tick分時明細") return 146;
        if (sScreen == "SSBTick分時明細") return 165;
        return 1;
    }
    if (!sText.empty() && sText[0] == '.') {
        const std::string sSymbol = sText.substr(1);
        if (s.bMappingHasSymbol("技術分析Ctrl_R順序表", sSymbol)) {
            int32_t iId = 0;
            if (s.bFindIdentifier("國際指數", sSymbol, iId) || s.bFindIdentifier("國際外匯", sSymbol, iId)) {
                nav.vSetCurId(iId, sSymbol);
                nav.vSetLinkId(iId, sSymbol);
                nav.iSetListType(24);
                if (sScreen == "技術分析") return 172;
                if (sScreen == "Tick走勢") return 492;
                if (sScreen == "Tick分時明細") return 493;
                return 1;
            }
        }
    }
    return -1;
}

int iKeyInCommodity(C_KeyinID& rBox, int iFirstKey, I_KeyinNavigator* pNav, T_StockInfoKeys& tKeyOut, int& iLength,
                    const T_StockInfoKeys& tKey) {
    T_StockInfoKeys k = tKey;
    if (bEmptyKey(k) && pNav) k = pNav->tCurrentStock().tKey;
    std::string s;
    // iLength is written only after this test and the sector test, so on those returns it keeps
    // the caller's value.
    if (!rBox.bReadCode(iFirstKey, s) || s.size() < 2) return -1;
    bool bAllDigits = !s.empty();
    for (char c : s) bAllDigits = bAllDigits && c >= '0' && c <= '9';
    if (bAllDigits) {
        const int n = std::atoi(s.c_str());
        // "301" returns 301, while "0301" has the same value but four characters and returns -1.
        if (n >= 301 && n <= 400) return s.size() == 3 ? n : -1;  // a user sector
    }
    iLength = static_cast<int>(s.size());
    bool bFound = false;
    const int r = iCategoryCode(s, pNav, k, tKeyOut, bFound);
    // Results 0 and -1 go on to the resolver; with -1, tKeyOut may already hold the stock that the
    // category lookup found.
    if (r > 0 || r == -2 || r == -3) {
        iBugOut(0, "[C_KeyinID]KeyIn[%s]Return[%d]", s.c_str(), r);
        return r;
    }
    if (!pNav) return -1;
    return iResolveTypedCode(s, *pNav, k, "Tick走勢");
}

int iKeyInForChart(C_KeyinID& rBox, int iFirstKey, I_KeyinNavigator& nav, int& iLength) {
    std::string s;
    if (!rBox.bReadCode(iFirstKey, s) || s.size() < 2) return -1;
    iLength = static_cast<int>(s.size());
    I_KeyinServices& svc = rKeyinServices();
    const T_StockInfoKeys tCurrent = nav.tCurrentStock().tKey;
    T_StockInfoKeys tFound;
    bool bFound = false;
    // Unlike on the list screens, -2 and -3 do not end the entry: the list is already switched,
    // and the index steps still follow.
    int r = iCategoryCode(s, &nav, tCurrent, tFound, bFound);
    if (r > 0) return r;
    // The index code.
    if (bFound && tCurrent.wMarket() == 0 && svc.bNameTablesLoaded() && s.size() < 4) {
        const std::string sCode = svc.sCodeOf(tFound);
        T_CommodityLocator tIndex;
        if (svc.bIsPublicIndexCode(sCode) && svc.bIndexOfCode(sCode, tIndex)) {
            nav.vSelectNamedList(sCode);
            // Returning from this branch keeps the weight display on; the end of the function
            // would turn it off again.
            nav.vSetShowWeight(true);
            nav.iSetCurStockKey(tIndex);
            return 1;
        }
        T_CommodityLocator tPrefix;
        if (svc.bFirstStockByCodePrefix(sCode, tPrefix)) return 1;
    }
    // The weighted-index code.
    const T_TypedCommodity c = svc.tCommodityFromText(s, tCurrent);
    if (c.bValid && c.bWeightedIndex) {
        nav.vSetShowWeight(true);
        T_CommodityLocator loc = c.tLocator;
        // The list name must be taken before vSetMarket changes the key, since sCodeOf reads the
        // same loc.tKey.
        nav.vSelectNamedList(svc.sCodeOf(loc.tKey));
        loc.tKey.vSetMarket(0);
        nav.iSetCurStockKey(loc);
        nav.vClearHotKeyWord();
        return 1;
    }
    nav.vSetShowWeight(false);
    nav.vSetWeightPos(0);
    return iResolveTypedCode(s, nav, tCurrent, "技術分析");
}

}  // namespace N_Frame
