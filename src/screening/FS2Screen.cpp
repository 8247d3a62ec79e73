/*
 * Runs the 322 screen, where the user edits five groups, each with a scope, a condition and six
 * display items, and starts the search. iSmartSelection2Main claims a process-wide flag, builds a
 * C_FS2Screen and runs its menu loop, which opens the panels and returns the next screen's code.
 * The panels change the current group in place. m_avLines holds that group's texts, slots 0 to 5
 * for the items and 6 for the condition, so it must follow each change of group or reference.
 * Groups are read in vInitialise and written by the destructor.
 */
#include "screening/FS2Screen.h"

#include "decode/StockNameLookup.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/WholeFile.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "formula/FmaConverter.h"
#include "formula/FmaFolders.h"
#include "formula/FmaGroupList.h"
#include "formula/FmaSelector.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/FolderUtil.h"
#include "foundation/LittleEndian.h"
#include "frame/MenuEngine.h"
#include "lists/SectorChooser.h"
#include "platform/WinPath.h"
#include "screening/FS2Searcher.h"
#include "screening/ScreeningFlags.h"
#include "shell/ScreenEntries.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {

constexpr int kFS2ScreenCode = 322;
constexpr int kFS2FirstGeneration = 321;
constexpr int kFS2FormulaEditor = 323;
constexpr int kFS2Robot = 326;
constexpr int kFS2QuoteMain = 101;
constexpr int kFS2ConditionSlot = 6;

void vFS2Fill(int x1, int y1, int x2, int y2, int iColour) {
    vSetFillStyle(1, static_cast<uint32_t>(iColour));
    vDrawBar(x1, y1, x2, y2);
}

// A field copied from a file or a formula entry may fill all 33 bytes without a NUL. Its last byte
// is given up so that later string uses end inside the field.
void vFS2Terminate(char (&sz)[33]) { sz[sizeof sz - 1] = 0; }

void vFS2TerminateRef(T_FS2FormulaRef& r) {
    vFS2Terminate(r.szTitle);
    vFS2Terminate(r.szFormula);
    vFS2Terminate(r.szGroup);
    // A count outside 0 to 8 is taken as no parameters, since a reference has eight values.
    if (r.iParamCount < 0 || r.iParamCount > 8) r.iParamCount = 0;
}

// A text cut to at most n bytes, never inside a double-byte character.
std::string sFS2Cut(const std::string& s, size_t n) { return sShortenedText(s, n); }

std::string sFS2Title(const T_FS2FormulaRef& r) { return std::string(r.szTitle, strnlen(r.szTitle, 33)); }

std::string sFS2ParamText(double d) {
    char sz[32];
    // Six significant digits without trailing zeros: 12.0 gives "12" and 0.05 gives "0.05".
    std::snprintf(sz, sizeof sz, "%.6g", d);
    return sz;
}

// Row text and frame of the panels: the current row in palette colour 1.
void vFS2PanelRow(int x, int y, int iWidth, int iFont, bool bCurrent, const std::string& sLabel, int xValue,
                  const std::string& sValue, uint32_t dwLabelColour = 14) {
    // The whole row is filled first, so a shorter text leaves nothing of the one before it and the
    // old highlight goes when the row stops being current.
    vFS2Fill(x, y, x + iWidth - 1, y + iFont - 1, bCurrent ? 1 : 0);
    vDrawRectangleColor(x, y, x + iWidth - 1, y + iFont - 1, bCurrent ? 1 : 0);
    vTextOut(x, y, sLabel, dwLabelColour);
    if (xValue > 0) {
        // The "=" one full width before the value: at 2F before the scope
        // and the condition, at 3F after the display items' three-character labels.
        vTextOut(x + xValue - iFont, y, "=", 14);
        vTextOut(x + xValue, y, sValue, 15);
    }
}

// The mouse on a panel of iRows rows of height iFont from (x, y0), iWidth
// wide: a press on a row makes it current, a double click makes it current
// and acts as Enter. Other codes, and the mouse off the rows, pass as they
// are (a press elsewhere becomes 0, nothing to do).
int iFS2PanelMouse(int k, int x, int y0, int iWidth, int iFont, int iRows, int& rRow) {
    if (k != MOUSE_LBUTTON_DOWN && k != MOUSE_LBUTTON_DBLCLK) return k;
    int mx = 0, my = 0;
    if (!bGetMousePos(mx, my) || iFont <= 0) return 0;
    if (mx < x || mx >= x + iWidth || my < y0 || my >= y0 + iRows * iFont) return 0;
    // With y0 = 46 and a font of 24, a press at y = 100 gives 54 / 24, row 2. The bounds test
    // above keeps the result below iRows.
    rRow = (my - y0) / iFont;
    return k == MOUSE_LBUTTON_DBLCLK ? KEY_ENTER : 0;
}

}  // namespace

// An unknown wPeriod leaves s as it was. Five minutes gives "< 5分線>", the %2d keeping one-digit
// and two-digit counts equally wide.
void vFormatPeriodText(std::string& s, const T_FS2FormulaRef& r) {
    char sz[41];
    switch (r.wPeriod) {
    case 0: s = "<不指定>"; break;
    case 1:
        std::snprintf(sz, sizeof sz, "<%2d分線>", r.wMinutes);
        s = sz;
        break;
    case 2: s = "< 日線 >"; break;
    case 3: s = "< 週線 >"; break;
    case 4: s = "< 月線 >"; break;
    default: break;
    }
}

