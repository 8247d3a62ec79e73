#pragma once
// The case-insensitive lookup of a name in a folder, which the path layer
// asks whenever a component does not exist under its exact name (every new
// file). Scanning the folder each time made writing n files into one folder
// cost n² entries; the names of recently asked folders are kept instead,
// kept true by the kernel's change notices on those folders (files created,
// removed or renamed by any process), and read again whenever a notice could
// change which entry a name resolves to. Without change notices (none left
// for this process) every lookup scans, as before.
#include <string>

namespace N_Platform {

// The entry of sFolder whose name equals sName ignoring ASCII case (Big5
// characters compared whole); the exact name when it is there, else the last
// such entry in the folder's listing order. False when there is none or the
// folder cannot be read.
bool bFindFolderEntryNoCase(const std::string& sFolder, const std::string& sName, std::string& sFound);

// The same by a scan of the folder, never from the kept names.
bool bScanFolderEntryNoCase(const std::string& sFolder, const std::string& sName, std::string& sFound);

// Folder listings read by the lookup so far (tests).
long long llFolderReads();

}  // namespace N_Platform
