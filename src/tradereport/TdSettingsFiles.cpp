/*
 * Reads and writes the small binary and text files behind the trade-report screens and keeps the
 * column format built from them. Node files are reached through sTdNodeFolder, whose empty result
 * stops a load or save before a path is formed. Except for the screen settings, reads go through
 * bTdReadWhole with a size limit, and writes through bTdWriteWhole. The savers of accounts, font
 * size and rates first look at what is on disk and give up when a damaged file cannot be set
 * aside. Column layouts come from DEAL.FMT or the built-in tables and end in vSetEntries, which
 * keeps nCount in step.
 */
#include "tradereport/TdSettingsFiles.h"

#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/FolderUtil.h"
#include "foundation/LittleEndian.h"
#include "foundation/SmallHelpers.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"
#include "tradereport/TdDatagram.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace N_TradeReport {

void vDefaultTdConfig(T_TdScreenConfig& t) {
    // Clears the fields not named below as well, so that the record written to disk has no
    // undefined bytes.
    std::memset(&t, 0, sizeof t);
    t.nFontSize = static_cast<int16_t>(std::min(iGetThirdFontSize(), 24));
    t.nDealFormat = 1;
    t.nKeepAccount = 1;
    t.nDepositCheckDigit = 1;
    for (int i = 0; i < 5; ++i) {
        t.anDealSort[i] = 1;
        t.anSpare[i] = 1;
    }
}

bool bLoadTdConfig(T_TdScreenConfig& t) {
    // On false the caller can go on with t all the same: it holds the defaults just written.
    if (bReadTaskFileBlock(kTdConfigFile, &t, sizeof t)) return true;
    vDefaultTdConfig(t);
    vWriteTaskFileBlock(kTdConfigFile, &t, sizeof t);
    return false;
}

bool bSaveTdConfigIfChanged(const T_TdScreenConfig& tNow, const T_TdScreenConfig& tAtEntry) {
    // A byte comparison is exact here because the packed record has no padding; tAtEntry must be a
    // copy taken before the screen changed anything.
    if (std::memcmp(&tNow, &tAtEntry, sizeof tNow) == 0) return false;
    vWriteTaskFileBlock(kTdConfigFile, &tNow, sizeof tNow);
    return true;
}

bool bIsTdNodeId(const std::string& s) {
    // The cast matters: isxdigit is undefined for a negative char, which a byte above 127 can be.
    return s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(uint8_t(c)) != 0; });
}

std::string sTdNodeFolder() {
    if (!bIsTdNodeId(g_tLan.sNodeId)) return std::string();
    return g_tLan.sNodeId + "\\";
}

namespace {

bool bTdReadWhole(const std::string& sWinPath, std::vector<uint8_t>& v, size_t uMax) {
    // A folder or an unreadable file in its place is traced and reads as
    // none, so that no save takes it for an empty list.
    std::string s;
    v.clear();
    if (eReadWholeFile(sWinPath, s) != E_FileRead::kRead) return false;
    // Cut at uMax without a sign of it. A caller that must notice a longer file therefore asks for
    // one byte more than the longest valid one.
    v.assign(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(std::min(s.size(), uMax)));
    return true;
}

// Replaced as one step: a failed write leaves the old file.
bool bTdWriteWhole(const std::string& sWinPath, const void* p, size_t n) {
    // A failure to create the folder is not reported here; ec only keeps it from throwing, and the
    // result is that of the write.
    const std::filesystem::path path(N_Platform::sNativePath(sWinPath));
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return bWriteFileAtomic(sWinPath, std::string(static_cast<const char*>(p), n));
}

// ACCOUNT.SAV read whole: a count, and as many readable accounts as it
// lists, with no byte after them (a record past the count would be lost to
// the next save).
bool bTdAccountBytesWhole(const std::vector<uint8_t>& v, std::vector<std::string>* pvRead, bool bTrace) {
    if (v.size() < 2) {
        if (bTrace) iBugOut(0, "ACCOUNT.SAV: %u bytes, no count", unsigned(v.size()));
        return false;
    }
    const int16_t nCount = N_LittleEndian::i16(v.data());
    // Catches bytes after the last account: a count of 2 needs 2 + 8 * 2 = 18 bytes, so 19 are
    // refused. A file too short passes here and fails below, where fewer accounts are readable
    // than listed.
    if (nCount >= 0 && v.size() > 2 + 8 * size_t(nCount)) {
        if (bTrace) iBugOut(0, "ACCOUNT.SAV: %d accounts listed in %u bytes: not taken", int(nCount), unsigned(v.size()));
        return false;
    }
    std::vector<std::string> vRead = vParseTdAccountList(v.data(), v.size());
    if (nCount < 0 || vRead.size() != size_t(nCount)) {
        if (bTrace)
            iBugOut(0, "ACCOUNT.SAV: %d accounts listed, %u readable: not taken", int(nCount), unsigned(vRead.size()));
        return false;
    }
    // Filled only for a whole file; on any false the caller's list is as it was.
    if (pvRead) *pvRead = std::move(vRead);
    return true;
}

}  // namespace

