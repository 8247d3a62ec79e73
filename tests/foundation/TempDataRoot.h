#pragma once
// A fresh data root in the temporary folder for one test, removed after it.
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class C_TempDataRoot : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tq_root_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sRoot = tmpl;
        m_sOldRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(m_sRoot);
    }
    void TearDown() override {
        N_Platform::vSetDataRoot(m_sOldRoot);
        std::error_code ec;
        std::filesystem::permissions(m_sRoot, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_sRoot, ec);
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
    bool bExists(const std::string& sRel) const { return std::filesystem::exists(sAt(sRel)); }

    std::string m_sRoot;
    std::string m_sOldRoot;
};
