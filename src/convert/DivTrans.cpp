#include "convert/DivTrans.h"

#include "decode/SecondsCount.h"
#include "display/TeleChannel.h"
#include "download/TeleServices.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/LittleEndian.h"
#include "foundation/SQLiteDb.h"
#include "foundation/SQLiteStmt.h"
#include "platform/WinPath.h"

#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

namespace {

constexpr const char* kDivArchiveNames[2] = {"DIV_HIS.DIZ", "DIV_NOW.DIZ"};
constexpr const char* kDivStoreName = "DIV_FILE";
constexpr const char* kDivCheckName = "Divcheck.LOG";
// The rebuild's own folders below the data root: the archives' files are
// unpacked into the first, the new store is written as the second and only
// then renamed over the store.
constexpr const char* kDivUnpackFolder = "HIS\\MISC\\DIV\\DIVTMP\\";
constexpr const char* kDivNewStoreName = "DIV_FILE.new";
constexpr size_t kDivCheckRecord = 18;

// atoi of a fixed column: leading blanks skipped, digits up to the first
// other character (a sign allowed), nothing 0.
int32_t iDivColumnInt(const char* p, size_t n) {
    char buf[16] = {};
    std::memcpy(buf, p, std::min(n, sizeof buf - 1));
    return static_cast<int32_t>(std::strtol(buf, nullptr, 10));
}

float fDivColumnFloat(const char* p, size_t n) {
    char buf[16] = {};
    std::memcpy(buf, p, std::min(n, sizeof buf - 1));
    return std::strtof(buf, nullptr);
}

std::string sDivFixed4(float f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(f));
    return buf;
}

bool bDivRemoveTree(const std::string& sProgramPath) {
    std::error_code ec;
    std::filesystem::remove_all(N_Platform::sNativePath(sProgramPath), ec);
    return !ec;
}

// Unpacks every entry of the archive into sFolder, all or nothing: false,
// traced, when the archive cannot be read, an entry leaves the folder (an
// absolute name, a drive, a ".." part, a link) or an entry's data is damaged
// (a short read or a CRC mismatch). Entries in subfolders are not unpacked
// (the yearly files lie at the archive's top).
bool bUnpackDivArchive(const char* pszZip, const std::string& sFolder) {
    unzFile z = unzOpen(N_Platform::sNativePath(pszZip).c_str());
    if (!z) {
        // An archive of no entries is its end record alone, which the
        // unpacker does not open.
        std::FILE* f = std::fopen(N_Platform::sNativePath(pszZip).c_str(), "rb");
        uint8_t a[23] = {};
        const size_t n = f ? std::fread(a, 1, sizeof a, f) : 0;
        if (f) std::fclose(f);
        static const uint8_t kEmpty[22] = {'P', 'K', 5, 6};
        if (n == 22 && std::memcmp(a, kEmpty, 22) == 0) return true;
        iBugOut(0, "[DivTrans] %s cannot be opened", pszZip);
        return false;
    }
    bool bOk = true;
    std::vector<char> vBuf(65536);
    int rc = unzGoToFirstFile(z);
    for (; bOk && rc == UNZ_OK; rc = unzGoToNextFile(z)) {
        char szName[256] = {};
        unz_file_info fi;
        if (unzGetCurrentFileInfo(z, &fi, szName, sizeof szName - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
            bOk = false;
            break;
        }
        std::string s = szName;
        for (char& c : s)
            if (c == '\\') c = '/';
        bool bInside = !s.empty() && s[0] != '/' && !(s.size() >= 2 && s[1] == ':') &&
                       ((fi.external_fa >> 16) & S_IFMT) != S_IFLNK;
        for (size_t i = 0; bInside && i <= s.size();) {
            size_t j = s.find('/', i);
            if (j == std::string::npos) j = s.size();
            if (s.compare(i, j - i, "..") == 0) bInside = false;
            i = j + 1;
        }
        if (!bInside) {
            iBugOut(0, "[DivTrans] %s: entry [%s] leaves its folder: archive refused", pszZip, szName);
            bOk = false;
            break;
        }
        if (s.find('/') != std::string::npos) continue;
        std::string sData;
        if (unzOpenCurrentFile(z) != UNZ_OK) {
            bOk = false;
            break;
        }
        int n = 0;
        while ((n = unzReadCurrentFile(z, vBuf.data(), static_cast<unsigned>(vBuf.size()))) > 0) {
            sData.append(vBuf.data(), static_cast<size_t>(n));
            if (sData.size() > (size_t(64) << 20)) n = -1;
            if (n < 0) break;
        }
        const int iClose = unzCloseCurrentFile(z);
        if (n < 0 || iClose != UNZ_OK) {
            iBugOut(0, "[DivTrans] %s: entry [%s] is damaged: archive refused", pszZip, szName);
            bOk = false;
            break;
        }
        FILE* f = std::fopen(N_Platform::sNativePath(sFolder + s).c_str(), "wb");
        bOk = f && std::fwrite(sData.data(), 1, sData.size(), f) == sData.size();
        if (f && std::fclose(f) != 0) bOk = false;
        if (!bOk) iBugOut(0, "[DivTrans] %s: entry [%s] cannot be written", pszZip, szName);
    }
    if (bOk && rc != UNZ_END_OF_LIST_OF_FILE) {
        iBugOut(0, "[DivTrans] %s is damaged: archive refused", pszZip);
        bOk = false;
    }
    unzClose(z);
    return bOk;
}

}  // namespace

