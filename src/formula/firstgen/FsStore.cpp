/*
 * Holds one window's formula and condition names and their published counterparts in memory, and
 * reads and rewrites the numbered formula lines on disk. Loading first releases the previous
 * window, then fixes the window number, from which the file paths are made, and builds four maps
 * that parse their files. Own names go back to disk when the store is released; published maps
 * reach it only through bSave. Formula lines are not cached: a read or write goes through the
 * whole text file. vCopyToPublished joins own names and lines into published entries by number.
 */
#include "formula/firstgen/FsStore.h"

#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsScramble.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace {

constexpr size_t kFsOwnNameBytes = 11;
// The head "%3d,%d," takes columns 0 to 5, so a name of 6 fills columns 6 to 11, the comma is
// column 12 and the text starts at 13, where bLoad looks for it.
constexpr size_t kFsPublishedNameBytes = 6;
constexpr size_t kFsPaddedNameBytes = 7;
constexpr size_t kFsPublishedTextBytes = 529;
constexpr int kFsItemCount = 100;

// The file's lines, whole, without their CR LF or LF; false without a file.
// One there but unreadable (a folder, no read right) reads as none and is
// left to the writers as it is: a save never replaces its lines with one.
bool bReadFsLines(const std::string& sPath, std::vector<std::string>& vLines) {
    vLines.clear();
    std::string sAll;
    if (eReadWholeFile(sPath, sAll) != E_FileRead::kRead) return false;
    size_t uStart = 0;
    while (uStart < sAll.size()) {
        size_t uEnd = sAll.find('\n', uStart);
        // A last line without LF still counts, and a final LF adds no empty line: "a\r\nb" and
        // "a\r\nb\r\n" both give two lines.
        if (uEnd == std::string::npos) uEnd = sAll.size();
        std::string sLine = sAll.substr(uStart, uEnd - uStart);
        if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
        vLines.push_back(std::move(sLine));
        uStart = uEnd + 1;
    }
    return true;
}

std::string sFsCut(std::string_view s, size_t uMax) { return std::string(s.substr(0, uFsBig5Cut(s, uMax))); }

std::string sFsPadded(std::string_view s, size_t uWidth) {
    std::string r(s);
    // A longer string comes back whole, so callers that need an exact width cut it first.
    if (r.size() < uWidth) r.append(uWidth - r.size(), ' ');
    return r;
}

std::string sFsDefaultName(int iKind, int iNumber) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%s%-3d", iKind == 1 ? "公式" : "條件", iNumber);
    return sz;
}

bool bFsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }
bool bFsDigitChar(char c) { return c >= '0' && c <= '9'; }

// "%d" from position i (blanks skipped, optional sign); false without digits
// or outside 16 bits.
bool bFsReadNumber(const std::string& s, size_t& i, int& iValue) {
    while (i < s.size() && bFsSpace(s[i])) ++i;
    bool bNegative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) bNegative = s[i++] == '-';
    if (i >= s.size() || !bFsDigitChar(s[i])) return false;
    long l = 0;
    while (i < s.size() && bFsDigitChar(s[i])) {
        // Growth stops at six digits so a long run cannot overflow, while the loop still consumes
        // the digits. "1234567" stops at 123456, which the range test below refuses.
        if (l < 100000) l = l * 10 + (s[i] - '0');
        ++i;
    }
    if (bNegative) l = -l;
    if (l < INT16_MIN || l > INT16_MAX) return false;
    iValue = static_cast<int>(l);
    return true;
}

// "%s" from position i: blanks skipped, then up to the next blank.
std::string sFsReadWord(const std::string& s, size_t i) {
    while (i < s.size() && bFsSpace(s[i])) ++i;
    size_t uEnd = i;
    while (uEnd < s.size() && !bFsSpace(s[uEnd])) ++uEnd;
    // Stopping at a blank also drops the padding that the save functions put after a name or text.
    return s.substr(i, uEnd - i);
}

