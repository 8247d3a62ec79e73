#include "display/KeyScript.h"

#include "display/DDrawScreen.h"
#include "display/InputMessages.h"
#include "display/InputQueue.h"
#include "display/KeyNameTable.h"
#include "display/ScreenManager.h"
#include "display/WinMsg.h"
#include "foundation/KeyCode.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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
// A "CODE:" entry: posted as it is, to the screen's own queue.
constexpr int kRawCode = 1 << 30;
constexpr int kScreenBits = 0xFF;
// A pause of the script ("WAIT:<ms>"), the milliseconds in the low bits.
constexpr int kPause = 0x80000;
constexpr long kLongestPause = 0xFFFF;
// When the pause at the script's front started, while one runs.
bool g_bPausing = false;
uint32_t g_dwPauseStart = 0;

// The main thread's delivery: with a wake installed, the window messages of
// the keys offered wait here for the event pump (vDeliverScriptedKeys).
void (*g_pfnWake)() = nullptr;
struct T_PendingKey {
    uint16_t nScreen = 0;
    std::vector<T_WindowMessage> vMsgs;
};
std::vector<T_PendingKey> g_vPending;
// Keys offered whose messages the pump has not delivered whole yet: the
// next key waits for them, as it waits for a queue that is not empty.
int g_iInFlight = 0;
// The script had keys and a screen has since waited with all of them taken:
// "[keys-end]" is traced once, so a run can tell the last key's work is done.
bool g_bHadKeys = false;
bool g_bToldEnd = false;

constexpr int kVkShift = 16, kVkControl = 17, kVkMenu = 18;

// The scan codes of a US keyboard's keys (the left modifiers), as the window
// backend gives them in a key message's lParam.
int iScanCode(int vk) {
    if (vk >= 'A' && vk <= 'Z') return 4 + (vk - 'A');
    if (vk >= '1' && vk <= '9') return 30 + (vk - '1');
    if (vk >= 112 && vk <= 123) return 58 + (vk - 112);
    if (vk >= 33 && vk <= 40) {
        static const int kBlock[] = {75, 78, 77, 74, 80, 82, 79, 81};  // PgUp PgDn End Home Left Up Right Down
        return kBlock[vk - 33];
    }
    switch (vk) {
    case '0': return 39;
    case 13: return 40;
    case 27: return 41;
    case 8: return 42;
    case 9: return 43;
    case 32: return 44;
    case 189: return 45;
    case 187: return 46;
    case 219: return 47;
    case 221: return 48;
    case 220: return 49;
    case 186: return 51;
    case 222: return 52;
    case 192: return 53;
    case 188: return 54;
    case 190: return 55;
    case 191: return 56;
    case 20: return 57;
    case 44: return 70;
    case 145: return 71;
    case 45: return 73;
    case 46: return 76;
    case 144: return 83;
    case 111: return 84;
    case 106: return 85;
    case 109: return 86;
    case 107: return 87;
    case 93: return 101;
    case kVkControl: return 224;
    case kVkShift: return 225;
    case kVkMenu: return 226;
    case 91: return 227;
    case 92: return 231;
    default: return 0;
    }
}

// The virtual key of a character's key on a US keyboard (0 for none).
int iUsCharKey(int c) {
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= '0' && c <= '9') return c;
    switch (c) {
    case ' ': return 32;
    case ';': return 186;
    case '=': return 187;
    case ',': return 188;
    case '-': return 189;
    case '.': return 190;
    case '/': return 191;
    case '`': return 192;
    case '[': return 219;
    case '\\': return 220;
    case ']': return 221;
    case '\'': return 222;
    default: return 0;
    }
}

// The virtual key of a key code's base key, 0 for a code no key gives.
// '+' and '*' are the number pad's: on the main keys they are shifted.
int iBaseKey(int iBase) {
    if (iBase >= KEY_F1 && iBase <= KEY_F1 + 11) return iBase - 32;
    if (iBase >= 129 && iBase <= 136) return iBase - 96;
    switch (iBase) {
    case 8: case 9: case 13: case 27: case 32: return iBase;
    case 141: return 45;
    case 142: return 46;
    case 160: return 44;
    case 161: return 144;
    case 162: return 20;
    case 163: return 91;
    case 164: return 92;
    case 165: return 93;
    case 166: return 145;
    case '+': return 107;
    case '*': return 106;
    default: break;
    }
    return iBase >= 'a' && iBase <= 'z' ? 0 : iUsCharKey(iBase);
}

