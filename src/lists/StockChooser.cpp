/*
 * Picks one commodity through a dialog or a framed picker, and draws the code box in the screen
 * corner. iPickStock drives C_StockPicker in a fixed order: bInit builds the list and sizes the
 * pixel buffer, vOpen saves the screen and draws the frame, iRun handles keys, vClose restores the
 * screen. Inside the picker a window row plus m_iTop, modulo m_iTotal, is a list position, and
 * m_vIndex maps that position to a row of the kind or a futures commodity. The source class at the
 * end feeds the dialog from the name table.
 */
#include "lists/StockChooser.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "gui/ChooseOneStockDialog.h"
#include "kernel/Commodity.h"
#include "kernel/CommoditySet.h"
#include "kernel/StockNameDirectory.h"
#include "lists/KeyInBox.h"
#include "lists/KindCode.h"
#include "lists/ListNameTable.h"
#include "lists/TypedCodeLookup.h"

#include <cstring>
#include <new>
#include <string>

namespace {

constexpr int kStockChooserEsc = 27, kStockChooserEnter = 13, kStockChooserClosing = 0xFC19;
constexpr int kPageUp = 129, kPageDown = 130, kEnd = 131, kHome = 132;

// Four bars one pixel thick; both corner points belong to the frame.
void vStockChooserFrame(I_KeyInScreen& s, int x1, int y1, int x2, int y2, int c) {
    s.vFillBar(x1, y1, x2, y1, c);
    s.vFillBar(x1, y2, x2, y2, c);
    s.vFillBar(x1, y1, x1, y2, c);
    s.vFillBar(x2, y1, x2, y2, c);
}

// A stored code in its shown form (".1000", letters for the foreign codes).
std::string sShownCode(const std::string& sCode, size_t uMax) {
    // Callers pass a uMax of 6 or 19, so the zeroed buffer keeps a terminator. The letter
    // conversion is tried only when the first conversion reports false.
    char ac[24] = {};
    std::memcpy(ac, sCode.data(), std::min(sCode.size(), uMax));
    if (!bToDisplayCode(ac, 10, 1)) bConvertLetterCode(ac, 1);
    return ac;
}

// Out of memory: the error box, a key, and the caller gives up.
void vOutOfMemory() {
    rKeyInScreen().vShowError(1, "", 0);
    rKeyInScreen().iWaitKey();
}

}  // namespace

// out is written only after a confirmed choice. An invalid holder, a failed run or a dialog closed
// without a choice returns -1 and leaves the caller's locator alone.
int32_t iChooseOneStock(T_CommodityLocator& out, bool bWithIndexes) {
    N_GUI::T_ChooseOneStockHolder h;
    if (!h.m_bValid) return -1;
    h.m_pDialog->m_bWithIndexes = bWithIndexes ? 1 : 0;
    iBugOut(0, "[iChooseOneStock] 選股視窗");
    if (!h.bRun() || !h.m_pDialog->m_bChosen) return -1;
    out = h.m_pDialog->m_tChosen;
    return 1;
}

C_StockPicker::C_StockPicker() { vReset(); }

C_StockPicker::~C_StockPicker() { vClose(); }

// Reads the screen's measures for the position, so the key-in screen must be usable before a
// picker is constructed.
void C_StockPicker::vReset() {
    m_iType = m_bSwitchMarket = m_bWithIndexRows = 0;
    m_iSourceCount = m_iTotal = m_iShown = m_iTop = 0;
    m_vIndex.clear();
    m_vSavedImage.clear();
    m_iSavedBytesPerPixel = 0;
    I_KeyInScreen& s = rKeyInScreen();
    const int F = s.iFontSize();
    int x = s.iScreenWidth() / 2;
    // Rounds the screen's middle up to a multiple of 8: a width of 1000 gives 500, then 504.
    x = (x + 7) / 8 * 8;
    m_iX = static_cast<int16_t>(x);
    // Centres 12 rows and moves up by three: height 768 and font 16 give (768 - 192) / 2 - 48 =
    // 240.
    m_iY = static_cast<int16_t>((s.iScreenHeight() - kRows * F) / 2 - 3 * F);
}