// True for a name that can only mean a file directly in a folder: not empty, ended by a NUL inside
// its 33 bytes, and without a separator, a colon or "..".
bool bIsPlainFS2GroupName(const T_FS2FormulaRef& r) {
    const size_t n = strnlen(r.szGroup, sizeof r.szGroup);
    if (n == 0 || n == sizeof r.szGroup) return false;
    const std::string s(r.szGroup, n);
    return s.find_first_of("\\/:") == std::string::npos && s.find("..") == std::string::npos;
}

// Returns 0 when the texts fit and -1 when not; 13 pixels each way are kept for frame and margin.
// At font 24 the main menu's box is 4, 36, 248, 242 and leaves 231 by 193 pixels. Its eight rows
// need 192 of the 193, so a ninth row would not fit.
int iHotKeyMenuFits(int iLeft, int iTop, int iRight, int iBottom, const std::vector<std::string>& vTexts,
                    int iFont) {
    size_t uLongest = 0;
    for (const std::string& s : vTexts) uLongest = std::max(uLongest, s.size());
    if (vTexts.empty() || uLongest == 0) return -1;
    if (static_cast<int>(uLongest) * (iFont / 2) > iRight - iLeft - 13) return -1;
    if (static_cast<int>(vTexts.size()) * iFont > iBottom - iTop - 13) return -1;
    return 0;
}

// Returns the chosen index, or -1 for ESC, for closing and for a box that is too small. A hot key
// returns its place in piHotKeys, which may lie past the last text: iRun passes nine keys for
// eight items. The pixels under the box are put back before it returns.
int iHotKeyMenuBox(int iLeft, int iTop, int iRight, int iBottom, const std::vector<std::string>& vTexts,
                   const int* piHotKeys, int iKeys, int& rErrors) {
    const int f = iGetFontSize();
    if (iHotKeyMenuFits(iLeft, iTop, iRight, iBottom, vTexts, f) < 0) return -1;
    const int n = static_cast<int>(vTexts.size());
    size_t uLongest = 0;
    for (const std::string& s : vTexts) uLongest = std::max(uLongest, s.size());
    const int iTextWidth = static_cast<int>(uLongest) * (f / 2);
    const int iSpareX = (iRight - iLeft - 13) - iTextWidth;
    // The free height is shared over n + 1 gaps. With 250 pixels for eight rows of 24 it is (250 -
    // 192) / 9 = 6, so the rows stand 30 apart.
    const int iShare = ((iBottom - iTop - 13) - n * f) / (n + 1);
    const int x = iLeft + 7 + iSpareX / 2;
    const int y0 = iTop + 7 + iShare / 2;
    // The screen under the box in three bands.
    const int iThird = (iBottom - iTop + 1) / 3;
    const int aiTop[3] = {iTop, iTop + iThird, iTop + 2 * iThird};
    // The last band ends at iBottom and not at a third, so it takes the remainder. A height of 207
    // gives three bands of 69, a height of 208 gives 69, 69 and 70.
    const int aiBottom[3] = {iTop + iThird - 1, iTop + 2 * iThird - 1, iBottom};
    std::vector<uint8_t> aBands[3];
    for (int i = 0; i < 3; ++i) {
        const int32_t uSize = lImageSize(iLeft, aiTop[i], iRight, aiBottom[i]);
        if (uSize <= 0) {
            // A band without a size is counted and its buffer stays empty. The menu still works,
            // and the restore at the end skips that band.
            ++rErrors;
            continue;
        }
        aBands[i].resize(static_cast<size_t>(uSize));
        vGetImage(iLeft, aiTop[i], iRight, aiBottom[i], aBands[i].data());
    }
    vFS2Fill(iLeft, iTop, iRight, iBottom, 0);
    for (int i = 0; i < 5; ++i) vDrawRectangleColor(iLeft + i, iTop + i, iRight - i, iBottom - i, 7);
    vDrawRectangleColor(iLeft + 2, iTop + 2, iRight - 2, iBottom - 2, 15);
    auto rowY = [&](int i) { return y0 + i * (f + iShare); };
    auto drawItem = [&](int i, int iColour) { vTextOut(x, rowY(i), vTexts[static_cast<size_t>(i)], iColour); };
    int iCur = 0;
    for (int i = 0; i < n; ++i) drawItem(i, i == iCur ? 12 : 14);
    int iResult = -2;
    while (iResult == -2) {
        vFlushScreen();
        const int k = iWaitKey();
        if (k == MOUSE_LBUTTON_DOWN || k == MOUSE_LBUTTON_DBLCLK) {
            // The item under the pointer: its row with half the spacing
            // above and below it; inside the box only.
            int mx = 0, my = 0;
            if (!bGetMousePos(mx, my) || mx < iLeft || mx > iRight || my < iTop || my > iBottom) continue;
            const int iPitch = f + iShare;
            const int iAt = my - (y0 - iShare / 2);
            // The negative test has to come before the division, which rounds towards zero: with a
            // pitch of 30, -5 / 30 would be 0 and pick the first item.
            if (iAt < 0 || iPitch <= 0 || iAt / iPitch >= n) continue;
            drawItem(iCur, 14);
            iCur = iAt / iPitch;
            drawItem(iCur, 12);
            if (k == MOUSE_LBUTTON_DBLCLK) iResult = iCur;
        } else if (k == KEY_ENTER) {
            iResult = iCur;
        } else if (k == KEY_ESC || k == KEY_CLOSING) {
            iResult = -1;
        } else if (k == KEY_LEFT || k == KEY_UP || k == KEY_RIGHT || k == KEY_DOWN) {
            drawItem(iCur, 14);
            // n is added before the modulo so that going up from item 0 gives (0 + 8 - 1) % 8 = 7
            // and not a negative index.
            iCur = (k == KEY_LEFT || k == KEY_UP) ? (iCur + n - 1) % n : (iCur + 1) % n;
            drawItem(iCur, 12);
        } else {
            // Letters match in either case because piHotKeys holds capitals. A match ends the loop
            // at once, without moving the highlight to that item.
            const int iUpper = (k >= 'a' && k <= 'z') ? k - 32 : k;
            for (int i = 0; i < std::min(iKeys, 9); ++i)
                if (piHotKeys[i] == iUpper) iResult = i;
        }
    }
    for (int i = 0; i < 3; ++i)
        if (!aBands[i].empty()) vPutImage(iLeft, aiTop[i], aBands[i].data());
    vFlushScreen();
    return iResult;
}

