/*
 * Gives each test its own root folder and a way to look at stores from outside the code that
 * writes them. SetUp makes the root and then hooks the trace output; TearDown undoes this in the
 * opposite order, so no trace reaches a fixture that is going away. Paths passed to the helpers
 * are relative to the root. Caught trace lines pile up in one vector behind a mutex, which the tap
 * fills and the query helpers read through copies.
 */
#pragma once
// A temporary data root for the history news stores, the rows of a store
// read back with SQLite's own API, zip archives written with minizip, and
// the trace lines caught in process.
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace N_HisNewsTest {

struct T_Row {
    std::string sTime, sTitle, sBody, sType;
    bool operator==(const T_Row&) const = default;
};
// GoogleTest finds this through the namespace of T_Row and uses it to print the rows when a
// comparison fails.
inline std::ostream& operator<<(std::ostream& os, const T_Row& r) {
    return os << "{" << r.sTime << "|" << r.sTitle << "|" << r.sBody << "|" << r.sType << "}";
}

class C_HisNewsFixture : public ::testing::Test, protected C_TempRootFolder {
public:
    void SetUp() override {
        vMakeRoot();
        N_Platform::vSetTraceSocketPath(m_sRoot + "/no-viewer");
        N_Platform::vSetTraceTap(&vTap, this);
    }
    void TearDown() override {
        N_Platform::vSetTraceTap(nullptr, nullptr);
        N_Platform::vSetTraceSocketPath("");
        vRemoveRoot();
    }

    std::string sAt(const std::string& sRel) const { return m_sRoot + "/" + sRel; }
    bool bExists(const std::string& sRel) const { return std::filesystem::exists(sAt(sRel)); }

    // Every row of a store, newest first, with SQLite's own API.
    std::vector<T_Row> vRows(const std::string& sCode) const {
        std::vector<T_Row> v;
        // The first two characters of the code name the folders: "2330" gives HIS/NEWS/2/3/2330.
        // An empty code makes the second substr throw.
        const std::string sPath = sAt("HIS/NEWS/" + sCode.substr(0, 1) + "/" + sCode.substr(1, 1) + "/" + sCode);
        sqlite3* p = nullptr;
        // Read-only without the create flag, so looking at a missing store does not make one. A
        // failed open gives the same empty result as a table without rows.
        if (sqlite3_open_v2(sPath.c_str(), &p, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite can hand out a handle even when the open fails, and it still has to be
            // closed.
            sqlite3_close(p);
            return v;
        }
        sqlite3_stmt* s = nullptr;
        // Rows with equal times come out in ascending serial order, which keeps the result fixed
        // for exact comparisons. If the prepare fails, s stays null and the loop below does not
        // run.
        sqlite3_prepare_v2(p, "SELECT publishTime, title, description, type FROM news ORDER BY publishTime DESC, serial",
                           -1, &s, nullptr);
        auto col = [&](int i) {
            // A NULL column comes back as a null pointer, which std::string must not be given;
            // NULL and empty text therefore look alike in a T_Row.
            const unsigned char* t = sqlite3_column_text(s, i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        while (s && sqlite3_step(s) == SQLITE_ROW) v.push_back({col(0), col(1), col(2), col(3)});
        // The statement goes first, because sqlite3_close refuses a connection that still has one.
        sqlite3_finalize(s);
        sqlite3_close(p);
        return v;
    }

    void vWrite(const std::string& sRel, const std::string& sData) {
        std::filesystem::create_directories(std::filesystem::path(sAt(sRel)).parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the data is
        // on file when the helper returns. An existing file is overwritten.
        std::ofstream(sAt(sRel), std::ios::binary) << sData;
    }
    void vZip(const std::string& sRel, const std::vector<std::pair<std::string, std::string>>& vEntries) {
        std::filesystem::create_directories(std::filesystem::path(sAt(sRel)).parent_path());
        zipFile z = zipOpen(sAt(sRel).c_str(), APPEND_STATUS_CREATE);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(nullptr, z);
        for (const auto& [sName, sData] : vEntries) {
            zip_fileinfo zi{};
            ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip(z, sName.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6));
            zipWriteInFileInZip(z, sData.data(), unsigned(sData.size()));
            zipCloseFileInZip(z);
        }
        // Writes the central directory, without which the archive cannot be read.
        zipClose(z, nullptr);
    }

    std::vector<std::string> vTraces() {
        std::lock_guard<std::mutex> l(m_lock);
        return m_vTraces;
    }
    // Searches one snapshot; lines traced after the copy was taken are not seen.
    bool bTraced(const std::string& sPart) {
        for (const std::string& s : vTraces())
            if (s.find(sPart) != std::string::npos) return true;
        return false;
    }


private:
    static void vTap(void* p, const N_Platform::T_TraceMessage& msg) {
        // The tap is a plain function pointer, so the fixture comes back through the pointer
        // registered in SetUp.
        auto* self = static_cast<C_HisNewsFixture*>(p);
        std::string s = msg.sData;
        // Drops one terminating NUL if the message carries it, so the stored line holds text only.
        if (!s.empty() && s.back() == '\0') s.pop_back();
        std::lock_guard<std::mutex> l(self->m_lock);
        self->m_vTraces.push_back(s);
    }
    std::mutex m_lock;
    std::vector<std::string> m_vTraces;
};

}  // namespace N_HisNewsTest