void vAddKey(std::vector<T_WindowMessage>& out, int vk, int iMods, bool bUp) {
    out.push_back(tKeyMessage(vk, (iMods & KEYMOD_ALT) != 0, iScanCode(vk), false, bUp));
}

// A press of key vk with modifiers iMods, typing cTyped (0: nothing), as a
// keyboard gives it: the modifiers go down (Shift, Ctrl, Alt), the key goes
// down, its character comes, and all come up again in reverse.
void vPress(std::vector<T_WindowMessage>& out, int vk, int iMods, int cTyped) {
    static const int kModKeys[][2] = {{KEYMOD_SHIFT, kVkShift}, {KEYMOD_CTRL, kVkControl}, {KEYMOD_ALT, kVkMenu}};
    int iHeld = 0;
    for (const auto& k : kModKeys)
        if (iMods & k[0]) {
            iHeld |= k[0];
            vAddKey(out, k[1], iHeld, false);
        }
    vAddKey(out, vk, iHeld, false);
    if (cTyped) out.push_back({WM_CHAR, static_cast<uint64_t>(cTyped), 0});  // as the text input gives it
    vAddKey(out, vk, iHeld, true);
    for (int i = 2; i >= 0; --i)
        if (iMods & kModKeys[i][0]) {
            iHeld &= ~kModKeys[i][0];
            vAddKey(out, kModKeys[i][1], iHeld, true);
        }
}

}  // namespace

bool bKeyboardMessages(int iCode, bool bTyped, std::vector<T_WindowMessage>& out) {
    out.clear();
    if (bTyped) {
        if (iCode < 0x20 || iCode >= 0x7F) return false;
        const int c = iCode;
        int vk = iUsCharKey(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        int iMods = c >= 'A' && c <= 'Z' ? KEYMOD_SHIFT : 0;
        if (vk == 0) {
            // A shifted character: the key whose shifted form it is.
            for (const char* p = "0123456789;=,-./`[\\]'"; *p && vk == 0; ++p)
                if (iShiftedChar(*p) == c) vk = iUsCharKey(*p);
            iMods = KEYMOD_SHIFT;
        }
        if (vk == 0) return false;
        vPress(out, vk, iMods, c);
        return true;
    }
    if (iCode <= 0 || iCode > 0x7FF) return false;
    const int iMods = (iCode >> 8) & 7;
    const int vk = iBaseKey(iCode & 0xFF);
    // What the key gives must be the code asked for.
    if (vk == 0 || iMakeKeyCode(vk, iMods) != iCode) return false;
    // Only the space bar of these types a character, and not with Ctrl or Alt.
    vPress(out, vk, iMods, vk == 32 && (iMods & (KEYMOD_CTRL | KEYMOD_ALT)) == 0 ? ' ' : 0);
    return true;
}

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
        // CODE:<n>: a program key code without a name (the mouse codes),
        // posted as it is.
        const bool bRaw = sName.rfind("CODE:", 0) == 0;
        int iCode = 0;
        if (bRaw) {
            const long l = std::strtol(sName.c_str() + 5, nullptr, 10);
            iCode = l > 0 && l <= 0xFFFF ? static_cast<int>(l) : 0;
        } else {
            iCode = iKeyNameToCodeSafe(sName.c_str());
        }
        if (iCode == 0) {
            iBugOut(0, "[keys] unknown key name [%s] skipped", sName.c_str());
            continue;
        }
        if (bRaw) {
            dq.push_back(iScreen | kRawCode | iCode);
            continue;
        }
        // A character key types its character, as TEXT: does; a letter's
        // key unshifted types the small letter.
        if (iCode >= 0x20 && iCode < 0x7F) {
            const int c = iCode >= 'A' && iCode <= 'Z' ? iCode - 'A' + 'a' : iCode;
            dq.push_back(iScreen | kTypedChar | kByName | c);
            continue;
        }
        dq.push_back(iScreen | iCode);
    }
    std::lock_guard<std::mutex> lock(g_mx);
    g_dqKeys.swap(dq);
    g_bHadKeys = !g_dqKeys.empty();
    g_bToldEnd = false;
    g_bPausing = false;
    g_vPending.clear();
    g_iInFlight = 0;
}