C_FS2Screen::C_FS2Screen() {
    for (T_FS2SearchSetting& t : m_atGroups) t = T_FS2SearchSetting{};
}

// The groups are saved here, whichever way the screen is left, so the panels need no save of their
// own.
C_FS2Screen::~C_FS2Screen() { bWriteConfig(); }

// Tells whether bParseConfig could take the bytes without cutting or correcting the numbers
// checked here: exact size, current group 0 to 4, and for each group a known scope, a list from 0
// to 9 and a category of -1 or more.
bool bFS2ConfigWhole(const std::string& s) {
    if (s.size() != kFS2DisplayFileSize) return false;
    const int16_t iCurrent = N_LittleEndian::tGet<int16_t>(s.data(), 0);
    if (iCurrent < 0 || iCurrent > 4) return false;
    for (size_t i = 0; i < 5; ++i) {
        T_FS2SearchSetting t;
        std::memcpy(static_cast<void*>(&t), s.data() + 2 + i * sizeof t, sizeof t);
        const int32_t iScope = t.iScope, iList = t.iList, iCategory = t.iCategory;
        if (iScope < kFS2ScopeAll || iScope > kFS2ScopePotential || iList < 0 || iList > 9 || iCategory < -1) return false;
    }
    return true;
}

// Takes as much as the bytes hold and keeps the present value for the rest, then forces the
// numbers into range. Returns false only when not even the two bytes of the current group are
// there.
bool C_FS2Screen::bParseConfig(const std::string& s) {
    bool bAny = false;
    if (s.size() >= 2) {
        m_iCurrent = N_LittleEndian::tGet<int16_t>(s.data(), 0);
        bAny = true;
    }
    for (size_t i = 0; i < 5; ++i) {
        const size_t uAt = 2 + i * sizeof(T_FS2SearchSetting);
        // Field by field: the scope, the category, the six items, the
        // condition, the flags, the list number.
        const size_t aSizes[] = {4, 4, 171, 171, 171, 171, 171, 171, 171, 24, 4};
        size_t uOff = 0;
        T_FS2SearchSetting t = m_atGroups[i];
        auto* p = reinterpret_cast<uint8_t*>(&t);
        for (const size_t uSize : aSizes) {
            // A field is copied whole or not at all. The eleven sizes add up to 1233 bytes (4 + 4
            // + 7 * 171 + 24 + 4), and a file that ends inside a group keeps that group's earlier
            // fields.
            if (uAt + uOff + uSize > s.size()) break;
            std::memcpy(p + uOff, s.data() + uAt + uOff, uSize);
            uOff += uSize;
        }
        std::memcpy(&m_atGroups[i], &t, sizeof t);
    }
    // What was read is brought into range.
    if (m_iCurrent < 0 || m_iCurrent > 4) m_iCurrent = 0;
    for (T_FS2SearchSetting& t : m_atGroups) {
        const int32_t iScope = t.iScope;
        if (iScope < kFS2ScopeAll || iScope > kFS2ScopePotential) t.iScope = kFS2ScopeAll;
        const int32_t iList = t.iList;
        if (iList < 0 || iList > 9) t.iList = 0;
        const int32_t iCategory = t.iCategory;
        if (iCategory < -1) t.iCategory = -1;
        // The texts are ended here, before another method reads them, because the file's bytes
        // went into the struct as they were.
        for (T_FS2FormulaRef& r : t.atDisplay) vFS2TerminateRef(r);
        vFS2TerminateRef(t.tSearch);
    }
    if (!bAny)
        for (T_FS2SearchSetting& t : m_atGroups) t.iScope = kFS2ScopeAll;
    return bAny;
}

// The same layout as bParseConfig reads: the current group in two bytes, then the five groups from
// offset 2.
std::string C_FS2Screen::sConfigBytes() const {
    std::string s(kFS2DisplayFileSize, '\0');
    N_LittleEndian::vPut<int16_t>(s.data(), 0, m_iCurrent);
    std::memcpy(s.data() + 2, m_atGroups.data(), 5 * sizeof(T_FS2SearchSetting));
    return s;
}

namespace {

// The file's bytes; false when there is none to read.
bool bReadFS2Config(const std::string& sPath, std::string& s) {
    return eReadWholeFile(sPath, s) == E_FileRead::kRead;
}

}  // namespace

