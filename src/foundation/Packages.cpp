#include "foundation/Packages.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <minizip/unzip.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

extern char** environ;

namespace {

class C_TraceUi : public I_PackageUi {
public:
    void vErrorBox(int iKind, const std::string& sText) override {
        static const char* kinds[] = {"", " 記憶體不足 !!", " 磁碟空間不夠 !!", "", " 開檔失敗 !!", " 檔案不存在 !!"};
        iBugOut(0, "[Package] %s%s", sText.c_str(), (iKind >= 0 && iKind <= 5) ? kinds[iKind] : "");
    }
    void vStatusText(const std::string& sText) override { iBugOut(0, "[Package] %s", sText.c_str()); }
    void vTimedBox(const std::string& sText, int) override { iBugOut(0, "[Package] %s", sText.c_str()); }
    void vDownloadType(const std::string& sText) override { iBugOut(0, "[Package] %s", sText.c_str()); }
    void vDownloadMessage(const std::string& sText) override { iBugOut(0, "[Package] %s", sText.c_str()); }
    void vFatal(const std::string& sText) override { iBugOut(0, "[Package] %s", sText.c_str()); }
};

C_TraceUi g_traceUi;
I_PackageUi* g_pUi = &g_traceUi;
std::string g_sPublicKey;
std::string g_sPakHelper;

struct T_UnpackCommand {
    char cLetter;
    char szText[kUnpackTextMax + 1];
};
std::unique_ptr<std::vector<T_UnpackCommand>> g_pQueue;

std::multimap<int64_t, std::string> g_lists[2];

// Program files that a package without a signature must never bring.
bool bProgramFile(const std::string& name) {
    static const char* kinds[] = {".EXE", ".DLL", ".COM", ".BAT", ".CMD", ".SCR", ".SO", ".SH", ".PIF"};
    std::string up = N_Platform::sBig5Upper(name);
    for (const char* k : kinds) {
        size_t n = std::strlen(k);
        if (up.size() >= n && up.compare(up.size() - n, n, k) == 0) return true;
    }
    return false;
}

// A zip entry name: relative, no drive, no ".." under either separator.
bool bSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    std::string mapped = N_Platform::sBig5Replace(name, '\\', '/');
    size_t start = 0;
    while (start <= mapped.size()) {
        size_t pos = N_Platform::uBig5Find(mapped, '/', start);
        if (pos == std::string::npos) pos = mapped.size();
        if (mapped.compare(start, pos - start, "..") == 0) return false;
        start = pos + 1;
    }
    return true;
}

enum E_Extract { EXTRACT_DATA, EXTRACT_VERSION };

