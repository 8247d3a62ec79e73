/*
 * Turns search groups, result rows and candidate keys into file images and back, and decides
 * whether a stored result still holds. Writers build the whole image in memory and replace the
 * file atomically. Readers load the whole file and accept it only when the count at its start
 * agrees with its exact length, so a cut or overlong file yields no rows. Paths for a window come
 * from one helper, so writing, reading, the age test and deletion meet at the same file.
 */
#include "screening/ScreeningFiles.h"

#include "download/TeleFiles.h"
#include "foundation/AppFolders.h"
#include "foundation/FolderUtil.h"
#include "foundation/LittleEndian.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"

#include <fstream>
#include <iterator>

namespace {

bool bFS2ReadWhole(const std::string& sPath, std::string& s) {
    return eReadWholeFile(sPath, s) == E_FileRead::kRead;
}

}  // namespace

// Parameter i lies at byte 8 * i, so 7 covers bytes 56 to 63 of the 64. An index outside 0-7 reads
// as 0.0, just like a stored zero.
double T_FS2FormulaRef::dParam(int i) const {
    return i >= 0 && i < 8 ? N_LittleEndian::tGet<double>(abyParams, i * 8) : 0.0;
}

void T_FS2FormulaRef::vSetParam(int i, double d) {
    if (i >= 0 && i < 8) N_LittleEndian::vPut<double>(abyParams, i * 8, d);
}

double T_FS2Result::dValue(int i) const {
    return i >= 0 && i < 6 ? N_LittleEndian::tGet<double>(abyValues, i * 8) : 0.0;
}

void T_FS2Result::vSetValue(int i, double d) {
    if (i >= 0 && i < 6) N_LittleEndian::vPut<double>(abyValues, i * 8, d);
}

// Call it once per record, as the result is not a fixed point: code 0 becomes 3, and a second call
// would make that 4. Code 1 with 15 minutes becomes period 2 with count 3; with 7 minutes it stays
// 1 and 7.
void vConvertFS2Period(T_FS2FormulaRef& r) {
    const uint16_t wCode = r.wPeriod;
    switch (wCode) {
    case 1:
        if (r.wMinutes % 5 == 0) {
            r.wPeriod = 2;
            r.wMinutes = static_cast<uint16_t>(r.wMinutes / 5);
        } else {
            r.wPeriod = 1;
        }
        break;
    case 3: r.wPeriod = 4; break;
    case 4: r.wPeriod = 5; break;
    default: r.wPeriod = 3; break;  // 0, 2 and anything unknown: day bars
    }
}

std::string sFS2WindowFile(const char* pszFile, int iWindow) {
    return iWindow < 0 ? sTaskFile(pszFile) : sTaskFileOf(pszFile, iWindow);
}

bool bParseSelfIDBytes(const std::string& s, std::vector<T_StockInfoKeys>& vKeys) {
    vKeys.clear();
    if (s.size() < 2) return false;
    const int16_t n = N_LittleEndian::tGet<int16_t>(s.data(), 0);
    // Three keys need exactly 35 bytes. The sign is tested before the cast to size_t, and the
    // length before the resize, so the copy below stays inside s.
    if (n < 0 || s.size() != 2 + 11 * static_cast<size_t>(n)) return false;
    vKeys.resize(static_cast<size_t>(n));
    if (n > 0) std::memcpy(vKeys.data(), s.data() + 2, 11 * static_cast<size_t>(n));
    return true;
}

bool bWriteSelfIDFile(const std::vector<T_StockInfoKeys>& vKeys, int iWindow) {
    // The count is stored as int16_t: 32768 keys would be written as -32768, which the parser
    // refuses.
    if (vKeys.size() > 0x7FFF) return false;
    std::string s(2 + 11 * vKeys.size(), '\0');
    N_LittleEndian::vPut<int16_t>(s.data(), 0, static_cast<int16_t>(vKeys.size()));
    if (!vKeys.empty()) std::memcpy(s.data() + 2, vKeys.data(), 11 * vKeys.size());
    return bWriteFileAtomic(sFS2WindowFile(kFS2SelfIDFile, iWindow), s);
}

