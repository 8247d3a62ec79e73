#pragma once
// A fresh folder of the temporary folder, and the removal of one with all
// that is below it. Without the test framework: the fuzz programs make their
// root with it too.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace N_TestSupport {

// The temporary folder: $TMPDIR when set, else /tmp, which every user may
// enter (a test that drops its privileges still reaches its root; the test
// command's own TMPDIR is as open, see scripts/test.sh).
inline std::string sTempParent() {
    const char* psz = ::getenv("TMPDIR");
    return psz && *psz ? std::string(psz) : std::string("/tmp");
}

// A new empty folder "<sParent>/<sPrefix>_XXXXXX" (in the temporary folder
// when sParent is empty); "" when none could be made.
inline std::string sMakeTempFolder(const std::string& sPrefix = "tq_tmp", const std::string& sParent = "") {
    std::string s = (sParent.empty() ? sTempParent() : sParent) + "/" + sPrefix + "_XXXXXX";
    return ::mkdtemp(s.data()) ? s : std::string();
}

// Removes the folder and all below it. A folder a test made read-only is
// made writable first: remove_all would stop at it and leave the tree.
inline void vRemoveTempFolder(const std::string& sPath) {
    namespace fs = std::filesystem;
    if (sPath.empty()) return;
    std::error_code ec;
    fs::permissions(sPath, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(sPath, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(sPath, ec);
}

}  // namespace N_TestSupport
