#pragma once
// What the file and socket targets share: a private data root for the
// whole process (removed at exit), and the input written as a file in it.
#include "platform/WinPath.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

inline const std::string& sFuzzRoot() {
    static const std::string s_sRoot = [] {
        char tmpl[] = "/tmp/tq_fuzz_XXXXXX";
        std::string s = ::mkdtemp(tmpl) ? tmpl : "/tmp";
        N_Platform::vSetDataRoot(s);
        std::atexit([] {
            std::error_code ec;
            if (sFuzzRoot() != "/tmp") std::filesystem::remove_all(sFuzzRoot(), ec);
        });
        return s;
    }();
    return s_sRoot;
}

// Native path of a name below the root ('/' separators).
inline std::string sFuzzNative(const std::string& sRel) { return sFuzzRoot() + "/" + sRel; }

// Writes the bytes as the file sRel below the root, its folders made.
inline void vPutFuzzFile(const std::string& sRel, const uint8_t* p, size_t n) {
    const std::filesystem::path path(sFuzzNative(sRel));
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (n) std::fwrite(p, 1, n, f);
        std::fclose(f);
    }
}

// Empties the root between inputs, so that no input sees another's files.
inline void vClearFuzzRoot() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(sFuzzRoot(), ec)) std::filesystem::remove_all(e.path(), ec);
}
