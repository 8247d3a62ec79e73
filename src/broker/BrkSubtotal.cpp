/*
 * Asks in a small popup for one of two subtotal rules, keeps both values in a two-line text file,
 * and shows the resulting totals as the column titles of a grid without rows.
 * T_SubtotalChoice::bAsk is the entry: it saves the screen area, loads the slots, draws both rows
 * and runs the key loop, which edits g_aSubtotalValue and writes the file on Enter. The chosen row
 * becomes nMode and the number in its slot nValue. C_BrkSubtotalBar takes that choice together
 * with a record; vSetup has to run before vShow, because vShow rewrites the titles of columns that
 * already exist.
 */
#include "broker/BrkSubtotal.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "gui/GridViewEntity.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace N_BRKONESTK {

// Load, edit, draw and save share these slots. An edit changes them at once in memory, while the
// file follows when the popup is left with Enter; the next bLoadSubtotalCfg fills them anew.
char g_aSubtotalValue[2][14] = {{0}, {0}};

namespace {

constexpr const char* kSubtotalCfg = "subtotal.cfg";
// A line holds at most 12 characters besides its end.
constexpr size_t kSubtotalLineMax = 12;

bool bReadSubtotalBytes(const std::string& sPath, std::string& s) {
    // One there but unreadable (a folder, no read right) reads as missing,
    // and no save replaces it.
    if (eReadWholeFile(sPath, s) != E_FileRead::kRead) return false;
    // A real file has two short lines; more than a few hundred bytes is not one.
    if (s.size() > 4096) s.resize(4096);
    return true;
}

// The folder is made first so that a save into a new folder can work. A bare file name has no
// folder part and skips that step; the write's result is the one that counts.
bool bWriteSubtotalBytes(const std::string& sPath, const std::string& sBytes) {
    std::string sFolder, sName;
    N_Platform::vSplitWinPath(sPath, sFolder, sName);
    if (!sFolder.empty()) bMakeDirectoryTree(sFolder);
    return bWriteFileAtomic(sPath, sBytes);
}

void vSubtotalFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, 0);
    vDrawBar(x1, y1, x2, y2);
}

// Cuts at 13 characters plus the closing zero, so a slot stays a terminated string however long s
// is.
void vSetSlot(char aSlots[2][14], int k, const std::string& s) {
    std::snprintf(aSlots[k], 14, "%s", s.c_str());
}

// The screen under the popup; put back unless the screen's depth changed.
class C_SubtotalSavedArea {
public:
    // The depth is kept with the pixels because the saved bytes fit a screen with the same bytes
    // per pixel. A size of zero or less leaves the buffer empty, and then nothing is read here or
    // put back later.
    void vSave(int x1, int y1, int x2, int y2) {
        m_x = x1;
        m_y = y1;
        m_iDepth = iGetBytesPerPixel();
        const int32_t l = lImageSize(x1, y1, x2, y2);
        m_v.assign(l > 0 ? static_cast<size_t>(l) : 0, 0);
        if (!m_v.empty()) vGetImage(x1, y1, x2, y2, m_v.data());
    }
    // Runs on each return from bAsk after the save, the failed load included, so no path has to
    // remove the popup itself.
    ~C_SubtotalSavedArea() {
        if (!m_v.empty() && m_iDepth == iGetBytesPerPixel()) vPutImage(m_x, m_y, m_v.data());
    }

private:
    std::vector<unsigned char> m_v;
    int m_x = 0, m_y = 0, m_iDepth = 0;
};

// One column of the bar: the title it starts with, the binding name by which sSubtotalTitle picks
// its value, then width, alignment and text colour.
struct T_SubtotalColumnDef {
    const char* pszHeader;
    const char* pszBinding;
    int32_t iWidth, iAlign, iColor;
};
// Entry 0 becomes the leader column and 1 to 9 the ordinary ones, an order vSetColumns relies on.
// A binding renamed here must be renamed in sSubtotalTitle too, or its column keeps the title it
// has.
const T_SubtotalColumnDef kSubtotalColumns[10] = {
    {" ", "順序碼", 1, 0, 0},           {"券商名稱", "名稱", 10, 0, 14},    {"買張", "買張", 9, 1, 9},
    {"買均", "買均", 8, 1, 15},         {"賣張", "賣張", 9, 1, 9},          {"賣均", "賣均", 8, 1, 15},
    {"差額", "差額", 9, 1, 9},          {"庫存成本", "庫存成本", 8, 1, 15}, {"庫存金額", "庫存金額", 8, 1, 9},
    {"鎖定率(%)", "鎖定率", 8, 1, 15}};

