// The support library's temporary folders: each test's root is chosen while
// it lives and gone after it, whatever the test left in it, and the root
// before it is put back.
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(TempRootFolder, NestedRootsPutBackTheRootBeforeThemInTurn) {
    const std::string sStart = N_Platform::sDataRoot();
    std::string sOuter, sInner;
    {
        const C_ScopedDataRoot outer;
        sOuter = outer.sRoot();
        EXPECT_EQ(sOuter, N_Platform::sDataRoot());
        {
            const C_ScopedDataRoot inner;
            sInner = inner.sRoot();
            EXPECT_NE(sInner, sOuter);
            EXPECT_EQ(sInner, N_Platform::sDataRoot());
        }
        EXPECT_EQ(sOuter, N_Platform::sDataRoot());
        EXPECT_FALSE(fs::exists(sInner));
    }
    EXPECT_EQ(sStart, N_Platform::sDataRoot());
    EXPECT_FALSE(fs::exists(sOuter));
}

// What a test may leave behind; the folder goes all the same.
TEST(TempRootFolder, WhatATestLeftIsRemovedWithTheRoot) {
    struct T_Case {
        const char* pszName;
        void (*fnLeave)(const std::string& sRoot);
    } const aCases[] = {
        {"files in nested folders",
         [](const std::string& s) {
             fs::create_directories(s + "/HIS/BASIC");
             std::ofstream(s + "/HIS/BASIC/BASIC.DB") << "x";
         }},
        {"a read-only folder with a file",
         [](const std::string& s) {
             fs::create_directories(s + "/SYSTEM");
             std::ofstream(s + "/SYSTEM/TEK.INI") << "x";
             fs::permissions(s + "/SYSTEM", fs::perms::owner_read | fs::perms::owner_exec);
         }},
        {"a folder without any permission",
         [](const std::string& s) {
             fs::create_directories(s + "/LOCKED/IN");
             fs::permissions(s + "/LOCKED", fs::perms::none);
         }},
        {"a link to a folder outside",
         [](const std::string& s) { fs::create_directory_symlink("/tmp", s + "/OUT"); }},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::string sRoot;
        {
            const C_ScopedDataRoot root;
            sRoot = root.sRoot();
            c.fnLeave(sRoot);
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(sRoot)));
    }
    EXPECT_TRUE(fs::exists("/tmp"));
}

TEST(TempRootFolder, ATemporaryFolderIsNotTheDataRoot) {
    const std::string sRoot = N_Platform::sDataRoot();
    std::string sPath;
    {
        const C_TempFolder dir("tq_plain");
        sPath = dir.sPath();
        ASSERT_TRUE(fs::is_directory(sPath));
        EXPECT_EQ(0u, fs::path(sPath).filename().string().rfind("tq_plain_", 0));
        EXPECT_EQ(sRoot, N_Platform::sDataRoot());
        std::ofstream(dir.sAt("a.txt")) << "x";
    }
    EXPECT_FALSE(fs::exists(sPath));
}

}  // namespace
