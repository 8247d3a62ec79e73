#pragma once
// A fresh data root in the temporary folder for one test, removed after it.
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

// Runs fn where folder permissions count: as an unprivileged user when the
// tests run as root. Answers fn's result (0 = passed).
inline int iRunUnprivileged(const std::function<int()>& fn) {
    if (::geteuid() != 0) return fn();
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
        ::_exit(fn());  // no exit handlers: the parent owns the process state
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// The folder itself, for fixtures that have another test base: vMakeRoot
// in SetUp, vRemoveRoot in TearDown.
class C_TempRootFolder {
protected:
    void vMakeRoot() {
        char tmpl[] = "/tmp/tq_root_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sRoot = tmpl;
        m_sOldRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(m_sRoot);
    }
    void vRemoveRoot() {
        if (m_sRoot.empty()) return;
        N_Platform::vSetDataRoot(m_sOldRoot);
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(m_sRoot, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_sRoot, ec);
        m_sRoot.clear();
    }
    // Native path of a name below the root ('/' separators).
    std::string sAt(const std::string& sRel) const { return m_sRoot + "/" + sRel; }
    void vWrite(const std::string& sRel, const std::string& sBytes) const {
        std::filesystem::create_directories(std::filesystem::path(sAt(sRel)).parent_path());
        std::ofstream(sAt(sRel), std::ios::binary) << sBytes;
    }
    std::string sRead(const std::string& sRel) const {
        std::ifstream in(sAt(sRel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Makes a folder read-only for everybody, the root reachable for the
    // unprivileged user of iRunUnprivileged. TearDown makes it writable again.
    void vReadOnlyFolder(const std::string& sRel) const {
        namespace fs = std::filesystem;
        fs::permissions(m_sRoot, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(sAt(sRel), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    bool bExists(const std::string& sRel) const { return std::filesystem::exists(sAt(sRel)); }

    std::string m_sRoot;
    std::string m_sOldRoot;
};

class C_TempDataRoot : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override { vMakeRoot(); }
    void TearDown() override { vRemoveRoot(); }
};
