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
    // Never destroyed: the exit handler that removes the folder runs after
    // the static objects are gone.
    static const std::string* s_pRoot = [] {
        char tmpl[] = "/tmp/tq_fuzz_XXXXXX";
        auto* p = new std::string(::mkdtemp(tmpl) ? tmpl : "");
        if (!p->empty()) {
            N_Platform::vSetDataRoot(*p);
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(sFuzzRoot(), ec);
            });
        }
        return p;
    }();
    return *s_pRoot;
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