// A field of a published line: control bytes and 0x7F cannot be stored
// scrambled without a blank, so they are written as blanks (scrambled).
std::string sFsScrambledField(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        unsigned char u = static_cast<unsigned char>(c);
        // A blank scrambles to 0x7F, so a text with inner blanks is still one word to sFsReadWord
        // on load. A raw 0x7F would scramble to a blank and end the field early.
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    vScrambleText(r);
    return r;
}

std::string sFsItemFile(int iIsFormula) { return iIsFormula ? "FORMULA.TXT" : "CONDITIO.TXT"; }

struct T_FsStore {
    std::mutex mutex;
    // -1 while no window is loaded.
    int iWindow = -1;
    std::unique_ptr<C_FS_PublishedMap> pPublishedFormulas;
    std::unique_ptr<C_FS_PublishedMap> pPublishedConditions;
    std::unique_ptr<C_FS_NameMap> pFormulaNames;
    std::unique_ptr<C_FS_NameMap> pConditionNames;
};

T_FsStore& rFsStore() {
    static T_FsStore s_t;
    return s_t;
}

void vReleaseFsStoreLocked(T_FsStore& r) {
    // The caller already holds the mutex, which is not recursive, so it is not locked here.
    // Clearing the window first does not disturb the saves below: each name map keeps its own
    // path.
    r.iWindow = -1;
    for (auto* p : {&r.pFormulaNames, &r.pConditionNames}) {
        if (*p) (*p)->vSaveAndFree();
        p->reset();
    }
    // Published maps are dropped unsaved; changes not yet written by bSave are gone.
    r.pPublishedFormulas.reset();
    r.pPublishedConditions.reset();
}

std::string sFsStoreFile(const std::string& sFile) { return sTaskFileOf(sFile, rFsStore().iWindow); }

} // namespace

// ---- name maps ----

C_FS_NameMap::C_FS_NameMap(std::string sPath, int iKind) : m_sPath(std::move(sPath)), m_iKind(iKind) { vLoad(); }

void C_FS_NameMap::vLoad() {
    m_vEntries.clear();
    m_bSaveRefused = false;
    std::vector<std::string> vLines;
    // Without a file the map starts empty and may still be saved.
    if (!bReadFsLines(m_sPath, vLines)) return;
    bool bLost = false;
    for (const std::string& sLine : vLines) {
        if (sFSTrimLine(sLine).empty()) continue;
        size_t i = 0;
        int iNumber = 0;
        std::string sName;
        if (bFsReadNumber(sLine, i, iNumber) && i < sLine.size() && sLine[i] == ',') sName = sFsReadWord(sLine, i + 1);
        if (sName.empty()) {
            bLost = true;
            continue;
        }
        // An overlong name is kept cut, but counts as lost because the next save would write only
        // its first part. A blank line loses nothing and was skipped above.
        if (sName.size() > kFsOwnNameBytes) bLost = true;
        m_vEntries.push_back({static_cast<int16_t>(iNumber), sFsCut(sName, kFsOwnNameBytes)});
    }
    // The release writes the entries alone: what they leave out is kept first.
    if (bLost) m_bSaveRefused = sKeepDamagedCopy(m_sPath, "有無法讀取的名稱").empty();
}

void C_FS_NameMap::vSaveAndFree() {
    // The damaged file could not be copied aside, so it stays as it is and names set since the
    // load are dropped.
    if (m_bSaveRefused) {
        iBugOut(0, "C_FS_NameMap %s 無法另存, 不寫入", m_sPath.c_str());
        m_vEntries.clear();
        return;
    }
    std::string sAll;
    for (const T_FSNameEntry& e : m_vEntries) {
        char szNumber[16];
        // Number 5 named "ABC" gives " 5,ABC" and four blanks; names of 8 to 11 bytes are written
        // whole.
        std::snprintf(szNumber, sizeof szNumber, "%2d,", e.iNumber);
        sAll += szNumber + sFsPadded(e.sName, kFsPaddedNameBytes) + "\r\n";
    }
    if (!bWriteFileAtomic(N_Platform::sNativePath(m_sPath), sAll))
        iBugOut(0, "C_FS_NameMap 無法寫入 %s", m_sPath.c_str());
    m_vEntries.clear();
}