// The text holds at most 19 characters; a longer number is cut.
std::string sSubtotalText(const char* pszFormat, double d) {
    char sz[20];
    std::snprintf(sz, sizeof sz, pszFormat, d);
    return sz;
}

// Zero and negative prices show as a plain 0 and do not reach sCompactPrice.
std::string sSubtotalPrice(double d) { return d > 0 ? N_BRKBRK::sCompactPrice(d) : std::string("0"); }

}  // namespace

// The slot follows from the line's position, the key just tells where the value starts. NO=10 and
// SHEET=1000 on two lines give "10" and "1000"; a line with neither key leaves its slot empty and
// still counts as read.
bool bParseSubtotalCfg(const std::string& sBytes, char aSlots[2][14]) {
    aSlots[0][0] = aSlots[1][0] = 0;
    // Text mode: CR LF reads as LF; the limit counts the characters without
    // the CR.
    std::string s;
    s.reserve(sBytes.size());
    // A CR is dropped just before an LF; one standing alone stays and counts toward the limit.
    for (size_t i = 0; i < sBytes.size(); ++i)
        if (!(sBytes[i] == '\r' && i + 1 < sBytes.size() && sBytes[i + 1] == '\n')) s.push_back(sBytes[i]);
    size_t at = 0;
    for (int k = 0; k < 2; ++k) {
        // Empty input is the one case that gives false. When the first line uses up the bytes, the
        // loop ends at its break and slot 1 stays empty.
        if (at >= s.size()) return k > 0;
        size_t n = 0;
        while (at + n < s.size() && n < kSubtotalLineMax && s[at + n] != '\n') ++n;
        // The LF is taken into the piece so that the next line starts behind it. For NO=10 n goes
        // from 5 to 6, and the later pop_back leaves the five characters.
        const bool bEnd = at + n < s.size() && s[at + n] == '\n';
        if (bEnd) ++n;
        std::string sLine = s.substr(at, n);
        at += n;
        const bool bAtEof = at >= s.size();
        // The line's last character is its end, or the twelfth of a longer
        // line; a last line without an end keeps its last digit.
        if (bEnd || !bAtEof) sLine.pop_back();
        if (sLine.rfind("NO=", 0) == 0) vSetSlot(aSlots, k, sLine.substr(3));
        else if (sLine.rfind("SHEET=", 0) == 0) vSetSlot(aSlots, k, sLine.substr(6));
        if (bAtEof) break;
    }
    return true;
}

std::string sSubtotalCfgBytes(const char aSlots[2][14]) {
    std::string s;
    const char* const kKeys[2] = {"NO=", "SHEET="};
    for (int k = 0; k < 2; ++k) {
        // Twelve characters and the closing zero, the same limit the parser reads with. SHEET=
        // leaves six characters for its value, more than the four digits the entry field takes.
        char sz[13];
        std::snprintf(sz, sizeof sz, "%s%s", kKeys[k], aSlots[k]);
        s += sz;
        s += "\r\n";
    }
    return s;
}

bool bLoadSubtotalCfg() {
    const std::string sPath = sTaskFile(kSubtotalCfg);
    std::string sBytes;
    if (bReadSubtotalBytes(sPath, sBytes)) {
        if (bParseSubtotalCfg(sBytes, g_aSubtotalValue)) return true;
        iBugOut(0, "[項目小計] %s unreadable, written again with the defaults", kSubtotalCfg);
    }
    // Reached when the file could not be read or was empty. The defaults go into the slots before
    // the write, because the file's bytes are made from them.
    vSetSlot(g_aSubtotalValue, 0, "10");
    vSetSlot(g_aSubtotalValue, 1, "1000");
    // One there but unreadable stays as it is: the defaults hold in memory only.
    if (bUnreadThisRun(N_Platform::sNativePath(sPath))) return true;
    if (!bWriteSubtotalBytes(sPath, sSubtotalCfgBytes(g_aSubtotalValue))) {
        // A failed write empties both slots again, so the defaults do not outlive the false
        // result; bAsk then returns before it draws anything.
        g_aSubtotalValue[0][0] = g_aSubtotalValue[1][0] = 0;
        return false;
    }
    return true;
}