bool bReadSelfIDFile(std::vector<T_StockInfoKeys>& vKeys, int iWindow) {
    std::string s;
    vKeys.clear();
    return bFS2ReadWhole(sFS2WindowFile(kFS2SelfIDFile, iWindow), s) && bParseSelfIDBytes(s, vKeys);
}

// Does not check the row count itself; bWriteFS2Result limits it to 32767 beforehand, and a direct
// caller must do the same. Two rows give 1235 + 118 = 1353 bytes.
std::string sFS2ResultBytes(const std::vector<T_FS2Result>& vRows, const T_FS2SearchSetting& t) {
    std::string s(kFS2ResultHead + sizeof(T_FS2Result) * vRows.size(), '\0');
    N_LittleEndian::vPut<int16_t>(s.data(), 0, static_cast<int16_t>(vRows.size()));
    std::memcpy(s.data() + 2, &t, sizeof t);
    if (!vRows.empty()) std::memcpy(s.data() + kFS2ResultHead, vRows.data(), sizeof(T_FS2Result) * vRows.size());
    return s;
}

bool bParseFS2ResultBytes(const std::string& s, std::vector<T_FS2Result>& vRows, T_FS2SearchSetting& t) {
    vRows.clear();
    if (s.size() < kFS2ResultHead) return false;
    const int16_t n = N_LittleEndian::tGet<int16_t>(s.data(), 0);
    if (n < 0 || s.size() != kFS2ResultHead + sizeof(T_FS2Result) * static_cast<size_t>(n)) return false;
    // t is overwritten only after the length is accepted, while vRows is emptied in any case.
    std::memcpy(&t, s.data() + 2, sizeof t);
    vRows.resize(static_cast<size_t>(n));
    if (n > 0) std::memcpy(vRows.data(), s.data() + kFS2ResultHead, sizeof(T_FS2Result) * static_cast<size_t>(n));
    return true;
}

bool bWriteFS2Result(const std::vector<T_FS2Result>& vRows, const T_FS2SearchSetting& t, int iWindow) {
    if (vRows.size() > 0x7FFF) return false;
    return bWriteFileAtomic(sFS2WindowFile(kFS2ResultFile, iWindow), sFS2ResultBytes(vRows, t));
}

bool bReadFS2Result(std::vector<T_FS2Result>& vRows, T_FS2SearchSetting& t, int iWindow) {
    std::string s;
    vRows.clear();
    return bFS2ReadWhole(sFS2WindowFile(kFS2ResultFile, iWindow), s) && bParseFS2ResultBytes(s, vRows, t);
}

bool bSameFS2References(const T_FS2SearchSetting& a, const T_FS2SearchSetting& b) {
    if (a.iScope != b.iScope) return false;
    // The list counts only for these two scopes; under another scope a different iList still
    // compares equal.
    if ((a.iScope == kFS2ScopeSelf || a.iScope == kFS2ScopePotential) && a.iList != b.iList) return false;
    if (a.iScope == kFS2ScopeCategory && a.iCategory != b.iCategory) return false;
    // Bytes after a name's terminating zero count as well, so equal texts with different leftovers
    // compare as different.
    if (std::memcmp(&a.tSearch, &b.tSearch, sizeof a.tSearch) != 0) return false;
    return std::memcmp(a.atDisplay, b.atDisplay, sizeof a.atDisplay) == 0;
}

bool bSameFS2Setting(const T_FS2SearchSetting& tStored, const T_FS2SearchSetting& tCurrent, int iWindow) {
    if (bSameFS2References(tStored, tCurrent) && !bScreeningResultIsStale(sFS2WindowFile(kFS2ResultFile, iWindow)))
        return true;
    bDeleteFS2Result(iWindow);
    return false;
}

bool bDeleteFS2Result(int iWindow) {
    const std::string s = sFS2WindowFile(kFS2ResultFile, iWindow);
    if (bPathExists(s)) std::remove(N_Platform::sNativePath(s).c_str());
    return true;
}
