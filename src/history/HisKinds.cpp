/*
 * Turns a commodity id, an index-file name or a contract key into the path of a history file and
 * opens it through C_HisFileCore. Each kind sets its limits in its constructor; its open methods
 * close the object, choose folder and extension, and pass on to the shared helpers in the unnamed
 * namespace. Ids may go through the kind index map, the "M_" prefix or their own character
 * folders. Opens through bOpenIn can create folders, while those through bFindExisting accept only
 * a file that is already there. An unsafe name is refused before any folder is created for it.
 */
#include "history/HisKinds.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "history/HisPath.h"
#include "history/HisSettings.h"
#include "history/KindIndex.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace KIV {
namespace {

const char* const kKindSource = "Common\\kivhis";
constexpr uint32_t kWindow = 32767;
constexpr uint32_t kLimitCap = 30767;  // limits above this fall back to the constructor's

// A map that already has entries is not read again, so constructing many kind objects costs one
// load.
void vLoadMapIfEmpty() {
    if (bKindIndexEmpty()) vLoadKindIndexXml();
}

bool bRefused(const std::string& sName) {
    iBugOut(0, "[歷史檔]商品ID不合法[%s]", sName.c_str());
    return false;
}

// An id that names its own c1\c2 folders: a safe name whose first two
// characters are single bytes, so no folder cut splits a Big5 character.
bool bCharFolderId(const std::string& sId) {
    if (!bHisSafeName(sId)) return false;
    // Only the first two bytes are tested, as only they become folder names; Big5 characters from
    // the third byte on are allowed.
    for (size_t i = 0; i < sId.size() && i < 2; ++i)
        if (static_cast<unsigned char>(sId[i]) >= 0x80) return false;
    return true;
}

// Creates the folder and opens folder + file.
bool bOpenIn(C_HisFileCore& f, const std::string& sFolder, const std::string& sFile, bool bReadOnly) {
    std::string sPath = sFolder + sFile;
    // A cut path would name another commodity's file: refuse instead.
    if (sPath.size() > kHisPathMax) return bRefused(sPath);
    // An existing-only open makes no folder or file; a reader does, like a
    // writer: a missing file opens as an empty one.
    if (f.m_bExistingOnly && !N_Platform::bPathExists(sPath)) return false;
    // The folder is made only after the length and existing-only tests, so a refused open leaves
    // nothing on disk.
    if (!bMakeDirectoryTree(sFolder)) return false;
    return f.bOpen(sPath.c_str(), bReadOnly);
}

bool bOpenIndexFile(C_HisFileCore& f, const std::string& sKindFolder, const std::string& sName,
                    const char* pszExt, bool bReadOnly) {
    if (!bHisSafeName(sName)) return bRefused(sName);
    return bOpenIn(f, sKindFolder + "Index\\", sName + pszExt, bReadOnly);
}

// Map entry, then "M_" ids, then the id's own c1\c2 folder.
// pszIndexExt, when given, is the Index half's own extension.
bool bOpenThreeWay(C_HisFileCore& f, const std::string& sId, const std::string& sKindFolder,
                   const char* pszExt, bool bReadOnly, const char* pszIndexExt = nullptr) {
    std::string sName;
    const char* pszIndex = pszIndexExt ? pszIndexExt : pszExt;
    // The map wins over the other two ways: a mapped id opens under its index name even if it
    // begins with "M_". Both Index ways take pszIndex as extension, the character folders take
    // pszExt.
    if (bGetKindIndexName(sId, sName)) return bOpenIndexFile(f, sKindFolder, sName, pszIndex, bReadOnly);
    // compare stops at the end of a short id, so an empty id or "M" simply does not match.
    if (sId.compare(0, 2, "M_") == 0) return bOpenIndexFile(f, sKindFolder, sId, pszIndex, bReadOnly);
    if (!bCharFolderId(sId)) return bRefused(sId);
    return bOpenIn(f, sCharFolder(sKindFolder, sId), sId + pszExt, bReadOnly);
}

// The open of an id or of an index-file name, with the object closed first.
bool bOpenId(C_HisFileCore& f, const char* pszId, const char* pszKindFolder, const char* pszExt, bool bReadOnly) {
    // Closing comes before the null test, so a failed open never leaves the previous file in use.
    f.vClose();
    return pszId && bOpenThreeWay(f, pszId, pszKindFolder, pszExt, bReadOnly);
}

bool bOpenName(C_HisFileCore& f, const char* pszName, const char* pszKindFolder, const char* pszExt,
               bool bReadOnly) {
    f.vClose();
    return pszName && bOpenIndexFile(f, pszKindFolder, pszName, pszExt, bReadOnly);
}

// Week/month opens store the flag, and for ids the id, before the lookup.
template <class Record>
bool bOpenWMId(C_WMKind<Record>& f, const char* pszId, bool bWeek, const char* pszWeek, const char* pszMonth,
               const char* pszExt) {
    f.vClose();
    f.m_sIndexName.reset();
    // A null id leaves m_bWeek and m_sId as they were, whereas an open that fails later has
    // already replaced them.
    if (!pszId) return false;
    f.m_bWeek = bWeek;
    f.m_sId = pszId;
    return bOpenThreeWay(f, pszId, bWeek ? pszWeek : pszMonth, pszExt, f.m_bKindReadOnly);
}

template <class Record>
bool bOpenWMName(C_WMKind<Record>& f, const char* pszName, bool bWeek, const char* pszWeek, const char* pszMonth,
                 const char* pszExt) {
    f.vClose();
    // The day file of the same name is what this file folds from.
    f.m_sId.reset();
    f.m_sIndexName.reset();
    if (!pszName) return false;
    f.m_bWeek = bWeek;
    // Through these two helpers m_sId and m_sIndexName are never both set: the one that is set
    // tells whether the file belongs to an id or to an index-file name.
    f.m_sIndexName = pszName;
    return bOpenIndexFile(f, bWeek ? pszWeek : pszMonth, pszName, pszExt, f.m_bKindReadOnly);
}

// Uses neither the map nor the Index folder: the id's own characters decide the folder.
bool bOpenCharFolder(C_HisFileCore& f, const std::string& sKindFolder, const std::string& sId,
                     const char* pszExt, bool bReadOnly) {
    if (!bCharFolderId(sId)) return bRefused(sId);
    return bOpenIn(f, sCharFolder(sKindFolder, sId), sId + pszExt, bReadOnly);
}

// The contract folder in its two spellings; the file must exist. Nothing
// is created.
bool bFindExisting(const std::string& sFirst, const std::string& sSecond, const std::string& sFile,
                   std::string& sPath) {
    const std::string* pFolder = nullptr;
    // The choice falls on the folder, not the file: once sFirst exists, a file missing there is
    // not looked for in sSecond.
    if (N_Platform::bIsFolder(sFirst)) pFolder = &sFirst;
    else if (N_Platform::bIsFolder(sSecond)) pFolder = &sSecond;
    if (!pFolder) return false;
    sPath = *pFolder + sFile;
    if (sPath.size() > kHisPathMax) return bRefused(sPath);
    return N_Platform::bPathExists(sPath);
}

bool bIndexSeriesId(const std::string& s) {
    return s == "1000" || s == "4000" || s == "M_020300" || s == "M_010300";
}

// A strike of 9500 with 'C' gives "9500C".
std::string sStrikeFile(int32_t lStrike, char cCallPut) { return sHisFormat("%d%c", lStrike, cCallPut); }

// The letter becomes part of a file name, so it must pass the same name test as an id.
bool bStrikeLetterOk(char cCallPut) {
    char sz[2] = {cCallPut, 0};
    return bHisSafeName(sz);
}

uint32_t uDayMax() { return static_cast<uint32_t>(iHisDayMax()); }

// A negative key is traced and deletes nothing; iLine tells the trace which kind's method was
// called.
bool bDeleteBeforeChecked(C_HisFileCore& f, int iKey, int iLine) {
    if (iKey < 0) {
        iBugOut(0, "[%s][%d]", kKindSource, iLine);
        return false;
    }
    return f.bDeleteBeforeKey(iKey);
}

// With b3 = 1 and w1 = 0x12 the wide form ends in "01\0012\" and the narrow one in "01\12\". The
// narrow width is a minimum: w1 = 0x123 gives "123".
std::string sFutureFolder(const char* pszPrefix, const T_HisKeyParts& k, bool bWide) {
    return sHisFormat(bWide ? "%s%02X\\%04X\\" : "%s%02X\\%02X\\", pszPrefix, k.b3, k.w1);
}

// An existing futures file named by b0 in upper-case hex; a 1-minute file
// takes HIS_TFEMIN1COUNT as its limits first.
template <class Record>
bool bOpenContractFile(C_HisKind<Record>& f, const char* pszPrefix, const T_HisKeyParts& k, bool bFiveMinute) {
    f.vClose();
    std::string sPath;
    if (!bFindExisting(sFutureFolder(pszPrefix, k, true), sFutureFolder(pszPrefix, k, false),
                       sHisFormat("%02X", k.b0), sPath))
        return false;
    if (!bFiveMinute) {
        uint32_t uLimit = static_cast<uint32_t>(iHisTfeMin1Count());
        // A setting above the cap keeps the constructor's limits. A negative setting becomes a
        // huge unsigned number and so ends the same way.
        if (uLimit <= kLimitCap) f.vSetLimits(uLimit, uLimit);
    }
    return f.C_HisFileCore::bOpen(sPath.c_str(), f.m_bKindReadOnly);
}

}  // namespace