// A failed write is just logged: iRunSubtotalLoop returns the chosen row either way, and the
// values in memory still apply.
void vSaveSubtotalCfg() {
    if (!bWriteSubtotalBytes(sTaskFile(kSubtotalCfg), sSubtotalCfgBytes(g_aSubtotalValue)))
        iBugOut(0, "[項目小計] %s not written", kSubtotalCfg);
}

// ---- the popup

void vSubtotalPopupOrigin(int& x, int& y) {
    // The popup is 13 font sizes wide and two rows high; x centres it and y puts its lower edge at
    // three quarters of the screen. At 1024 by 768 with font size 24, x is 512 - 156 = 356 and y
    // is 576 - 48 = 528.
    const int f = iGetFontSize();
    x = iGetScreenWidth() / 2 - 13 * f / 2;
    y = 3 * iGetScreenHeight() / 4 - 2 * f;
}

void vDrawSubtotalFrame(int x, int y) {
    const int f = iGetFontSize();
    // Reaches 6 pixels beyond the rows, the same rectangle bAsk saves. A larger frame needs a
    // larger saved area, or its edge stays on the screen after the popup closes.
    vSubtotalFill(x - 6, y - 6, x + 13 * f + 6, y + 2 * f + 6, 0);
    vDrawRectangleColor(x - 5, y - 5, x + 13 * f + 5, y + 2 * f + 5, 15);
    vDrawRectangleColor(x - 2, y - 2, x + 13 * f + 2, y + 2 * f + 2, 15);
}

void vDrawSubtotalRow(int x, int y, int iRow, int iColor) {
    const int f = iGetFontSize();
    const int yr = y + iRow * f;
    const uint32_t c = static_cast<uint32_t>(iColor);
    // Clearing the whole strip first also wipes what the entry field left behind.
    vSubtotalFill(x, yr, x + 13 * f, yr + f - 1, 0);
    if (iRow == 0) {
        vTextOut(x, yr, "以目前順序累計", c);
        vTextOut(x + 8 * f, yr, "前", c);
        // A digit is half a font size wide and the unit stands at 12 * f. One or two digits
        // therefore start at 11 * f and end by the unit at the latest, while three or four need
        // the start at 10 * f.
        vTextOut(std::strlen(g_aSubtotalValue[0]) < 3 ? x + 11 * f : x + 10 * f, yr, g_aSubtotalValue[0], c);
        vTextOut(x + 12 * f, yr, "名", c);
    } else {
        vTextOut(x, yr, "以差額張數累計", c);
        vTextOut(x + 8 * f, yr, "超過", c);
        vTextOut(x + 10 * f, yr, g_aSubtotalValue[1], c);
        vTextOut(x + 12 * f, yr, "張", c);
    }
}

