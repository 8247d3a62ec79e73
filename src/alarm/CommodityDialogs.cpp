/*
 * Runs the modal dialogs through which a user picks what a condition watches, and turns the pick
 * into a selector text. C_SelectCommodityDialog shows six kinds; vChooseKind opens the chooser
 * belonging to the current row and stores the selector only when that chooser gave a result. The
 * stock and category choosers are reached through rCommodityChoosers, so they can be exchanged.
 * Both list dialogs run their own event loop on a local application, saving the background before
 * the first drawing and restoring it at the end.
 */
#include "alarm/CommodityDialogs.h"

#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "gui/Application.h"
#include "gui/ChooseOneStockDialog.h"
#include "lists/SectorChooser.h"

#include <algorithm>
#include <cstring>

namespace N_TarnAlarm {

namespace {

constexpr int32_t kiPickFrame = 14, kiPickText = 15, kiPickCursor = 1;

class C_DefaultCommodityChoosers : public I_CommodityChoosers {
public:
    // Succeeds only with a non-empty code: an invalid holder, a cancelled run and an empty choice
    // all give false, though an empty choice has by then overwritten sCode.
    bool bChooseOneStock(const std::string& sFirst, std::string& sCode) override {
        N_GUI::T_ChooseOneStockHolder h;
        if (!h.m_bValid) return false;
        if (!sFirst.empty()) h.m_pDialog->m_oEdit.vSetTextOfEdit(sFirst);
        if (!h.bRun()) return false;
        sCode = h.sGetChoice();
        return !sCode.empty();
    }
    // The leading :: reaches the global functions; without it these methods would call themselves.
    int32_t iChooseKind(int32_t& iRow) override { return ::iChooseKind(iRow); }
    const T_NameCategory* pGetCategory(int32_t iRow) override { return ::pGetCategory(iRow); }
};

C_DefaultCommodityChoosers g_tDefaultCommodityChoosers;
// Null means the default choosers. The pointer is only borrowed, so the object must outlive its
// use here.
I_CommodityChoosers* g_pCommodityChoosers = nullptr;

int32_t iPickFont() {
    const int f = iGetFontSize();
    return f > 0 ? f : 24;
}

N_GUI::N_Controls::T_ListItem tPickRow(const std::string& sText) {
    N_GUI::N_Controls::T_ListItem t;
    t.sText = sText;
    t.iColor = kiPickText;
    t.iCurColor = kiPickText;
    return t;
}

void vStylePickList(N_GUI::N_Controls::C_ListBox& l) {
    l.vSetBkColor(0, 0);
    l.m_iCurBkColor = kiPickCursor;
    l.m_iCurBkColorKind = 0;
    l.vSetFontSize(iPickFont());
}

// The drawing the list picker and the commodity dialog share.
void vDrawPickFrame(N_GUI::C_Control& c, N_GUI::N_Controls::C_ListBox& l) {
    N_GUI::vFillScreenRect(c.m_iX, c.m_iY, c.iRight(), c.iBottom(), 0);
    N_GUI::vFrameScreenRect(c.m_iX, c.m_iY, c.iRight(), c.iBottom(), kiPickFrame);
    N_GUI::vFrameScreenRect(c.m_iX + 3, c.m_iY + 3, c.iRight() - 3, c.iBottom() - 3, kiPickFrame);
    l.vDraw();
}

bool bPickDoubleClick(const N_GUI::T_GuiEvent& ev, const N_GUI::N_Controls::C_ListBox& l) {
    return ev.iKind == N_GUI::GUI_EVENT_MOUSE && ev.iCode == MOUSE_LBUTTON_DBLCLK && l.bHitTest(ev.iX, ev.iY);
}

// The digit of a typed key, 0 for anything else. A typed digit also comes
// as a character, which is not a second choice.
char cTypedDigit(const N_GUI::T_GuiEvent& ev) {
    // The key 0 comes back as the character '0', which is not zero, so callers can test the result
    // as a flag.
    if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode >= '0' && ev.iCode <= '9') return static_cast<char>(ev.iCode);
    return 0;
}

// "自選股1" ... "自選股9", "自選股0": row r is list (r + 1) mod 10.
bool bPickNumberedList(const char* pszName, std::string& sOut) {
    C_SelectSomethingBox box;
    for (int i = 1; i <= 10; ++i) box.vAddItem(std::string(pszName) + std::to_string(i % 10));
    if (box.iDoModal() != 1) return false;
    const int32_t r = box.m_oList.iGetCurSel();
    if (r < 0) return false;
    // Row 0 gives "3自選股1" and row 9 gives "3自選股0", matching the i % 10 labels above. A cancelled
    // pick leaves sOut untouched.
    sOut = "3" + std::string(pszName) + std::to_string((r + 1) % 10);
    return true;
}

}  // namespace

