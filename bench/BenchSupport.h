#pragma once
// What the screen benchmarks share: a headless 1280x1024 screen on a manual
// clock, and a hub base that has no derived records.
#include "display/HeadlessBackend.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "kernel/DIRodeReader.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

// Opens the screen and installs the clock; closes both when it goes.
class C_BenchScreen {
public:
    explicit C_BenchScreen(benchmark::State& state) {
        rScreenSettings() = T_ScreenSettings{};
        rScreenSettings().vbSplitAllowed = {false};
        T_BackendOptions o;
        o.sMonitors = "1280x1024";
        vSetScreenBackend(std::make_unique<C_HeadlessBackend>(o));
        m_bOpen = bCreateScreens();
        if (!m_bOpen) {
            state.SkipWithError("no headless screen");
            return;
        }
        N_Platform::vSetClock(&m_oClock);
    }
    ~C_BenchScreen() {
        if (m_bOpen) {
            N_Platform::vSetClock(nullptr);
            vDestroyScreens();
        }
        vSetScreenBackend(nullptr);
    }
    C_BenchScreen(const C_BenchScreen&) = delete;
    C_BenchScreen& operator=(const C_BenchScreen&) = delete;

    bool bOpen() const { return m_bOpen; }
    N_Platform::C_ManualClock m_oClock;

private:
    bool m_bOpen = false;
};

// The current-value half is the benchmark's own; derived records are absent.
class C_BenchHubBase : public I_DIRodeReader {
public:
    bool bGetRSV(int32_t, const std::string&, std::map<std::string, T_RSVRecord>&) override { return false; }
    bool bGetMALines(int32_t, const std::string&, std::map<std::string, T_MALineRecord>&) override { return false; }
    bool bGetDIF(int32_t, const std::string&, std::map<std::string, T_DIFRecord>&) override { return false; }
    bool bGetSeries(int32_t, const std::string&, std::map<std::string, T_SeriesRecord>&) override { return false; }
    bool bGetDivTranslate(int32_t, const std::string&, std::map<std::string, T_DivTranslateRecord>&) override {
        return false;
    }
    bool bGetJ2(int32_t, const T_StockInfoKeys&, std::map<std::string, T_J2Record>&) override { return false; }
    bool bRegisterCommodityPush(const T_StockInfoKeys&) override { return true; }
};
