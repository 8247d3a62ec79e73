#pragma once
// The automatic download times of the day: four entries from
// SYSTEM\AUTOTELE.TIM or the default times 07:00, 16:00, 19:00 and 23:00
// shifted by one random offset, tested about once a minute by the first
// window's exit check.
#include "shell/ShellServices.h"

#include <cstdint>
#include <functional>

class C_AutoTeleSchedule : public I_DownloadSchedule {
public:
    struct T_Entry {
        int32_t lTime = 0;  // seconds of the day, 0 none
        int32_t bDone = 0;
    };
    static constexpr int32_t kDefaultTimes[4] = {25200, 57600, 68400, 82800};
    static constexpr uint32_t kCheckEveryMs = 59400;

    // fnSeed: the seed of the offset's generator (empty: std::random_device);
    // fnMarketState: the status byte of the last time packet (empty: the
    // decoder's).
    explicit C_AutoTeleSchedule(std::function<uint32_t()> fnSeed = {},
                                std::function<uint8_t()> fnMarketState = {});

    bool bInitDownloadSchedule() override;
    bool bScheduleLoaded() override { return m_bLoaded; }
    bool bIsDownloadDue() override;

    // The entries from SYSTEM\AUTOTELE.TIM (written back after reading);
    // false when it cannot be opened.
    bool bLoadAutoTeleTim();
    void vDefaultDownloadTimes();
    // The download screen marks the fired entry when it performs or skips it.
    void vMarkFiredDone() override;
    // The entries that are past or come due in the current minute are done:
    // the download the user starts fetches what they would.
    void vMarkDueEntriesRequested() override;

    const T_Entry& rEntry(int n) const { return m_aEntry[n]; }
    int iFired() const { return m_iFired; }
    uint32_t dwNextCheck() const { return m_dwNextCheck; }

private:
    void vFillEntries();
    T_Entry m_aEntry[4];
    int m_iFired = -1;
    int m_iYear = 0;
    uint8_t m_chDay = 0;
    uint8_t m_chMonth = 0;
    uint32_t m_dwNextCheck = 0;
    bool m_bLoaded = false;
    std::function<uint32_t()> m_fnSeed;
    std::function<uint8_t()> m_fnMarketState;
};
