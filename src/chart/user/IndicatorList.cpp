/*
 * Keeps the list of user-defined indicator definitions, the .cht files in two folders, and lets
 * the user preview, edit, add, delete or pick one. A listing fills two vectors, paths and display
 * names, in which one index means the same definition; the table view shows the names and every
 * action goes through the path. The screen runs the list in passes: result 0 reads the folders
 * again, another result leaves the list or opens a chart screen. Previewing and editing load the
 * file afresh through C_CustomChartDef and hand it to C_IndicatorEditor.
 */
#include "chart/user/IndicatorList.h"

#include "chart/user/CustomChartDef.h"
#include "chart/user/IndicatorEditor.h"
#include "chart/user/SelftChart.h"
#include "display/DisplayTypes.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/Find.h"
#include "foundation/FolderUtil.h"
#include "foundation/XmlDocument.h"
#include "gui/HelpWindow.h"
#include "lists/TableView.h"
#include "platform/WinPath.h"
#include "shell/ScreenEntries.h"
#include "shell/ScreenCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kIndicatorListReturn = 322;  // the second-generation screening screen
// This code and the next serve twice: as the list's result for F8 and F9, and as the iCode of the
// chart entry that is then run.
constexpr int kIndicatorDayChart = 172;
constexpr int kIndicatorMinuteChart = 173;

// The order matters: definitions of the first folder come before those of the second, so it fixes
// the index by which a definition is picked. The first path is relative to the working directory,
// the second is appended directly to the data root.
std::vector<std::string> vIndicatorFolders(bool bBrand) {
    return {"formula\\cht\\", sDataRootFolder() + (bBrand ? "VARNOFMA\\cht\\" : "userfma\\cht\\")};
}

// The extension is compared without its dot and without regard to case, so "A.CHT" passes; a path
// that yields no extension is refused.
bool bIndicatorChtExtension(const std::string& sPath) {
    const std::optional<std::string> o = C_CustomChartDef::oGetExtension(sPath);
    return o && strcasecmp(o->c_str(), "cht") == 0;
}

void vIndicatorFill(int x1, int y1, int x2, int y2, int iColour) {
    vSetFillStyle(1, static_cast<uint32_t>(iColour));
    vDrawBar(x1, y1, x2, y2);
}

// The list's table-view source over the shown names.
class C_IndexesBlock : public C_DateBlocks {
public:
    C_IndexesBlock(const std::vector<std::string>& vNames, int iFontSize) : m_vNames(vNames), m_iFont(iFontSize) {
        size_t n = 0;
        for (const std::string& s : vNames) n = std::max(n, s.size());
        // Width of the longest name, counted in bytes at half the font size each: 10 bytes at font
        // size 16 give 80 pixels. The minimum of 1 keeps the column from having zero width when
        // the list is empty.
        m_iWidth = std::max(1, static_cast<int>(n) * (iFontSize / 2));
    }
    int iGetCount() override { return static_cast<int>(m_vNames.size()); }
    void vDrawNormalItem(int i, int x, int y, int, int) override { vDrawName(i, x, y, 1, 15); }
    void vDrawInactiveItem(int i, int x, int y, int, int) override { vDrawName(i, x, y, 0, 15); }
    void vDrawCursorItem(int i, int x, int y, int, int) override { vDrawName(i, x, y, 0, 4); }
    int iGetColumnWidth(int) override { return m_iWidth; }
    int iGetRowHeight(int) override { return m_iFont; }

private:
    void vDrawName(int i, int x, int y, int iBack, int iText) {
        // The whole cell is filled first, so a short name leaves nothing of a longer one drawn
        // there before. An index outside the names leaves a blank cell.
        vIndicatorFill(x, y, x + m_iWidth - 1, y + m_iFont - 1, iBack);
        if (i >= 0 && i < static_cast<int>(m_vNames.size()))
            vTextOut(x, y, m_vNames[static_cast<size_t>(i)], static_cast<uint32_t>(iText));
    }
    // Held by reference: the vector must outlive this object and keep its contents while the view
    // is in use.
    const std::vector<std::string>& m_vNames;
    int m_iFont;
    int m_iWidth;
};