const T_FSNameEntry* C_FS_NameMap::pFind(int iNumber) const {
    // If a number occurs twice the first entry wins, here and in bSetName.
    for (const T_FSNameEntry& e : m_vEntries)
        if (e.iNumber == iNumber) return &e;
    return nullptr;
}

const std::string& C_FS_NameMap::szPaddedName(int iNumber) {
    const T_FSNameEntry* p = pFind(iNumber);
    // Up to 11 bytes are stored but 7 shown. The returned reference is to one shared buffer, which
    // the next call overwrites, as does szLabel.
    m_sPadded = p ? sFsPadded(sFsCut(p->sName, kFsPaddedNameBytes), kFsPaddedNameBytes)
                  : sFsDefaultName(m_iKind, iNumber);
    return m_sPadded;
}

const std::string& C_FS_NameMap::szLabel(int iNumber) {
    m_sLabel = sFsPadded(szPaddedName(iNumber), kFsPaddedNameBytes) + "=";
    return m_sLabel;
}

bool C_FS_NameMap::bSetName(int iNumber, std::string_view sName) {
    std::string sCut = sFsCut(sName, kFsOwnNameBytes);
    for (T_FSNameEntry& e : m_vEntries) {
        if (e.iNumber == iNumber) {
            e.sName = sCut;
            return true;
        }
    }
    m_vEntries.push_back({static_cast<int16_t>(iNumber), sCut});
    return true;
}

bool C_FS_NameMap::bRemove(int iNumber) {
    for (auto it = m_vEntries.begin(); it != m_vEntries.end(); ++it) {
        if (it->iNumber == iNumber) {
            // Removes just the first match, so a duplicate of the number would then be found in
            // its place.
            m_vEntries.erase(it);
            return true;
        }
    }
    return false;
}

bool C_FS_NameMap::bHasName(int iNumber) const { return pFind(iNumber) != nullptr; }

// ---- published maps ----

C_FS_PublishedMap::C_FS_PublishedMap(std::string sPath, int iKind) : m_sPath(std::move(sPath)), m_iKind(iKind) {
    bLoad();
}

bool C_FS_PublishedMap::bLoad() {
    vClear();
    std::vector<std::string> vLines;
    // Having no file is no failure; the map is simply empty.
    if (!bReadFsLines(m_sPath, vLines)) return true;
    for (std::string sLine : vLines) {
        // The name field ends at column 11.
        if (sLine.size() > 12) sLine[12] = ' ';
        size_t i = 0;
        int iNumber = 0, iKind = 0;
        if (!bFsReadNumber(sLine, i, iNumber) || i >= sLine.size() || sLine[i] != ',') continue;
        ++i;
        if (!bFsReadNumber(sLine, i, iKind)) continue;
        // Kind 0 ends the list: later lines are not read. Other kinds than 1 and 2 skip just their
        // own line.
        if (iKind == 0) break;
        if (iKind != 1 && iKind != 2) continue;
        T_FSPublishedEntry e;
        e.iNumber = static_cast<int16_t>(iNumber);
        e.iKind = static_cast<int16_t>(iKind);
        // A blank in column 6 means no name, which is how bSave writes one. A scrambled name
        // cannot begin with a blank, because sFsScrambledField leaves no byte that scrambles to
        // one.
        if (sLine.size() > 6 && sLine[6] != ' ' && i < sLine.size() && sLine[i] == ',') {
            // A name filling its six columns ends only because the comma in column 12 was blanked
            // above; otherwise the text would be read as part of it.
            std::string sName = sFsReadWord(sLine, i + 1);
            vUnscrambleText(sName);
            e.sName = sFsCut(sName, kFsPublishedNameBytes);
            e.bHasName = !e.sName.empty();
        }
        if (sLine.size() > 13 && sLine[13] != ' ') {
            std::string sText = sFsReadWord(sLine, 13);
            vUnscrambleText(sText);
            e.sText = sFsCut(sText, kFsPublishedTextBytes);
            e.bHasText = !e.sText.empty();
        }
        m_vEntries.push_back(std::move(e));
    }
    return true;
}