std::string sDivPath(const std::string& sName) { return "HIS\\MISC\\DIV\\" + sName; }

struct C_DivTrans::T_Store {
    C_SQLiteDb tDb;
    bool bFailed = false;  // the last file's rows were refused
};

bool C_DivTrans::bParseDivLine(const char* pszLine, int32_t iFileYear, T_DivRecord& r) {
    // The columns of a line, blank-filled past its end (and its newline).
    char a[80];
    std::memset(a, ' ', sizeof a);
    for (size_t i = 0; i < 79 && pszLine[i] && pszLine[i] != '\n' && pszLine[i] != '\r'; ++i) a[i] = pszLine[i];
    a[79] = '\0';
    std::string sId(a, 6);
    while (!sId.empty() && (sId.back() == ' ' || sId.back() == '\0')) sId.pop_back();
    // A line without a code names no stock (a blank line between events).
    if (sId.empty()) return false;
    r = T_DivRecord{};
    r.ID = sId;
    const int32_t iMonth = iDivColumnInt(a + 6, 2);
    const int32_t iDay = iDivColumnInt(a + 8, 2);
    // The ex-date as the seconds of that day at 00:00 in the program's count
    // (the year from the file's name); a day past the month's end runs on.
    r.lDate = N_GUI::lDivDateOfDay(llDaysFromEpoch(iFileYear, iMonth, iDay));
    r.fEXR = fDivColumnFloat(a + 10, 10);
    r.fDIV = fDivColumnFloat(a + 20, 10);
    r.lYear = iDivColumnInt(a + 30, 4);
    r.fZero = 0;
    return true;
}

bool C_DivTrans::bReadDivFile(const std::string& sPath, int32_t iFileYear, std::vector<T_DivRecord>& v) {
    FILE* f = std::fopen(N_Platform::sNativePath(sPath).c_str(), "r");
    if (!f) return false;
    char szLine[80];
    for (;;) {
        std::memset(szLine, 0, sizeof szLine);
        if (!std::fgets(szLine, sizeof szLine, f)) break;
        T_DivRecord r;
        if (bParseDivLine(szLine, iFileYear, r)) v.push_back(r);
    }
    std::fclose(f);
    return true;
}

