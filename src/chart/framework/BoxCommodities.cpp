// The commodity a box shows ("視窗資料_" of the document's section): the view's
// own or another one on a linked document, the highlight of other-commodity
// labels, and the overlay charts of box 0 with their user-set labels.
#include "chart/framework/ChartManager.h"

#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "foundation/BugOut.h"
#include "foundation/IniFile.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityPush.h"
#include "kernel/KernelLookup.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kOverlayNames[4] = {"疊圖一", "疊圖二", "疊圖三", "疊圖四"};
const char* const kCommon = "通用/一般";
const char* const kUserSetKey = "參數 自設";

I_IntlDailyNames* g_pIntlDailyNames = nullptr;
I_CommodityPushSink* g_pPushSink = nullptr;

// An installed sink takes the place of the kernel's registration, here and in vUnregisterPush.
// Changing it while boxes hold registrations would send their release to a different receiver.
bool bRegisterPush(const T_StockInfoKeys& k) { return g_pPushSink ? g_pPushSink->bRegister(k) : bRegisterCommodityPush(k); }
void vUnregisterPush(const T_StockInfoKeys& k) {
    if (g_pPushSink) g_pPushSink->vUnregister(k);
    else vUnregisterCommodityPush(k);
}

std::string sCut(const std::string& s, size_t uBytes) { return s.substr(0, N_Platform::uBig5CutPos(s, uBytes)); }

// Boxes count from 0 but keys from 1, so box 0 reads "視窗資料_1".
std::string sBoxDataKey(int iBox) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "視窗資料_%d", iBox + 1);
    return sz;
}

// An unusable ini file reads as the default, and a null default as an empty text.
std::string sReadText(C_IniRef* p, const std::string& sSection, const std::string& sKey, const char* pszDefault) {
    if (!p || !p->bUsable()) return pszDefault ? pszDefault : "";
    const C_IniSection s(*p, sSection.c_str());
    return sIniGetText(C_IniKey(s, sKey.c_str()), pszDefault ? pszDefault : "");
}

void vWriteText(C_IniRef* p, const std::string& sSection, const std::string& sKey, const char* pszValue) {
    if (!p || !p->bUsable()) return;
    const C_IniSection s(*p, sSection.c_str());
    bIniSetValue(C_IniKey(s, sKey.c_str()), pszValue);
}

}  // namespace

// This pointer and the push sink are kept without ownership, so the caller must keep the object
// alive until it sets another or null.
void vSetIntlDailyNames(I_IntlDailyNames* p) { g_pIntlDailyNames = p; }
I_IntlDailyNames* pIntlDailyNames() { return g_pIntlDailyNames; }
void vSetCommodityPushSink(I_CommodityPushSink* p) { g_pPushSink = p; }
bool bRegisterChartPush(const T_StockInfoKeys& tKey) { return bRegisterPush(tKey); }
void vUnregisterChartPush(const T_StockInfoKeys& tKey) { vUnregisterPush(tKey); }

// Tries the sources in a fixed order and returns the first hit. pFromText becomes true only when
// none of them knows the code and the commodity is built from the bare text, which pGetBoxDocument
// needs to know for its push registration.
C_Commodity C_TEK_CHART_MANAGER::oBoxCommodityOf(const std::string& sCode, bool* pFromText) const {
    if (pFromText) *pFromText = false;
    const N_ApKernel::C_ApKernel* pKernels = N_ApKernel::pGetLookupManager();
    // World indexes, then exchange rates, by their symbol texts; a kernel
    // that is missing has no entries.
    if (pKernels) {
        for (const char* pszKernel : {"國際指數", "國際外匯"}) {
            std::vector<T_NameID> v;
            pKernels->pListOf(pszKernel, v, "", "");
            for (const T_NameID& t : v)
                if (t.sName == sCode) return C_Commodity(t);
        }
    }
    // The type id depends on the form of a known code: 464 if it contains a semicolon, 480 if not.
    if (I_IntlDailyNames* p = pIntlDailyNames(); p && p->bKnownCode(sCode))
        return C_Commodity(T_NameID{sCode.find(';') != std::string::npos ? 464 : 480, sCode});
    if (pKernels) {
        std::vector<T_StockInfoKeys> vKeys;
        pKernels->pGetAllKeysOf("國際金融", vKeys, "", "");
        for (const T_StockInfoKeys& k : vKeys) {
            const C_Commodity o(k);
            const std::string s = o.sGetCode();
            // Compares only the start, so a stored "ABCD" matches a listed "ABC", and the first
            // such key wins. An empty listed code is skipped because it would match everything.
            if (!s.empty() && sCode.compare(0, s.size(), s) == 0) return o;
        }
    }
    // The document's own key serves as the pattern for the text; without one a default key is
    // used.
    T_StockInfoKeys tTemplate;
    if (m_pDoc)
        if (const T_StockInfoKeys* pKey = m_pDoc->m_oCommodity.pGetKey()) tTemplate = *pKey;
    if (pFromText) *pFromText = true;
    return C_Commodity(sCode.c_str(), tTemplate);
}