int16_t iReadTdFontSize() {
    const std::string sNode = sTdNodeFolder();
    if (sNode.empty()) return 0;
    std::vector<uint8_t> v;
    // Zero stands for no stored size, which is why bStartTradeReports leaves the session's font
    // alone on it.
    if (!bTdReadWhole(sNode + "TDUSER.FNT", v, 2) || v.size() < 2) return 0;
    return N_LittleEndian::i16(v.data());
}

bool bSaveTdFontSize(int16_t nSize) {
    const std::string sNode = sTdNodeFolder();
    if (sNode.empty()) return false;
    uint8_t a[2];
    N_LittleEndian::vPut<int16_t>(a, 0, nSize);
    // A file of another length is one the reader did not take: kept first.
    std::vector<uint8_t> vOld;
    // Three bytes are enough to tell a longer file from one of two. An empty file differs as well
    // and is set aside; a missing one goes straight to the write.
    if (bTdReadWhole(sNode + "TDUSER.FNT", vOld, 3) && vOld.size() != sizeof a &&
        !bDamagedFileSetAside(sNode + "TDUSER.FNT", "長度不符"))
        return false;
    return bTdWriteWhole(sNode + "TDUSER.FNT", a, sizeof a);
}

std::vector<std::string> vParseTdAccountList(const uint8_t* p, size_t n) {
    std::vector<std::string> v;
    if (n < 2) return v;
    const int16_t nCount = N_LittleEndian::i16(p);
    // The division drops an incomplete last record: 21 bytes with a count of 3 give (21 - 2) / 8 =
    // 2, so two accounts are looked at and the shortage is traced.
    const size_t uWhole = (n - 2) / 8;
    const size_t uTake = nCount <= 0 ? 0 : std::min(size_t(nCount), uWhole);
    if (nCount > 0 && size_t(nCount) > uWhole)
        iBugOut(0, "ACCOUNT.SAV: %d accounts listed, %u present", int(nCount), unsigned(uWhole));
    for (size_t i = 0; i < uTake; ++i) {
        const char* q = reinterpret_cast<const char*>(p + 2 + 8 * i);
        // An account that fills all 8 bytes has no NUL after it, so the length is bounded by the
        // field and not left to a terminator.
        std::string s(q, strnlen(q, 8));
        if (bIsTdAccountText(s))
            v.push_back(s);
        else
            iBugOut(0, "ACCOUNT.SAV: entry %u is no account", unsigned(i));
    }
    return v;
}