namespace {

bool bOfferScriptedKeyTo(bool bPopup) {
    std::unique_lock<std::mutex> lock(g_mx);
    if (g_dqKeys.empty() && g_iInFlight == 0 && g_bHadKeys && !g_bToldEnd) {
        T_InputQueue* q = pInputQueue(rInputHost().iCurrentScreenIndex());
        if (q != nullptr) {
            std::lock_guard<std::mutex> hold(q->lock);
            if (q->events.empty()) {
                g_bToldEnd = true;
                iBugOut(0, "[keys-end] all the script's keys taken, a screen waits for one");
            }
        }
    }
    if (g_dqKeys.empty() || g_iInFlight > 0) return false;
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
    const bool bRaw = (g_dqKeys.front() & kRawCode) != 0;
    g_dqKeys.pop_front();
    // A key for one screen or for a popup says which.
    char szScreen[8] = "";
    if (iScreen != 0) std::snprintf(szScreen, sizeof szScreen, "%d:", iScreen - 1);
    if (bPopupOnly) std::snprintf(szScreen, sizeof szScreen, "POPUP:");
    const bool bTyped = (iCode & kTypedChar) != 0;
    const int iKey = bTyped ? iCode & 0x7F : iCode;
    if (bTyped) {
        if (bByName)
            iBugOut(0, "[keys] %s%s", szScreen, sKeyCodeToNameSafe(iKey >= 'a' && iKey <= 'z' ? iKey - 'a' + 'A' : iKey).c_str());
        else
            iBugOut(0, "[keys] %s'%c'", szScreen, static_cast<char>(iKey));
    } else {
        iBugOut(0, "[keys] %s%s", szScreen, sKeyCodeToNameSafe(iKey).c_str());
    }
    const uint16_t nScreen = static_cast<uint16_t>(rInputHost().iCurrentScreenIndex());
    T_PendingKey key;
    key.nScreen = nScreen;
    // A code no key of a keyboard gives (the mouse codes, the commands)
    // goes straight to the screen's own queue.
    if (bRaw || !bKeyboardMessages(iKey, bTyped, key.vMsgs)) return bPostKey(iKey, 0);
    if (g_pfnWake != nullptr) {
        g_vPending.push_back(std::move(key));
        ++g_iInFlight;
        void (*pfnWake)() = g_pfnWake;
        lock.unlock();
        pfnWake();
        return true;
    }
    lock.unlock();
    for (const T_WindowMessage& m : key.vMsgs) uPostInputMessage(nScreen, m.uMsg, m.wParam, m.lParam);
    return true;
}

}  // namespace

bool bOfferScriptedKey() { return bOfferScriptedKeyTo(false); }

bool bOfferScriptedPopupKey() { return bOfferScriptedKeyTo(true); }

int iScriptedKeysLeft() {
    std::lock_guard<std::mutex> lock(g_mx);
    return int(g_dqKeys.size());
}

void vSetScriptedKeyWake(void (*pfnWake)()) {
    std::lock_guard<std::mutex> lock(g_mx);
    g_pfnWake = pfnWake;
}

void vDeliverScriptedKeys() {
    std::vector<T_PendingKey> vKeys;
    {
        std::lock_guard<std::mutex> lock(g_mx);
        if (g_vPending.empty()) return;
        vKeys.swap(g_vPending);
    }
    for (const T_PendingKey& k : vKeys) {
        // The messages of the screen's window, as the window would get them;
        // a screen without one takes none.
        const C_DDrawScreen* p = pFindScreenByIndex(k.nScreen);
        if (p != nullptr && p->m_hWnd != 0)
            for (const T_WindowMessage& m : k.vMsgs) iScreenWindowProc(p->m_hWnd, m.uMsg, m.wParam, m.lParam);
        std::lock_guard<std::mutex> lock(g_mx);
        if (g_iInFlight > 0) --g_iInFlight;
    }
}