// Reads the first five bytes of the key and does not test for null, so the caller must pass a
// valid key.
T_HisKeyParts tHisKeyParts(const void* pKey11) {
    const auto* p = static_cast<const uint8_t*>(pKey11);
    T_HisKeyParts k;
    k.b0 = p[0];
    // Joined byte by byte, low byte first, which works at any alignment: bytes 0x34, 0x12 give
    // 0x1234.
    k.w1 = static_cast<uint16_t>(p[1] | (p[2] << 8));
    k.b3 = p[3];
    k.b4 = p[4];
    return k;
}

// ---- day kinds ------------------------------------------------------------

DayHisFile::DayHisFile(bool bReadOnly) : C_HisKind(bReadOnly) {
    // bOpen looks ids up in the map, so it must be loaded before the first open. TFEHisFile builds
    // its paths from the key and does without it.
    vLoadMapIfEmpty();
    vSetLimits(kWindow, uDayMax());
}

bool DayHisFile::bOpen(const char* pszId) {
    return bOpenId(*this, pszId, "HIS\\DAY\\", "", m_bKindReadOnly);
}

bool DayHisFile::bOpenIndex(const char* pszName) {
    return bOpenName(*this, pszName, "HIS\\DAY\\", "", m_bKindReadOnly);
}

// Opens the id in its own character folders even if the map lists it or it begins with "M_".
bool DayHisFile::bOpenNoMap(const char* pszId) {
    vClose();
    if (!pszId) return false;
    return bOpenCharFolder(*this, "HIS\\DAY\\", pszId, "", m_bKindReadOnly);
}

