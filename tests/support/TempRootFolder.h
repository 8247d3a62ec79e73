#pragma once
// A fresh data root in the temporary folder for one test, removed after it:
// as a fixture (C_TempDataRoot), as the base of a fixture that has another
// test base (C_TempRootFolder), or for one block of a test
// (C_ScopedDataRoot). C_TempFolder is a temporary folder that is not the
// data root.
#include "platform/WinPath.h"
#include "support/TempFolder.h"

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
        m_sRoot = N_TestSupport::sMakeTempFolder("tq_root");
        ASSERT_FALSE(m_sRoot.empty()) << "no temporary data root";
        m_sOldRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(m_sRoot);
    }
    void vRemoveRoot() {
        if (m_sRoot.empty()) return;
        N_Platform::vSetDataRoot(m_sOldRoot);
        N_TestSupport::vRemoveTempFolder(m_sRoot);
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

// The data root for the rest of a block: made and chosen where it is
// declared, the previous root put back and the folder removed at its end.
class C_ScopedDataRoot : public C_TempRootFolder {
public:
    C_ScopedDataRoot() { vMakeRoot(); }
    ~C_ScopedDataRoot() { vRemoveRoot(); }
    C_ScopedDataRoot(const C_ScopedDataRoot&) = delete;
    C_ScopedDataRoot& operator=(const C_ScopedDataRoot&) = delete;
    const std::string& sRoot() const { return m_sRoot; }
    using C_TempRootFolder::bExists;
    using C_TempRootFolder::sAt;
    using C_TempRootFolder::sRead;
    using C_TempRootFolder::vWrite;
};

// A temporary folder that is not the data root (a second root, a folder
// outside the root), removed with all below it at its end.
class C_TempFolder {
public:
    explicit C_TempFolder(const std::string& sPrefix = "tq_tmp") : m_sPath(N_TestSupport::sMakeTempFolder(sPrefix)) {
        EXPECT_FALSE(m_sPath.empty()) << "no temporary folder";
    }
    ~C_TempFolder() { N_TestSupport::vRemoveTempFolder(m_sPath); }
    C_TempFolder(const C_TempFolder&) = delete;
    C_TempFolder& operator=(const C_TempFolder&) = delete;
    const std::string& sPath() const { return m_sPath; }
    std::string sAt(const std::string& sRel) const { return m_sPath + "/" + sRel; }

private:
    std::string m_sPath;
};