std::vector<uint8_t> vTdAccountListBytes(const std::vector<std::string>& vAccounts) {
    std::vector<uint8_t> v(2, 0);
    int16_t n = 0;
    for (const std::string& s : vAccounts) {
        // Texts that are no account are left out without a trace, and the list stops growing at
        // 32767, the largest count the int16 can hold.
        if (!bIsTdAccountText(s) || n == INT16_MAX) continue;
        const size_t at = v.size();
        v.resize(at + 8, 0);
        // Relies on bIsTdAccountText admitting nothing longer than the 8-byte slot; the zeros from
        // resize pad a shorter text.
        std::memcpy(v.data() + at, s.data(), s.size());
        ++n;
    }
    // Written last because only now is it known how many texts were taken; the first two bytes
    // were reserved for it.
    N_LittleEndian::vPut<int16_t>(v.data(), 0, n);
    return v;
}

bool bLoadTdAccountList(std::vector<std::string>& vAccounts) {
    const std::string sNode = sTdNodeFolder();
    std::vector<uint8_t> v;
    // On false vAccounts keeps its former content. The limit is the count plus 32767 records,
    // 262138 bytes.
    if (sNode.empty() || !bTdReadWhole(sNode + "ACCOUNT.SAV", v, 2 + 8 * 32767)) return false;
    vAccounts = vParseTdAccountList(v.data(), v.size());
    return true;
}

bool bLoadTdAccountListWhole(std::vector<std::string>& vAccounts, std::string* psCopy) {
    if (psCopy) psCopy->clear();
    const std::string sNode = sTdNodeFolder();
    std::vector<uint8_t> v;
    // A byte past the longest list is read too: such a file is not whole.
    if (sNode.empty() || !bTdReadWhole(sNode + "ACCOUNT.SAV", v, 2 + 8 * 32767 + 1)) return false;
    if (bTdAccountBytesWhole(v, &vAccounts, true)) return true;
    const std::string sCopy = sKeepDamagedCopy(sNode + "ACCOUNT.SAV", "讀取不完整");
    if (psCopy) *psCopy = sCopy.empty() ? "-" : sCopy;
    // Parsed again because the check above hands over its list only when the file is whole.
    vAccounts = vParseTdAccountList(v.data(), v.size());
    return false;
}

bool bSaveTdAccountList(const std::vector<std::string>& vAccounts) {
    const std::string sNode = sTdNodeFolder();
    if (sNode.empty()) return false;
    const std::string sPath = sNode + "ACCOUNT.SAV";
    // The accounts a damaged file lists beyond what could be read are kept
    // in its copy before the list replaces it.
    std::vector<uint8_t> vOld;
    // The order of the conditions decides: no file read, or a whole one, goes on to the write; a
    // damaged one must be set aside first, otherwise the save is refused and the file stays. The
    // check is silent here, though a list that gets as far as parsing still traces its bad
    // entries.
    if (bTdReadWhole(sPath, vOld, 2 + 8 * 32767 + 1) && !bTdAccountBytesWhole(vOld, nullptr, false) &&
        !bDamagedFileSetAside(sPath, "讀取不完整"))
        return false;
    const std::vector<uint8_t> v = vTdAccountListBytes(vAccounts);
    return bTdWriteWhole(sPath, v.data(), v.size());
}

// ---- the column format

const T_TdCatalogueEntry kTdDealCatalogue[23] = {
    {0, "      ", "委託量", 7},       {1, "      ", "委託價", 7},   {3, "買", "賣", 8},
    {4, "    ", "資券", 4},           {5, "委託", "市場", 4},       {6, "    ", "異動", 4},
    {7, "客戶", "帳號", 7},           {8, "        ", "委託日期", 8}, {10, "      ", "委託號", 6},
    {11, "股票", "代碼", 5},          {12, "        ", "股    名", 16}, {13, "        ", "委託時間", 8},
    {14, "營業員", "代  號", 4},      {15, "      ", "成交量", 7},   {16, "券商成", "交序號", 4},
    {17, "交易所", "序  號", 6},      {18, "      ", "成交價", 7},   {19, "        ", "成交金額", 11},
    {20, "        ", "成交日期", 8},  {21, "        ", "成交時間", 8}, {22, "      ", "買賣別", 6},
    {23, "      ", "手續費", 6},      {24, "  ", "稅", 6},
};

