#pragma once
// The list files of the backups ("compresslist.txt", "delelist.txt"): read
// back before an archive is made. A layout backup goes on when its list
// could not be written again, so the file read may be one a restored
// archive (of another installation) left there: any bytes.
#include <string>
#include <vector>

namespace N_Frame {

// The entries of a list file, one a line (CR LF or LF), empty lines left
// out; none when it cannot be read.
std::vector<std::string> vReadBackupList(const std::string& sPath);
// Whether a root-relative path is left out by an exclude entry: the same
// path, or a name (or trailing path) matching at a folder boundary.
bool bBackupListExcludes(const std::string& sPath, const std::vector<std::string>& vExclude);

}  // namespace N_Frame
