#pragma once
// The program names its files as on Windows: "SYSTEM\CONFIG.DAT", relative to
// the data root, in any letter case. This layer maps such names to Linux
// paths: '\' becomes '/' (by Big5 character, never touching a trail byte),
// relative names resolve under the data root, and every existing component
// is matched without regard to ASCII letter case, so files written by other
// tools in another case are found.
#include <cstdio>
#include <string>
#include <string_view>

struct stat;

namespace N_Platform {

// The data root (absolute, native). Defaults to the working folder.
void vSetDataRoot(const std::string& sNativeFolder);
std::string sDataRoot();

// Program's own path (Windows form) to a native path. Absolute native paths
// ("/...") pass through with case resolution only.
std::string sNativePath(std::string_view sWinPath);
// The same, with the look-up's lstat of a path there as named in stAsNamed
// (its st_mode 0 when it was not there as named).
std::string sNativePath(std::string_view sWinPath, struct ::stat& stAsNamed);

// A name that came from outside (a packet, a remote command, a file). Fails
// for absolute names, drive letters, ".." components, names that reach
// outside the data root through a link and names of the root itself (".").
// On success sNative is the path.
bool bOutsidePath(std::string_view sName, std::string& sNative);

// fopen on a program path.
FILE* pOpenFile(std::string_view sWinPath, const char* pszMode);

bool bPathExists(std::string_view sWinPath);
bool bIsFolder(std::string_view sWinPath);

// Splits a Windows-form path into folder (with trailing '\') and name,
// Big5-aware.
void vSplitWinPath(std::string_view sWinPath, std::string& sFolder, std::string& sName);

}  // namespace N_Platform