// Extracts every entry of an open zip below sFolder (program form).
bool bUnzipToFolder(unzFile zip, const std::string& sFolder, E_Extract eMode, bool bAllowProgramFiles,
                    const std::function<bool(const std::string&)>* pKeep = nullptr) {
    unz_global_info info;
    if (unzGetGlobalInfo(zip, &info) != UNZ_OK) return false;
    if (info.number_entry == 0) return true;
    if (unzGoToFirstFile(zip) != UNZ_OK) return false;
    std::vector<char> buf(8192);
    for (uLong i = 0; i < info.number_entry; ++i) {
        char name[256] = {};
        unz_file_info fi;
        if (unzGetCurrentFileInfo(zip, &fi, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        std::string entry = name;
        const bool bLink = ((fi.external_fa >> 16) & S_IFMT) == S_IFLNK;
        bool bSkip = !bSafeEntryName(entry) || bLink || (!bAllowProgramFiles && bProgramFile(entry)) ||
                     (pKeep && !(*pKeep)(entry));
        if (bSkip) {
            iBugOut(0, "[Package] 略過[%s]", entry.c_str());
            if (eMode == EXTRACT_VERSION) return false;
        } else {
            std::string target = sFolder + N_Platform::sBig5Replace(entry, '/', '\\');
            if (target.size() > 255) target.resize(N_Platform::uBig5CutPos(target, 255));
            char last = entry.back();
            if (last == '/' || last == '\\') {
                bMakeFolders(target);
            } else {
                if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
                std::string native = N_Platform::sNativePath(target);
                FILE* out = std::fopen(native.c_str(), "wb");
                if (!out) {
                    std::string folder, file;
                    N_Platform::vSplitWinPath(target, folder, file);
                    if (!folder.empty()) bMakeFolders(folder);
                    native = N_Platform::sNativePath(target);
                    out = std::fopen(native.c_str(), "wb");
                }
                if (!out) {
                    unzCloseCurrentFile(zip);
                    iBugOut(0, "[Package] 開檔失敗[%s]", target.c_str());
                    if (eMode == EXTRACT_VERSION) return false;
                } else {
                    int n;
                    bool ok = true;
                    while ((n = unzReadCurrentFile(zip, buf.data(), static_cast<unsigned>(buf.size()))) > 0)
                        if (std::fwrite(buf.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) ok = false;
                    if (std::fclose(out) != 0) ok = false;
                    int crc = unzCloseCurrentFile(zip);
                    if (n < 0 || !ok) {
                        std::remove(native.c_str());
                        return false;
                    }
                    if (crc == UNZ_CRCERROR) {
                        // A damaged entry: never keep it.
                        std::remove(native.c_str());
                        iBugOut(0, "[Package] CRC錯誤[%s]", target.c_str());
                        if (eMode == EXTRACT_VERSION) return false;
                    }
                }
            }
        }
        if (i + 1 < info.number_entry && unzGoToNextFile(zip) != UNZ_OK) return false;
    }
    return true;
}

bool bUnzip(const std::string& sZip, const std::string& sFolder, E_Extract eMode, bool bAllowProgramFiles,
            const std::function<bool(const std::string&)>* pKeep = nullptr) {
    unzFile zip = unzOpen(N_Platform::sNativePath(sZip).c_str());
    if (!zip) return false;
    std::string folder = sFolder;
    if (!folder.empty() && N_Platform::uBig5FindLast(folder, '\\') + 1 != folder.size() && folder.back() != '/')
        folder += "\\";
    bool ok = bUnzipToFolder(zip, folder, eMode, bAllowProgramFiles, pKeep);
    unzClose(zip);
    return ok;
}

bool bFileExists(const std::string& sPath) {
    struct stat st;
    return ::stat(N_Platform::sNativePath(sPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Next run of visible characters (33-127) from pos; one separator follows.
std::string sNextWord(const std::string& s, size_t& pos) {
    size_t start = pos;
    while (pos < s.size() && static_cast<unsigned char>(s[pos]) >= 33 && static_cast<unsigned char>(s[pos]) <= 127) ++pos;
    std::string w = s.substr(start, pos - start);
    if (pos < s.size()) ++pos;
    return w;
}

bool bServerName(const std::string& name, std::string& native) {
    if (N_Platform::bOutsidePath(name, native)) return true;
    iBugOut(0, "[Package] 拒絕路徑[%s]", name.c_str());
    return false;
}

void vUnpackList(E_PackageList eList, const char* pszType) {
    g_pUi->vDownloadType(pszType);
    const bool bKey = !g_sPublicKey.empty();
    for (const auto& [time, path] : g_lists[eList]) {
        g_pUi->vDownloadMessage(path);
        // With a key, a package must carry its signature; without one, it
        // may bring data files only.
        if (bKey && !bVerifyPackage(path)) {
            iBugOut(0, "[Package] 簽章不符[%s]", path.c_str());
            continue;
        }
        bUnzip(path, "", EXTRACT_DATA, bKey);
    }
    g_lists[eList].clear();
    g_pUi->vDownloadMessage("");
    g_pUi->vDownloadType("");
}

// Runs the PAK helper; true only when it ran and exited with 0.
bool bRunHelper(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(g_sPakHelper.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, g_sPakHelper.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void vSetPackageUi(I_PackageUi* pUi) { g_pUi = pUi ? pUi : &g_traceUi; }
void vSetPackagePublicKey(const std::string& sHex) { g_sPublicKey = sHex; }
void vSetPakHelper(const std::string& sNativePath) { g_sPakHelper = sNativePath; }

bool bVerifyPackage(const std::string& sPath) {
    if (g_sPublicKey.size() != 2 * crypto_sign_PUBLICKEYBYTES || sodium_init() < 0) return false;
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    if (sodium_hex2bin(key, sizeof key, g_sPublicKey.c_str(), g_sPublicKey.size(), nullptr, nullptr, nullptr) != 0)
        return false;
    auto slurp = [](const std::string& p, std::string& out) {
        FILE* f = N_Platform::pOpenFile(p, "rb");
        if (!f) return false;
        char b[8192];
        size_t n;
        out.clear();
        while ((n = std::fread(b, 1, sizeof b, f)) > 0) out.append(b, n);
        std::fclose(f);
        return true;
    };
    std::string data, sig;
    if (!slurp(sPath, data) || !slurp(sPath + ".SIG", sig) || sig.size() != crypto_sign_BYTES) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.data()),
                                       reinterpret_cast<const unsigned char*>(data.data()), data.size(), key) == 0;
}

void vInitUnpackQueue() {
    g_pQueue.reset(new (std::nothrow) std::vector<T_UnpackCommand>());
    if (!g_pQueue) {
        g_pUi->vFatal("in InitDecomp !!");
        return;
    }
    g_pQueue->reserve(kUnpackQueueSize);
}

bool bQueueUnpackCommand(char cLetter, const std::string& sText) {
    if (!g_pQueue || g_pQueue->size() >= static_cast<size_t>(kUnpackQueueSize)) return false;
    // A cut name could touch another file: refuse instead.
    if (sText.size() > kUnpackTextMax) {
        iBugOut(0, "[Package] 命令過長[%c][%s]", cLetter, sText.c_str());
        return false;
    }
    T_UnpackCommand c{};
    c.cLetter = cLetter;
    std::memcpy(c.szText, sText.data(), sText.size());
    g_pQueue->push_back(c);
    return true;
}

int iUnpackQueueCount() { return g_pQueue ? static_cast<int>(g_pQueue->size()) : 0; }

void vRunUnpackQueue() { bRunUnpackQueue(); }

bool bRunUnpackQueue() {
    if (!g_pQueue) return false;
    bool bAll = true;
    for (const auto& c : *g_pQueue) {
        switch (c.cLetter) {
            case 'C': bAll = iCopyFileCommand(c.szText) == 0 && bAll; break;
            case 'K': {
                std::string native;
                bAll = bServerName(c.szText, native) && std::remove(native.c_str()) == 0 && bAll;
                break;
            }
            case 'V': bAll = bInstallNewVersion(c.szText) && bAll; break;
            default: bAll = false; break;
        }
    }
    return bAll;
}

void vFreeUnpackQueue() { g_pQueue.reset(); }

bool bAddPackageFile(E_PackageList eList, const char* pszPath) {
    if (!pszPath) return false;
    struct stat st;
    if (::stat(N_Platform::sNativePath(pszPath).c_str(), &st) != 0) return false;
    // Equal times keep their order of arrival.
    g_lists[eList].emplace(static_cast<int64_t>(st.st_mtime), pszPath);
    return true;
}

std::string sPackageAt(E_PackageList eList, size_t n) {
    if (n >= g_lists[eList].size()) return std::string();
    auto it = g_lists[eList].begin();
    std::advance(it, static_cast<long>(n));
    return it->second;
}

void vUnpackPkzList() { vUnpackList(PACKAGE_PKZ, "PKZ檔案解壓縮"); }
void vUnpackPlzList() { vUnpackList(PACKAGE_PLZ, "PLZ檔案解壓縮"); }

bool bUnzipHere(const std::string& sZip) { return bUnzip(sZip, "", EXTRACT_DATA, false); }
bool bUnzipFileTo(const std::string& sZip, const std::string& sFolder) {
    return bUnzip(sZip, sFolder, EXTRACT_DATA, false);
}
bool bUnzipMembersTo(const std::string& sZip, const std::string& sFolder,
                     const std::function<bool(const std::string&)>& fnKeep) {
    return bUnzip(sZip, sFolder, EXTRACT_DATA, false, &fnKeep);
}

bool bMakeFolders(const std::string& sPath) {
    std::string p = sPath;
    while (!p.empty() && (p.back() == '/' || (p.back() == '\\' && N_Platform::uBig5FindLast(p, '\\') + 1 == p.size())))
        p.pop_back();
    if (p.empty()) return false;
    return bMakeDirectoryTree(N_Platform::sBig5Replace(p, '/', '\\'));
}

int iCopyFileCommand(const std::string& sText) {
    if (sText.size() > 39) return 0;
    size_t pos = 0;
    std::string from = sNextWord(sText, pos);
    std::string to = sNextWord(sText, pos);
    std::string src, dst;
    if (!bServerName(from, src) || !bServerName(to, dst)) {
        g_pUi->vErrorBox(4, to);
        return 1;
    }
    FILE* in = std::fopen(src.c_str(), "rb");
    if (!in) {
        g_pUi->vErrorBox(5, from);
        return 1;
    }
    FILE* out = std::fopen(dst.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        g_pUi->vErrorBox(4, to);
        return 1;
    }
    std::vector<char> buf(8800);
    std::fseek(in, 0, SEEK_END);
    long len = std::ftell(in);
    std::fseek(in, 0, SEEK_SET);
    const long chunk = 8704;
    bool ok = true;
    const char* what = "Copy File ";
    for (long done = 0; ok && done < len;) {
        long n = std::min(chunk, len - done);
        if (n < chunk) what = "Copy File";
        // Reads are checked too; a partial copy is never left behind.
        if (std::fread(buf.data(), 1, static_cast<size_t>(n), in) != static_cast<size_t>(n) ||
            std::fwrite(buf.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n))
            ok = false;
        done += n;
    }
    if (std::fclose(out) != 0) ok = false;
    std::fclose(in);
    if (!ok) {
        std::remove(dst.c_str());
        g_pUi->vErrorBox(2, what);
        return 1;
    }
    return 0;
}

namespace {
// A package goes with its signature: a signature left behind would be
// taken for the next package of the name.
void vRemovePackage(const std::string& sFile) {
    std::string native;
    if (bServerName(sFile, native)) std::remove(native.c_str());
    if (bServerName(sFile + ".SIG", native)) std::remove(native.c_str());
}
}  // namespace

bool bInstallNewVersion(const std::string& sText) {
    if (sText.size() > 39) return false;
    size_t pos = 0;
    while (pos < sText.size() && (sText[pos] == ' ' || sText[pos] == '\t')) ++pos;
    std::string package = sNextWord(sText, pos);
    while (pos < sText.size() && (sText[pos] == ' ' || sText[pos] == '\t')) ++pos;
    std::string program = sNextWord(sText, pos);
    iBugOut(0, "處理新版本[%s]", sText.c_str());
    std::string native;
    if (package.empty() || !bServerName(package + ".PKZ", native)) return false;

    const std::string pkz = package + ".PKZ", pak = package + ".PAK";
    std::string file = bFileExists(pkz) ? pkz : pak;
    if (!bFileExists(file)) {
        g_pUi->vErrorBox(0, "解壓縮執行檔不存在 !!");
        return false;
    }
    if (g_sPublicKey.empty()) {
        // No installation key: nothing can be checked, so nothing is installed.
        iBugOut(0, "[Package] no publisher key (twquote.pub): new version [%s] not installed", file.c_str());
        vRemovePackage(file);
        g_pUi->vErrorBox(0, "未設定新版驗證金鑰,無法更版 !!");
        return false;
    }
    if (!bVerifyPackage(file)) {
        // Unsigned, tampered or no key to check against: never installed.
        iBugOut(0, "[Package] 新版簽章不符[%s]", file.c_str());
        vRemovePackage(file);
        g_pUi->vErrorBox(0, "新版簽章不符 !!");
        return false;
    }
    g_pUi->vStatusText("新版解壓縮中,請稍後.");
    if (file == pkz) {
        iBugOut(0, "解壓縮新版[%s]", pkz.c_str());
        if (!bUnzip(pkz, "", EXTRACT_VERSION, true)) {
            g_pUi->vErrorBox(0, "解壓縮失敗 !!");
            return false;
        }
    } else {
        // The PAK format needs its outside unpacker, a program of another
        // platform: on Linux a new version comes as the signed .PKZ zip.
        if (g_sPakHelper.empty() || !bFileExists(g_sPakHelper)) {
            iBugOut(0, "[Package] %s: a .PAK package has no unpacker on Linux; new versions come as .PKZ", file.c_str());
            g_pUi->vErrorBox(0, "解壓縮執行檔不存在 !!");
            N_Platform::vSleep(2000);
            return false;
        }
        iBugOut(0, "iReVer UNPAK [%s]", sText.c_str());
        if (!bRunHelper({N_Platform::sNativePath(pak), N_Platform::sNativePath(program + ".EXE"), "-u"})) {
            char text[128];
            std::snprintf(text, sizeof text, "UNPAK.EXE %s 解壓縮失敗 !!", pak.c_str());
            g_pUi->vErrorBox(0, text);
            N_Platform::vSleep(2000);
            return false;
        }
    }
    iBugOut(0, "刪除新版本壓縮檔[%s]", file.c_str());
    vRemovePackage(file);
    g_pUi->vStatusText("更版完畢,請重新啟動.");
    char done[160];
    std::snprintf(done, sizeof done, "新版雲梭星%s版更版完畢,請重新啟動雲梭星.", package.c_str());
    g_pUi->vTimedBox(done, 3);
    return true;
}
