#pragma once
// File services of the tick files: opening with the share rules of the two
// modes, the reset marker and one-attempt deletes, on program paths.
#include <cstdint>
#include <cstdio>
#include <string>

namespace NTick::NKernel {

enum class E_TickOpen { Created, Opened, Failed, Locked };

// Opens sPath ("w+b"/"r+b" in server mode, "rb" in client mode). A server
// holds an exclusive writer lock on its file: a second writer gets Locked.
FILE* pOpenTickFile(const std::string& sPath, const char* pszMode, bool bServer, E_TickOpen& eResult);
void vCloseTickFile(FILE*& pFile);

bool bTickPathExists(const std::string& sPath);
bool bDeleteTickFile(const std::string& sPath);
bool bRenameTickFile(const std::string& sFrom, const std::string& sTo);
// Creates an empty file (the reset marker).
bool bCreateMarker(const std::string& sPath);
int64_t llTickFileLength(FILE* pFile);
int iLastError();

// base of a file name: up to its first '.', the whole name without one.
std::string sMarkerName(const std::string& sName);

}  // namespace NTick::NKernel
