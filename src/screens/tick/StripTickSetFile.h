#pragma once
// The per-window strptick.set of the strip tick screen and the index tick
// list: three little-endian 32-bit integers, the strip screen's layout
// mode (default 5) and period in seconds (default 60), and the strip
// switch (default 0; not 0: the index tick list hands over to the strip
// screen). Read bounded to 12 bytes; written whole on close only when
// changed, and never while a layout reloads.
#include <cstdint>
#include <string>

class T_StripTickSetting {
public:
    static constexpr const char* kFileName = "strptick.set";

    // Reads the window's file; a missing one is created (empty) and counts
    // as changed, so its first saving close writes the defaults. A period
    // below 1 reads as 60, a layout mode outside 0..5 as 5, the switch as
    // 0 or 1.
    bool bOpen();
    void vClose();
    void vSetStripSwitch(bool bOn);
    void vSetPeriod(int32_t iPeriod);
    void vSetLayout(int32_t iLayout);

    int32_t m_iLayout = 5;
    int32_t m_iPeriod = 60;
    int32_t m_iStripSwitch = 0;
    bool m_bChanged = false;
    bool m_bOpen = false;
    std::string m_sPath;
};