// "號碼重覆" in the status box at its own place; both message areas are
// put back after, so later messages of every screen keep their places.
void vShowNumberTaken() {
    const T_MessageAreas tBefore = tMessageAreas();
    T_MessageAreas t;
    t.iStatusX = iGetScreenHeight() / 2 + 20;
    t.iStatusY = 150;
    t.iCommodityX = 250;
    t.iCommodityY = 250;
    vSetMessageAreas(t);
    vShowStatusBox("號碼重覆");
    iBugOut(0, "[UserChart] 號碼重覆");
    vSetMessageAreas(tBefore);
}

// The rows are shared with the table view and the preview, so change them together. At font size
// 16 the title rule is at y 24, the list takes 25 to 106, the second rule is at 107, the key help
// starts at 108 and the preview at 124.
void vDrawIndicatorListFrame() {
    const int w = iGetScreenWidth(), h = iGetScreenHeight(), f = iGetFontSize();
    vIndicatorFill(0, 0, w - 1, h - 1, 0);
    vDrawRectangleColor(0, 0, w - 1, h - 1, 15);
    vIndicatorFill(1, 1, w - 2, f + 7, 8);
    const std::string sTitle = "自 定 指 標 編 輯 二";
    vTextOut(std::max(1, (w - static_cast<int>(sTitle.size()) * (f / 2)) / 2), 4, sTitle, 15);
    vSetColor(15);
    vDrawLine(0, f + 8, w - 1, f + 8);
    vDrawLine(0, 6 * f + 11, w - 1, 6 * f + 11);
    vTextOut(1, 6 * f + 12, "INS：新增   ENTER：修改   DEL：刪除", 15);
}

// Right and bottom are exclusive: the preview fills up to right - 1 and bottom - 1, which leaves
// the screen's outer frame untouched.
T_Rect tPreviewRect() {
    const int w = iGetScreenWidth(), h = iGetScreenHeight(), f = iGetFontSize();
    return T_Rect{1, 7 * f + 12, w - 1, h - 1};
}

// One pass of the list: 0 to build it again, else the code to leave with.
int iIndicatorListLoop() {
    const int w = iGetScreenWidth(), f = iGetFontSize();
    std::vector<std::string> vPaths, vNames;
    vListIndicatorDefinitions(false, vPaths, vNames);
    iBugOut(0, "[UserChart] 323 lists %d definitions", static_cast<int>(vPaths.size()));
    vDrawIndicatorListFrame();
    if (!vPaths.empty()) vPreviewIndicatorDefinition(vPaths[0], tPreviewRect());
    C_IndexesBlock oBlock(vNames, f);
    C_TableView oView(1, f + 9, w - 2, 6 * f + 10, &oBlock);
    oView.m_wFlags |= C_TableView::TV_ACTIVE;
    oView.vDraw();
    // Turns the view's position into an index of vPaths: a begin index of 4 and a cursor of 2 give
    // definition 6. With an empty list the result is -1, and callers must test for it before
    // indexing.
    auto current = [&]() -> int {
        const int i = oView.m_iBeginIdx + oView.m_iCursor;
        return i >= 0 && i < static_cast<int>(vPaths.size()) ? i : -1;
    };
    for (;;) {
        vFlushScreen();
        const int k = iWaitKey();
        switch (k) {
            case KEY_ESC:
            case KEY_CLOSING:
                return kIndicatorListReturn;
            case KEY_ENTER:
                // The editor puts the screen back; a saved definition is previewed anew.
                if (const int i = current(); i >= 0 && bEditIndicatorDefinition(vPaths[static_cast<size_t>(i)]))
                    vPreviewIndicatorDefinition(vPaths[static_cast<size_t>(i)], tPreviewRect());
                break;
            case KEY_LEFT:
            case KEY_UP:
            case KEY_RIGHT:
            case KEY_DOWN:
                // The view has to handle the key first, since current() reads the cursor it has
                // just moved.
                oView.iOnKey(k);
                if (const int i = current(); i >= 0) vPreviewIndicatorDefinition(vPaths[static_cast<size_t>(i)], tPreviewRect());
                break;
            case KEY_INS:
                // A saved definition needs a new listing to appear; after a cancelled one the
                // present list stays in use.
                if (bNewIndicatorDefinition()) return 0;
                break;
            case KEY_DEL: {
                const int i = current();
                if (i < 0) return kIndicatorDayChart;
                // Either answer ends the pass with 0, so the list is built again with a new view
                // and the cursor position is not kept.
                if (iYesNoBox("是否刪除此指標?", 0, 0) == 1) vDeleteIndicatorDefinition(vPaths[static_cast<size_t>(i)]);
                return 0;
            }
            case KEY_F8:
                return kIndicatorDayChart;
            case KEY_F9:
                return kIndicatorMinuteChart;
            default:
                break;
        }
    }
}

}  // namespace