// Keeps at most one registration per box. The same key again changes nothing, another key releases
// the old one first, and null only releases. A registration that fails is not recorded, so it is
// never released later.
void C_TEK_CHART_MANAGER::vHoldBoxPush(int iBox, const T_StockInfoKeys* pKey) {
    auto it = m_mBoxPush.find(iBox);
    if (it != m_mBoxPush.end()) {
        if (pKey && it->second == *pKey) return;
        vUnregisterPush(it->second);
        m_mBoxPush.erase(it);
    }
    if (pKey && bRegisterPush(*pKey)) m_mBoxPush[iBox] = *pKey;
}

// Clearing the map after the releases makes a second call harmless.
void C_TEK_CHART_MANAGER::vReleaseBoxPushes() {
    for (const auto& [iBox, tKey] : m_mBoxPush) vUnregisterPush(tKey);
    m_mBoxPush.clear();
}

// Resolves the stored code of a box to the document its chart should use, and brings the box's
// flags and push registration in line with it. An absent key falls back to the view's own code and
// so to the view's own document.
C_TEK_DOC* C_TEK_CHART_MANAGER::pGetBoxDocument(int iBox) {
    if (!m_pDoc) return nullptr;
    C_BOX_WITH_LINES& rB = rBox(iBox);
    const std::string sOwn = m_pDoc->m_oCommodity.sGetCode();
    // The limit of 19 bytes is the one vSetBoxCommodityOf applies when it writes the code.
    const std::string sCode = sCut(sReadText(m_pTekIni, sDocSection(), sBoxDataKey(iBox), sOwn.c_str()), 19);
    C_TEK_DOC* pDoc = m_pDoc;
    T_StockInfoKeys tPush;
    bool bPush = false;
    if (!sCode.empty() && sCode != sOwn) {
        bool bFromText = false;
        const C_Commodity o = oBoxCommodityOf(sCode, &bFromText);
        // A commodity made from the stored text whose key is of kind 2 is
        // pushed while the box shows it; the box remembers the registration.
        if (bFromText) {
            if (const T_StockInfoKeys* pKey = o.pGetKey(); pKey && pKey->wKind() == 2) {
                tPush = *pKey;
                bPush = true;
            }
        }
        // A code nothing resolves leaves the box on the view's own commodity
        // (the linked documents take only resolved commodities).
        if (!o.bIsValid()) iBugOut(0, "[Tek] box %d: %s [%s] names no commodity", iBox + 1, sBoxDataKey(iBox).c_str(), sCode.c_str());
        pDoc = m_pDoc->pGetLinkedDoc(o);
        if (!pDoc) pDoc = m_pDoc;
    }
    // Runs on every path, also with null, so that a box back on the view's own commodity gives up
    // the registration it held.
    vHoldBoxPush(iBox, bPush ? &tPush : nullptr);
    // Bit 1 marks a box on another document and bit 4 the highlight option; both are set or
    // cleared afresh here.
    rB.m_dwFlags = pDoc != m_pDoc ? (rB.m_dwFlags | 1u) : (rB.m_dwFlags & ~1u);
    rB.m_dwFlags = iGetHighlightOption() == 1 ? (rB.m_dwFlags | 4u) : (rB.m_dwFlags & ~4u);
    return pDoc;
}

// Switches the current box to another commodity, or back to the view's own for null. The driver is
// emptied before the document and key change, and the new chart goes in once both are settled. No
// push is registered here; pGetBoxDocument does that when it resolves the stored code.
void C_TEK_CHART_MANAGER::vSetBoxCommodityOf(const C_Commodity* pCommodity, const std::string& sCode) {
    if (!m_pDoc) return;
    const int i = m_iCurrentBox;
    C_BOX_WITH_LINES& rB = rBox(i);
    rB.driver(nullptr, *this);
    const std::string sSection = sDocSection();
    C_TEK_DOC* pDoc = m_pDoc;
    if (pCommodity) {
        pDoc = m_pDoc->pGetLinkedDoc(*pCommodity);
        if (!pDoc) pDoc = m_pDoc;
        vWriteText(m_pTekIni, sSection, sBoxDataKey(i), sCut(sCode, 19).c_str());
        rB.m_dwFlags |= 1u;
    } else {
        // With null in place of a code the box is back on the default that pGetBoxDocument passes
        // when it reads the key.
        vWriteText(m_pTekIni, sSection, sBoxDataKey(i), nullptr);
        rB.m_dwFlags &= ~1u;
    }
    // The registration of the commodity the box showed goes with it.
    vHoldBoxPush(i, nullptr);
    // The box keeps its chart id; only the document under the chart changes.
    std::unique_ptr<C_TEKCHART> p(pBuildChart(i, iGetBoxChartId(i), pDoc));
    rB.driver(std::move(p), *this);
    rB.m_dwFlags = iGetHighlightOption() == 1 ? (rB.m_dwFlags | 4u) : (rB.m_dwFlags & ~4u);
    rB.vDrawTitle(true);
    if (m_pTekIni && m_pTekIni->pFile() && m_pTekIni->pFile()->bDirty()) m_pTekIni->pFile()->bSave();
}