bool DayHisFile::bDeleteBefore(int iDay) { return bDeleteBeforeChecked(*this, iDay, __LINE__); }

TFEHisFile::TFEHisFile(bool bReadOnly) : C_HisKind(bReadOnly) { vSetLimits(kWindow, uDayMax()); }

// Opens only an existing file. Its name is lower-case hex, b0 = 0x1A giving "1a", whereas
// bOpenContractFile writes "1A" for the minute files.
bool TFEHisFile::bOpenFutureKey(const T_HisKeyParts& k) {
    vClose();
    std::string sPath;
    if (!bFindExisting(sFutureFolder("HIS\\DAY\\future\\", k, true), sFutureFolder("HIS\\DAY\\future\\", k, false),
                       sHisFormat("%02x", k.b0), sPath))
        return false;
    return C_HisFileCore::bOpen(sPath.c_str(), m_bKindReadOnly);
}

// For b3 = 1, w1 = 0x12, b0 = 0x1A, strike 9500 and 'C' the first path tried is
// "HIS\DAY\Option\01\0012\1a\9500C"; the narrow folder serves only if the wide one does not exist.
bool TFEHisFile::bOpenOptionKey(const T_HisKeyParts& k, int32_t lStrike, char cCallPut) {
    vClose();
    if (!bStrikeLetterOk(cCallPut)) return false;
    std::string sPath;
    if (!bFindExisting(sHisFormat("HIS\\DAY\\Option\\%02X\\%04X\\%02x\\", k.b3, k.w1, k.b0),
                       sHisFormat("HIS\\DAY\\Option\\%02X\\%02X\\%02x\\", k.b3, k.w1, k.b0),
                       sStrikeFile(lStrike, cCallPut), sPath))
        return false;
    return C_HisFileCore::bOpen(sPath.c_str(), m_bKindReadOnly);
}

