/*
 * Moves the current commodity or the current id by a step, wrapping at both ends. iNextStockInfo
 * picks the path: the key list when the market word is set, the sector kinds in sector mode 1,
 * otherwise the active list, then futures keys, the stock's own market list and last the master
 * table. Each path finds the present position by key or by a remembered index, moves it and stores
 * the target. Targets taken from lists go through vAssign, which keeps the market word, so a step
 * does not switch the path for the next one. iLoadIntlList works apart from this, on ids alone.
 */
#include "lists/Shuttle.h"

#include "foundation/BugOut.h"
#include "lists/KindCounts.h"
#include "shell/MappingTable.h"

#include <cstring>
#include <map>

namespace {

// Two keys are the same when their first 11 bytes agree; the bytes are compared raw, zeros
// included.
bool bSameKey(const T_StockInfoKeys& a, const T_StockInfoKeys& b) { return std::memcmp(a.abyKey, b.abyKey, 11) == 0; }

// Position i moved by step in n entries, both ways round; n > 0.
int32_t iMoved(int32_t i, int32_t iStep, int32_t n) { return ((i + iStep % n) % n + n) % n; }

int32_t iFindKey(const std::vector<T_StockInfoKeys>& v, const T_StockInfoKeys& k) {
    for (size_t i = 0; i < v.size(); ++i)
        if (bSameKey(v[i], k)) return static_cast<int32_t>(i);
    return -1;
}

int32_t iFindItem(const std::vector<T_IdText>& v, const T_IdText& t) {
    // Id and text must both match, since different items can share an id.
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].iId == t.iId && v[i].sText == t.sText) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

void C_SHUTTLE::vAssign(const T_CommodityLocator& loc) {
    // iTakeLocator replaces the market word with that of the new key. Putting the old one back
    // keeps iNextStockInfo on the path it was on.
    const uint16_t w = m_wMarketWord;
    iTakeLocator(loc);
    m_wMarketWord = w;
}

int32_t C_SHUTTLE::iNextStockInfo(int32_t iStep, int32_t iWithIndexRows) {
    if (m_wMarketWord != 0) return bNextKeyListItem(iStep) ? 1 : 0;
    if (m_iSectorMode == 1) {
        const int32_t n = static_cast<int32_t>(m_vSectorKinds.size());
        if (n == 0) return 0;
        // The move wraps both ways: from index 1 in 5 kinds a step of -3 gives -2, which becomes
        // 3.
        m_iSectorIndex = iMoved(m_iSectorIndex, iStep, n);
        const T_SectorKind& k = m_vSectorKinds[static_cast<size_t>(m_iSectorIndex)];
        T_StockInfoKeys key;
        // When the text gives no key the result is 0, but the index has already moved, so the next
        // step goes on from this kind.
        if (!rNavigatorServices().bCommodityKeyFromText(std::string(k.szText, strnlen(k.szText, 16)), key)) return 0;
        iSetCurStock(key.wKind(), key.wCode());
        return 1;
    }
    C_StockList& l = rActive();
    const int32_t n = l.m_iCount;
    int32_t i = -1;
    bool bViaCQ = false;
    // The remembered position tells repeated stocks apart. In a list A, B, A, C a search by key
    // from the second A would find index 0 and lead to B again, while position 2 leads on to C.
    if (m_iViaCQ != 0 && m_iCurStockIndex >= 0 && m_iCurStockIndex < n) {
        iBugOut(0, "C_SHUTTLE::iNextStockInfo (ViaCQ) m_iCurStockIndex=[%d] total=[%d]", m_iCurStockIndex, n);
        i = m_iCurStockIndex;
        bViaCQ = true;
    } else {
        for (int32_t j = 0; j < n && i < 0; ++j)
            if (bSameKey(l.pEntry(j)->tKey, m_CurStock.tKey)) i = j;
    }
    if (i >= 0) {
        const int32_t iTarget = iMoved(i, iStep, n);
        vAssign(*l.pEntry(iTarget));
        // The remembered position has to move along with the commodity, or the next step would
        // start from the old place.
        if (bViaCQ) m_iCurStockIndex = iTarget;
        return 1;
    }
    if (m_CurStock.tKey.abyKey[3] != 0) return iStepFutures(iStep);
    if (m_CurStock.tKey.wCode() == 0) return 0;

    // A listed, OTC, warrant or emerging stock outside the list: step in its market.
    const T_CommodityLocator kept = m_CurStock;
    const int32_t iKind = kept.tKey.wKind();
    const int32_t iType = l.m_iListType;
    int32_t iNewType = 0;
    if (iKind == 0 && iType != 1) iNewType = 1;
    else if (iKind == 1 && iType != 2) iNewType = 2;
    else if (iKind == 2 && iType != 3) iNewType = 3;
    else if (iKind == 0x70 && iType != 12) iNewType = 12;
    // The market's own list replaces the content of the active list, and it stays there after the
    // step. A stock of kind 1 met while list type 5 is loaded switches to type 2; if type 2 is
    // already loaded, nothing is reloaded.
    if (iNewType) iSetListType(iNewType);
    // iSetListType has just made another entry current, so the stock the step starts from is put
    // back before it is searched.
    m_CurStock = kept;
    C_StockList& a = rActive();
    for (int32_t j = 0; j < a.m_iCount; ++j)
        if (bSameKey(a.pEntry(j)->tKey, kept.tKey)) {
            vAssign(*a.pEntry(iMoved(j, iStep, a.m_iCount)));
            return 1;
        }
    return iStepInMaster(iStep, iWithIndexRows);
}