// A null or empty code returns the box to the view's own commodity. Any other is built directly
// from the text with the document's key as pattern, without the lookups of oBoxCommodityOf.
void C_TEK_CHART_MANAGER::vSetBoxCommodityByCode(const char* pszCode) {
    if (!pszCode || !*pszCode) {
        vSetBoxCommodityOf(nullptr, std::string());
        return;
    }
    T_StockInfoKeys tTemplate;
    if (m_pDoc)
        if (const T_StockInfoKeys* pKey = m_pDoc->m_oCommodity.pGetKey()) tTemplate = *pKey;
    const C_Commodity o(pszCode, tTemplate);
    vSetBoxCommodityOf(&o, pszCode);
}

// The name is stored as the code, the same text by which oBoxCommodityOf finds an index or
// exchange rate again.
void C_TEK_CHART_MANAGER::vSetBoxCommodity(const T_NameID& tNameID) {
    const C_Commodity o(tNameID);
    vSetBoxCommodityOf(&o, tNameID.sName);
}

void C_TEK_CHART_MANAGER::vSetBoxCommodityByKey(const T_StockInfoKeys& tKey) {
    const C_Commodity o(tKey);
    vSetBoxCommodityOf(&o, o.sGetCode());
}

int C_TEK_CHART_MANAGER::iGetHighlightOption() {
    return static_cast<int>(lReadInt(m_pTekIni, sDocSection(), "多股分析反白", 10, 1));
}

// Updates the flag of each box along with the key, so the boxes need not be resolved again for the
// change to reach them.
void C_TEK_CHART_MANAGER::vSetHighlightOption(int v) {
    vWriteInt(m_pTekIni, sDocSection(), "多股分析反白", v);
    for (int i = 0; i < m_iBoxCount; ++i)
        m_aBoxes[i].m_dwFlags = v != 0 ? (m_aBoxes[i].m_dwFlags | 4u) : (m_aBoxes[i].m_dwFlags & ~4u);
}

// Empties the four overlays first, so that a missing document or a switched-off option leaves box
// 0 without any.
void C_TEK_CHART_MANAGER::vLoadOverlays() {
    C_BOX_WITH_LINES& b0 = m_aBoxes[0];
    for (int k = 0; k < 4; ++k) b0.vSetOverlay(k, nullptr);
    if (!m_pDoc || lReadInt(m_pTekIni, kCommon, "重疊圖", 10, 0) == 0) return;
    const std::string sSection = sDocSection();
    for (int k = 0; k < 4; ++k) {
        // The override must be set before the chart is built, as it names the overlay's own
        // section. It is reset after the loop; otherwise charts built later would still run under
        // the last overlay's name.
        vSetSectionOverride(kOverlayNames[k]);
        // The stored number is one above the chart id: 50 means chart 49, and an absent key or 0
        // gives -1.
        const int iId = static_cast<int16_t>(lReadInt(m_pTekIni, sSection, kOverlayNames[k], 10, 0)) - 1;
        b0.vSetOverlay(k, std::unique_ptr<C_TEKCHART>(pBuildChart(0, iId, m_pDoc)));
    }
    vSetSectionOverride("");
}

// The label lies in the section named after the overlay, the name vLoadOverlays uses as override.
// An index outside 0 to 3 writes nothing.
void C_TEK_CHART_MANAGER::vSetOverlayUserSetLabel(int k, const std::string& sText) {
    if (k < 0 || k > 3) return;
    vWriteText(m_pTekIni, kOverlayNames[k], kUserSetKey, sText.c_str());
}

// An index outside 0 to 3 gives an empty text. The 98 byte limit applies on reading only; the
// setter stores the text uncut.
void C_TEK_CHART_MANAGER::sGetOverlayUserSetLabel(int k, std::string& sOut) {
    sOut.clear();
    if (k < 0 || k > 3) return;
    sOut = sCut(sReadText(m_pTekIni, kOverlayNames[k], kUserSetKey, ""), 98);
}