// Reads the stored groups and notes what the user should be told. vInitialise shows the message,
// as nothing is drawn here.
bool C_FS2Screen::bReadConfig() {
    const std::string sPath = sTaskFile(kFS2DisplayFile);
    std::string s;
    // What the parse must cut or bring into range is kept aside first.
    m_sDamagedCopy.clear();
    const E_FileRead e = eReadWholeFile(sPath, s);
    // There but unreadable: left as it is, and the user is told.
    m_sUnreadMessage = bThereButUnread(e) ? sUnreadFileMessage(kFS2DisplayFile, e) : "";
    // Said at every visit: a refused save of it then says nothing more.
    if (!m_sUnreadMessage.empty()) (void)sUnreadFileMessageOnce(sPath);
    if (e == E_FileRead::kRead && !bFS2ConfigWhole(s)) {
        m_sDamagedCopy = sKeepDamagedCopy(sPath, "讀取不完整");
        // "-" stands for a copy that could not be made. It keeps the string non-empty, and so the
        // damage is still reported.
        if (m_sDamagedCopy.empty()) m_sDamagedCopy = "-";
    }
    return bParseConfig(s);
}

// The old file goes only by the rename of a whole new one: a failed write
// leaves the user's groups as they were.
bool C_FS2Screen::bWriteConfig() const {
    const std::string sPath = sTaskFile(kFS2DisplayFile);
    std::string s;
    // The file on disk is looked at again before it is replaced. When it is not whole and cannot
    // be set aside, nothing is written and its bytes stay.
    if (bReadFS2Config(sPath, s) && !bFS2ConfigWhole(s) && !bDamagedFileSetAside(sPath, "讀取不完整")) return false;
    return bWriteFileAtomic(sPath, sConfigBytes());
}

// The user folder has to be known before the groups are read, because refreshing the texts looks
// the formulas up in it. A folder given through vSetUserFolder is kept.
void C_FS2Screen::vInitialise() {
    m_iFont = iGetFontSize();
    m_iWidth = iGetScreenWidth();
    m_iHeight = iGetScreenHeight();
    if (m_sUserFolder.empty()) m_sUserFolder = sUserFmaFolder(-1);
    if (bReadConfig()) vRefreshCurrentTexts();
    if (!m_sDamagedCopy.empty()) vShowErrorMessage(0, sDamagedFileMessage(kFS2DisplayFile, m_sDamagedCopy), 2.0f);
    else if (!m_sUnreadMessage.empty()) {
        iBugOut(0, "[智慧選股二代] %s", m_sUnreadMessage.c_str());
        vShowErrorMessage(0, m_sUnreadMessage, 2.0f);
    }
}

// The slots are cleared first, so an unused item does not show the text of the group before. An
// empty title marks an unused reference, and it is not looked up.
void C_FS2Screen::vRefreshCurrentTexts() {
    T_FS2SearchSetting& t = rCurrent();
    for (int i = 0; i < 6; ++i) {
        m_avLines[static_cast<size_t>(i)].clear();
        if (t.atDisplay[i].szTitle[0]) bRefreshRefText(0, i, t.atDisplay[i]);
    }
    m_avLines[kFS2ConditionSlot].clear();
    if (t.tSearch.szTitle[0]) bRefreshRefText(1, 0, t.tSearch);
}

// Looks a stored reference up in its group file and rebuilds its three text lines; iKind 1 is the
// condition, any other kind a display item. A group that is refused or cannot be loaded leaves the
// reference alone. A formula missing from a group that did load clears it, and the cleared state
// is what gets saved.
bool C_FS2Screen::bRefreshRefText(int iKind, int iIndex, T_FS2FormulaRef& r) {
    std::vector<T_FS2TextLine>& vLines = m_avLines[static_cast<size_t>(iKind == 1 ? kFS2ConditionSlot : iIndex)];
    // A stored group name names a file only as a plain name in the user folder.
    if (!bIsPlainFS2GroupName(r)) {
        iBugOut(0, "[智慧選股二代] group of [%.32s] not found", r.szTitle);
        return false;
    }
    const std::string sGroup(r.szGroup, strnlen(r.szGroup, 33));
    const std::string sName(r.szFormula, strnlen(r.szFormula, 33));
    C_FmaGroupList l;
    l.m_iKind = iKind == 1 ? 1 : 0;
    C_FmaGroupList::T_Rows rows;
    C_FmaGroupList::T_Comments comments;
    // These two prefixes, in either case, mark groups loaded as a user set from the user folder
    // only. Other groups are searched as library files.
    const bool bUser = strncasecmp(sGroup.c_str(), "_KIVFo", 6) == 0 || strncasecmp(sGroup.c_str(), "_KIVCo", 6) == 0;
    if (bUser) {
        if (!l.bLoadUserSet(rows, m_sUserFolder + "\\" + sGroup + ".DAT")) return false;
    } else {
        std::string sPath;
        // The order matters: the first match is kept, so a group in the user folder wins over one
        // of the same name in FORMULA.
        for (const std::string& sFolder : {m_sUserFolder, std::string("FORMULA")}) {
            std::map<std::string, std::string> mFiles;
            iFmaFindGroupFiles(sFolder, mFiles);
            for (const auto& [sKey, sFile] : mFiles) {
                const size_t uSlash = sFile.find_last_of("\\/");
                std::string sStem = uSlash == std::string::npos ? sFile : sFile.substr(uSlash + 1);
                // Drops the last four characters, a dot and a three-letter extension. The
                // comparison with the stored group name is then exact, including case.
                if (sStem.size() >= 4) sStem.resize(sStem.size() - 4);
                if (sStem == sGroup && sPath.empty()) sPath = sFile;
            }
        }
        if (sPath.empty() || !l.bLoadLibraryGroup(rows, comments, sPath)) return false;
    }
    const T_FmaEntry& e = l.pFindEntry(sName);
    // An empty name means the lookup found nothing. The second test also refuses an entry whose
    // name differs from the stored one.
    if (e.szName[0] == 0 || sName != e.szName) {
        iBugOut(0, "[智慧選股二代] formula [%s] gone from [%s]: its reference is cleared", sName.c_str(),
                sGroup.c_str());
        r = T_FS2FormulaRef{};
        vLines.clear();
        return false;
    }
    const std::string sComment(e.szComment, strnlen(e.szComment, sizeof e.szComment));
    // For a user set the title follows the comment now in the file. It is cut to 32 bytes first,
    // since snprintf alone could split a double-byte character at the end of the field.
    if (bUser) std::snprintf(r.szTitle, sizeof r.szTitle, "%s", sFS2Cut(sComment, 32).c_str());
    vLines.assign(3, T_FS2TextLine{});
    vLines[0].sText = sFS2Cut(sName, 42);
    vFormatPeriodText(vLines[1].sText, r);
    vLines[1].iColor = 11;
    std::string sLine = sComment;
    // A space before the first parameter and commas between the others: comment "MA" with 5 and 10
    // gives "MA 5,10".
    for (int i = 0; i < std::min<int>(r.iParamCount, 8); ++i) sLine += (i ? "," : " ") + sFS2ParamText(r.dParam(i));
    vLines[2].sText = sFS2Cut(sLine, 40);
    vLines[2].iColor = 7;
    return true;
}

