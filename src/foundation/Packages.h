#pragma once
// What the program does with files and file commands the server sent during
// a download: the queue of copy/delete/new-version commands, the received
// zip packages (PKZ and PLZ), zip extraction and new-version installation.
//
// Everything the server names stays inside the data root, and nothing that
// can replace program files is unpacked without a valid package signature.
#include <functional>
#include <string>
#include <vector>

// The boxes and download-screen lines the package code shows. Until the
// screen layer installs its own, lines go to the trace.
class I_PackageUi {
public:
    virtual ~I_PackageUi() = default;
    // kind: 0 the text alone, 1 " 記憶體不足 !!", 2 " 磁碟空間不夠 !!", 4 " 開檔失敗 !!", 5 " 檔案不存在 !!"
    virtual void vErrorBox(int iKind, const std::string& sText) = 0;
    virtual void vStatusText(const std::string& sText) = 0;
    virtual void vTimedBox(const std::string& sText, int iSeconds) = 0;
    virtual void vDownloadType(const std::string& sText) = 0;
    virtual void vDownloadMessage(const std::string& sText) = 0;
    virtual void vFatal(const std::string& sText) = 0;
};
void vSetPackageUi(I_PackageUi* pUi);  // null: back to the trace

// Verification of packages: an Ed25519 detached signature in "<package>.SIG"
// checked against this public key (64 hex digits; empty: none configured).
void vSetPackagePublicKey(const std::string& sHex);
bool bVerifyPackage(const std::string& sPath);
// Helper that understands the ".PAK" format (empty: none; PAK versions are
// then refused).
void vSetPakHelper(const std::string& sNativePath);

// Unpack command queue.
constexpr int kUnpackQueueSize = 40;
constexpr size_t kUnpackTextMax = 38;
void vInitUnpackQueue();
bool bQueueUnpackCommand(char cLetter, const std::string& sText);
void vRunUnpackQueue();
// The same; true only when every entry succeeded (a new version above all).
bool bRunUnpackQueue();
void vFreeUnpackQueue();
int iUnpackQueueCount();

// Package lists ordered by modification time, oldest first.
enum E_PackageList { PACKAGE_PKZ = 0, PACKAGE_PLZ = 1 };
bool bAddPackageFile(E_PackageList eList, const char* pszPath);
std::string sPackageAt(E_PackageList eList, size_t n);
void vUnpackPkzList();
void vUnpackPlzList();

// Zip extraction into the data root ("./") or a folder under it.
bool bUnzipHere(const std::string& sZip);
bool bUnzipFileTo(const std::string& sZip, const std::string& sFolder);
// The same for the members whose names fnKeep accepts; the others are skipped.
bool bUnzipMembersTo(const std::string& sZip, const std::string& sFolder,
                     const std::function<bool(const std::string&)>& fnKeep);
bool bMakeFolders(const std::string& sPath);

int iCopyFileCommand(const std::string& sText);
bool bInstallNewVersion(const std::string& sText);
