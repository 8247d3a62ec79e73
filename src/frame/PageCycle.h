#pragma once
// Automatic page turning of list and quote screens: on/off, the period, the
// due test on the tick counter (wrap-aware) and the stored period, table
// "翻頁設定" of the window's SETTING.DAT, or the older CYCLIC.TIM.
#include <cstdint>
#include <string>

struct T_PageCycle {
    static constexpr int32_t kDefaultPeriod = 30000;
    static constexpr int32_t kMinPeriod = 1000;
    static constexpr int32_t kMaxPeriod = 999000;

    T_PageCycle() = default;

    // On: three beeps and a new period; off: one beep.
    void vToggle();
    // True when a turn is due now; the next period then starts.
    bool vReload();
    // Asks the user for a new period; saved and restarted when confirmed.
    void vInit();
    // A new period from now.
    void vStart();
    void vReset() { *this = T_PageCycle(); }

    int16_t m_bOn = 0;
    uint32_t m_uStart = 0;
    uint32_t m_uDue = 0;
    uint8_t m_bLoaded = 0;
    int32_t m_iPeriod = kDefaultPeriod;
};

// The due test of a countdown: now outside [start, due], or with a wrapped
// deadline strictly between due and start.
bool bCountdownExpired(uint32_t dwNow, uint32_t dwStart, uint32_t dwDue);

// True when a valid stored value was found; otherwise the period is 30000.
bool bLoadPageCycleSettings(T_PageCycle& cycle);
bool bSavePageCycleSettings(const T_PageCycle& cycle);
// The period dialog; true when a period was entered or kept.
bool iRunPageCycleDialog(int32_t& iPeriod);
// The dialog's line for a period in ms: label, seconds and the allowed range,
// cut to the box's 26 half-width cells.
std::string sPageCycleDialogText(int32_t iPeriod);