void vSetCommodityChoosers(I_CommodityChoosers* p) { g_pCommodityChoosers = p; }

I_CommodityChoosers& rCommodityChoosers() {
    return g_pCommodityChoosers ? *g_pCommodityChoosers : g_tDefaultCommodityChoosers;
}

// Copies the bytes from behind iNumber to the end of the record, across field borders, and cuts at
// the first zero byte. The number must therefore be the record's first field. strnlen bounds the
// text when no zero byte is there.
std::string sCategoryRecordName(const T_NameCategory& tCategory) {
    constexpr size_t kNameBytes = sizeof(T_NameCategory) - sizeof(tCategory.iNumber);
    char sz[kNameBytes];
    std::memcpy(sz, reinterpret_cast<const char*>(&tCategory) + sizeof(tCategory.iNumber), kNameBytes);
    return std::string(sz, ::strnlen(sz, kNameBytes));
}

// Takes at most about two thirds of the screen, counting a column as half the font size. For 10
// items of at most 7 bytes on 1024 x 768 with font 24, the limits are 32 * 2 / 3 = 21 rows and 85
// * 2 / 3 = 56 columns, so the result is 10 by 7. With h of 1 or less, h / 2 would be a zero
// divisor, so the 1 by 1 default is returned.
T_PickerSize tPickerSize(int32_t n, int32_t iLongest, int32_t iScreenW, int32_t iScreenH, int32_t h) {
    T_PickerSize t;
    if (h <= 1) return t;
    t.iRows = std::max(1, std::min((iScreenH / h * 2) / 3, n));
    t.iColumns = std::max(1, std::min((iScreenW / (h / 2) * 2) / 3, iLongest));
    return t;
}

// ---- the list picker ---------------------------------------------------------------

C_SelectSomethingBox::C_SelectSomethingBox() {
    vStylePickList(m_oList);
    vAddChild(&m_oList);
    m_oList.vSetFocus(true);
}

C_SelectSomethingBox::~C_SelectSomethingBox() = default;

void C_SelectSomethingBox::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    // The inset of 6 keeps the list clear of the two frames, drawn at the edge and 3 pixels inside
    // it. vPlace adds the same 12 pixels, so 10 rows at font 24 make a box 252 high with a list of
    // exactly 240.
    m_oList.vSetRect(x + 6, y + 6, std::max(0, iWidth - 12), std::max(0, iHeight - 12));
}

void C_SelectSomethingBox::vDraw() { vDrawPickFrame(*this, m_oList); }

void C_SelectSomethingBox::vAddItem(const std::string& sText) { m_oList.m_vItems.push_back(tPickRow(sText)); }

void C_SelectSomethingBox::vPlace() {
    const int32_t h = iPickFont();
    int32_t iLongest = 0;
    for (const auto& it : m_oList.m_vItems) iLongest = std::max(iLongest, static_cast<int32_t>(it.sText.size()));
    const T_PickerSize t = tPickerSize(m_oList.iCount(), iLongest, iGetScreenWidth(), iGetScreenHeight(), h);
    const int32_t W = t.iColumns * (h / 2) + 12, H = t.iRows * h + 12;
    m_oList.vSetFontSize(h);
    vSetRect((iGetScreenWidth() - W) / 2, (iGetScreenHeight() - H) / 2, W, H);
}

// Returns 1 when a row was chosen with Enter or a double click, 0 when cancelled. The box's own
// vOnKey does nothing; keys not taken by the loop go through the application to the list.
int32_t C_SelectSomethingBox::iDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    m_oList.vSetFocus(true);
    vPlace();
    m_oList.iSetCurSel(std::max(0, m_oList.iGetCurSel()));
    // The background must be saved after vPlace has fixed the rectangle and before anything is
    // drawn on it.
    vSaveBackground();
    vDraw();
    int32_t iResult = 0;
    for (;;) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            // Key code 0 carries no key; the loop uses it to run the timers.
            if (ev.iCode == 0) {
                app.vRunTimers();
                continue;
            }
            if (ev.iCode == KEY_ESC || ev.iCode == KEY_CLOSING) break;
            if (ev.iCode == KEY_ENTER) {
                iResult = 1;
                break;
            }
            if (ev.iCode == KEY_REDRAW) {
                vDraw();
                continue;
            }
        }
        if (bPickDoubleClick(ev, m_oList)) {
            iResult = 1;
            break;
        }
        app.bDispatchEvent(&ev);
    }
    // Enter on an empty list has no row to give and so counts as cancelled.
    m_bDone = iResult == 1 && m_oList.iGetCurSel() >= 0 ? 1 : 0;
    vRestoreBackground();
    app.vRemoveControl(this);
    return m_bDone;
}

