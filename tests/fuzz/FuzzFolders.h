#pragma once
// Between the inputs of a file target whose files all lie in the same few
// folders: the files go, the folders stay. The code under test then finds
// its folders as it finds them on a user's machine after the first run,
// instead of making the whole tree again (a few dozen look-ups, creations
// and watches an input); the first input still makes it.
#include "FuzzSupport.h"

#include <filesystem>
#include <system_error>
#include <vector>

inline void vClearFuzzFiles() {
    std::error_code ec;
    std::vector<std::filesystem::path> vFiles;
    for (auto it = std::filesystem::recursive_directory_iterator(sFuzzRoot(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_directory(ec) || it->is_symlink(ec)) vFiles.push_back(it->path());
    for (const auto& p : vFiles) std::filesystem::remove_all(p, ec);
}