DayFloatHisFile::DayFloatHisFile(bool bReadOnly) : C_HisKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(kHisAll, kHisAll);
}

// The kind decides how the symbol is read: for kMarket464 it must hold two parts split by ';', for
// the other three accepted kinds it is the file name as it stands.
bool DayFloatHisFile::bOpen(const char* pszSymbol, int iKind) {
    vClose();
    if (!pszSymbol) return false;
    std::string sSymbol = pszSymbol;
    if (iKind == kMarket464) {
        std::vector<std::string> vParts;
        // Empty parts are dropped, so "ABC;;XY" still gives two. After the last part i becomes
        // size + 1, which ends the loop.
        for (size_t i = 0; i <= sSymbol.size();) {
            size_t j = N_Platform::uBig5Find(sSymbol, ';', i);
            if (j == std::string::npos) j = sSymbol.size();
            if (j > i) vParts.push_back(sSymbol.substr(i, j - i));
            i = j + 1;
        }
        if (vParts.size() != 2) {
            iBugOut(0, "商品ID有誤？[%d][%s]", kMarket464, pszSymbol);
            return false;
        }
        if (!bHisSafeName(vParts[0]) || !bHisSafeName(vParts[1])) return bRefused(sSymbol);
        // The second part names the folder and the first the file: "ABC;XY" opens "XY\ABC" below
        // the market's folder.
        std::string sFolder = sHisFormat("HIS\\DAY\\%04X\\", kMarket464) + vParts[1] + "\\";
        // Tested before the folder is made, so an overlong symbol creates nothing.
        if (sFolder.size() + vParts[0].size() > kHisPathMax) return bRefused(sSymbol);
        if (!bMakeDirectoryTree(sFolder)) return false;
        // On Windows a name such as CON denotes a device and not a file, so it cannot hold a
        // history.
        if (bReservedDeviceName(vParts[0])) {
            iBugOut(0, "SymbolID[%s] invalid", vParts[0].c_str());
            return false;
        }
        // The qualification is needed: this class's bOpen(const char*, int) hides the core's, and
        // an unqualified call would turn the flag into a market kind and come back here.
        return C_HisFileCore::bOpen((sFolder + vParts[0]).c_str(), m_bKindReadOnly);
    }
    // An unknown kind is turned away before a path is built, so no folder arises for it.
    if (iKind != kMarket480 && iKind != kMarketFX && iKind != kMarketIntl) return false;
    if (!bHisSafeName(sSymbol)) return bRefused(sSymbol);
    std::string sFolder = sHisFormat("HIS\\DAY\\%04X\\", iKind);
    if (sFolder.size() + sSymbol.size() > kHisPathMax) return bRefused(sSymbol);
    if (!bMakeDirectoryTree(sFolder)) return false;
    if (bReservedDeviceName(sSymbol)) {
        iBugOut(0, "SymbolID[%s] invalid", N_Platform::sBig5Upper(sSymbol).c_str());
        return false;
    }
    return C_HisFileCore::bOpen((sFolder + sSymbol).c_str(), m_bKindReadOnly);
}

DayBigHisFile::DayBigHisFile(bool bReadOnly) : C_HisKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(kWindow, uDayMax());
}

bool DayBigHisFile::bOpen(const char* pszId) {
    vClose();
    if (!pszId) return false;
    return bOpenCharFolder(*this, sHisFormat("MT%04X\\His\\Day\\", kMTFolder), pszId, "", m_bKindReadOnly);
}

BigVolDayHisFile::BigVolDayHisFile(bool bReadOnly) : C_HisKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(kWindow, uDayMax());
}

bool BigVolDayHisFile::bOpen(const char* pszId) {
    return bOpenId(*this, pszId, "HIS\\DD4\\DAY\\", ".DD4", m_bKindReadOnly);
}

bool BigVolDayHisFile::bOpenIndex(const char* pszName) {
    return bOpenName(*this, pszName, "HIS\\DD4\\DAY\\", ".DD4", m_bKindReadOnly);
}

bool BigVolDayHisFile::bDeleteBefore(int iDay) { return bDeleteBeforeChecked(*this, iDay, __LINE__); }