// Steps 0 to 4 and back to 0. Only the texts are rebuilt; the caller draws them.
void C_FS2Screen::vNextGroup() {
    m_iCurrent = static_cast<int16_t>((m_iCurrent + 1) % 5);
    vRefreshCurrentTexts();
}

void C_FS2Screen::vDeleteConditionRow(int iRow) {
    if (iRow == 0) return;  // "範圍" keeps the condition
    rCurrent().tSearch = T_FS2FormulaRef{};
    m_avLines[kFS2ConditionSlot].clear();
}

// Empties one of items 0 to 5 together with its texts; another index is ignored. The caller
// redraws.
void C_FS2Screen::vDeleteItem(int iIndex) {
    if (iIndex < 0 || iIndex > 5) return;
    rCurrent().atDisplay[iIndex] = T_FS2FormulaRef{};
    m_avLines[static_cast<size_t>(iIndex)].clear();
}

std::string C_FS2Screen::sScopeText() const { return sFS2ScopeText(m_atGroups[static_cast<size_t>(m_iCurrent)]); }

// List numbers are stored from 0 and shown from 1, so list 3 reads "自選股4 ". A category that is not
// found gives an empty text, and so does a scope without a case here, such as kFS2ScopeListed50.
std::string sFS2ScopeText(const T_FS2SearchSetting& t) {
    int32_t iList = t.iList;
    if (iList < 0 || iList > 9) iList = 0;
    char sz[32];
    switch (t.iScope) {
    case kFS2ScopeAll: return "所有上市上櫃";
    case kFS2ScopeSelf:
        std::snprintf(sz, sizeof sz, "自選股%-2d", iList + 1);
        return sz;
    case kFS2ScopePotential:
        std::snprintf(sz, sizeof sz, "潛力股%-2d", iList + 1);
        return sz;
    case kFS2ScopeCategory: {
        const T_NameCategory* p = pGetCategory(t.iCategory);
        return p ? std::string(p->szName, strnlen(p->szName, sizeof p->szName)) : std::string();
    }
    case kFS2ScopeListed: return "所有上市股票";
    case kFS2ScopeOtc: return "所有上櫃股票";
    default: return std::string();
    }
}

// The current group as plain text, which vDrawInfo writes to the log after each drawing. Unused
// references are left out.
std::vector<std::string> C_FS2Screen::vInfoLines() const {
    const T_FS2SearchSetting& t = m_atGroups[static_cast<size_t>(m_iCurrent)];
    std::vector<std::string> v;
    v.push_back("組    別: " + std::to_string(m_iCurrent));
    v.push_back("搜尋範圍: ");
    v.push_back(sScopeText());
    v.push_back("搜尋條件: ");
    auto lines = [&](const std::vector<T_FS2TextLine>& vl) {
        std::string s;
        for (size_t i = 1; i < vl.size(); ++i) s += (i > 1 ? " " : "") + vl[i].sText;
        return s;
    };
    if (t.tSearch.szTitle[0]) v.push_back(sFS2Title(t.tSearch) + " " + lines(m_avLines[kFS2ConditionSlot]));
    v.push_back("顯示項目:");
    for (int i = 0; i < 6; ++i)
        if (t.atDisplay[i].szTitle[0])
            v.push_back(sFS2Title(t.atDisplay[i]) + " " + lines(m_avLines[static_cast<size_t>(i)]));
    return v;
}

