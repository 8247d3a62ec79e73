#include "frame/ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/BugOut.h"
#include "foundation/WholeFile.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

namespace N_Frame {

namespace {

C_ZipArchiver g_tMinizip;
std::atomic<I_ZipArchiver*> g_pArchiver{nullptr};

bool bReadFile(const std::string& sNative, std::string& s) {
    return eReadWholeNative(sNative, s) == E_FileRead::kRead;
}

// The entry's name, its size and whether it is a link or a folder.
struct T_EntryInfo {
    std::string sName;
    uint64_t uSize = 0;
    bool bLink = false;
    bool bFolder = false;
};

bool bCurrentInfo(unzFile z, T_EntryInfo& t) {
    unz_file_info64 info;
    char szName[1024];
    if (unzGetCurrentFileInfo64(z, &info, szName, sizeof szName, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    t.sName = szName;
    t.uSize = info.uncompressed_size;
    const unsigned uHost = info.version >> 8;
    const unsigned uMode = info.external_fa >> 16;
    t.bLink = (uHost == 3 || uHost == 19) && S_ISLNK(uMode);
    t.bFolder = !t.sName.empty() && (t.sName.back() == '/' ||
                                     (N_Platform::uBig5FindLast(t.sName, '\\') == t.sName.size() - 1));
    return true;
}

// The current entry whole, when its declared size is within uMaxBytes; the
// read stops at that size even when the data says otherwise.
bool bReadCurrent(unzFile z, std::string& s, uint64_t uMaxBytes = kMaxZipEntryBytes) {
    s.clear();
    T_EntryInfo t;
    if (!bCurrentInfo(z, t)) return false;
    if (t.uSize > uMaxBytes) {
        iBugOut(0, "[Zip] entry [%s] of %llu bytes is over the limit of %llu", t.sName.c_str(),
                static_cast<unsigned long long>(t.uSize), static_cast<unsigned long long>(uMaxBytes));
        return false;
    }
    if (unzOpenCurrentFile(z) != UNZ_OK) return false;
    s.reserve(static_cast<size_t>(t.uSize));
    char buf[65536];
    int n = 0;
    while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0) {
        if (s.size() + static_cast<size_t>(n) > t.uSize) {
            unzCloseCurrentFile(z);
            iBugOut(0, "[Zip] entry [%s] holds more than its declared %llu bytes", t.sName.c_str(),
                    static_cast<unsigned long long>(t.uSize));
            s.clear();
            return false;
        }
        s.append(buf, static_cast<size_t>(n));
    }
    const int iClose = unzCloseCurrentFile(z);  // checks the CRC
    return n == 0 && iClose == UNZ_OK;
}

std::string sJoin(const std::string& sFolder, const std::string& sEntry) {
    std::string f = sFolder;
    if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
    return f + N_Platform::sBig5Replace(sEntry, '/', '\\');
}

// Folder below the data root without the ".\" the program paths start with.
std::string sStripDot(const std::string& s) {
    if (s.rfind(".\\", 0) == 0 || s.rfind("./", 0) == 0) return s.substr(2);
    if (s == ".") return "";
    return s;
}

}  // namespace

void vSetZipArchiver(I_ZipArchiver* p) { g_pArchiver = p; }
I_ZipArchiver& rZipArchiver() {
    I_ZipArchiver* p = g_pArchiver.load();
    return p ? *p : g_tMinizip;
}

bool bSafeZipEntryName(const std::string& sName) {
    if (sName.empty() || sName[0] == '/' || sName[0] == '\\') return false;
    if (sName.size() >= 2 && sName[1] == ':') return false;
    const std::string s = N_Platform::sBig5Replace(sName, '\\', '/');
    size_t start = 0;
    while (start <= s.size()) {
        size_t pos = N_Platform::uBig5Find(s, '/', start);
        if (pos == std::string::npos) pos = s.size();
        if (s.compare(start, pos - start, "..") == 0 && pos - start == 2) return false;
        start = pos + 1;
    }
    return true;
}

bool C_ZipArchiver::bCreate(const std::string& sArchive, const std::vector<T_ZipSource>& vFiles, bool bStore) {
    const std::string sTarget = N_Platform::sNativePath(sArchive);
    const std::string sTemp = sTarget + ".new";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(sTarget).parent_path(), ec);
    zipFile z = zipOpen64(sTemp.c_str(), APPEND_STATUS_CREATE);
    if (!z) {
        iBugOut(0, "[Backup] cannot create %s", sTemp.c_str());
        return false;
    }
    bool ok = true;
    for (const T_ZipSource& t : vFiles) {
        std::string sBytes;
        if (!bReadFile(N_Platform::sNativePath(t.sFile), sBytes)) {
            iBugOut(0, "[Backup] cannot read %s", t.sFile.c_str());
            ok = false;
            break;
        }
        zip_fileinfo info = {};
        const std::string sEntry = N_Platform::sBig5Replace(t.sEntry, '\\', '/');
        if (zipOpenNewFileInZip64(z, sEntry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  bStore ? 0 : Z_DEFLATED, bStore ? 0 : Z_DEFAULT_COMPRESSION,
                                  sBytes.size() >= 0xFFFFFFFFull) != ZIP_OK ||
            zipWriteInFileInZip(z, sBytes.data(), static_cast<unsigned>(sBytes.size())) != ZIP_OK ||
            zipCloseFileInZip(z) != ZIP_OK) {
            ok = false;
            break;
        }
    }
    if (zipClose(z, nullptr) != ZIP_OK) ok = false;
    if (ok && std::rename(sTemp.c_str(), sTarget.c_str()) != 0) ok = false;
    if (!ok) std::filesystem::remove(sTemp, ec);
    return ok;
}

bool C_ZipArchiver::bExtract(const std::string& sArchive, const std::string& sFolder) {
    unzFile z = unzOpen64(N_Platform::sNativePath(sArchive).c_str());
    if (!z) return false;
    // Every entry is checked before anything is written.
    struct T_Planned {
        T_EntryInfo tInfo;
        std::string sNative;
    };
    std::vector<T_Planned> vPlan;
    uint64_t uTotal = 0;
    bool ok = true;
    for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
        T_Planned p;
        if (!bCurrentInfo(z, p.tInfo)) {
            ok = false;
            break;
        }
        std::string sNative;
        if (p.tInfo.bLink || !bSafeZipEntryName(p.tInfo.sName) ||
            !N_Platform::bOutsidePath(sStripDot(sJoin(sFolder, p.tInfo.sName)), sNative)) {
            iBugOut(0, "[Backup] archive %s refused: entry [%s]", sArchive.c_str(), p.tInfo.sName.c_str());
            ok = false;
            break;
        }
        p.sNative = sNative;
        uTotal += p.tInfo.uSize;
        if (p.tInfo.uSize > kMaxZipEntryBytes || uTotal > kMaxZipArchiveBytes) {
            iBugOut(0, "[Backup] archive %s refused: %llu bytes unpacked are over the limit", sArchive.c_str(),
                    static_cast<unsigned long long>(uTotal));
            ok = false;
            break;
        }
        vPlan.push_back(p);
    }
    std::error_code ec;
    if (ok && unzGoToFirstFile(z) != UNZ_OK) ok = false;
    for (size_t i = 0; ok && i < vPlan.size(); ++i) {
        if (i > 0 && unzGoToNextFile(z) != UNZ_OK) {
            ok = false;
            break;
        }
        const T_Planned& p = vPlan[i];
        if (p.tInfo.bFolder) {
            std::filesystem::create_directories(p.sNative, ec);
            continue;
        }
        std::string sBytes;
        if (!bReadCurrent(z, sBytes)) {
            iBugOut(0, "[Backup] damaged entry [%s] in %s", p.tInfo.sName.c_str(), sArchive.c_str());
            ok = false;
            break;
        }
        std::filesystem::create_directories(std::filesystem::path(p.sNative).parent_path(), ec);
        // A link planted at the target since the check is replaced, not followed.
        const std::string sTemp = p.sNative + ".new";
        std::filesystem::remove(sTemp, ec);
        {
            std::ofstream out(sTemp, std::ios::binary | std::ios::trunc);
            out.write(sBytes.data(), static_cast<std::streamsize>(sBytes.size()));
            out.flush();
            if (!out) ok = false;
        }
        if (!ok || std::rename(sTemp.c_str(), p.sNative.c_str()) != 0) {
            std::filesystem::remove(sTemp, ec);
            ok = false;
        }
    }
    unzClose(z);
    return ok;
}

bool bListZipEntries(const std::string& sArchive, std::vector<std::string>& vNames) {
    vNames.clear();
    unzFile z = unzOpen64(N_Platform::sNativePath(sArchive).c_str());
    if (!z) return false;
    bool ok = true;
    for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
        T_EntryInfo t;
        if (!bCurrentInfo(z, t)) {
            ok = false;
            break;
        }
        vNames.push_back(t.sName);
    }
    unzClose(z);
    return ok;
}

bool bReadZipEntry(const std::string& sArchive, const std::string& sEntry, std::string& sBytes, uint64_t uMaxBytes) {
    unzFile z = unzOpen64(N_Platform::sNativePath(sArchive).c_str());
    if (!z) return false;
    bool ok = unzLocateFile(z, sEntry.c_str(), 1) == UNZ_OK && bReadCurrent(z, sBytes, uMaxBytes);
    unzClose(z);
    return ok;
}

}  // namespace N_Frame