OIRemainDayHisFile::OIRemainDayHisFile(bool bReadOnly) : C_HisKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(kWindow, uDayMax());
}

bool OIRemainDayHisFile::bOpen(const char* pszId) {
    return bOpenId(*this, pszId, "HIS\\OOW\\DAY\\", ".OOW", m_bKindReadOnly);
}

bool OIRemainDayHisFile::bOpenIndex(const char* pszName) {
    return bOpenName(*this, pszName, "HIS\\OOW\\DAY\\", ".OOW", m_bKindReadOnly);
}

IndexDayHisFile::IndexDayHisFile(bool bReadOnly) : C_HisKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(kWindow, uDayMax());
}

bool IndexDayHisFile::bOpen(const char* pszId) {
    // Needed here although bOpenId closes too: an id outside the index series returns before that
    // call, and the earlier file must not stay open.
    vClose();
    if (!pszId || !bIndexSeriesId(pszId)) return false;
    return bOpenId(*this, pszId, "HIS\\IBS\\DAY\\", ".IBS", m_bKindReadOnly);
}

bool IndexDayHisFile::bOpenIndex(const char* pszName) {
    return bOpenName(*this, pszName, "HIS\\IBS\\DAY\\", ".IBS", m_bKindReadOnly);
}

JPFutureHisFile::JPFutureHisFile(bool bReadOnly) : C_HisKind(bReadOnly) { vSetLimits(kWindow, uDayMax()); }

// Unlike TFEHisFile::bOpenFutureKey this goes through bOpenIn: only the wide folder spelling is
// used, and a missing folder is made unless m_bExistingOnly is set.
bool JPFutureHisFile::bOpenKey(const T_HisKeyParts& k) {
    vClose();
    return bOpenIn(*this, sFutureFolder("HIS\\FOQ\\DAY\\future\\", k, true), sHisFormat("%02X.FOQ", k.b0),
                   m_bKindReadOnly);
}

JPTOPisFile::JPTOPisFile(bool bReadOnly) : C_HisKind(bReadOnly) { vSetLimits(kWindow, uDayMax()); }

// Takes only keys with b0 = 0xFF, which name the file "FF.TLD". Other keys belong to
// bOpenContractKey.
bool JPTOPisFile::bOpenKey(const T_HisKeyParts& k) {
    vClose();
    if (k.b0 != 0xFF) return false;
    return bOpenIn(*this, sFutureFolder("HIS\\TLD\\DAY\\future\\", k, true), sHisFormat("%02X.TLD", k.b0),
                   m_bKindReadOnly);
}

// Leads a single contract to the file shared by its folder: b0 = 5, b3 = 1, w1 = 0x12 opens
// "HIS\TLD\DAY\future\01\0012\FF.TLD", the same file that b0 = 0xFF reaches through bOpenKey.
bool JPTOPisFile::bOpenContractKey(const T_HisKeyParts& k) {
    vClose();
    // The flag is sticky: while it stays set, later keys are refused here too, even those with b4
    // = 0.
    if (k.b4 != 0) m_bOptionRefused = true;
    if (k.b0 == 0xFF || m_bOptionRefused) return false;
    return bOpenIn(*this, sFutureFolder("HIS\\TLD\\DAY\\future\\", k, true), "FF.TLD", m_bKindReadOnly);
}

ADLHisFile::ADLHisFile(bool bReadOnly) : C_HisKind(bReadOnly) { vSetLimits(kHisAll, kHisAll); }

bool ADLHisFile::bOpen(const char* pszId) {
    vClose();
    if (!pszId) return false;
    if (!bHisSafeName(pszId)) return bRefused(pszId);
    return bOpenIn(*this, "HIS\\MISC\\ADL\\", std::string(pszId) + ".ADL", m_bKindReadOnly);
}

// ---- minute kinds -----------------------------------------------------------

MinHisFile::MinHisFile(bool bReadOnly) : C_HisKind(bReadOnly) {
    vLoadMapIfEmpty();
    // A setting of 500 gives 30000 and is used; 600 gives 36000, which is above the cap and
    // becomes 32767.
    uint32_t uLimit = static_cast<uint32_t>(iHisMinMax()) * 60;
    if (uLimit > kLimitCap) uLimit = 32767;
    vSetLimits(uLimit, uLimit);
}

