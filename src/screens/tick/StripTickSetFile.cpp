/*
 * Loads a window's three settings from a small binary file and writes them back at close if they
 * were marked as changed. bOpen fills the fields, the setters note a differing value in
 * m_bChanged, and vClose acts on that flag once per successful open.
 */
#include "screens/tick/StripTickSetFile.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "frame/LayoutScenario.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>

bool T_StripTickSetting::bOpen() {
    m_sPath = sTaskFile(kFileName);
    m_iLayout = 5;
    m_iPeriod = 60;
    m_iStripSwitch = 0;
    m_bChanged = false;
    // "r+b" fails on a missing file instead of creating one, and that failure leads to the branch
    // that creates it.
    FILE* f = N_Platform::pOpenFile(m_sPath, "r+b");
    if (f) {
        uint8_t ab[12] = {};
        const size_t n = std::fread(ab, 1, sizeof ab, f);
        std::fclose(f);
        // Seeded with the defaults, so an 8-byte file sets the layout and the period and leaves
        // the switch at 0.
        int32_t ai[3] = {m_iLayout, m_iPeriod, m_iStripSwitch};
        // A short file leaves the defaults for the rest.
        for (size_t i = 0; i < 3; ++i)
            if (n >= 4 * (i + 1)) std::memcpy(&ai[i], ab + 4 * i, 4);
        m_iLayout = ai[0] >= 0 && ai[0] <= 5 ? ai[0] : 5;
        m_iPeriod = ai[1] >= 1 ? ai[1] : 60;
        m_iStripSwitch = ai[2] != 0 ? 1 : 0;
    } else {
        // Append mode creates a missing file but does not cut an existing one to zero length, as
        // "wb" would.
        f = N_Platform::pOpenFile(m_sPath, "a+b");
        if (!f) {
            iBugOut(0, "[strptick.set] %s 開檔失敗", m_sPath.c_str());
            return false;
        }
        std::fclose(f);
        m_bChanged = true;
    }
    m_bOpen = true;
    return true;
}

void T_StripTickSetting::vClose() {
    if (!m_bOpen) return;
    m_bOpen = false;
    if (!m_bChanged || N_Frame::bLayoutReloadPending()) return;
    FILE* f = N_Platform::pOpenFile(m_sPath, "wb");
    if (!f) {
        iBugOut(0, "[strptick.set] %s 寫檔失敗", m_sPath.c_str());
        return;
    }
    const int32_t ai[3] = {m_iLayout, m_iPeriod, m_iStripSwitch};
    std::fwrite(ai, 4, 3, f);
    std::fclose(f);
    m_bChanged = false;
}

void T_StripTickSetting::vSetStripSwitch(bool bOn) {
    const int32_t i = bOn ? 1 : 0;
    if (i != m_iStripSwitch) m_bChanged = true;
    m_iStripSwitch = i;
}

void T_StripTickSetting::vSetPeriod(int32_t i) {
    if (i != m_iPeriod) m_bChanged = true;
    m_iPeriod = i;
}

void T_StripTickSetting::vSetLayout(int32_t i) {
    if (i != m_iLayout) m_bChanged = true;
    m_iLayout = i;
}
