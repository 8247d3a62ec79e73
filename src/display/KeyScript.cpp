#include "display/KeyScript.h"

#include "display/InputQueue.h"
#include "display/KeyNameTable.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace {

std::mutex g_mx;
std::deque<int> g_dqKeys;
// A typed character of a TEXT: entry, beside the key codes.
constexpr int kTypedChar = 0x10000;
// The screen a key is for ("N:NAME"), 1 + N in these bits; 0 any screen.
constexpr int kScreenShift = 20;
constexpr int kCodeMask = (1 << kScreenShift) - 1;
// A key only a popup window's wait takes ("POPUP:NAME").
constexpr int kPopupOnly = 1 << 28;
// A typed character given by its key's name: traced by that name.
constexpr int kByName = 1 << 29;
constexpr int kScreenBits = 0xFF;
// A pause of the script ("WAIT:<ms>"), the milliseconds in the low bits.
constexpr int kPause = 0x80000;
constexpr long kLongestPause = 0xFFFF;
// When the pause at the script's front started, while one runs.
bool g_bPausing = false;
uint32_t g_dwPauseStart = 0;

}  // namespace

void vSetKeyScript(const std::string& sNames) {
    std::deque<int> dq;
    size_t i = 0;
    while (i < sNames.size()) {
        size_t j = sNames.find(',', i);
        if (j == std::string::npos) j = sNames.size();
        std::string sName = sNames.substr(i, j - i);
        i = j + 1;
        int iScreen = 0;
        if (sName.rfind("POPUP:", 0) == 0) {
            iScreen = kPopupOnly;
            sName.erase(0, 6);
        } else if (sName.size() > 2 && sName[0] >= '0' && sName[0] <= '9' && sName[1] == ':') {
            iScreen = (1 + (sName[0] - '0')) << kScreenShift;
            sName.erase(0, 2);
        }
        if (sName.empty()) continue;
        if (sName.rfind("TEXT:", 0) == 0) {
            for (size_t k = 5; k < sName.size(); ++k)
                if (static_cast<unsigned char>(sName[k]) >= 0x20 && static_cast<unsigned char>(sName[k]) < 0x7F)
                    dq.push_back(iScreen | kTypedChar | static_cast<unsigned char>(sName[k]));
            continue;
        }
        if (sName.rfind("WAIT:", 0) == 0) {
            const long l = std::strtol(sName.c_str() + 5, nullptr, 10);
            if (l <= 0 || l > kLongestPause) {
                iBugOut(0, "[keys] pause [%s] out of 1-%ld ms skipped", sName.c_str(), kLongestPause);
                continue;
            }
            dq.push_back(kPause | static_cast<int>(l));
            continue;
        }
        // CODE:<n>: a program key code without a name (the mouse codes).
        int iCode = 0;
        if (sName.rfind("CODE:", 0) == 0) {
            const long l = std::strtol(sName.c_str() + 5, nullptr, 10);
            iCode = l > 0 && l <= 0xFFFF ? static_cast<int>(l) : 0;
        } else {
            iCode = iKeyNameToCodeSafe(sName.c_str());
        }
        if (iCode == 0) {
            iBugOut(0, "[keys] unknown key name [%s] skipped", sName.c_str());
            continue;
        }
        // A character key goes in as the keyboard gives it: its character
        // and its key, so that an edit box and a menu see what a user types.
        // A letter's key unshifted types the small letter.
        if (iCode >= 0x20 && iCode < 0x7F) {
            const int c = iCode >= 'A' && iCode <= 'Z' ? iCode - 'A' + 'a' : iCode;
            dq.push_back(iScreen | kTypedChar | kByName | c);
            continue;
        }
        dq.push_back(iScreen | iCode);
    }
    std::lock_guard<std::mutex> lock(g_mx);
    g_dqKeys.swap(dq);
    g_bPausing = false;
}

namespace {

bool bOfferScriptedKeyTo(bool bPopup) {
    std::lock_guard<std::mutex> lock(g_mx);
    if (g_dqKeys.empty()) return false;
    // A pause starts when it reaches the front, the screens running on meanwhile.
    if (g_dqKeys.front() & kPause) {
        const uint32_t dwMs = static_cast<uint32_t>(g_dqKeys.front() & 0xFFFF);
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (!g_bPausing) {
            g_bPausing = true;
            g_dwPauseStart = dwNow;
            iBugOut(0, "[keys] WAIT:%u", dwMs);
        }
        if (!N_Platform::bTickElapsed(dwNow, g_dwPauseStart, dwMs)) return false;
        g_bPausing = false;
        g_dqKeys.pop_front();
        if (g_dqKeys.empty()) return false;
    }
    const bool bPopupOnly = (g_dqKeys.front() & kPopupOnly) != 0;
    if (bPopupOnly && !bPopup) return false;
    const int iScreen = (g_dqKeys.front() >> kScreenShift) & kScreenBits;
    if (iScreen != 0 && iScreen - 1 != rInputHost().iCurrentScreenIndex()) return false;
    T_InputQueue* q = pInputQueue(rInputHost().iCurrentScreenIndex());
    if (q == nullptr) return false;
    {
        std::lock_guard<std::mutex> hold(q->lock);
        if (!q->events.empty()) return false;
    }
    const int iCode = g_dqKeys.front() & kCodeMask;
    const bool bByName = (g_dqKeys.front() & kByName) != 0;
    g_dqKeys.pop_front();
    // A key for one screen or for a popup says which.
    char szScreen[8] = "";
    if (iScreen != 0) std::snprintf(szScreen, sizeof szScreen, "%d:", iScreen - 1);
    if (bPopupOnly) std::snprintf(szScreen, sizeof szScreen, "POPUP:");
    if (iCode & kTypedChar) {
        const int c = iCode & 0x7F;
        if (bByName)
            iBugOut(0, "[keys] %s%s", szScreen, sKeyCodeToNameSafe(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c).c_str());
        else
            iBugOut(0, "[keys] %s'%c'", szScreen, static_cast<char>(c));
        vPostCharEvent(rInputHost().iCurrentScreenIndex(), static_cast<uint16_t>(iCode & 0x7F));
        return true;
    }
    iBugOut(0, "[keys] %s%s", szScreen, sKeyCodeToNameSafe(iCode).c_str());
    return bPostKey(iCode, 0);
}

}  // namespace

bool bOfferScriptedKey() { return bOfferScriptedKeyTo(false); }

bool bOfferScriptedPopupKey() { return bOfferScriptedKeyTo(true); }

int iScriptedKeysLeft() {
    std::lock_guard<std::mutex> lock(g_mx);
    return int(g_dqKeys.size());
}