// One-minute files get five times the five-minute factor. A setting of 100 gives 30000 and
// applies; 200 gives 60000, so the constructor's 200 × 60 = 12000 remains.
void MinHisFile::vOneMinuteLimits() {
    uint32_t uLimit = static_cast<uint32_t>(iHisMinMax()) * 300;
    if (uLimit <= kLimitCap) vSetLimits(uLimit, uLimit);
}

bool MinHisFile::bOpen(const char* pszId, bool bFiveMinute) {
    vClose();
    // An empty id is refused here like a null one, before the limits are touched.
    if (!pszId || !*pszId) return false;
    if (!bFiveMinute) vOneMinuteLimits();
    return bOpenThreeWay(*this, pszId, bFiveMinute ? "HIS\\MIN5\\" : "HIS\\MIN1\\", "", m_bKindReadOnly);
}

bool MinHisFile::bOpenIndex(const char* pszName, bool bFiveMinute) {
    vClose();
    if (!pszName) return false;
    if (!bFiveMinute) vOneMinuteLimits();
    return bOpenIndexFile(*this, bFiveMinute ? "HIS\\MIN5\\" : "HIS\\MIN1\\", pszName, "", m_bKindReadOnly);
}

// One-minute futures take their limits from iHisTfeMin1Count inside bOpenContractFile, not from
// vOneMinuteLimits as the ids and options do.
bool MinHisFile::bOpenFutureKey(const T_HisKeyParts& k, bool bFiveMinute) {
    return bOpenContractFile(*this, bFiveMinute ? "HIS\\MIN5\\future\\" : "HIS\\MIN1\\future\\", k, bFiveMinute);
}

bool MinHisFile::bOpenOptionKey(const T_HisKeyParts& k, int32_t lStrike, char cCallPut, bool bFiveMinute) {
    vClose();
    if (!bStrikeLetterOk(cCallPut)) return false;
    const char* pszMin = bFiveMinute ? "MIN5" : "MIN1";
    std::string sPath;
    if (!bFindExisting(sHisFormat("HIS\\%s\\Option\\%02X\\%04X\\%02X\\", pszMin, k.b3, k.w1, k.b0),
                       sHisFormat("HIS\\%s\\Option\\%02X\\%02X\\%02X\\", pszMin, k.b3, k.w1, k.b0),
                       sStrikeFile(lStrike, cCallPut), sPath))
        return false;
    // Reached only once the file has been found, so a missing option file leaves the limits
    // unchanged.
    if (!bFiveMinute) vOneMinuteLimits();
    // MinHisFile::bOpen has this very signature; without the qualification the path would be taken
    // for an id and looked up again.
    return C_HisFileCore::bOpen(sPath.c_str(), m_bKindReadOnly);
}

// Always the five-minute file; there is no one-minute form of this open.
bool MinHisFile::bOpenNoMap(const char* pszId) {
    vClose();
    if (!pszId || !*pszId) return false;
    return bOpenCharFolder(*this, "HIS\\MIN5\\", pszId, "", m_bKindReadOnly);
}

bool MinHisFile::bOpenMT(const char* pszId, bool bFiveMinute) {
    vClose();
    if (!pszId) return false;
    std::string sFolder = sHisFormat(bFiveMinute ? "MT%04X\\His\\Min5\\" : "MT%04X\\His\\Min1\\", kMTFolder);
    return bOpenCharFolder(*this, sFolder, pszId, "", m_bKindReadOnly);
}

// The key counts minutes, not days: to cut before day 2 the caller passes 2 × 1440 = 2880.
bool MinHisFile::bDeleteBefore(int iMinute) { return bDeleteBeforeChecked(*this, iMinute, __LINE__); }

MinFloatHisFile::MinFloatHisFile(bool bReadOnly) : C_HisKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(32767, 32767);
}

bool MinFloatHisFile::bOpen(const char* pszSymbol, int iKind, bool bFiveMinute) {
    vClose();
    if (!pszSymbol) return false;
    // Of the kinds DayFloatHisFile accepts, only these two have minute files here.
    if (iKind != kMarketFX && iKind != kMarketIntl) return false;
    std::string sSymbol = pszSymbol;
    // Only the day files refuse device names; a minute file of such a
    // symbol is an ordinary file.
    if (!bHisSafeName(sSymbol)) return bRefused(sSymbol);
    // The market folder is written in lower-case hex here, while the day files use upper case.
    return bOpenIn(*this, sHisFormat(bFiveMinute ? "HIS\\MIN5\\%04x\\" : "HIS\\MIN1\\%04x\\", iKind), sSymbol,
                   m_bKindReadOnly);
}

