#pragma once
// Finding, creating, upgrading and reading CONFIG.DAT, the node copy of a
// LAN installation and APSETUP.DAT. A configuration read is the pair
// vReadConfigStandAlone, then (LAN edition) vReadConfigNetNode.
#include <cstdio>
#include <memory>
#include <string>

class C_IniRef;

// The CONFIG.DAT to read: "CONFIG.DAT" outside the LAN edition; in it the
// node copy when it exists, else "CONFIG.DAT" when that exists, else the
// text is left as it was.
void sConfigPath(std::string& sPath);
std::string sConfigPathText();
// "<node id>\<name>": a file of this node's folder.
std::string sNodeFile(const char* pszName);

void vReadConfigStandAlone();
void vReadConfigNetNode();
// The pair, as start-up and every reload run it.
void vRereadConfig();
void vReadConfigFull(const std::string& sPath);
void vReadConfigNode(const std::string& sPath);
// Called after every read (full or node), so that the layers keeping their
// own copies of values take them; null removes it.
using T_ConfigReadHook = void (*)();
void vSetConfigReadHook(T_ConfigReadHook pfn);

// Writes the default CONFIG.DAT into the working folder; answers
// "CONFIG.DAT", or "" when it could not be written.
std::string vWriteDefaultConfig();
// The default file's text (CR LF lines).
std::string sDefaultConfigText();
// Adds "SubNet=" to the working folder's CONFIG.DAT when no line has it.
void vEnsureSubNetKey();
// The file starts with "[SYSTEM]" and a later line is the version line.
bool bHasFormatVersion(FILE* pFile);
// Brings the file to the current format, then opens a reference on it as it
// now stands on disk (write-back on). The rewrite replaces the file as one
// step or not at all.
std::unique_ptr<C_IniRef> pOpenUpgraded(const std::string& sPath);

void vEnsureApSetup(const std::string& sPath);
void vReadApSetup(const std::string& sPath);
// Saves ISFULLSCREEN into CONFIG.DAT (stand-alone, data server) or the
// node's APSETUP.DAT (client).
void vSaveFullScreenFlag(bool bFullScreen);