// Draws the borders that the rest of the screen is laid out by. At font 24 the lines lie at y = 32
// and y = 247, with the divider at x = 253. vClearMenu, vClearPanel, vDrawInfo, bChooseFormula and
// the menu box in iRun repeat these sums, so a change here has to be made there too.
void C_FS2Screen::vDrawFrame() {
    const int f = m_iFont, w = m_iWidth, h = m_iHeight;
    vFS2Fill(0, 0, w - 1, h - 1, 0);
    vDrawRectangleColor(0, 0, w - 1, h - 1, 11);
    vFS2Fill(1, 1, w - 2, f + 7, 8);
    const std::string sTitle = "智 慧 選 股 二";
    vTextOut(std::max(1, (w - static_cast<int>(sTitle.size()) * (f / 2)) / 2), 4, sTitle, 15);
    vSetColor(11);
    vDrawLine(0, f + 8, w - 1, f + 8);
    vDrawLine(0, 9 * f + 31, w - 1, 9 * f + 31);
    vDrawLine(10 * f + 13, f + 8, 10 * f + 13, 9 * f + 31);
}

// Draws the lines side by side on one row and returns the next row's y, even when v is empty, so a
// reference without texts still takes a row.
int C_FS2Screen::iDrawRefLines(int x, int y, const std::vector<T_FS2TextLine>& v) {
    const int f = m_iFont;
    for (size_t i = 1; i < v.size(); ++i) {
        // Tested before each text: one that would start in the last 4 * f + 4 pixels is replaced
        // by four dots. At font 24 and a width of 640 that is from x = 540.
        if (x >= m_iWidth - (4 * f + 4)) {
            for (int k = 0; k < 4; ++k) vTextOut(x + k * (f / 2), y, ".", 14);
            break;
        }
        vTextOut(x, y, v[i].sText, static_cast<uint32_t>(v[i].iColor));
        x += static_cast<int>(v[i].sText.size()) * (f / 2) + f / 2;
    }
    return y + f;
}

void C_FS2Screen::vDrawInfo() {
    const int f = m_iFont;
    const T_FS2SearchSetting& t = rCurrent();
    vFS2Fill(1, 9 * f + 32, m_iWidth - 2, m_iHeight - 2, 0);
    int y = 9 * f + 32 + 4;
    vTextOut(1, y, "組    別: " + std::to_string(m_iCurrent), 11);
    y += f;
    vTextOut(1, y, "搜尋範圍: ", 7);
    y += f;
    vTextOut(1, y, sScopeText(), 15);
    y += f;
    vTextOut(1, y, "搜尋條件: ", 7);
    y += f;
    if (t.tSearch.szTitle[0]) y = iDrawRefLines(1, y, m_avLines[kFS2ConditionSlot]);
    vTextOut(1, y, "顯示項目:", 7);
    y += f;
    for (int i = 0; i < 6; ++i) {
        if (!t.atDisplay[i].szTitle[0]) continue;
        // Items that would run into the bottom frame are not drawn; the log below still lists
        // them.
        if (y + f > m_iHeight - 3) break;
        vTextOut(1, y, sFS2Title(t.atDisplay[i]), 15);
        // The texts start 17 half widths in, at x = 205 with a 24 font, so they line up in a
        // column behind the titles.
        y = iDrawRefLines(1 + 17 * (f / 2), y, m_avLines[static_cast<size_t>(i)]);
    }
    for (const std::string& s : vInfoLines()) iBugOut(0, "[智慧選股二代] %s", s.c_str());
    vFlushScreen();
}

// This area and the one in vClearPanel stop just inside the lines of vDrawFrame, so clearing does
// not wipe the frame.
void C_FS2Screen::vClearMenu() { vFS2Fill(5, m_iFont + 9, 10 * m_iFont + 12, 9 * m_iFont + 30, 0); }

void C_FS2Screen::vClearPanel() { vFS2Fill(10 * m_iFont + 14, m_iFont + 10, m_iWidth - 2, 9 * m_iFont + 30, 0); }

void C_FS2Screen::vSearch() {
    vClearMenu();
    C_FS2Searcher s;
    if (s.bSearch(rCurrent())) {
        vDrawFrame();
        vDrawInfo();
    }
}

void C_FS2Screen::vConfirmDeleteResult() {
    if (bConfirmDelete()) {
        bDeleteFS2Result(-1);
        iBugOut(0, "[智慧選股二代] fs2resit.dat deleted");
    }
}

// Lets the user pick a formula and stores it as the condition (iKind 1) or as display item iIndex.
// False means the groups could not be loaded, and nothing is redrawn then. Leaving the selector
// without a choice still returns true, with the old reference kept.
bool C_FS2Screen::bChooseFormula(int iKind, int iIndex) {
    C_FmaSelector tSelector;
    const int f = m_iFont;
    T_FmaRect aRects[4];
    // The rectangles are given as left, right, top, bottom. 0 and 1 are the upper right panel, 2
    // and 3 the information area.
    aRects[0] = T_FmaRect{static_cast<int16_t>(10 * f + 14), static_cast<int16_t>(m_iWidth - 2),
                          static_cast<int16_t>(f + 10), static_cast<int16_t>(9 * f + 30)};
    aRects[2] = T_FmaRect{1, static_cast<int16_t>(m_iWidth - 2), static_cast<int16_t>(9 * f + 32),
                          static_cast<int16_t>(m_iHeight - 2)};
    aRects[1] = aRects[0];
    aRects[3] = aRects[2];
    int iSelected = 0;
    if (!tSelector.bLoadUserGroups(iKind, &iSelected, aRects)) return false;
    if (!tSelector.vGroups().empty() && tSelector.iShowAndRun() == C_FmaSelector::kChosen) {
        const T_FmaEntry& e = tSelector.rChosen();
        T_FS2FormulaRef r;
        std::memcpy(r.szTitle, e.szDisplay, 33);
        std::memcpy(r.szFormula, e.szName, 33);
        std::memcpy(r.szGroup, e.szGroup, 33);
        // The three copies take 33 raw bytes each, so they are ended before anything reads them as
        // text.
        vFS2TerminateRef(r);
        r.iParamCount = std::clamp<int16_t>(e.nArgs, 0, 8);
        for (int i = 0; i < 8; ++i) r.vSetParam(i, e.adArgs[i]);
        r.wPeriod = static_cast<uint16_t>(e.nPeriodKind);
        r.wMinutes = static_cast<uint16_t>(e.nPeriodCount);
        if (iKind == 1) {
            rCurrent().tSearch = r;
            // Called on the stored reference and not on r, because the refresh may rewrite its
            // title or clear it.
            bRefreshRefText(1, 0, rCurrent().tSearch);
        } else {
            rCurrent().atDisplay[iIndex] = r;
            bRefreshRefText(0, iIndex, rCurrent().atDisplay[iIndex]);
        }
        iBugOut(0, "[智慧選股二代] chose [%s.%s]", r.szGroup, r.szFormula);
    }
    vDrawFrame();
    vDrawInfo();
    return true;
}