// Each row holds the same 14 codes, so a change of order never adds or loses a column by itself.
// Row 0 differs from row 1 in its first two codes, and rows 3 and 4 equal row 1. Row 1 also
// supplies the built-in layout in bDefaultDealColumns.
const uint8_t kTdDealOrders[5][kTdOrderLength] = {
    {12, 10, 0, 1, 22, 13, 6, 15, 18, 21, 19, 23, 24, 11},
    {10, 12, 0, 1, 22, 13, 6, 15, 18, 21, 19, 23, 24, 11},
    {12, 22, 18, 15, 19, 23, 24, 10, 0, 1, 13, 21, 6, 11},
    {10, 12, 0, 1, 22, 13, 6, 15, 18, 21, 19, 23, 24, 11},
    {10, 12, 0, 1, 22, 13, 6, 15, 18, 21, 19, 23, 24, 11},
};

T_TdColumn tTdColumn(uint8_t cCode, const char* pszTitle1, const char* pszTitle2, int iWidth) {
    T_TdColumn c;
    std::memset(&c, 0, sizeof c);
    c.cCode = cCode;
    c.cTitleKind = 2;
    // Eight bytes at most go into a field of nine; the ninth is still zero from the memset, so a
    // longer title ends up cut but terminated.
    std::strncpy(c.szTitle1, pszTitle1, 8);
    std::strncpy(c.szTitle2, pszTitle2, 8);
    c.cWidth = static_cast<int8_t>(iWidth);
    c.cShown = 1;
    return c;
}

// The one place where nCount is taken from the list. The int16 needs at most 32767 entries, which
// bTakeDealFmt checks for a file's contents.
void T_TdColumnFormat::vSetEntries(std::vector<T_TdColumn> v) {
    vEntries = std::move(v);
    nCount = static_cast<int16_t>(vEntries.size());
}

// Splits a line into a key and a value and sets one of the two rates; "TaxFee = 0.003" gives
// "TaxFee" and "0.003". Blank lines and other keys change nothing, and the key's case does not
// matter. A rate that does not read keeps its former value.
void T_TdColumnFormat::vParseFeeLine(const std::string& sLineIn) {
    const std::string sLine = sLineIn.substr(0, 78);
    size_t i = sLine.find_first_not_of(' ');
    if (i == std::string::npos) return;
    const size_t k = sLine.find_first_of(" =\r\n", i);
    const std::string sKey = sLine.substr(i, k == std::string::npos ? std::string::npos : k - i);
    if (k == std::string::npos) return;
    // Blanks and equals signs are skipped in any mix, so "TaxFee=0.003" and "TaxFee 0.003" read
    // alike. With a line end right after the sign, the value is empty and is noted as having no
    // number.
    i = sLine.find_first_not_of(" =", k);
    if (i == std::string::npos) return;
    const size_t e = sLine.find_first_of(" \r\n", i);
    const std::string sValue = sLine.substr(i, e == std::string::npos ? std::string::npos : e - i);
    auto bKeyIs = [&](const char* psz) { return strcasecmp(sKey.c_str(), psz) == 0; };
    if (!bKeyIs("BrokerFee") && !bKeyIs("TaxFee")) return;
    char* pEnd = nullptr;
    const float f = std::strtof(sValue.c_str(), &pEnd);
    // Only a value that does not begin with a number is noted; characters after a number are not
    // looked at.
    if (pEnd == sValue.c_str()) {
        iBugOut(0, "DEAL.INF: %s has no number", sKey.c_str());
        m_bFeeLineUnread = true;
        return;
    }
    (bKeyIs("BrokerFee") ? fBrokerFee : fTaxFee) = f;
}

