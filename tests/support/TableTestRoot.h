/*
 * Reads, writes and lists raw files directly under the root that the base fixture makes in SetUp,
 * so the helpers work only between SetUp and TearDown.
 */
#pragma once
// A fresh data root per test, removed afterwards.
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TableTestRoot : public C_TempDataRoot {
protected:
    std::string sNative(const std::string& sName) const { return m_sRoot + "/" + sName; }
    // A missing file gives an empty vector, just as an empty one does; vEntries tells the two
    // apart.
    std::vector<uint8_t> vFile(const std::string& sName) const {
        std::ifstream in(sNative(sName), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void vPutFile(const std::string& sName, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(sNative(sName), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Directory order is unspecified, so sort before comparing.
    std::vector<std::string> vEntries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_sRoot)) names.push_back(e.path().filename());
        return names;
    }
};