// Runs the scope list in the upper right panel until a scope is set or the user leaves. The group
// changes only once a choice is complete: backing out of the list or category menu returns to
// these rows with the old scope.
void C_FS2Screen::vChooseScope() {
    static const char* const apszRows[] = {"所有上市上櫃", "搜尋自選股", "搜尋潛力股",
                                            "搜尋特定類股", "所有上市股票", "所有上櫃股票"};
    const int f = m_iFont, x = 10 * f + 14 + f / 2, y0 = f + 8 + f / 2 + 2;
    int iRow = 0;
    for (;;) {
        // The scopes are drawn in colour 15, the panels' labels in 14.
        for (int i = 0; i < 6; ++i) vFS2PanelRow(x, y0 + i * f, 9 * f, f, i == iRow, apszRows[i], 0, "", 15);
        vFlushScreen();
        const int k = iFS2PanelMouse(iWaitKey(), x, y0, 9 * f, f, 6, iRow);
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        if (k == KEY_UP && iRow > 0) --iRow;
        if (k == KEY_DOWN && iRow < 5) ++iRow;
        if (k != KEY_ENTER) continue;
        T_FS2SearchSetting& t = rCurrent();
        bool bSet = true;
        if (iRow == 0) t.iScope = kFS2ScopeAll;
        if (iRow == 4) t.iScope = kFS2ScopeListed;
        if (iRow == 5) t.iScope = kFS2ScopeOtc;
        if (iRow == 1 || iRow == 2) {
            std::vector<std::string> vNames;
            char sz[32];
            for (int n = 0; n < 10; ++n) {
                std::snprintf(sz, sizeof sz, "%s%-2d", iRow == 1 ? "自選股" : "潛力股", n + 1);
                vNames.push_back(sz);
            }
            // The pointers are taken only after all ten names are in. A push_back that grows
            // vNames moves its strings, and earlier pointers would then dangle.
            std::vector<char*> vp;
            for (std::string& s : vNames) vp.push_back(s.data());
            int32_t aiHot[10] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
            const int32_t iChoice = N_Frame::iShowListMenu(vp.data(), aiHot, 10, nullptr);
            // Any result outside 0 to 9 counts as no choice. Key 0 stands for the tenth list,
            // index 9.
            bSet = iChoice >= 0 && iChoice <= 9;
            if (bSet) {
                t.iList = iChoice;
                t.iScope = iRow == 1 ? kFS2ScopeSelf : kFS2ScopePotential;
            }
        }
        if (iRow == 3) {
            int32_t iCategory = -1;
            // Without a stock name table the chooser is not opened, and the row does nothing.
            bSet = pGetStockNameTable() && iChooseKind(iCategory) == 1;
            if (bSet) {
                t.iCategory = iCategory;
                t.iScope = kFS2ScopeCategory;
            }
        }
        if (bSet) {
            vDrawInfo();
            break;
        }
    }
    vClearPanel();
}

// Labels and values are rebuilt on each turn, so a scope or condition just chosen shows at once.
// Rows 2 to 4 have no value and act through ENTER; A and E work from any row.
void C_FS2Screen::vConditionPanel() {
    vClearMenu();
    const int f = m_iFont, x = 4 + f / 2, y0 = f + 8 + f / 2 + 2;
    int iRow = 0;
    for (;;) {
        const std::string aLabels[] = {"範圍", "條件", "A 開始搜尋", "E 刪除結果檔  ", "ESC 返回"};
        // A row is 9 * f wide and the value starts at 3 * f, which leaves 6 * f, or 12 half-width
        // bytes.
        const std::string aValues[] = {sFS2Cut(sScopeText(), 12), sFS2Cut(sFS2Title(rCurrent().tSearch), 12), "", "",
                                       ""};
        for (int i = 0; i < 5; ++i)
            vFS2PanelRow(x, y0 + i * f, 9 * f, f, i == iRow, aLabels[i], i < 2 ? 3 * f : 0, aValues[i]);
        vFlushScreen();
        const int k = iFS2PanelMouse(iWaitKey(), x, y0, 9 * f, f, 5, iRow);
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        if (k == KEY_UP && iRow > 0) --iRow;
        if (k == KEY_DOWN && iRow < 4) ++iRow;
        if (k == KEY_DEL && iRow != 0) {
            vDeleteConditionRow(iRow);
            vDrawInfo();
        }
        if (k == 'A' || k == 'a' || (k == KEY_ENTER && iRow == 2)) vSearch();
        if (k == 'E' || k == 'e' || (k == KEY_ENTER && iRow == 3)) vConfirmDeleteResult();
        if (k == KEY_ENTER && iRow == 0) vChooseScope();
        if (k == KEY_ENTER && iRow == 1) bChooseFormula(1, 0);
        if (k == KEY_ENTER && iRow == 4) break;
    }
    vClearMenu();
}