// Digits collect in s and reach the slot on Enter. Esc, closing, and Enter on an empty field
// return false and leave the slot as it was.
bool bEditSubtotalValue(int iSlot, int x, int y, int iFirstKey) {
    const int f = iGetFontSize(), w = f / 2;
    vSubtotalFill(x, y, x + 4 * w - 1, y + f - 1, 1);
    std::string s;
    // The key that opened the field is already its first digit; any other key starts with an empty
    // field.
    if (iFirstKey >= '0' && iFirstKey <= '9') {
        s.push_back(static_cast<char>(iFirstKey));
        vTextOut(x, y, s, 15);
    }
    for (;;) {
        const int k = iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) return false;
        if (k == KEY_ENTER) {
            if (s.empty()) return false;
            vSetSlot(g_aSubtotalValue, iSlot, s);
            return true;
        }
        if (k == KEY_BACKSPACE) {
            if (s.empty()) continue;
            s.pop_back();
            // After pop_back the size is the index of the removed digit, so one cell is cleared:
            // taking the 3 from 123 leaves size 2 and clears the cell at x + 2 * w.
            const int xc = x + static_cast<int>(s.size()) * w;
            vSubtotalFill(xc, y, xc + w - 1, y + f - 1, 1);
        } else if (k >= '0' && k <= '9' && s.size() < 4) {
            // At most four digits get here, so a typed value ends at 9999, which fits the four
            // cells of the field and the 16 bits of nValue.
            vTextOut(x + static_cast<int>(s.size()) * w, y, std::string(1, static_cast<char>(k)), 15);
            s.push_back(static_cast<char>(k));
        }
    }
}

int iRunSubtotalLoop(int x, int y) {
    const int f = iGetFontSize();
    int iRow = 0;
    // Moves go through here so that iRow and the marked row on the screen change together: 14 for
    // the row left, 12 for the row entered.
    auto select = [&](int r) {
        if (r < 0 || r > 1 || r == iRow) return;
        vDrawSubtotalRow(x, y, iRow, 14);
        iRow = r;
        vDrawSubtotalRow(x, y, iRow, 12);
    };
    // The last line counted is 2 * f - 1, so (my - y) / f gives 0 or 1 for a point inside; with f
    // = 24 the offsets 0 to 47 map to rows 0 and 1.
    auto inside = [&](int mx, int my) { return x <= mx && mx <= x + 13 * f && y <= my && my <= y + 2 * f - 1; };
    for (;;) {
        const int k = iWaitKey();
        int mx = 0, my = 0;
        switch (k) {
        // The one place where the popup saves. Both slots are written, whichever row was chosen.
        case KEY_ENTER: vSaveSubtotalCfg(); return iRow;
        case KEY_ESC:
        case KEY_CLOSING: return -1;
        case KEY_UP: select(iRow == 0 ? 1 : 0); break;
        case KEY_DOWN: select(iRow == 1 ? 0 : 1); break;
        case MOUSE_LBUTTON_DOWN:
            bGetMousePos(mx, my);
            // A click outside is turned into Esc, so it leaves by the same path as the key.
            if (!inside(mx, my)) bPostKey(KEY_ESC, 0);
            else select((my - y) / f);
            break;
        case MOUSE_LBUTTON_DBLCLK:
            bGetMousePos(mx, my);
            if (inside(mx, my)) {
                select((my - y) / f);
                // The row is selected first and the confirming left to the Enter case, which also
                // saves the file.
                bPostKey(KEY_ENTER, 0);
            }
            break;
        default:
            // The entry field stays as typed until the row is drawn again.
            if (k >= '0' && k <= '9') bEditSubtotalValue(iRow, x + 10 * f, y + iRow * f, k);
            break;
        }
    }
}

// False leaves nMode and nValue untouched. The area has to be saved before the frame is drawn, or
// the popup itself would be put back at the end.
bool T_SubtotalChoice::bAsk() {
    int x = 0, y = 0;
    vSubtotalPopupOrigin(x, y);
    const int f = iGetFontSize();
    C_SubtotalSavedArea area;
    area.vSave(x - 6, y - 6, x + 13 * f + 6, y + 2 * f + 6);
    if (!bLoadSubtotalCfg()) return false;
    vDrawSubtotalFrame(x, y);
    vDrawSubtotalRow(x, y, 0, 14);
    vDrawSubtotalRow(x, y, 1, 14);
    // The loop starts with iRow at 0 and draws nothing until a move, so the first row is marked
    // here.
    vDrawSubtotalRow(x, y, 0, 12);
    const int r = iRunSubtotalLoop(x, y);
    if (r == -1) return false;
    nMode = static_cast<int16_t>(r);
    // An empty slot gives 0. Row 1 with "1000" in its slot gives nMode 1 and nValue 1000.
    nValue = static_cast<int16_t>(std::atoi(g_aSubtotalValue[r]));
    return true;
}