bool C_FS_PublishedMap::bSave() {
    std::string sAll;
    for (const T_FSPublishedEntry& e : m_vEntries) {
        std::string sName = e.bHasName && !e.sName.empty() ? sFsScrambledField(e.sName) : " ";
        std::string sText = e.bHasText && !e.sText.empty() ? sFsScrambledField(e.sText) : " ";
        char szHead[32];
        // Numbers up to 100 are shifted into the next hundred: 5 is written as 105, 100 as 200,
        // while 150 stays. The entries in memory keep their numbers, so one set as 5 is found
        // under 105 after a load, and saving a loaded file does not shift it again.
        std::snprintf(szHead, sizeof szHead, "%3d,%d,", e.iNumber <= 100 ? e.iNumber + 100 : e.iNumber, e.iKind);
        sAll += szHead + sFsPadded(sName, kFsPublishedNameBytes) + "," + sFsPadded(sText, 10) + "\r\n";
    }
    return bWriteFileAtomic(N_Platform::sNativePath(m_sPath), sAll);
}

void C_FS_PublishedMap::vClear() {
    m_vEntries.clear();
    m_sName.clear();
    m_sLabel.clear();
}

const T_FSPublishedEntry* C_FS_PublishedMap::pFind(int iNumber) const {
    for (const T_FSPublishedEntry& e : m_vEntries)
        if (e.iNumber == iNumber) return &e;
    return nullptr;
}

T_FSPublishedEntry& C_FS_PublishedMap::rEntry(int iNumber) {
    for (T_FSPublishedEntry& e : m_vEntries)
        if (e.iNumber == iNumber) return e;
    T_FSPublishedEntry e;
    e.iNumber = static_cast<int16_t>(iNumber);
    // Growing the vector can move its storage, so pointers from pFind and references from earlier
    // rEntry calls must not be used after this.
    m_vEntries.push_back(std::move(e));
    return m_vEntries.back();
}

const std::string& C_FS_PublishedMap::szName(int iNumber) {
    const T_FSPublishedEntry* p = pFind(iNumber);
    // The reference returned is to a shared buffer that the next szName or szLabel call
    // overwrites.
    m_sName = p && p->bHasName ? p->sName : sFsDefaultName(m_iKind, iNumber);
    return m_sName;
}

const std::string& C_FS_PublishedMap::szLabel(int iNumber) {
    m_sLabel = sFsPadded(szName(iNumber), kFsPaddedNameBytes) + "=";
    return m_sLabel;
}

bool C_FS_PublishedMap::bGetText(int iNumber, std::string& sText) const {
    // Three ways to fail: above 200 sText is left untouched, without a text it becomes one blank,
    // and a text that is too short or starts with another letter is handed over although the
    // result is false.
    if (iNumber > 200) return false;
    const T_FSPublishedEntry* p = pFind(iNumber);
    if (!p || !p->bHasText) {
        sText = " ";
        return false;
    }
    sText = p->sText;
    return sText.size() >= 5 && (sText[0] == 'M' || sText[0] == 'D');
}

bool C_FS_PublishedMap::bSetName(int iNumber, std::string_view sName) {
    T_FSPublishedEntry& e = rEntry(iNumber);
    e.sName = sFsCut(sName, kFsPublishedNameBytes);
    // An empty name keeps the entry but clears the flag, so szName falls back to the default name.
    e.bHasName = !e.sName.empty();
    return true;
}