MinUInt32HisFile::MinUInt32HisFile(bool bReadOnly) : C_HisKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(32767, 32767);
}

// The Index half carries ".IBS", the c1\c2 half no extension.
bool MinUInt32HisFile::bOpen(const char* pszId) {
    vClose();
    if (!pszId || !*pszId || !bIndexSeriesId(pszId)) return false;
    return bOpenThreeWay(*this, pszId, "HIS\\IBS\\MIN5\\", "", false, ".IBS");
}

bool MinUInt32HisFile::bOpenIndex(const char* pszName) {
    return bOpenName(*this, pszName, "HIS\\IBS\\MIN5\\", ".IBS", false);
}

// Gives the files in the Index folder that have no extension the ".IBS" that bOpenIndex looks for,
// and returns how many were renamed. Running it again does no harm, as renamed files now contain a
// dot and are skipped.
int iAddPowerMin5Extensions() {
    const std::string sFolder = "HIS\\IBS\\MIN5\\Index\\";
    std::error_code ec;
    int n = 0;
    // With ec given, a missing folder does not throw but yields an empty walk, so the result is 0.
    for (const auto& e : std::filesystem::directory_iterator(N_Platform::sNativePath(sFolder), ec)) {
        std::error_code ecFile;
        if (!e.is_regular_file(ecFile)) continue;
        const std::string sName = e.path().filename().string();
        if (sName.find('.') != std::string::npos) continue;
        const std::filesystem::path target = e.path().parent_path() / (sName + ".IBS");
        const std::string sOld = sFolder + sName, sNew = sOld + ".IBS";
        // A rename may silently replace an existing target, so when both names exist neither file
        // is touched and the pair is only traced.
        if (std::filesystem::exists(target, ecFile)) {
            iBugOut(0, "[歷史資料]檔案[%s]與[%s]並存，未更名", sOld.c_str(), sNew.c_str());
            continue;
        }
        std::filesystem::rename(e.path(), target, ecFile);
        // A failed rename is traced and not counted; the walk goes on with the next file.
        if (ecFile) {
            iBugOut(0, "[歷史資料]檔案[%s]更名失敗", sOld.c_str());
            continue;
        }
        iBugOut(0, "[歷史資料]檔案[%s]更名為[%s]", sOld.c_str(), sNew.c_str());
        ++n;
    }
    return n;
}

BuySellHisFile::BuySellHisFile(bool bReadOnly) : C_HisKind(bReadOnly) { vSetLimits(kHisAll, kHisAll); }

bool BuySellHisFile::bOpenKey(const T_HisKeyParts& k, bool bFiveMinute) {
    return bOpenContractFile(*this, bFiveMinute ? "HIS\\MIN5\\future\\BS\\" : "HIS\\MIN1\\future\\BS\\", k,
                             bFiveMinute);
}

// ---- week and month kinds ---------------------------------------------------

WMHisFile::WMHisFile(bool bReadOnly) : C_WMKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(kHisAll, kHisAll);
}

bool WMHisFile::bOpen(const char* pszId, bool bWeek) {
    return bOpenWMId(*this, pszId, bWeek, "HIS\\WEEK\\", "HIS\\MONTH\\", "");
}

bool WMHisFile::bOpenIndex(const char* pszName, bool bWeek) {
    return bOpenWMName(*this, pszName, bWeek, "HIS\\WEEK\\", "HIS\\MONTH\\", "");
}

// No map is loaded because bOpen goes by the id's character folders alone.
WMBigHisFile::WMBigHisFile(bool bReadOnly) : C_WMKind(bReadOnly) { vSetLimits(kHisAll, kHisAll); }

