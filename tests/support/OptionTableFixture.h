/*
 * Builds the surroundings of an option quote table and lets a test look at both sides of it. The
 * fake kernel supplies series keys and byte-level records, C_RecordingLinks writes down what is
 * registered or sent, and SetUp installs both as globals and puts the near futures in the
 * navigator as the current stock. A test adds series with vKey, makes a table with pTable, and
 * checks the rows through vStrikes or the recorded calls.
 */
#pragma once
// The fixture of the option screen tests: a fake options kernel with one
// index option product ("TX", June 2026, route 0x94), the option table's
// links as a log of calls, the name table and the navigator.
#include "screens/derivatives/OptionQuoteTable.h"

#include "support/DialogTestHost.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeRecordLink.h"
#include "support/TraceCapture.h"
#include "display/SurfacePng.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/IniKeeper.h"
#include "frame/QuoScreen.h"
#include "lists/Shuttle.h"
#include "screens/derivatives/SpecialStockList.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


constexpr uint8_t kMonth = 0x66;  // June 2026
// SetUp packs this and kRoute into the directory code: 0x40 becomes the high byte, and 0x94 + 128
// = 276 keeps its low byte 0x14, which gives 0x4014.
constexpr uint16_t kProduct = 0x40;
constexpr uint8_t kRoute = 0x94;

inline T_StockInfoKeys tOpt(uint32_t dwStrike, char cLetter) {
    T_StockInfoKeys k;
    k.vSet(kRoute, kProduct, kMonth, dwStrike, static_cast<uint8_t>(cLetter));
    return k;
}

// Byte 3 holds 148, which is kRoute in decimal; byte 0, where the option keys carry their month,
// holds 255.
inline T_StockInfoKeys tNearFutures() {
    T_StockInfoKeys k;
    k.abyKey[0] = 255;
    k.abyKey[3] = 148;
    return k;
}

// The options kernel: its series keys in its own order and the records.
class C_FakeOptionKernel : public C_FakeLink {
public:
    bool bIsReady(int32_t iType, int32_t) override { return iType != RT_OPTIONS || m_bOptionsReady; }
    // Matches keep the order in which they were added to m_vKeys, whatever their strikes.
    bool bGetOptionKeys(std::vector<T_StockInfoKeys>& v, uint8_t byMonth, uint16_t wIndex, uint8_t byRoute) override {
        v.clear();
        for (const T_StockInfoKeys& k : m_vKeys)
            if (k.abyKey[0] == byMonth && k.wIndex() == wIndex && k.abyKey[3] == byRoute) v.push_back(k);
        return !v.empty();
    }
    // Fields 1-42 of the record's value part, the decimals and the volatility.
    static void vField(T_Record& r, int f, int32_t v) {
        // Field 1 is a single byte at offset 9. The later fields take four bytes each from offset
        // 10: field 2 is at 10, field 9 at 38 and field 42 at 170.
        if (f == 1) r[9] = static_cast<uint8_t>(v);
        else vPut32(r, static_cast<size_t>(9 + 1 + 4 * (f - 2)), v);
    }
    T_Record& rOption(uint32_t dwStrike, char cLetter, int iPriceDecimals = 2, int iStrikeDecimals = 0) {
        T_Record& r = rNew(m_mOptions, tOpt(dwStrike, cLetter));
        // Price decimals take the low three bits and strike decimals bits 4 to 6, so each must be
        // 0 to 7. The defaults 2 and 0 give 0x8A; one strike decimal gives 0x9A.
        r[187] = static_cast<uint8_t>(0x08 | iPriceDecimals | 0x80 | iStrikeDecimals << 4);
        return r;
    }
    // With bRecord false the series is listed by bGetOptionKeys, but no record is made for it.
    void vKey(uint32_t dwStrike, char cLetter, bool bRecord = true) {
        m_vKeys.push_back(tOpt(dwStrike, cLetter));
        if (bRecord) rOption(dwStrike, cLetter);
    }
    int32_t iGetFuturesValue() override { return m_iFuturesValue; }
    bool m_bOptionsReady = true;
    int32_t m_iFuturesValue = 0;
    std::vector<T_StockInfoKeys> m_vKeys;
};

// The session's and relay's side, as a log of calls.
class C_RecordingLinks : public I_OptionTableLinks {
public:
    bool bLanEdition() override { return m_bLan; }
    bool bLanClient() override { return m_bLan; }
    bool bHasEventBuffer() override { return true; }
    void vRegisterSlotKey(uint16_t wKind, uint16_t wCode, bool bAdd) override {
        m_vLog.push_back(std::string(bAdd ? "+slot " : "-slot ") + std::to_string(wKind) + "," + std::to_string(wCode));
    }
    void vRegisterFilterKey(const std::array<uint8_t, 4>& a, bool bAdd) override {
        char sz[40];
        // A removal is logged as, for example, "-filter 66 40 00 94", so tests can compare the
        // calls and their order as text.
        std::snprintf(sz, sizeof sz, "%cfilter %02X %02X %02X %02X", bAdd ? '+' : '-', a[0], a[1], a[2], a[3]);
        m_vLog.push_back(sz);
    }
    bool bRegisterContractPush(const T_StockInfoKeys& k) override {
        ++m_iPushes;
        m_vPushed.push_back(k);
        return true;
    }
    void vSendLanRecord(const uint8_t* p, int n) override { m_vLan.emplace_back(p, p + n); }
    bool m_bLan = false;
    std::vector<std::string> m_vLog;
    std::vector<T_StockInfoKeys> m_vPushed;
    int m_iPushes = 0;
    std::vector<std::vector<uint8_t>> m_vLan;
};

class OptionQuoteTable : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        m_clock.m_tLocal.iYear = 2026;
        m_clock.m_tLocal.iMonth = 6;
        m_clock.m_dwTick = 1000;
        N_Platform::vSetClock(&m_clock);
        vSetKernelRecordLink(&m_kernel);
        vSetOptionTableLinks(&m_links);
        // The index option product: code word = product code (high byte),
        // market byte + 128 (low byte).
        m_dir.vAdd(7, static_cast<uint16_t>(kProduct << 8 | ((kRoute + 128) & 0xFF)), "TX", "臺指選", 0, 4, 0);
        // 0x0A is 0x08 with two price decimals, packed as in rOption, so the 1800000 in field 9
        // stands for 18000.00.
        T_Record& f = m_kernel.rNew(m_kernel.m_mFutures, tNearFutures());
        f[187] = 0x0A;
        C_FakeOptionKernel::vField(f, 9, 1800000);
        m_nav.rActive().m_iListType = 14;
        m_nav.m_CurStock.tKey = tNearFutures();
    }
    void TearDown() override {
        // The globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        vSetOptionTableLinks(nullptr);
        vSetKernelRecordLink(nullptr);
        N_Platform::vSetClock(nullptr);
        vDestroyIniKeeper();
        C_DialogTest::TearDown();
    }
    std::unique_ptr<C_OPTData> pTable(const char* pszCode = "7000") {
        return std::make_unique<C_OPTData>(m_nav, 'M', pszCode);
    }
    static std::vector<uint32_t> vStrikes(C_OPTData& d) {
        std::vector<uint32_t> v;
        for (int i = 0; i < d.iGetRowCount(); ++i) v.push_back(d.pGetRow(i)->m_dwStrike);
        return v;
    }

    N_Platform::C_ManualClock m_clock;
    C_FakeOptionKernel m_kernel;
    C_RecordingLinks m_links;
    C_FakeNameDirectory m_dir;
    C_SHUTTLE m_nav;
};