// ---- the bar

C_BottomSubData::C_BottomSubData() {
    for (const T_SubtotalColumnDef& d : kSubtotalColumns) m_vItems.push_back(new C_Item(d.pszBinding));
}

C_BrkSubtotalBar::C_BrkSubtotalBar() = default;

// m_tData is declared after m_oGrid and so is destroyed before it; the grid must let go of the
// source first, or it would hold a pointer to a dead object.
C_BrkSubtotalBar::~C_BrkSubtotalBar() { m_oGrid.m_pEntity->vSetDataSource(nullptr); }

void C_BrkSubtotalBar::vSetup() {
    N_GUI::N_Controls::C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    e->vSetAttribute("字型大小", iGetSecondFontSize());
    e->vSetAttribute("欄位間隔比例(%)", 1);
    e->vSetOption("欄位游標循環");
    e->vSetOption("關閉標題游標");
    // Ends 8 pixels above the bottom of the screen: at height 768 with m_iHeight 24 the bar starts
    // at 736.
    m_oGrid.vSetRect(0, iGetScreenHeight() - 8 - m_iHeight, iGetScreenWidth() - 2, m_iHeight);
    e->vSetDataSource(&m_tData);
    vSetColumns();
}

// Clearing the list first lets the columns be built again without doubling them.
void C_BrkSubtotalBar::vSetColumns() {
    m_oGrid.pGetColumns()->clear();
    auto make = [](const T_SubtotalColumnDef& d) {
        N_GUI::N_Controls::T_GridColumn c;
        c.vSet(d.pszHeader, d.pszBinding, d.iWidth, d.iAlign);
        c.ColorFront1 = d.iColor;
        c.ColorFront2 = c.ColorBack1 = c.ColorBack2 = 0;
        return c;
    };
    // The leader column is set apart from the pGetColumns list, so vShow does not touch its title.
    m_oGrid.vSetLeaderColumn(make(kSubtotalColumns[0]));
    m_oGrid.m_pEntity->m_tState.bUseLeaderColumn = 1;
    for (int i = 1; i < 10; ++i) m_oGrid.pGetColumns()->push_back(make(kSubtotalColumns[i]));
    m_oGrid.m_pEntity->bNeedLayout = 1;
}

// The binding selects the value, since the title itself is overwritten by vShow. An unknown
// binding gives sUnchanged back. Mode 1 with 1000 reads 1000張累計, mode 0 with 10 reads 前10名累計.
std::string sSubtotalTitle(const std::string& b, const T_BrkStkRecord& r, const T_SubtotalChoice& t,
                           const std::string& sUnchanged) {
    char sz[20];
    if (b == "名稱") {
        std::snprintf(sz, sizeof sz, t.nMode == 1 ? "%d張累計" : "前%d名累計", static_cast<int>(t.nValue));
        return sz;
    }
    if (b == "買張") return sSubtotalText("%.0f", r.dBuyLots);
    if (b == "買均") return sSubtotalPrice(r.dBuyAverage);
    if (b == "賣張") return sSubtotalText("%.0f", r.dSellLots);
    if (b == "賣均") return sSubtotalPrice(r.dSellAverage);
    if (b == "差額") return sSubtotalText("%.0f", r.dNetLots);
    if (b == "庫存成本") return sSubtotalPrice(r.dCost);
    if (b == "庫存金額") return sSubtotalText("%.0f", r.dNetMoney);
    if (b == "鎖定率") return sSubtotalText("%4.2f", r.dLockRate);
    return sUnchanged;
}

// Hands each column's present title in as the fallback, and asks for a new layout before drawing
// because the titles have changed.
void C_BrkSubtotalBar::vShow(const T_BrkStkRecord& r, const T_SubtotalChoice& t) {
    for (N_GUI::N_Controls::T_GridColumn& c : *m_oGrid.pGetColumns())
        c.HeaderText = sSubtotalTitle(c.DataBinding, r, t, c.HeaderText);
    m_oGrid.m_pEntity->bNeedLayout = 1;
    m_oGrid.vDraw();
}

}  // namespace N_BRKONESTK