bool C_FS_PublishedMap::bSetText(int iNumber, std::string_view sText) {
    T_FSPublishedEntry& e = rEntry(iNumber);
    e.sText = std::string(sText);
    e.bHasText = !e.sText.empty();
    return true;
}

// Unlike vClear this leaves the buffers of szName and szLabel alone, so references from them keep
// their text.
void C_FS_PublishedMap::vRemoveAll() { m_vEntries.clear(); }

bool C_FS_PublishedMap::bHasName(int iNumber) const {
    const T_FSPublishedEntry* p = pFind(iNumber);
    return p && p->bHasName;
}

// ---- lines ----

std::string sFSTrimLine(std::string_view sLine) {
    // The loop compares as unsigned: where char is signed, Big5 bytes from 0x80 up would otherwise
    // be negative and be trimmed too. Leading blanks stay.
    size_t n = sLine.size();
    while (n > 0 && static_cast<unsigned char>(sLine[n - 1]) < 0x21) --n;
    return std::string(sLine.substr(0, n));
}

bool bIsFSFormulaLine(std::string_view sLine) {
    std::string s = sFSTrimLine(sLine);
    // The length counts after trimming: "MABC  " leaves four bytes and is refused. bGetText and
    // vCopyToPublished apply the same five-byte rule.
    return s.size() > 4 && (s[0] == 'M' || s[0] == 'D');
}

// ---- the store ----

bool bLoadFormulaStore() { return bLoadFormulaStoreOf(iGetCurrentScreenIndex()); }

bool bLoadFormulaStoreOf(int iWindow) {
    T_FsStore& r = rFsStore();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Must come before the maps are built: reloading the same window then reads back the names
    // this release has just written.
    vReleaseFsStoreLocked(r);
    // Set before the maps, since sFsStoreFile takes the folder from it. A negative window becomes
    // 0, which keeps -1 free to mean nothing loaded.
    r.iWindow = iWindow < 0 ? 0 : iWindow;
    // A group another visit left would have this one compute its display
    // formulas, from another window's store or since deleted.
    vResetFSCurrentGroup();
    try {
        r.pPublishedFormulas = std::make_unique<C_FS_PublishedMap>(sFsStoreFile("formmap.txt"), 1);
        r.pPublishedConditions = std::make_unique<C_FS_PublishedMap>(sFsStoreFile("conmap.txt"), 0);
        r.pFormulaNames = std::make_unique<C_FS_NameMap>(sFsStoreFile("formula.map"), 1);
        r.pConditionNames = std::make_unique<C_FS_NameMap>(sFsStoreFile("condit.map"), 0);
    } catch (const std::bad_alloc&) {
        // Nothing half-made is saved: the name maps that exist hold the files' names.
        vReleaseFsStoreLocked(r);
        return false;
    }
    return true;
}

void vReleaseFormulaStore() {
    T_FsStore& r = rFsStore();
    std::lock_guard<std::mutex> lock(r.mutex);
    vReleaseFsStoreLocked(r);
}

int iFormulaStoreWindow() { return rFsStore().iWindow; }
// The store owns the four maps and a load or release destroys them, so do not keep one of these
// pointers across either.
C_FS_PublishedMap* pPublishedFormulas() { return rFsStore().pPublishedFormulas.get(); }
C_FS_PublishedMap* pPublishedConditions() { return rFsStore().pPublishedConditions.get(); }
C_FS_NameMap* pFormulaNames() { return rFsStore().pFormulaNames.get(); }
C_FS_NameMap* pConditionNames() { return rFsStore().pConditionNames.get(); }

bool bReadFormulaLine(int iIndex, std::string& sLine, int iIsFormula) {
    sLine.clear();
    // The index counts from 0 while formula numbers count from 1: number 5 is index 4.
    if (iIndex < 0 || iIndex >= kFsItemCount) return false;
    std::vector<std::string> vLines;
    if (!bReadFsLines(sFsStoreFile(sFsItemFile(iIsFormula)), vLines)) return false;
    if (static_cast<size_t>(iIndex) >= vLines.size()) return false;
    // Filled in before the test, so a line that is no formula is still returned together with
    // false.
    sLine = sFSTrimLine(vLines[static_cast<size_t>(iIndex)]);
    return bIsFSFormulaLine(sLine);
}

