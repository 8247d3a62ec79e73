/*
 * Gives each history test a fixture that replaces the hooks of the history code with recorders and
 * fakes, and resets them to null afterwards. SetUp makes the root first, installs the hooks, then
 * opens the trace listener; TearDown closes the listener, takes the hooks out and removes the
 * root. A test fills m_settings and m_xml, writes input files with vWrite from bytes such as
 * C_Bytes builds, and then checks the files, vSleeps() and the trace lines.
 */
#pragma once
// A private data root per test, pauses recorded instead of slept, the trace
// caught on a private socket, and fakes for the settings and the XML reader.
#include "history/HisFileSys.h"
#include "support/DefaultDataRoot.h"
#include "history/HisSettings.h"
#include "history/KindIndex.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace his_test {

// A static inside an inline function is one list for the whole program, so the plain function
// vRecordSleep and the fixture reach the same object. It outlives each test, which is why SetUp
// clears it.
inline std::vector<uint32_t>& vSleeps() {
    static std::vector<uint32_t> v;
    return v;
}
inline void vRecordSleep(uint32_t ms) { vSleeps().push_back(ms); }

class C_FakeSettings : public KIV::I_HisSettings {
public:
    bool bGetInt(const char* pszKey, int& iValue) override {
        auto it = m_map.find(pszKey);
        // A key missing from the map leaves iValue as the caller set it.
        if (it == m_map.end()) return false;
        iValue = it->second;
        return true;
    }
    std::map<std::string, int> m_map;
};

class C_FakeKindXml : public KIV::I_KindIndexXml {
public:
    bool bReadKindIds(const std::string& sFile, std::vector<std::pair<std::string, std::string>>& v) override {
        // Counted before the m_bLoads check, so refused loads count too and their file name is
        // kept; v is then left untouched.
        ++m_iLoads;
        m_sFile = sFile;
        if (!m_bLoads) return false;
        v = m_vPairs;
        return true;
    }
    std::vector<std::pair<std::string, std::string>> m_vPairs;
    bool m_bLoads = true;
    int m_iLoads = 0;
    std::string m_sFile;
};

// Little-endian byte builder for hand-made fixtures.
class C_Bytes {
public:
    C_Bytes& u8(uint8_t v) { m_s += static_cast<char>(v); return *this; }
    C_Bytes& u16(uint16_t v) { return raw(&v, 2); }
    C_Bytes& u32(uint32_t v) { return raw(&v, 4); }
    C_Bytes& u64(uint64_t v) { return raw(&v, 8); }
    C_Bytes& i16(int16_t v) { return raw(&v, 2); }
    C_Bytes& i32(int32_t v) { return raw(&v, 4); }
    C_Bytes& f32(float v) { return raw(&v, 4); }
    C_Bytes& zeros(size_t n) { m_s.append(n, '\0'); return *this; }
    C_Bytes& text(const std::string& s) { m_s += s; return *this; }
    // Appends the bytes as they lie in memory, so the number methods give little-endian output
    // only on a little-endian host: u16(0x0102) adds 02 01 there.
    C_Bytes& raw(const void* p, size_t n) { m_s.append(static_cast<const char*>(p), n); return *this; }
    const std::string& str() const { return m_s; }
    size_t size() const { return m_s.size(); }

private:
    std::string m_s;
};

class C_HisDirTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        vSleeps().clear();
        KIV::vSetHisSleep(&vRecordSleep);
        KIV::vSetHisSettings(&m_settings);
        KIV::vSetKindIndexXml(&m_xml);
        vClearKindIndex();
        // Needs m_sRoot, so it follows vMakeRoot. The socket lies beside the root, not in it,
        // which keeps it out of the tree that the file helpers look at.
        m_sSocket = m_sRoot + ".sock";
        N_Platform::vSetTraceSocketPath(m_sSocket);
        m_fd = N_Platform::iOpenTraceListener(m_sSocket);
        ASSERT_GE(m_fd, 0);
    }
    void TearDown() override {
        N_Platform::vCloseTraceListener(m_fd, m_sSocket);
        N_Platform::vSetTraceSocketPath("");
        // The settings and XML hooks point at members of this fixture, which is destroyed after
        // the test, so they must not stay installed.
        KIV::vSetHisSleep(nullptr);
        KIV::vSetHisSettings(nullptr);
        KIV::vSetKindIndexXml(nullptr);
        vClearKindIndex();
        vRemoveRoot();
        vRestoreDefaultTestDataRoot();
    }

    // Native path under the root of a path written with '/'.
    std::string sNative(const std::string& sRel) const { return m_sRoot + "/" + sRel; }

    void vWrite(const std::string& sRel, const std::string& sBytes) {
        // Missing parent directories are made first, since opening the stream would not create
        // them; an existing file is replaced.
        std::filesystem::create_directories(std::filesystem::path(sNative(sRel)).parent_path());
        std::ofstream f(sNative(sRel), std::ios::binary | std::ios::trunc);
        f.write(sBytes.data(), static_cast<std::streamsize>(sBytes.size()));
    }
    // A missing file reads as an empty string, just like an empty one; bExists tells them apart.
    std::string sRead(const std::string& sRel) const {
        std::ifstream f(sNative(sRel), std::ios::binary);
        std::ostringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    bool bExists(const std::string& sRel) const { return std::filesystem::exists(sNative(sRel)); }

    // Every regular file under the root, relative, with '/'.
    std::vector<std::string> vFiles() const {
        std::vector<std::string> v;
        for (auto& e : std::filesystem::recursive_directory_iterator(m_sRoot))
            if (e.is_regular_file()) v.push_back(std::filesystem::relative(e.path(), m_sRoot).string());
        // Directory iteration has no fixed order; sorting lets a test compare against a literal
        // list.
        std::sort(v.begin(), v.end());
        return v;
    }

    // The trace lines sent since the last call, without time prefix and NUL.
    std::vector<std::string> vTraces() {
        std::vector<std::string> v;
        N_Platform::T_TraceMessage msg;
        while (N_Platform::bReadTraceMessage(m_fd, msg, 0)) {
            std::string s = msg.sData;
            if (!s.empty() && s.back() == '\0') s.pop_back();
            // Cuts a 21-byte prefix, so a 30-byte line keeps its last 9 bytes. A line of 21 bytes
            // or fewer, measured after the NUL is dropped, stays whole.
            v.push_back(s.size() > 21 ? s.substr(21) : s);
        }
        return v;
    }
    // Takes all pending lines, even when the first one matches, so a second call can't find a line
    // sent before the first. To check several texts, call vTraces once and search its result.
    bool bTraced(const std::string& sPart) {
        for (const auto& s : vTraces())
            if (s.find(sPart) != std::string::npos) return true;
        return false;
    }

    // Three 32-bit fields, 12 bytes in all; the arguments are written unchecked, so a test can
    // state sizes or counts that don't fit its data.
    static std::string sHeader(uint32_t uHeaderSize, uint32_t uRecordSize, uint32_t uCount) {
        return C_Bytes().u32(uHeaderSize).u32(uRecordSize).u32(uCount).str();
    }

    std::string m_sSocket;
    int m_fd = -1;
    C_FakeSettings m_settings;
    C_FakeKindXml m_xml;
};

}  // namespace his_test