void C_DivTrans::vReadArchives() {
    for (int i = 0; i < 2; ++i) {
        m_aArchives[i] = T_Archive{};
        struct stat st;
        if (::stat(N_Platform::sNativePath(kDivArchiveNames[i]).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            m_aArchives[i].llSize = st.st_size;
            m_aArchives[i].llTime = st.st_mtime;
        }
    }
}

bool C_DivTrans::bArchivesChanged() {
    vReadArchives();
    FILE* f = std::fopen(N_Platform::sNativePath(sDivPath(kDivCheckName)).c_str(), "rb");
    if (!f) return true;
    uint8_t a[2 * kDivCheckRecord] = {};
    const size_t n = std::fread(a, 1, sizeof a, f);
    std::fclose(f);
    (void)n;  // missing bytes count as 0
    for (int i = 0; i < 2; ++i) {
        const uint8_t* p = a + i * kDivCheckRecord;
        const int32_t lSize = N_LittleEndian::i32(p + 10);
        const int32_t lTime = N_LittleEndian::i32(p + 14);
        if (lSize != m_aArchives[i].llSize || lTime != m_aArchives[i].llTime) return true;
    }
    return false;
}

bool C_DivTrans::bWriteCheckFile() const {
    uint8_t a[2 * kDivCheckRecord] = {};
    for (int i = 0; i < 2; ++i) {
        uint8_t* p = a + i * kDivCheckRecord;
        std::memcpy(p, kDivArchiveNames[i], 10);
        N_LittleEndian::vPutI32(p, 10, static_cast<int32_t>(m_aArchives[i].llSize));
        N_LittleEndian::vPutI32(p, 14, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(m_aArchives[i].llTime))));
    }
    FILE* f = std::fopen(N_Platform::sNativePath(sDivPath(kDivCheckName)).c_str(), "wb");
    if (!f) return false;
    const bool bOk = std::fwrite(a, 1, sizeof a, f) == sizeof a;
    return std::fclose(f) == 0 && bOk;
}

bool C_DivTrans::bListDivFiles(const std::string& sFolder) {
    // Only what the archives delivered into the rebuild's own folder, in
    // byte order of the names.
    std::set<std::string> tNames;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(N_Platform::sNativePath(sFolder), ec)) {
        if (!e.is_regular_file(ec) || e.is_symlink(ec)) continue;
        const std::string s = e.path().filename().string();
        if (s.size() < 4) continue;
        std::string sExt = s.substr(s.size() - 4);
        for (char& c : sExt) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (sExt == ".DIV") tNames.insert(s);
    }
    m_vFiles.assign(tNames.begin(), tNames.end());
    return !ec;
}

void C_DivTrans::vDeleteDivFiles(const std::string& sFolder) {
    for (const std::string& s : m_vFiles) std::remove(N_Platform::sNativePath(sFolder + s).c_str());
}

bool C_DivTrans::bTrans(const std::string& sFolder, const std::string& sName) {
    iBugOut(0, "C_DivTrans::bTrans[%s]", sName.c_str());
    std::vector<T_DivRecord> v;
    const int32_t iYear = iDivColumnInt(sName.c_str(), std::min<size_t>(4, sName.size()));
    if (!bReadDivFile(sFolder + sName, iYear, v)) {
        iBugOut(0, "C_DivTrans::bTrans[%s] cannot be opened: skipped", sName.c_str());
        return false;
    }
    if (!m_pStore || !m_pStore->tDb.bIsOpen()) return false;
    C_SQLiteDb& db = m_pStore->tDb;
    m_pStore->bFailed = true;
    if (db.iExec("BEGIN TRANSACTION;") == 0 && db.iLastErrorCode() != 0) return false;
    {
        C_SQLiteStmt tClear = db.tGenStatement("DELETE FROM DivTable WHERE lYear=?;");
        if (!tClear.bIsValid() || !tClear.bBindText(1, std::to_string(iYear)) ||
            (tClear.iExecute(), tClear.iLastErrorCode() != 0)) {
            iBugOut(0, "bClearAllThisYearData [%s,%d]", __FILE__, __LINE__);
            db.iExec("ROLLBACK TRANSACTION;");
            return false;
        }
        C_SQLiteStmt tInsert =
            db.tGenStatement("INSERT INTO DivTable (ID,lYear,lDate,fEXR,fDIV,fZero)VALUES(?,?,?,?,?,?);");
        if (!tInsert.bIsValid()) {
            db.iExec("ROLLBACK TRANSACTION;");
            return false;
        }
        for (T_DivRecord& r : v) {
            r.ID = r.ID.substr(0, 6);
            while (!r.ID.empty() && r.ID.back() == ' ') r.ID.pop_back();
            const bool bBound = tInsert.bBindText(1, r.ID) && tInsert.bBindText(2, std::to_string(r.lYear)) &&
                                tInsert.bBindText(3, std::to_string(r.lDate)) && tInsert.bBindText(4, sDivFixed4(r.fEXR)) &&
                                tInsert.bBindText(5, sDivFixed4(r.fDIV)) && tInsert.bBindText(6, sDivFixed4(0));
            if (!bBound || tInsert.iExecute() != 1) iBugOut(0, "bInsertInto [%s,%d]", __FILE__, __LINE__);
        }
    }
    if (db.iExec("COMMIT TRANSACTION;") == 0 && db.iLastErrorCode() != 0) {
        db.iExec("ROLLBACK TRANSACTION;");
        return false;
    }
    m_pStore->bFailed = false;
    return true;
}

