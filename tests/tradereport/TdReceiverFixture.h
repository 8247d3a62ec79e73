/*
 * Sets up a complete receiver for the tests without its thread: a test hands datagrams straight to
 * the manager, then reads back what came out on the report channel and in the day log. SetUp makes
 * the data root and installs the manual clock before the manager exists, because opening the day
 * log needs a folder to write in and a date to name the file by. TearDown destroys the manager
 * first, while the clock and the folder it uses are still there. The helpers build small dates,
 * read files whole and list the root, so tests can compare results exactly.
 */
#pragma once
// A receiver on a data root of its own with the program clock stepped by
// hand (2026-01-02), the back office on 127.0.0.1 and a listener on the
// report channel.
#include "foundation/Channel.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "tradereport/TD_Packet_Manager.h"

#include "support/TraceCapture.h"
#include "TdTestBackOffice.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace N_TdTest {

// Minutes and seconds keep the defaults of T_LocalTime; tDay(3, 0) is 3 January 2026 at hour 0.
inline N_Platform::T_LocalTime tDay(int iDay, int iHour = 9) {
    N_Platform::T_LocalTime t;
    t.iYear = 2026;
    t.iMonth = 1;
    t.iDay = iDay;
    t.iHour = iHour;
    return t;
}

inline std::vector<uint8_t> vFileBytes(const std::string& sPath) {
    std::ifstream in(sPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TdReceiverTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_clock.m_tLocal = tDay(2);
        m_clock.m_dwTick = 1000;
        N_Platform::vSetClock(&m_clock);
        m_pManager = std::make_unique<N_TradeReport::C_TD_Packet_Manager>();
        m_pManager->vSetSenders("127.0.0.1");
        // The watched form is padded to eight digits, while the tests send "1234".
        m_pManager->vSetWatchedAccounts({{"00001234", 0}});
        m_pManager->bOpenDayLog();
        m_oReports.iOpenListener(N_TradeReport::kTdReportChannel);
    }
    void TearDown() override {
        m_pManager.reset();
        m_oReports.vClose();
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }

    // Takes a payload only and wraps it into a datagram with vDatagram; vFeedRaw takes the
    // datagram as it is, so broken ones can be fed.
    void vFeed(const std::vector<uint8_t>& vPayload, const char* pszSender = "127.0.0.1") {
        vFeedRaw(vDatagram(vPayload), pszSender);
    }
    void vFeedRaw(const std::vector<uint8_t>& v, const char* pszSender = "127.0.0.1") {
        m_pManager->vHandleDatagram(v.data(), int(v.size()), dwAddress(pszSender));
    }
    // Drains the channel: a second call returns only records sent since the first.
    std::vector<N_TradeReport::T_TdReportRecord> vMessages() {
        std::vector<N_TradeReport::T_TdReportRecord> v;
        const unsigned char* p = nullptr;
        int n = 0;
        while (m_oReports.bFront(p, n)) {
            EXPECT_EQ(n, N_TradeReport::kTdRecordSize);
            N_TradeReport::T_TdReportRecord r;
            std::memcpy(r.abyData, p, size_t(std::min(n, N_TradeReport::kTdRecordSize)));
            v.push_back(r);
            m_oReports.vPopFront();
        }
        return v;
    }
    std::string sLogFile(const char* pszName = "20260102.LOG") const { return m_sRoot + "/TDLOG/" + pszName; }
    std::vector<uint8_t> vLog(const char* pszName = "20260102.LOG") {
        // Flushes first, since written records may still sit in a buffer and the file is read
        // through a stream of its own.
        m_pManager->vFlushDayLog();
        return vFileBytes(sLogFile(pszName));
    }
    // The names under the data root, relative, sorted.
    std::vector<std::string> vTree() const {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_sRoot))
            v.push_back(std::filesystem::relative(e.path(), m_sRoot).string());
        // Directory iteration has no fixed order, so the names are sorted for comparison with a
        // literal list.
        std::sort(v.begin(), v.end());
        return v;
    }

    N_Platform::C_ManualClock m_clock;
    std::unique_ptr<N_TradeReport::C_TD_Packet_Manager> m_pManager;
    N_System::N_Channel::C_Channel m_oReports;
};

}  // namespace N_TdTest