int32_t C_SHUTTLE::iStepInMaster(int32_t iStep, int32_t iWithIndexRows) {
    T_KindCounts* t = pGetKindCounts();
    if (!t || !t->m_pLocators) return 0;
    int32_t k = -1;
    // The row is searched through the whole table; the section arithmetic below then turns it into
    // a position within its kind.
    for (int32_t r = 0; r < t->m_iTotal && k < 0; ++r)
        if (bSameKey(t->m_pLocators[static_cast<size_t>(r)].tKey, m_CurStock.tKey)) k = r;
    if (k < 0) return 0;
    const int32_t G = iGetOldKindCount(0), H = iGetOldKindCount(1);
    const int32_t* S = t->m_aiCounts;   // kinds 0-6, then 112
    int32_t iStart = 0, iLength = 0, iPos = 0;
    switch (m_CurStock.tKey.wKind()) {
    case 1:
        // With G = 900 and H = 700, row 1629 is position 699 of the section that starts at 930.
        // One step forward wraps to row 930 without index rows, and goes on to row 1630 with them.
        iStart = G + 30;
        iLength = iWithIndexRows ? H + 21 : H;
        iPos = k - (G + 30);
        break;
    case 2:
        // The start is summed from the table's counts while the position subtracts G + 30 and H +
        // 21, so both must describe the same rows for the target to land in this section.
        iStart = S[0] + S[1];
        iLength = S[2];
        iPos = k - (G + 30) - (H + 21);
        break;
    case 0x70:
        iStart = S[0] + S[1] + S[2] + S[3] + S[4] + S[5] + S[6];
        iLength = S[7];
        iPos = k - (G + 30) - (H + 21) - S[2] - S[3] - S[4] - S[5] - S[6];
        break;
    default:
        iStart = 0;
        iLength = iWithIndexRows ? G + 30 : G;
        iPos = k;
        break;
    }
    // An empty section has no target.
    if (iLength <= 0) return 0;
    int32_t iTarget = iStart + iMoved(iPos, iStep, iLength);
    if (iTarget < 0 || iTarget >= t->m_iTotal) iTarget = t->m_iTotal;
    vAssign(t->m_pLocators[static_cast<size_t>(iTarget)]);
    return 1;
}

int32_t C_SHUTTLE::iStepFutures(int32_t iStep) {
    // Other keys are not stepped here, and neither is a key that the kernel's list does not hold;
    // the commodity then stays and the result is 0.
    if (!m_CurStock.tKey.bExtraZero()) return 0;
    std::vector<T_StockInfoKeys> v;
    rNavigatorServices().bKernelKeys("台指", "", "", v);
    const int32_t n = static_cast<int32_t>(v.size());
    if (n == 0) return 0;
    int32_t j = iFindKey(v, m_CurStock.tKey);
    if (j < 0) return 0;
    if (j == 0 && iStep < 0) j = n;
    // Signed arithmetic: a step further back than the position still wraps right.
    const int32_t iTarget = iMoved(j, iStep, n);
    T_CommodityLocator t;
    t.vSetKey(v[static_cast<size_t>(iTarget)]);
    vAssign(t);
    return 1;
}