bool C_DivTrans::bConvertArchives(bool bForce) {
    const bool bChanged = bArchivesChanged();
    if (!bForce && !bChanged) return false;
    if (!bMakeDirectoryTree(sDivPath(""))) {
        iBugOut(0, "[DivTrans] %s cannot be made", sDivPath("").c_str());
        return false;
    }
    bDivRemoveTree(kDivUnpackFolder);
    if (!bMakeDirectoryTree(kDivUnpackFolder)) return false;
    for (const char* psz : kDivArchiveNames)
        if (!bUnpackDivArchive(psz, kDivUnpackFolder)) {
            iBugOut(0, "[DivTrans] %s cannot be unpacked: the dividend store is kept", psz);
            bDivRemoveTree(kDivUnpackFolder);
            return false;
        }
    bListDivFiles(kDivUnpackFolder);

    const std::string sNew = sDivPath(kDivNewStoreName);
    std::remove(N_Platform::sNativePath(sNew).c_str());
    T_Store tStore;
    m_pStore = &tStore;
    bool bOk = tStore.tDb.bOpen(sNew.c_str(), false) && tStore.tDb.iExec(kCreateTable) >= 0 &&
               tStore.tDb.iLastErrorCode() == 0;
    if (!bOk) iBugOut(0, "[DivTrans] %s cannot be written: the dividend store is kept", sNew.c_str());
    for (size_t i = 0; bOk && i < m_vFiles.size(); ++i) {
        vTeleMessage(m_vFiles[i] + " 轉檔中");
        // A file that cannot be opened is skipped; a store that refuses
        // its rows fails the rebuild.
        if (!bTrans(kDivUnpackFolder, m_vFiles[i]) && tStore.bFailed) bOk = false;
    }
    tStore.tDb.vClose();
    m_pStore = nullptr;
    vDeleteDivFiles(kDivUnpackFolder);
    bDivRemoveTree(kDivUnpackFolder);
    if (bOk && std::rename(N_Platform::sNativePath(sNew).c_str(), N_Platform::sNativePath(sDivPath(kDivStoreName)).c_str()) != 0) {
        iBugOut(0, "[DivTrans] %s cannot replace the store", sNew.c_str());
        bOk = false;
    }
    if (!bOk) {
        std::remove(N_Platform::sNativePath(sNew).c_str());
        return false;
    }
    // Only a rebuild that ran to its end is remembered.
    if (!bWriteCheckFile()) iBugOut(0, "[DivTrans] %s cannot be written", sDivPath(kDivCheckName).c_str());
    return true;
}

namespace {

class C_ProgramDividendStore : public I_DividendStore {
public:
    bool bRebuildDividendStore(bool bForce) override {
        C_DivTrans t;
        return t.bConvertArchives(bForce);
    }
};

}  // namespace

I_DividendStore& rProgramDividendStore() {
    static C_ProgramDividendStore s_t;
    return s_t;
}