// ---- the commodity kind dialog -----------------------------------------------------

C_SelectCommodityDialog::C_SelectCommodityDialog() {
    vStylePickList(m_oList);
    // The order of these rows is the order of the cases in vChooseKind, and iDoModal sizes the
    // dialog for six of them.
    for (const char* psz : {"個股", "自選股", "潛力股", "特定類股", "所有上市股", "所有上櫃股"})
        m_oList.m_vItems.push_back(tPickRow(psz));
    vAddChild(&m_oList);
    m_oList.vSetFocus(true);
}

C_SelectCommodityDialog::~C_SelectCommodityDialog() = default;

void C_SelectCommodityDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    m_oList.vSetRect(x + 4, y + 4, std::max(0, iWidth - 8), std::max(0, iHeight - 8));
}

void C_SelectCommodityDialog::vDraw() { vDrawPickFrame(*this, m_oList); }

void C_SelectCommodityDialog::vChooseKind(char cFirst) {
    // Cleared first, so after a cancelled or failed choice no earlier selector remains and m_bDone
    // is 0.
    m_sSelector.clear();
    m_bDone = 0;
    I_CommodityChoosers& c = rCommodityChoosers();
    std::string s;
    switch (std::max(0, m_oList.iGetCurSel())) {
    case 0: {
        std::string sCode;
        if (c.bChooseOneStock(cFirst ? std::string(1, cFirst) : std::string(), sCode)) s = "0" + sCode;
        break;
    }
    case 1: bPickNumberedList("自選股", s); break;
    case 2: bPickNumberedList("潛力股", s); break;
    case 3: {
        int32_t iRow = -1;
        const int32_t k = c.iChooseKind(iRow);
        if (k == 0) break;
        // Only kinds 1, 7 and 8 have a category record in iRow. Another non-zero kind yields no
        // name, so it is traced and nothing is chosen.
        const T_NameCategory* p = (k == 1 || k == 7 || k == 8) ? c.pGetCategory(iRow) : nullptr;
        const std::string sName = p ? sCategoryRecordName(*p) : std::string();
        // Kept whole: a cut name would no longer find its category.
        if (!sName.empty())
            s = "1" + sName;
        else
            iBugOut(0, "[C_SelectCommodityDialog] 類股 %d/%d 無類別資料", static_cast<int>(k), static_cast<int>(iRow));
        break;
    }
    case 4: s = "2所有上市股"; break;
    case 5: s = "2所有上櫃股"; break;
    default: break;
    }
    if (s.empty()) return;
    m_sSelector = s;
    m_bDone = 1;
}

int32_t C_SelectCommodityDialog::iDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    m_oList.vSetFocus(true);
    const int32_t h = iPickFont();
    // Five full-width characters, the longest label, by six rows, plus the 4-pixel inset of
    // vSetRect on each side.
    const int32_t W = 5 * h + 8, H = 6 * h + 8;
    m_oList.vSetFontSize(h);
    vSetRect((iGetScreenWidth() - W) / 2, (iGetScreenHeight() - H) / 2, W, H);
    m_oList.iSetCurSel(std::max(0, m_oList.iGetCurSel()));
    m_bDone = 0;
    vSaveBackground();
    vDraw();
    for (;;) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == 0) {
                app.vRunTimers();
                continue;
            }
            if (ev.iCode == KEY_ESC || ev.iCode == KEY_CLOSING) break;
            if (ev.iCode == KEY_REDRAW) {
                vDraw();
                continue;
            }
        }
        const char cDigit = cTypedDigit(ev);
        if (cDigit) {
            // A typed digit means a stock code from whatever row the cursor is on: the cursor
            // jumps to the first row and the stock chooser starts with that digit.
            m_oList.iSetCurSel(0);
            vChooseKind(cDigit);
        } else if ((ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == KEY_ENTER) || bPickDoubleClick(ev, m_oList)) {
            vChooseKind();
        } else {
            // Events that choose nothing go to the list; skipping the rest avoids a full redraw
            // for each of them.
            app.bDispatchEvent(&ev);
            continue;
        }
        if (m_bDone) break;
        vDraw();  // a cancelled sub-dialog: the dialog stays
    }
    vRestoreBackground();
    app.vRemoveControl(this);
    return m_bDone ? 1 : 0;
}

// ---- the group-name dialog ---------------------------------------------------------

C_GroupInfoDialog::C_GroupInfoDialog() { m_oCaption.vSetText("群組名稱:"); }

C_GroupInfoDialog::~C_GroupInfoDialog() = default;

// The edit box's font size sizes the dialog (24 without a text engine).
int32_t C_GroupInfoDialog::iDialogUnit() { return m_oEdit.pText() ? m_oEdit.pText()->iFontSize() : 24; }

}  // namespace N_TarnAlarm