bool C_SHUTTLE::bNextKeyListItem(int32_t iStep) {
    std::vector<T_StockInfoKeys> v;
    m_KeyList.vGetKeys(v);
    const T_StockInfoKeys cur = m_KeyList.m_tCurKey;
    int32_t j = iFindKey(v, cur);
    bool bLast = false;
    // The key list is reloaded in two stages, first within the present categories and then with
    // none, so a key outside the chosen category can still be found. Each reload changes the key
    // list for later calls too.
    if (j < 0) {
        m_KeyList.vLoadForKey(cur, m_sCategory, m_sCategory2);
        m_KeyList.vGetKeys(v);
        j = iFindKey(v, cur);
    }
    if (j < 0) {
        m_KeyList.vLoadForKey(cur, std::string(), std::string());
        m_KeyList.vGetKeys(v);
        j = iFindKey(v, cur);
        bLast = true;
    }
    if (j < 0) return false;
    const int32_t n = static_cast<int32_t>(v.size());
    // Only the direction counts: 1 goes forward by one, and any other value goes back by one. In 4
    // keys, position 0 goes back to 3.
    const int32_t iTarget = iStep == 1 ? (j + 1) % n : (j + n - 1) % n;
    const T_StockInfoKeys k = v[static_cast<size_t>(iTarget)];
    T_CommodityLocator t;
    t.vSetKey(k);
    vAssign(t);
    // vAssign does not touch the key list, so its current key is set here; the next step starts
    // from it.
    m_KeyList.m_tCurKey = k;
    m_bIdCurrent = 0;
    // The last reload used no category, so for this market the stored category is set to the one
    // list type 20 uses, and later loads ask for it.
    if (bLast && k.wMarket() == 278) m_sCategory = "非指數";
    return true;
}

int32_t C_SHUTTLE::iLoadIntlList(int32_t iStep) {
    std::vector<T_IdText> items;
    m_IdList.vGetItems(items);
    const T_IdText cur = m_IdList.m_tCurrent;
    I_NavigatorServices& svc = rNavigatorServices();
    if (cur.iId == 0x400 || cur.iId == 0x630) {
        std::map<std::string, T_IdText> byText;
        for (const char* pszKernel : {"國際外匯", "國際指數"}) {
            std::vector<T_IdText> v;
            svc.bKernelItems(pszKernel, "", "", v);
            // emplace keeps the first item for a text, so one present in both kernels comes from
            // the first of them.
            for (const T_IdText& t : v) byText.emplace(t.sText, t);
        }
        items.clear();
        C_MappingTable mapping;
        std::vector<std::string> vOrder;
        if (!mapping.bLoad() || mapping.iGetTekCtrlROrder(vOrder) == 0) {
            iBugOut(0, "找不到Mapping.TBL");
        } else {
            // The mapping table decides both order and membership: items it does not name are left
            // out.
            for (const std::string& s : vOrder) {
                auto it = byText.find(s);
                if (it != byText.end()) items.push_back(it->second);
            }
        }
        m_IdList.m_vItems = items;
    } else if (cur.iId == 0x1D0) {
        std::map<std::string, std::string> market;
        svc.vBuildIntlMarketMap(market);
        std::map<std::string, T_IdText> ordered;
        for (const auto& [sKey, sValue] : market) {
            const size_t c = sKey.find(',');
            // Only keys with exactly one comma, an id and a text, are used.
            if (c == std::string::npos || sKey.find(',', c + 1) != std::string::npos) continue;
            T_IdText t(std::atoi(sKey.substr(0, c).c_str()), sKey.substr(c + 1));
            // The order text keeps at most 19 characters of the item text.
            const std::string sItem = t.sText.substr(0, t.sText.find(';')).substr(0, 19);
            // The map sorts by market value and then by name: the key "464,ABC;1" with the value
            // "02" is filed under "02 ABC". The order is that of text, so "10" comes before "2",
            // and an equal order text replaces the earlier item.
            ordered[sValue + " " + sItem] = t;
        }
        items.clear();
        for (auto& kv : ordered) items.push_back(kv.second);
        m_IdList.m_vItems = items;
    }
    int32_t j = iFindItem(items, cur);
    // This also covers a list left empty above: the items are then loaded for the current id
    // itself.
    if (j < 0) {
        m_IdList.vLoadForId(cur, m_sCategory, m_sCategory2);
        m_IdList.vGetItems(items);
        j = iFindItem(items, cur);
        if (j < 0) return 0;
    }
    const int32_t n = static_cast<int32_t>(items.size());
    // Steps other than 1 and -1 keep the item, so a step of 0 just refreshes the list. The current
    // commodity is not changed; the new id is read with GetCurId.
    const int32_t iTarget = iStep == 1 ? (j + 1) % n : iStep == -1 ? (j + n - 1) % n : j;
    m_IdList.m_tCurrent = items[static_cast<size_t>(iTarget)];
    return 1;
}
