#pragma once
// What the file and socket targets share: a private data root for the
// whole process (removed when it ends), and the input written as a file in it.
#include "FuzzEntry.h"
#include "platform/WinPath.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace N_FuzzRoot {
// A watcher process removes the folder, and the shared objects of the
// targets that scope them by this process ("tq-fuzz.<pid>." in /dev/shm),
// once this process is gone, however it ended (a sanitizer's report, a
// signal, a kill): it waits on a pipe whose only writer is this process,
// then runs rm. All is prepared before the fork, so that the child only
// reads and execs.
inline void vWatchRoot(const std::string& sRoot) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    const std::string sPid = std::to_string(::getpid());
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[1]);
        const int iNull = ::open("/dev/null", O_RDWR);
        if (iNull >= 0) ::dup2(iNull, 0), ::dup2(iNull, 1), ::dup2(iNull, 2);
        char c;
        while (::read(fds[0], &c, 1) != 0) {
        }
        ::execl("/bin/sh", "sh", "-c", "rm -rf -- \"$0\" /dev/shm/tq-fuzz.\"$1\".*", sRoot.c_str(), sPid.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(0);
    }
    ::close(fds[0]);
    // The write end stays open, unused, for the life of the process.
    if (pid < 0) ::close(fds[1]);
}
}  // namespace N_FuzzRoot

// The root is made once per process; it is removed at exit, and by the
// watcher when the process ends any other way.
inline const std::string& sFuzzRoot() {
    // Never destroyed: the exit handler that removes the folder runs after
    // the static objects are gone.
    static const std::string* s_pRoot = [] {
        // Under $TMPDIR when set (scripts/fuzz.sh points it at memory: the
        // database targets write and sync files for every input).
        auto* p = new std::string(N_TestSupport::sMakeTempFolder("tq_fuzz"));
        vFuzzRequire(!p->empty(), "no temporary folder");
        N_Platform::vSetDataRoot(*p);
        N_FuzzRoot::vWatchRoot(*p);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(sFuzzRoot(), ec);
        });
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

// Writes the bytes as the program's file of that relative path ('\\' or
// '/' separators, a leading "./" dropped).
inline void vPutProgramFile(const std::string& sPath, const uint8_t* p, size_t n) {
    std::string s = sPath;
    for (char& c : s)
        if (c == '\\') c = '/';
    if (s.rfind("./", 0) == 0) s.erase(0, 2);
    vPutFuzzFile(s, p, n);
}

// Empties the root between inputs, so that no input sees another's files.
inline void vClearFuzzRoot() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(sFuzzRoot(), ec)) std::filesystem::remove_all(e.path(), ec);
}

// A reader that did not take the file whole kept it aside: the copy (a
// program path; "" or "-" for none) holds the input byte for byte.
inline void vRequireKeptCopy(const std::string& sCopy, const uint8_t* p, size_t n) {
    if (sCopy.empty() || sCopy == "-") return;
    std::string sBytes;
    if (FILE* f = std::fopen(N_Platform::sNativePath(sCopy).c_str(), "rb")) {
        char ab[4096];
        size_t k;
        while ((k = std::fread(ab, 1, sizeof ab, f)) > 0) sBytes.append(ab, k);
        std::fclose(f);
    }
    vFuzzRequire(sBytes == std::string(reinterpret_cast<const char*>(p), n), "the kept copy differs from the file");
}