// Both vectors are replaced, not appended to, and filled in step. The folders are created before
// the search if need be.
void vListIndicatorDefinitions(bool bBrand, std::vector<std::string>& vPaths, std::vector<std::string>& vNames) {
    vPaths.clear();
    vNames.clear();
    const std::vector<std::string> vFolders = vIndicatorFolders(bBrand);
    for (const std::string& s : vFolders) bMakeDirectoryTree(s);
    for (const std::string& sFolder : vFolders) {
        W_Find find;
        std::vector<std::string> vFound;
        for (bool b = find.bFindFirst(sFolder + "*.cht"); b; b = find.bFindNext()) vFound.push_back(find.rData().sName);
        find.vClose();
        // One listing order whatever the file system's.
        std::sort(vFound.begin(), vFound.end());
        for (const std::string& sName : vFound) {
            const std::string sPath = sFolder + sName;
            // The pattern alone is not enough: on Windows a three-letter wildcard can also match
            // longer extensions through short file names.
            if (!bIndicatorChtExtension(sPath)) continue;
            C_CustomChartDef def;
            if (!def.bLoad(sPath)) {
                iBugOut(0, "[UserChart] %s does not load: not listed", sPath.c_str());
                // Skipping before either push_back keeps the two vectors aligned.
                continue;
            }
            vPaths.push_back(sPath);
            vNames.push_back(def.tSetting().sCName);
        }
    }
}

// The paths are dropped, but a name's position is the number that bPickIndicatorDefinition accepts
// with bBrand set, as long as the folders do not change in between.
bool bListBrandIndicators(std::vector<std::string>& vNames) {
    std::vector<std::string> vPaths;
    vListIndicatorDefinitions(true, vPaths, vNames);
    return !vNames.empty();
}

void vListFormulaCharts(std::vector<std::string>& vNames) { bListBrandIndicators(vNames); }

bool bPickIndicatorDefinition(std::string& sPath, int iNumber, bool bBrand) {
    std::vector<std::string> vPaths, vNames;
    vListIndicatorDefinitions(bBrand, vPaths, vNames);
    // Direct choice without a window, for bBrand only; otherwise iNumber is ignored. On false,
    // here and below, sPath keeps its old value.
    if (bBrand && iNumber != -1) {
        if (iNumber < 0 || iNumber >= static_cast<int>(vPaths.size())) return false;
        sPath = vPaths[static_cast<size_t>(iNumber)];
        return true;
    }
    if (vPaths.empty()) return false;
    std::vector<N_GUI::T_HelpEntry> vEntries(vNames.size());
    for (size_t i = 0; i < vNames.size(); ++i) {
        // A name longer than the entry's buffer is cut and still terminated. The entry's result is
        // the index into vPaths, so the cut does not affect which file is picked.
        std::snprintf(vEntries[i].szText, sizeof vEntries[i].szText, "%s", vNames[i].c_str());
        vEntries[i].iResult = static_cast<int32_t>(i);
        vEntries[i].iValue = static_cast<int32_t>(i);
    }
    T_SavedImage oSaved(iGetMaxX(), iGetMaxY());
    if (oSaved.m_pBuffer) vGetImage(0, 0, iGetMaxX(), iGetMaxY(), oSaved.m_pBuffer);
    int r;
    {
        // The inner block destroys the window before the saved screen is put back, so the restored
        // image is drawn last.
        N_GUI::C_HelpWindow oWindow(vEntries.data(), static_cast<int32_t>(vEntries.size()));
        r = oWindow.iRun();
    }
    if (oSaved.m_pBuffer) vPutImage(0, 0, oSaved.m_pBuffer);
    vFlushScreen();
    // A result outside the list counts as no choice, which also protects the index below.
    if (r < 0 || r >= static_cast<int>(vPaths.size())) return false;
    sPath = vPaths[static_cast<size_t>(r)];
    iBugOut(0, "[UserChart] picked %s", sPath.c_str());
    return true;
}