bool T_TdColumnFormat::bReadFees(const std::string& sFile) {
    // One there but unreadable (a folder, no read right) reads as missing,
    // and no default or save replaces it.
    std::string s;
    if (eReadWholeFile(sFile, s) != E_FileRead::kRead) return false;
    // Cleared only once the file was read, so the flag tells about this reading and not an earlier
    // one.
    m_bFeeLineUnread = false;
    // Lines as a line reader of 80 bytes takes them: at most 79 bytes each.
    for (size_t i = 0; i < s.size();) {
        // A line of 100 bytes is taken as pieces of 79 and 21, and the second piece is parsed as a
        // line of its own. n is at least 1, so the loop moves on every time.
        size_t n = std::min<size_t>(79, s.size() - i);
        const size_t uEnd = s.find('\n', i);
        if (uEnd != std::string::npos && uEnd - i < n) n = uEnd - i + 1;
        vParseFeeLine(s.substr(i, n).c_str());
        i += n;
    }
    return true;
}

void T_TdColumnFormat::vLoadFees() {
    // Set before the file is read, so a rate that DEAL.INF lacks or that does not parse has its
    // default rather than an older value.
    fBrokerFee = 0.001425f;
    fTaxFee = 0.003f;
    const std::string sFile = std::string(kTdSystemFolder) + "DEAL.INF";
    if (!bReadFees(sFile)) {
        static const char kDefault[] = "BrokerFee = 0.001425\r\nTaxFee = 0.003\r\n";
        bTdWriteWhole(sFile, kDefault, sizeof kDefault - 1);
        return;
    }
    // A rate that did not read is the user's all the same: the file is kept
    // aside before a save of the rates replaces it.
    if (m_bFeeLineUnread) sKeepDamagedCopy(sFile, "讀取不完整");
}

void T_TdColumnFormat::vSaveFees() const {
    const std::string sFile = std::string(kTdSystemFolder) + "DEAL.INF";
    // The file as it is now decides: one with a rate that does not read is
    // kept aside first, and not replaced while no copy of it can be made.
    T_TdColumnFormat tOnDisk;
    // Read into a separate object, because parsing the file into this one would overwrite the
    // rates about to be saved.
    if (tOnDisk.bReadFees(sFile) && tOnDisk.m_bFeeLineUnread && !bDamagedFileSetAside(sFile, "讀取不完整")) return;
    char sz[160];
    // %f writes six decimals: 0.001425 comes back as it was, while a finer rate is rounded in the
    // file.
    const int n = std::snprintf(sz, sizeof sz, "BrokerFee = %f\r\nTaxFee = %f\r\n", double(fBrokerFee), double(fTaxFee));
    if (n > 0 && size_t(n) < sizeof sz) bTdWriteWhole(sFile, sz, size_t(n));
}

// Takes the setting entries out of the list and returns the number of columns left. An entry with
// code 'P' (80) and title kind 2 sets nP to 2 and is then gone. An unknown code from 80 up is
// dropped too, as is everything beyond the first iEntries.
int T_TdColumnFormat::iTakeSettings(int iEntries) {
    std::vector<T_TdColumn> vKept;
    const int n = std::min<int>(iEntries, static_cast<int>(vEntries.size()));
    for (int i = 0; i < n; ++i) {
        const T_TdColumn& c = vEntries[size_t(i)];
        if (c.cCode < kTdSettingCode) {
            vKept.push_back(c);
            continue;
        }
        const int16_t nValue = c.cTitleKind;
        switch (c.cCode) {
        case 'P': nP = nValue; break;
        case 'R': nR = nValue; break;
        case 'S': nS = nValue; break;
        case 'T': nT = nValue; break;
        case 'U': nU = nValue; break;
        default: break;
        }
    }
    vSetEntries(std::move(vKept));
    return nCount;
}