std::string sFormulaStoreFile(int iIsFormula) { return sFsStoreFile(sFsItemFile(iIsFormula)); }

bool bWriteFormulaLine(std::string_view sText, int iIndex, int iIsFormula) {
    if (iIndex < 0 || iIndex >= kFsItemCount) return false;
    std::string sPath = sFsStoreFile(sFsItemFile(iIsFormula));
    std::vector<std::string> vLines;
    // The result is ignored on purpose of the steps below: with no lines read, the file is built
    // up from nothing.
    bReadFsLines(sPath, vLines);
    if (vLines.size() > static_cast<size_t>(kFsItemCount)) vLines.resize(kFsItemCount);
    if (vLines.size() <= static_cast<size_t>(iIndex)) vLines.resize(static_cast<size_t>(iIndex) + 1);
    // A line end inside the text would move every later number: the line
    // ends where a reader would end it.
    vLines[static_cast<size_t>(iIndex)] = std::string(sText.substr(0, sText.find_first_of("\r\n")));
    std::string sAll;
    for (const std::string& s : vLines) sAll += sFSTrimLine(s) + "\r\n";
    return bWriteFileAtomic(N_Platform::sNativePath(sPath), sAll);
}

void vCopyToPublished(C_FS_PublishedMap& rPublished, const C_FS_NameMap& rNames, int iIsFormula) {
    rPublished.vRemoveAll();
    // Names are cut from 11 bytes to the published 6 here. Only memory changes; the caller has to
    // call bSave.
    for (const T_FSNameEntry& e : rNames.vEntries()) rPublished.bSetName(e.iNumber, e.sName);
    std::vector<std::string> vLines;
    // Without the formula file the published map keeps the names alone.
    if (!bReadFsLines(sFsStoreFile(sFsItemFile(iIsFormula)), vLines)) return;
    for (size_t j = 0; j < vLines.size() && j < static_cast<size_t>(kFsItemCount); ++j) {
        std::string s = sFSTrimLine(vLines[j]);
        // Line j belongs to number j + 1, so the text joins the entry its name made above, or
        // makes a nameless one. Lines that fail the test are passed over without moving later
        // numbers.
        if (s.size() >= 5 && (s[0] == 'M' || s[0] == 'D')) rPublished.bSetText(static_cast<int>(j) + 1, s);
    }
}

std::string sFormulaLabel(int iNumber) {
    char sz[32];
    std::vector<std::string> vLines;
    // Reads the map file afresh instead of the loaded store, so a name set but not yet released to
    // disk does not show here.
    if (!bReadFsLines(sTaskFile("formula.map"), vLines)) {
        std::snprintf(sz, sizeof sz, "公式%-2d =", iNumber);
        return sz;
    }
    for (const std::string& sLine : vLines) {
        size_t i = 0;
        int iLineNumber = 0;
        if (!bFsReadNumber(sLine, i, iLineNumber) || i >= sLine.size() || sLine[i] != ',') continue;
        if (iLineNumber != iNumber) continue;
        std::string sName = sFsReadWord(sLine, i + 1);
        // A nameless line does not end the search; a later line with the same number can still
        // supply the name.
        if (sName.empty()) continue;
        return sFsPadded(sFsCut(sName, kFsPaddedNameBytes), kFsPaddedNameBytes) + "=";
    }
    // For one or two digits this equals the label made without a file: 12 gives "公式12 =" both
    // ways. With three digits, 100 gives "公式100=" here and "公式100 =" there.
    std::snprintf(sz, sizeof sz, "公式%-3d=", iNumber);
    return sz;
}