bool WMBigHisFile::bOpen(const char* pszId, bool bWeek) {
    vClose();
    m_bWeek = bWeek;
    if (!pszId) {
        // A null id clears the remembered one, so the object does not go on naming the previous
        // stock; bOpenWMId leaves it in place instead.
        m_sId.reset();
        return false;
    }
    m_sId = pszId;
    std::string sFolder = sHisFormat(bWeek ? "MT%04X\\His\\WEEK\\" : "MT%04X\\His\\MONTH\\", kMTFolder);
    return bOpenCharFolder(*this, sFolder, pszId, "", m_bKindReadOnly);
}

WMBigVolHisFile::WMBigVolHisFile(bool bReadOnly) : C_WMKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(kHisAll, kHisAll);
}

bool WMBigVolHisFile::bOpen(const char* pszId, bool bWeek) {
    return bOpenWMId(*this, pszId, bWeek, "HIS\\DD4\\WEEK\\", "HIS\\DD4\\MONTH\\", ".DD4");
}

bool WMBigVolHisFile::bOpenIndex(const char* pszName, bool bWeek) {
    return bOpenWMName(*this, pszName, bWeek, "HIS\\DD4\\WEEK\\", "HIS\\DD4\\MONTH\\", ".DD4");
}

WMIndexHisFile::WMIndexHisFile(bool bReadOnly) : C_WMKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(kHisAll, kHisAll);
}

bool WMIndexHisFile::bOpen(const char* pszId, bool bWeek) {
    vClose();
    // An id outside the index series returns before bOpenWMId, so m_bWeek and m_sId keep their
    // earlier values although the file is closed.
    if (!pszId || !bIndexSeriesId(pszId)) return false;
    return bOpenWMId(*this, pszId, bWeek, "HIS\\IBS\\WEEK\\", "HIS\\IBS\\MONTH\\", ".IBS");
}

bool WMIndexHisFile::bOpenIndex(const char* pszName, bool bWeek) {
    return bOpenWMName(*this, pszName, bWeek, "HIS\\IBS\\WEEK\\", "HIS\\IBS\\MONTH\\", ".IBS");
}

WMFutureHisJPFile::WMFutureHisJPFile(bool bReadOnly) : C_WMKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(kHisAll, kHisAll);
}

// The path comes from the key alone. pszId is only remembered in m_sId and may be null, which
// clears it without stopping the open.
bool WMFutureHisJPFile::bOpenKey(const char* pszId, const T_HisKeyParts& k, bool bWeek) {
    vClose();
    m_bWeek = bWeek;
    if (pszId) m_sId = pszId;
    else m_sId.reset();
    const char* pszPrefix = bWeek ? "HIS\\FOQ\\WEEK\\future\\" : "HIS\\FOQ\\MONTH\\future\\";
    return bOpenIn(*this, sFutureFolder(pszPrefix, k, true), sHisFormat("%02X.FOQ", k.b0), m_bKindReadOnly);
}

WMFutureTOPHisJPFile::WMFutureTOPHisJPFile(bool bReadOnly) : C_HisKind(bReadOnly) {
    vLoadMapIfEmpty();
    vSetLimits(kHisAll, kHisAll);
}

// Stores the week flag before testing the key, so m_bWeek changes even when the open is refused.
// Only b0 = 0xFF is accepted, as in JPTOPisFile::bOpenKey.
bool WMFutureTOPHisJPFile::bOpenTLDKey(const T_HisKeyParts& k, bool bWeek) {
    vClose();
    m_bWeek = bWeek;
    if (k.b0 != 0xFF) return false;
    const char* pszPrefix = bWeek ? "HIS\\TLD\\WEEK\\future\\" : "HIS\\TLD\\MONTH\\future\\";
    return bOpenIn(*this, sFutureFolder(pszPrefix, k, true), sHisFormat("%02X.TLD", k.b0), m_bKindReadOnly);
}

// The counterpart for single contracts: any b0 but 0xFF opens the "FF.TLD" of its b3\w1 folder, so
// contracts that differ only in b0 share one week file and one month file.
bool WMFutureTOPHisJPFile::bOpenKey(const T_HisKeyParts& k, bool bWeek) {
    vClose();
    m_bWeek = bWeek;
    if (k.b0 == 0xFF) return false;
    const char* pszPrefix = bWeek ? "HIS\\TLD\\WEEK\\future\\" : "HIS\\TLD\\MONTH\\future\\";
    return bOpenIn(*this, sFutureFolder(pszPrefix, k, true), "FF.TLD", m_bKindReadOnly);
}

}  // namespace KIV