// Number 7 gives "csm007.cht" below the data root. Finding a free number and testing a typed one
// both rely on this form.
std::string sIndicatorDefinitionPath(int n) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "userfma\\cht\\csm%03d.cht", n);
    return sDataRootFolder() + sz;
}

// Gaps are filled first: with 0, 1 and 3 present the result is 2. It is -1 when all numbers from 0
// to 999 are taken.
int iFreeDefinitionNumber() {
    for (int n = 0; n <= 999; ++n)
        if (!bPathExists(sIndicatorDefinitionPath(n))) return n;
    return -1;
}

// Proposes the lowest free number and returns the one entered, or -1 on ESC, closing or an empty
// field. The number may already be in use; the caller has to check that.
int iChooseDefinitionNumber() {
    const int w = iGetScreenWidth(), h = iGetScreenHeight(), f = iGetFontSize();
    const int n = iFreeDefinitionNumber();
    std::string sText = n < 0 ? std::string() : std::to_string(n);
    T_SavedImage oSaved(iGetMaxX(), iGetMaxY());
    if (oSaved.m_pBuffer) vGetImage(0, 0, iGetMaxX(), iGetMaxY(), oSaved.m_pBuffer);
    const int x1 = w / 2 - 3 * f - 4, y1 = h / 2 - 2 * f - 4, x2 = x1 + 6 * f + 8, y2 = h / 2 + 8;
    vIndicatorFill(x1, y1, x2, y2, 1);
    vDrawRectangleColor(x1 - 1, y1 - 1, x2 + 1, y2 + 1, 15);
    vIndicatorFill(x1, y1, x2, y1 + f, 8);
    vTextOut(x1 + (x2 - x1 - 4 * f) / 2, y1, "選擇號碼", 15);
    vSetColor(15);
    vDrawLine(x1, y1 + f + 1, x2, y1 + f + 1);
    const int xField = x1 + 2 * f, yField = y1 + f + 7;
    auto drawField = [&] {
        vIndicatorFill(xField, yField, xField + 2 * f, yField + f - 1, 10);
        vTextOut(xField, yField, sText, 15);
        vFlushScreen();
    };
    drawField();
    iBugOut(0, "[UserChart] 選擇號碼 proposes [%s]", sText.c_str());
    // -2 means typing goes on; it cannot clash with a number or with the -1 of a cancel.
    int iResult = -2;
    while (iResult == -2) {
        const int k = iWaitKey();
        if (k >= '0' && k <= '9') {
            // Three digits at most keep the value within 0 to 999, matching the file name's three
            // places. Leading zeros are harmless: "007" becomes 7.
            if (sText.size() < 3) sText += static_cast<char>(k);
        } else if (k == KEY_BACKSPACE) {
            if (!sText.empty()) sText.pop_back();
        } else if (k == KEY_ENTER) {
            iResult = sText.empty() ? -1 : std::atoi(sText.c_str());
        } else if (k == KEY_ESC || k == KEY_CLOSING) {
            iResult = -1;
        } else {
            continue;
        }
        if (iResult == -2) drawField();
    }
    if (oSaved.m_pBuffer) vPutImage(0, 0, oSaved.m_pBuffer);
    vFlushScreen();
    return iResult;
}

bool bNewIndicatorDefinition() {
    int n;
    // Asks until the number is free or the user cancels. The proposed number can be overtyped, so
    // a number in use is reported and the question starts again.
    for (;;) {
        n = iChooseDefinitionNumber();
        if (n < 0) return false;
        if (!bPathExists(sIndicatorDefinitionPath(n))) break;
        vShowNumberTaken();
    }
    C_CustomChartDef def;
    char szName[16], szCName[16];
    std::snprintf(szName, sizeof szName, "%03d", n);
    std::snprintf(szCName, sizeof szCName, "自%3d", n);
    def.vSetChartName(szName, szCName);
    // The editor holds a reference to def, so def must be declared before it and outlive it. The
    // result is true only after ENTER and a successful save.
    C_IndicatorEditor oEditor(def);
    return oEditor.bRunDefinitionEditor();
}