bool T_TdColumnFormat::bTakeDealFmt(const uint8_t* p, size_t n) {
    // An incomplete last entry is ignored: 50 bytes hold two entries and six bytes that are not
    // read.
    const size_t uEntries = n / sizeof(T_TdColumn);
    if (uEntries == 0 || uEntries > size_t(INT16_MAX)) {
        vSetEntries({});
        return false;
    }
    std::vector<T_TdColumn> v(uEntries);
    std::memcpy(v.data(), p, uEntries * sizeof(T_TdColumn));
    vSetEntries(std::move(v));
    iTakeSettings(nCount);
    for (T_TdColumn& c : vEntries) {
        // These corrections apply to widths from a file only: 11 for code 19 becomes 8 here,
        // whereas bDefaultDealColumns keeps the catalogue's 11. They change the entries in place,
        // so they must run once per image.
        if (c.cCode == 19 || c.cCode == 23 || c.cCode == 24) c.cWidth = static_cast<int8_t>(c.cWidth - 3);
        if (c.cCode == 11) c.cWidth = static_cast<int8_t>(c.cWidth + 1);
    }
    return true;
}

bool T_TdColumnFormat::bLoadDealFmt() {
    std::vector<uint8_t> v;
    const std::string sNode = sTdNodeFolder();
    // The node's own file comes first and DEALSYS is tried only if that one cannot be read. A node
    // file that reads but is too short does not lead to DEALSYS: the result is false, and
    // bResetDealFormat turns to the built-in columns.
    const bool bRead = (!sNode.empty() && bTdReadWhole(sNode + "DEAL.FMT", v, 22 * 4096)) ||
                       bTdReadWhole(std::string(kTdSystemFolder) + "DEAL.FMT", v, 22 * 4096);
    if (!bRead) {
        vSetEntries({});
        return false;
    }
    if (v.size() < sizeof(T_TdColumn)) iBugOut(0, "DEAL.FMT: %u bytes hold no column", unsigned(v.size()));
    return bTakeDealFmt(v.data(), v.size());
}

bool T_TdColumnFormat::bDefaultDealColumns() {
    std::vector<T_TdColumn> v;
    // The order row drives the outer loop, so the columns come out in its sequence and not in the
    // catalogue's.
    for (uint8_t cCode : kTdDealOrders[1])
        for (const T_TdCatalogueEntry& e : kTdDealCatalogue)
            if (e.cCode == cCode) v.push_back(tTdColumn(e.cCode, e.pszTitle1, e.pszTitle2, e.cWidth));
    vSetEntries(std::move(v));
    return true;
}

// The settings go back to their start values first, since a DEAL.FMT may carry only some of them
// and the others would otherwise survive from the previous layout. The fee rates are not touched.
bool T_TdColumnFormat::bResetDealFormat() {
    nCount = nSecondCount = 0;
    vEntries.clear();
    nR = 0;
    nP = 1;
    nU = 0;
    nT = 0;
    nS = 0;
    return bLoadDealFmt() || bDefaultDealColumns();
}

// Codes 11, 12, 10 under order 0 become 12, 10, 11. With 12, 12, 11 the first 12 leads, 11
// follows, and the second 12 comes last because no code took it. An order outside 0..4 changes
// nothing.
bool T_TdColumnFormat::bReorderDealColumns(int iOrder) {
    if (iOrder < 0 || iOrder > 4) return false;
    std::vector<T_TdColumn> v;
    std::vector<bool> vTaken(vEntries.size(), false);
    for (int k = 0; k < kTdOrderLength && v.size() < vEntries.size(); ++k)
        for (size_t i = 0; i < vEntries.size(); ++i)
            if (!vTaken[i] && vEntries[i].cCode == kTdDealOrders[iOrder][k]) {
                vTaken[i] = true;
                v.push_back(vEntries[i]);
                break;
            }
    for (size_t i = 0; i < vEntries.size(); ++i)
        if (!vTaken[i]) v.push_back(vEntries[i]);
    vSetEntries(std::move(v));
    return true;
}

// Zero means that the column is not in the layout, though a stored width of 0 looks the same.
int T_TdColumnFormat::iColumnWidth(uint8_t cCode) const {
    if (nCount <= 0) return 0;
    for (const T_TdColumn& c : vEntries)
        if (c.cCode == cCode) return c.cWidth;
    return 0;
}

}  // namespace N_TradeReport