bool C_StockPicker::bInit(int32_t iType) {
    m_iType = static_cast<int16_t>(iType);
    m_bSwitchMarket = 1;
    m_bWithIndexRows = 1;
    if (!bBuild()) return false;
    // The rectangle must stay the same as vArea's, because vOpen writes that area's pixels into
    // the buffer sized here. A size of 0 or less leaves the buffer empty, and saving and restoring
    // are then skipped.
    const int32_t n = rKeyInScreen().lImageSize(m_iX - 4, m_iY - 4, m_iX + kRows * rKeyInScreen().iFontSize() + 3,
                                                m_iY + kRows * rKeyInScreen().iFontSize() + 3);
    if (n > 0) {
        m_vSavedImage.assign(static_cast<size_t>(n), 0);
        if (m_vSavedImage.size() != static_cast<size_t>(n)) {
            vOutOfMemory();
            return false;
        }
    }
    return true;
}

// Runs at the start and again when a typed code switches the market. It replaces the list and
// index but not m_iTop, which may lie beyond the new list, so iRun sets it afterwards.
bool C_StockPicker::bBuild() {
    vFreeIndex();
    m_vCommodities.clear();
    int32_t iTotal = 0;
    if (bFutures()) {
        // Without the futures kernels there is nothing to list.
        C_CommoditySet set;
        if (!set.bCollect(m_vCommodities, m_iType)) return false;
        m_iSourceCount = static_cast<int16_t>(std::min<size_t>(m_vCommodities.size(), 0x7FFF));
        iTotal = m_iSourceCount;
    } else {
        // Holding the count 30 below 0x7FFF leaves room for the index rows added next: 32737 + 30
        // still fits the 16-bit total.
        m_iSourceCount = static_cast<int16_t>(std::max(0, std::min(iGetOldKindCount(iKind()), 0x7FFF - 30)));
        iTotal = m_iSourceCount;
        if (m_bWithIndexRows) iTotal += iKind() == 0 ? 30 : iKind() == 1 ? 21 : 0;
    }
    if (iTotal <= 0) return false;
    m_iTotal = static_cast<int16_t>(iTotal);
    m_vIndex.resize(static_cast<size_t>(iTotal));
    // The index starts as the identity: position i shows row i.
    for (int32_t i = 0; i < iTotal; ++i) m_vIndex[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    m_iShown = std::min<int16_t>(m_iTotal, kRows);
    return true;
}

void C_StockPicker::vArea(int& x1, int& y1, int& x2, int& y2) const {
    const int F = rKeyInScreen().iFontSize();
    x1 = m_iX - 4;
    y1 = m_iY - 4;
    x2 = m_iX + kRows * F + 3;
    y2 = m_iY + kRows * F + 3;
}

void C_StockPicker::vOpen() {
    I_KeyInScreen& s = rKeyInScreen();
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    vArea(x1, y1, x2, y2);
    if (!m_vSavedImage.empty()) {
        // The pixels are read before the fill covers them. The pixel size is remembered so that
        // vClose can tell whether the image still matches the display.
        s.vGetImage(x1, y1, x2, y2, m_vSavedImage.data());
        m_iSavedBytesPerPixel = s.iBytesPerPixel();
    }
    s.vFillBar(x1, y1, x2, y2, 0);
    const int F = s.iFontSize();
    // Two frames, 3 and 2 pixels outside the rows, leave a one-pixel gap around the text area and
    // one pixel of margin inside the saved area.
    for (int d : {3, 2}) vStockChooserFrame(s, m_iX - d, m_iY - d, m_iX + kRows * F - 1 + d, m_iY + kRows * F - 1 + d, 15);
}

void C_StockPicker::vDrawRow(int32_t r, bool bHighlight) {
    if (m_iTotal <= 0 || r < 0 || r >= m_iShown) return;
    I_KeyInScreen& s = rKeyInScreen();
    const int F = s.iFontSize();
    const int y = m_iY + r * F;
    s.vFillBar(m_iX, y, m_iX + kRows * F - 1, y + F - 1, bHighlight ? 1 : 0);
    // The window wraps past the end: with 100 entries and a top of 95, row 7 shows position 102 %
    // 100 = 2.
    const int32_t p = (r + m_iTop) % m_iTotal;
    const int32_t i = m_vIndex[static_cast<size_t>(p)];
    std::string sCode, sName;
    if (bFutures()) {
        if (i >= 0 && i < static_cast<int32_t>(m_vCommodities.size())) {
            C_Commodity& c = m_vCommodities[static_cast<size_t>(i)];
            char ac[24] = {};
            const std::string s0 = c.sGetCode();
            // At most 20 of the 24 zeroed bytes are filled, then converted in place.
            std::memcpy(ac, s0.data(), std::min<size_t>(s0.size(), 20));
            bMakeDisplayCode(ac, 20);
            sCode = ac;
            sName = c.sGetName();
        }
    } else {
        T_ListNameRecord rec;
        if (rListNameTable().bGetRecordByKindRow(iKind(), i, rec)) sCode = sShownCode(rec.sCode, 6);
        sName = N_ApKernel::rStockNameDirectory().sNameByKindRow(iKind(), i);
    }
    s.vDrawText(m_iX, y, sCode, 7);
    s.vDrawText(m_iX + 3 * F, y, sName, bHighlight ? 15 : 14);
}

void C_StockPicker::vDrawAll() {
    I_KeyInScreen& s = rKeyInScreen();
    const int F = s.iFontSize();
    s.vFillBar(m_iX, m_iY, m_iX + kRows * F - 1, m_iY + kRows * F - 1, 0);
    for (int32_t r = 0; r < m_iShown; ++r) vDrawRow(r, false);
}

// Maps a list position to its commodity. out is set only when a key or record is found; the
// position comes back either way.
int32_t C_StockPicker::iTake(int32_t p, T_CommodityLocator& out) {
    const int32_t i = m_vIndex[static_cast<size_t>(p)];
    if (bFutures()) {
        if (const T_StockInfoKeys* k = m_vCommodities[static_cast<size_t>(i)].pGetKey()) out.vSetKey(*k);
    } else {
        T_ListNameRecord rec;
        if (rListNameTable().bGetRecordByKindRow(iKind(), i, rec))
            out.vSetKindCode(static_cast<uint16_t>(iKind()), rec.wCode);
    }
    return p;
}

// c is the highlighted row within the window, not a list position; the two are joined as (c +
// m_iTop) % m_iTotal.
int32_t C_StockPicker::iRun(T_CommodityLocator& out) {
    if (m_iTotal <= 0) return -1;
    I_KeyInScreen& s = rKeyInScreen();
    int32_t c = 0;
    vDrawAll();
    vDrawRow(c, true);
    for (;;) {
        const int k = s.iWaitKey();
        // The highlight goes before c or m_iTop changes, since vDrawRow works out the row's
        // content from the current top.
        vDrawRow(c, false);
        if (k == kStockChooserEsc || k == kStockChooserClosing) return -1;
        if (k == kStockChooserEnter) break;
        switch (k) {
        case kPageUp:
            // Adding the total first keeps the dividend from going negative: top 5, 12 rows shown
            // of 100 gives 93.
            m_iTop = static_cast<int16_t>((m_iTop + m_iTotal - m_iShown) % m_iTotal);
            vDrawAll();
            break;
        case kPageDown:
            m_iTop = static_cast<int16_t>((m_iTop + m_iShown) % m_iTotal);
            vDrawAll();
            break;
        case kEnd:
            // Places the last entry in the window's last row, without wrapping.
            m_iTop = static_cast<int16_t>(m_iTotal - m_iShown);
            c = m_iShown - 1;
            vDrawAll();
            break;
        case kHome:
            m_iTop = 0;
            c = 0;
            vDrawAll();
            break;
        case 135:
        case 136:
            // The highlight moves down until the last row; from there the list scrolls by one
            // under it, wrapping after the last entry.
            if (c < m_iShown - 1) {
                ++c;
            } else {
                m_iTop = static_cast<int16_t>((m_iTop + 1) % m_iTotal);
                vDrawAll();
            }
            break;
        case 133:
        case 134:
            if (c > 0) {
                --c;
            } else {
                m_iTop = static_cast<int16_t>(m_iTop == 0 ? m_iTotal - 1 : m_iTop - 1);
                vDrawAll();
            }
            break;
        default:
            if (k >= '0' && k <= '9') {
                T_CommodityLocator t;
                int32_t iLength = 0;
                const int32_t r = iKeyInStockCode(m_iType, k, t, m_bSwitchMarket, m_bWithIndexRows, &iLength);
                // Leaves only the switch: the highlight is drawn again and the picker waits for
                // the next key.
                if (r < 0) break;
                // A dynamic key is shown from the top of the list instead of from the returned
                // number.
                const int32_t iRow = t.bIsDynamicKey() ? 0 : r;
                // The typed code may belong to another market. The list is then rebuilt for that
                // market, and a market with nothing to list ends the picker as cancelled.
                if (m_bSwitchMarket && iKeyInMarketType(t.iGetKind()) != m_iType) {
                    m_iType = static_cast<int16_t>(iKeyInMarketType(t.iGetKind()));
                    if (!bBuild()) return -1;
                    m_iTop = static_cast<int16_t>(iRow >= 0 && iRow < m_iTotal ? iRow : 0);
                    c = 0;
                    vDrawAll();
                }
                // Two typed characters only bring the found row to the top. Another length picks
                // at once, provided some position's index entry equals the result; otherwise the
                // picker stays open.
                if (iLength == 2) {
                    m_iTop = static_cast<int16_t>(iRow >= 0 && iRow < m_iTotal ? iRow : 0);
                    c = 0;
                    vDrawAll();
                } else {
                    for (int32_t p = 0; p < m_iTotal; ++p)
                        if (m_vIndex[static_cast<size_t>(p)] == r) return iTake(p, out);
                }
            }
            break;
        }
        vDrawRow(c, true);
    }
    return iTake((c + m_iTop) % m_iTotal, out);
}

void C_StockPicker::vFreeIndex() { m_vIndex.clear(); }

// Runs from iPickStock and again from the destructor. The first run empties the saved image, so
// the second puts nothing on the screen.
void C_StockPicker::vClose() {
    vFreeIndex();
    I_KeyInScreen& s = rKeyInScreen();
    // A display mode changed meanwhile: the saved pixels no longer fit.
    if (!m_vSavedImage.empty() && m_iSavedBytesPerPixel != 0 && m_iSavedBytesPerPixel == s.iBytesPerPixel()) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        vArea(x1, y1, x2, y2);
        s.vPutImage(x1, y1, m_vSavedImage.data());
    }
    m_vSavedImage.clear();
    m_iSavedBytesPerPixel = 0;
    m_vCommodities.clear();
    m_iTotal = m_iShown = m_iTop = m_iSourceCount = 0;
}