// Removes the definition's element, named after its file, from the preference files of TASK\00 to
// TASK\09 and of SYSTEM. A file that is absent, does not load or has no such element is passed
// over, and the rest are still handled.
void vRemoveIndicatorPreferences(const std::string& sPath) {
    const std::optional<std::string> oFile = C_CustomChartDef::oGetFileName(sPath);
    if (!oFile) return;
    std::vector<std::string> vFiles;
    for (int i = 0; i <= 9; ++i) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "TASK\\%02d\\usrChart.cfg", i);
        vFiles.push_back(sDataRootFolder() + sz);
    }
    vFiles.push_back(sDataRootFolder() + "SYSTEM\\usrChart.cfg");
    for (const std::string& sFile : vFiles) {
        C_XmlDocument doc;
        if (!bPathExists(sFile) || !doc.bLoad(sFile) || !doc.bHasRoot()) continue;
        // The order of the steps matters: back to the start, find Preference, go into it, then
        // find the element. iElement() afterwards refers to the one found last, which is the one
        // to remove.
        doc.vResetPos();
        if (!doc.bFindElement("Preference") || !doc.bIntoElement() || !doc.bFindElement(*oFile)) continue;
        doc.iRemoveElement(doc.iElement());
        if (!doc.bSave(sFile)) iBugOut(0, "[UserChart] %s could not be written", sFile.c_str());
    }
}

// The file goes first; if it cannot be deleted, the preferences are kept, as the definition still
// exists.
void vDeleteIndicatorDefinition(const std::string& sPath) {
    if (std::remove(N_Platform::sNativePath(sPath).c_str()) != 0) {
        iBugOut(0, "[UserChart] %s could not be deleted", sPath.c_str());
        return;
    }
    iBugOut(0, "[UserChart] deleted %s", sPath.c_str());
    vRemoveIndicatorPreferences(sPath);
}

void vPreviewIndicatorDefinition(const std::string& sPath, const T_Rect& rRect) {
    // Cleared before the checks, so the previous definition's preview does not remain when this
    // one cannot be shown.
    vIndicatorFill(rRect.left, rRect.top, rRect.right - 1, rRect.bottom - 1, 0);
    if (!bIndicatorChtExtension(sPath)) return;
    C_CustomChartDef def;
    if (!def.bLoad(sPath)) {
        vTextOut(rRect.left, rRect.top, "檔案無法讀取", 15);
        return;
    }
    C_IndicatorEditor oEditor(def);
    oEditor.vDrawPreview(rRect, def.tSetting().cShowParameter != 0);
}

int iIndicatorListScreen() {
    vDrawIndicatorListFrame();
    // While user-defined charts are alive the list is refused, so definitions cannot be edited or
    // deleted here beneath them.
    if (const int n = C_SelftChart::iLiveCount(); n != 0) {
        iBugOut(0, "[UserChart] 請離開技術分析功能: %d user-defined charts shown", n);
        vShowErrorMessage(0, "請離開技術分析功能", 2.0f);
        return kIndicatorListReturn;
    }
    int r;
    do {
        r = iIndicatorListLoop();
    } while (r == 0);
    if (r != kIndicatorDayChart && r != kIndicatorMinuteChart) return r;
    // A chart screen may itself return the code of the other chart, which is then run in turn
    // without going back to the list. A different code ends the loop and is replaced by this
    // screen's own return value.
    while (r == kIndicatorDayChart || r == kIndicatorMinuteChart) {
        T_EntryCall call;
        call.pszName = r == kIndicatorDayChart ? "iTekDayMain" : "iTekMin5Main";
        call.iCode = r;
        call.iArg1 = 1;
        r = iRunScreenEntry(call);
    }
    return SCREEN_USER_CHART_INDICATORS;
}

void vRegisterIndicatorListScreen() {
    vRegisterEntry("iUserChartIndicators", [](T_EntryCall&) { return iIndicatorListScreen(); });
}