// Row and display index are the same number, 0 to 5. Values start at 4 * f, one full width later
// than in the condition panel, so only 10 bytes of a title fit.
void C_FS2Screen::vItemPanel() {
    vClearMenu();
    static const char* const apszLabels[] = {"項目一", "項目二", "項目三", "項目四", "項目五", "項目六"};
    const int f = m_iFont, x = 4 + f / 2, y0 = f + 8 + f / 2 + 2;
    int iRow = 0;
    for (;;) {
        for (int i = 0; i < 6; ++i)
            vFS2PanelRow(x, y0 + i * f, 9 * f, f, i == iRow, apszLabels[i], 4 * f,
                         sFS2Cut(sFS2Title(rCurrent().atDisplay[i]), 10));
        vFlushScreen();
        const int k = iFS2PanelMouse(iWaitKey(), x, y0, 9 * f, f, 6, iRow);
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        if (k == KEY_UP && iRow > 0) --iRow;
        if (k == KEY_DOWN && iRow < 5) ++iRow;
        if (k == KEY_ENTER) bChooseFormula(0, iRow);
        if (k == KEY_DEL) {
            vDeleteItem(iRow);
            vDrawInfo();
        }
    }
    vClearMenu();
}

// Shows the menu again after each action and returns the next screen's code, or -1 when the menu
// is left by ESC, by closing or because its box does not fit.
int C_FS2Screen::iRun() {
    vDrawFrame();
    static const std::vector<std::string> vItems = {"  A 開始搜尋    ", "  B 選擇搜尋條件", "  C 設定顯示項目",
                                                    "  D 編輯自設指標", "  E 刪除結果檔  ", "  Z 返回智慧選股",
                                                    "TAB 組別切換    ", "  I 選股機器人  "};
    // The order has to match vItems and the cases below. T is the ninth key and has no menu line,
    // so case 8 is reached by the keyboard alone.
    static const int aiKeys[] = {'A', 'B', 'C', 'D', 'E', 'Z', KEY_TAB, 'I', 'T'};
    const int f = m_iFont;
    vDrawInfo();
    for (;;) {
        iBugOut(0, "[智慧選股二代] 322 menu, group %d", m_iCurrent);
        switch (iHotKeyMenuBox(4, f + 12, 10 * f + 8, 9 * f + 26, vItems, aiKeys, 9, m_iErrors)) {
        case 0: vSearch(); break;
        case 1: vConditionPanel(); break;
        case 2: vItemPanel(); break;
        case 3: return kFS2FormulaEditor;
        case 4: vConfirmDeleteResult(); break;
        case 5: return kFS2FirstGeneration;
        case 6:
            vNextGroup();
            vDrawInfo();
            break;
        case 7: return kFS2Robot;
        case 8:
            bConvertAll(1);
            vShowErrorMessage(0, "舊轉新完成!!", 2.0f);
            iBugOut(0, "[智慧選股二代] 舊轉新完成!!");
            // Returning this screen's own code ends the present object, which saves the groups on
            // its way out.
            return kFS2ScreenCode;
        default: return -1;
        }
    }
}

int iSmartSelection2Main() {
    // The exchange tests and claims the flag in one step, so two windows cannot both get in. This
    // refusal returns before tFlag exists and so leaves the other window's claim in place.
    if (g_bScreeningScreenOpen.exchange(true)) {
        iBugOut(0, "[智慧選股二代] 322 refused: 智慧選股已在其它畫面開啟");
        vShowErrorMessage(0, "智慧選股已在其它畫面開啟", 2.0f);
        return kFS2QuoteMain;
    }
    // The flag is cleared on every way out.
    struct T_Flag {
        ~T_Flag() { g_bScreeningScreenOpen = false; }
    } tFlag;
    // Tested while the flag is held; the return below gives it back through tFlag.
    if (g_bRobotRunning.load()) {
        iBugOut(0, "[智慧選股二代] 322 refused: 選股機器人運作中");
        vShowErrorMessage(0, "選股機器人運作中", 2.0f);
        return kFS2QuoteMain;
    }
    const std::string sFolder = sUserFmaFolder(-1);
    // The folder is made before the screen object, whose start looks up formulas in it.
    if (!bPathExists(sFolder)) bMakeDirectoryTree(sFolder);
    // Declared after tFlag and so destroyed before it: the groups are on disk before another
    // window can open the screen and read them.
    auto p = std::make_unique<C_FS2Screen>();
    p->vSetUserFolder(sFolder);
    p->vInitialise();
    int iCode = p->iRun();
    // Leaving the menu without a choice goes to the first-generation screen, the same as Z.
    if (iCode < 0) iCode = kFS2FirstGeneration;
    iBugOut(0, "[智慧選股二代] 322 leaves for %d", iCode);
    return iCode;
}

void vRegisterSmartSelection2Screen() {
    vRegisterEntry("iSmartSelection2", [](T_EntryCall&) { return iSmartSelection2Main(); });
}
