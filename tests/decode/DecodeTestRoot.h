/*
 * Prepares a private temporary directory as the platform's data root, so that files written by the
 * tested code and by the helpers meet in one place. The manual clock stands in for the platform's
 * from SetUp to TearDown.
 */
#pragma once
// A fresh data root per test, removed afterwards, and a clock the test sets.
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class DecodeTestRoot : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tq_decode_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        N_Platform::vSetDataRoot(m_root);
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        // The clock is a member of the fixture and dies with it, so the platform has to let go of
        // it first.
        N_Platform::vSetClock(nullptr);
        std::error_code ec;
        // With the error code a failed removal does not throw out of TearDown.
        std::filesystem::remove_all(m_root, ec);
    }
    std::string sNative(const std::string& sName) const { return m_root + "/" + sName; }
    std::vector<uint8_t> vFile(const std::string& sName) const {
        std::ifstream in(sNative(sName), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void vPutFile(const std::string& sName, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(sNative(sName), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string m_root;
    N_Platform::C_ManualClock m_clock;
};