int32_t iPickStock(int32_t iType, T_CommodityLocator& out) {
    C_StockPicker p;
    if (!p.bInit(iType)) return -1;
    p.vOpen();
    const int32_t i = p.iRun(out);
    // Read before vClose, which empties the index.
    const int32_t r = i < 0 ? -1 : p.m_vIndex[static_cast<size_t>(i)];
    p.vClose();
    return r;
}

void vDrawStockTitleBox(const T_CommodityLocator& t) {
    I_KeyInScreen& s = rKeyInScreen();
    const int F = s.iFontSize(), W = s.iScreenWidth(), H = s.iScreenHeight();
    const int x = W - 7 * (F / 2) - 1, y = H - F - 1;
    // The box is filled before the tests below, so a locator without a row leaves it blank. On a
    // 1024 by 768 screen with font 16 its corner is at 967, 751.
    s.vFillPatternBox(x, y, W - 2, H - 2, 1);
    if (!t.bIsDynamicKey() && t.tKey.wKind() > 7) return;
    if (t.iRow < 0) return;
    s.vDrawText(x, y, sShownCode(t.sGetCode(), 19), 15);
}

namespace {

class C_NameTableStockSource : public N_GUI::I_ChooseStockSource {
public:
    bool bNameTableLoaded() override { return pStockChooserTable() != nullptr; }
    int32_t iRecordCount() override { return pStockChooserTable() ? pStockChooserTable()->iStockCount() : 0; }
    bool bGetRecord(int32_t i, N_GUI::T_ChooseRecord& r) override {
        // The table is fetched anew on each call and never kept. While it is not loaded the source
        // has 0 records and this returns false.
        const C_StockNameTable* t = pStockChooserTable();
        const T_StockNameRecord* p = t ? t->pGetRecord(i) : nullptr;
        if (!p) return false;
        r.iKind = p->byKind;
        r.iCodeWord = p->wCode;
        // The length is bounded by the field, so a code that fills it without a terminator is
        // still read within its bounds.
        r.sCode.assign(p->szCode, strnlen(p->szCode, sizeof p->szCode));
        r.sShortName.assign(p->szName, strnlen(p->szName, sizeof p->szName));
        // Cleared because the caller may pass a record that still holds an earlier row's full
        // name.
        r.sFullName.clear();
        return true;
    }
    // The registry's further group is not offered by this table.
    std::vector<std::pair<std::string, std::string>> vRegistryOther() override { return {}; }
    std::string sSetLocator(T_CommodityLocator& t, int32_t iKind, int32_t iCodeWord) override {
        t.vClear();
        t.vSetKindCode(static_cast<uint16_t>(iKind), static_cast<uint16_t>(iCodeWord));
        return t.sGetCode();
    }

private:
    static const C_StockNameTable* pStockChooserTable() {
        const C_StockNameTable* t = pGetStockNameTable();
        return t && t->bLoaded() ? t : nullptr;
    }
};

C_NameTableStockSource g_tNameTableSource;

}  // namespace

N_GUI::I_ChooseStockSource& rNameTableStockSource() { return g_tNameTableSource; }
