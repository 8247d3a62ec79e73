/*
 * Gives each SQLite test its own folder under /tmp and removes it with its contents afterwards.
 */
#pragma once
// A fresh folder per test for SQLite files, removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class C_SQLiteTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this array, so it cannot be a string literal.
        char templ[] = "/tmp/tq_sqlite_XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        m_sDir = templ;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_sDir, ec);
    }
    std::string sPath(const char* pszName) const { return m_sDir + "/" + pszName; }

    std::string m_sDir;
};
