/*
 * Drives the news kernel through its entry points and watches what comes out. vHeader and
 * vFragments build packets as byte vectors, vFeed passes them to vTakePacket, and vRoutineAt sets
 * the clock before it runs the kernel's routine. Results are seen through the callbacks from
 * tHost, which fill m_vRequests and m_vEmergencies, and through vRows, which reads a stored day
 * file. SetUp doesn't start the kernel: a test first sets the two client flags, which tHost
 * copies, and then calls vStart.
 */
#pragma once
// A temporary data root, the program clock stepped by hand, and a news
// feeder that builds the server's header and fragment packets and hands
// them to the kernel as the kernel manager does. The requests the kernel
// sends and the emergency texts it posts are recorded.
#include "news/NewsKernel.h"

#include "foundation/LittleEndian.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace N_NewsTest {

// 2026-01-02 09:30:00 in the header's time field.
inline constexpr int32_t kDay1Time = 1767393000;
inline constexpr int32_t kDay2Time = kDay1Time + 86400;

// Equality and the stream operator let a test compare whole request lists and read a mismatch as,
// say, 3:5..9 for source 3, first 5, last 9.
struct T_Request {
    uint16_t wSource, wFirst, wLast;
    bool operator==(const T_Request&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const T_Request& r) {
    return os << r.wSource << ":" << r.wFirst << ".." << r.wLast;
}

// Bytes 4 to 7 stay zero. The lengths are written as given and not checked against any text, so a
// test can announce more than its fragments deliver.
inline std::vector<uint8_t> vHeader(uint16_t wSource, uint16_t wSerial, uint16_t wHeadlineLength,
                                    uint32_t uStoryLength, int32_t iTime = kDay1Time, uint8_t byImportance = 0) {
    std::vector<uint8_t> v(21, 0);
    v[0] = ',';
    v[1] = 0x7F;
    N_LittleEndian::vPut<uint16_t>(v.data(), 2, wSource);
    v[8] = byImportance;
    N_LittleEndian::vPut<int32_t>(v.data(), 9, iTime);
    N_LittleEndian::vPut<uint16_t>(v.data(), 13, wSerial);
    N_LittleEndian::vPut<uint16_t>(v.data(), 15, wHeadlineLength);
    N_LittleEndian::vPut<uint32_t>(v.data(), 17, uStoryLength);
    return v;
}

// vFeedItem passes part 0 for headline text and 1 for story text. The text follows the 9-byte head
// without a terminator.
inline std::vector<uint8_t> vFragment(uint8_t byPart, uint16_t wSource, uint16_t wSerial, uint16_t wIndex,
                                      const std::string& sText) {
    std::vector<uint8_t> v(9, 0);
    v[0] = '.';
    v[1] = 0x7F;
    v[2] = byPart;
    N_LittleEndian::vPut<uint16_t>(v.data(), 3, wSource);
    N_LittleEndian::vPut<uint16_t>(v.data(), 5, wSerial);
    N_LittleEndian::vPut<uint16_t>(v.data(), 7, wIndex);
    v.insert(v.end(), sText.begin(), sText.end());
    return v;
}

// Every 37-byte fragment of a text.
inline std::vector<std::vector<uint8_t>> vFragments(uint8_t byPart, uint16_t wSource, uint16_t wSerial,
                                                    const std::string& sText) {
    std::vector<std::vector<uint8_t>> v;
    // An 80-byte text gives indices 0, 1 and 2 with 37, 37 and 6 bytes; an empty text gives no
    // fragment. The cut is by bytes and may fall inside a multi-byte character.
    for (size_t i = 0; i * 37 < sText.size(); ++i)
        v.push_back(vFragment(byPart, wSource, wSerial, uint16_t(i), sText.substr(i * 37, 37)));
    return v;
}

class C_NewsFixture : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_clock.m_dwTick = 100000;
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        // The kernel stops first, because its callbacks capture this fixture and its clock and
        // folder go away in the next two steps.
        C_NewsKernel::vStop();
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }

    T_NewsHost tHost() {
        T_NewsHost t;
        t.bLanClient = m_bLanClient;
        t.bHaveDosClient = m_bHaveDosClient;
        t.fnSendRequest = [this](const uint8_t* p, int n) {
            // A failed ASSERT returns from the lambda, so a request with another length or head is
            // reported but not recorded, and the reads up to byte 8 happen only when n is 9.
            ASSERT_EQ(n, 9);
            ASSERT_EQ(p[0], 0x3E);
            ASSERT_EQ(p[1], 0x7F);
            ASSERT_EQ(p[2], 7);
            m_vRequests.push_back({N_LittleEndian::u16(p, 3), N_LittleEndian::u16(p, 5), N_LittleEndian::u16(p, 7)});
        };
        t.fnPostEmergency = [this](const std::string& s) { m_vEmergencies.push_back(s); };
        return t;
    }
    void vStart() { C_NewsKernel::vStart(tHost()); }

    static void vFeed(const std::vector<uint8_t>& v) { C_NewsKernel::vTakePacket(v.data(), int(v.size())); }
    // A whole item: header, headline fragments, story fragments.
    static void vFeedItem(uint16_t wSource, uint16_t wSerial, const std::string& sHeadline,
                          const std::string& sStory = "", int32_t iTime = kDay1Time, uint8_t byImportance = 0) {
        vFeed(vHeader(wSource, wSerial, uint16_t(sHeadline.size()), uint32_t(sStory.size()), iTime, byImportance));
        for (const auto& f : vFragments(0, wSource, wSerial, sHeadline)) vFeed(f);
        for (const auto& f : vFragments(1, wSource, wSerial, sStory)) vFeed(f);
    }
    // The routine as the application routine runs it, the clock moved first.
    void vRoutineAt(uint32_t dwTick) {
        m_clock.m_dwTick = dwTick;
        C_NewsKernel::vRoutine();
    }

    // The routine every millisecond up to dwEnd, as the program runs it;
    // each request is answered at once by fnAnswer when there is one. The
    // ticks of the requests.
    std::vector<uint32_t> vRunUntil(uint32_t dwEnd, const std::function<void(const T_Request&)>& fnAnswer = {}) {
        std::vector<uint32_t> vWhen;
        // dwEnd must not lie before the current tick, or the loop runs on through the wrap of the
        // 32-bit counter. From 100000 with dwEnd 100003 the routine runs at 100001, 100002 and
        // 100003.
        for (uint32_t t = m_clock.m_dwTick + 1; t != dwEnd + 1; ++t) {
            const size_t uBefore = m_vRequests.size();
            vRoutineAt(t);
            // The size is read afresh each round, so requests that fnAnswer provokes are handled
            // in the same tick. The copy is needed for the same reason: a push into m_vRequests
            // may move its elements while fnAnswer still uses its argument.
            for (size_t r = uBefore; r < m_vRequests.size(); ++r) {
                vWhen.push_back(t);
                if (fnAnswer) fnAnswer(T_Request(m_vRequests[r]));
            }
        }
        return vWhen;
    }

    std::string sNative(const std::string& sRelative) const { return m_sRoot + "/" + sRelative; }
    // Opening the stream for writing also empties a file that already exists.
    void vTouch(const std::string& sRelative) const {
        std::filesystem::create_directories(std::filesystem::path(sNative(sRelative)).parent_path());
        std::ofstream(sNative(sRelative)) << "";
    }

    // Rows of a day file read with plain SQL: "source/serial|time|headline|story|stocks|types|importance".
    std::vector<std::string> vRows(const std::string& sDay) const {
        std::vector<std::string> v;
        sqlite3* pDb = nullptr;
        // Read-only mode creates no file, so a missing day gives an empty result, just as a day
        // file without rows does. The handle needs closing even when the open fails.
        if (sqlite3_open_v2(sNative("NEWS/" + sDay + ".N").c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(pDb);
            return v;
        }
        sqlite3_stmt* p = nullptr;
        if (sqlite3_prepare_v2(pDb,
                               "SELECT iSourceType, iSerialNo, tTime, tHeadline, tStory, tStocks, tTypes, iImportance "
                               "FROM RtNews ORDER BY iSourceType, iSerialNo",
                               -1, &p, nullptr) == SQLITE_OK) {
            while (sqlite3_step(p) == SQLITE_ROW) {
                std::string s = std::to_string(sqlite3_column_int(p, 0)) + "/" + std::to_string(sqlite3_column_int(p, 1));
                for (int i = 2; i < 7; ++i) {
                    const unsigned char* t = sqlite3_column_text(p, i);
                    s += "|" + std::string(t ? reinterpret_cast<const char*>(t) : "");
                }
                s += "|" + std::to_string(sqlite3_column_int(p, 7));
                v.push_back(s);
            }
        }
        sqlite3_finalize(p);
        sqlite3_close(pDb);
        return v;
    }

    N_Platform::C_ManualClock m_clock;
    bool m_bLanClient = false;
    bool m_bHaveDosClient = false;
    std::vector<T_Request> m_vRequests;
    std::vector<std::string> m_vEmergencies;
};

}  // namespace N_NewsTest
