/*
 * Carries emergency texts from a poster to a popup on screen 0, over a named channel. Each post
 * opens a broadcaster for a single send, while the listener stays open between its open and close
 * calls and holds messages until the popup function takes the front one. One mutex guards the
 * listener and the popup hooks, another the wave player. The show hook and the player are copied
 * out and called with no lock held.
 */
#include "news/RealtimeMessage.h"

#include "display/InfoPopup.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"
#include "shell/SystemConfig.h"

#include <filesystem>
#include <mutex>

namespace {

std::mutex g_realtimeMessageLock;
N_System::N_Channel::C_Channel* g_pRealtimeListener = nullptr;
T_EmergencyPopupHooks g_tPopupHooks;
bool g_bShowingEmergency = false;

std::mutex g_wavePlayerLock;
T_WavePlayer g_fnWavePlayer;

}  // namespace

void vPostEmergencyText(const std::string& sText) {
    if (sText.empty() || !g_tConfig.bShowEmergency) return;
    N_System::N_Channel::C_Channel broadcaster;
    if (broadcaster.iOpenBroadcaster(kRealtimeMessageChannel) < 0) return;
    // The closing zero is sent too, so "abc" goes out as 4 bytes; the receiver cuts the text at
    // the first zero.
    broadcaster.iSend(sText.c_str(), int(sText.size()) + 1);
    broadcaster.vClose();
}

void vOpenRealtimeMessageListener() {
    std::lock_guard<std::mutex> h(g_realtimeMessageLock);
    if (!g_pRealtimeListener) g_pRealtimeListener = new N_System::N_Channel::C_Channel;
    // An empty name counts as not open, so a repeated call leaves a named listener alone.
    if (g_pRealtimeListener->sGetName().empty()) g_pRealtimeListener->iOpenListener(kRealtimeMessageChannel);
}

void vCloseRealtimeMessageListener() {
    std::lock_guard<std::mutex> h(g_realtimeMessageLock);
    delete g_pRealtimeListener;
    g_pRealtimeListener = nullptr;
}

void vSetEmergencyPopupHooks(T_EmergencyPopupHooks t) {
    std::lock_guard<std::mutex> h(g_realtimeMessageLock);
    g_tPopupHooks = std::move(t);
}

int iEmergencyPopupSeconds(int iSetting) { return iSetting >= 1 && iSetting <= 300 ? iSetting : 30; }

int iShowEmergencyNewsPopup() {
    // Only screen 0's thread changes the flag: the popup's own key loop
    // comes back here and must not open a second one.
    if (g_bShowingEmergency) return 0;
    T_EmergencyPopupHooks tHooks;
    std::string sText;
    {
        // Released before the popup goes up, so opening, closing or setting hooks need not wait
        // while it is shown. fnScreenIndex runs with the lock held and must not call those
        // functions.
        std::lock_guard<std::mutex> h(g_realtimeMessageLock);
        const int iScreen = g_tPopupHooks.fnScreenIndex ? g_tPopupHooks.fnScreenIndex() : iGetCurrentScreenIndex();
        if (iScreen != 0 || !g_pRealtimeListener || !g_pRealtimeListener->bHasMessage()) return 0;
        const unsigned char* p = nullptr;
        int n = 0;
        if (!g_pRealtimeListener->bFront(p, n)) return 0;
        sText.assign(reinterpret_cast<const char*>(p), size_t(n));
        g_pRealtimeListener->vPopFront();
        tHooks = g_tPopupHooks;
    }
    if (const size_t uZero = sText.find('\0'); uZero != std::string::npos) sText.resize(uZero);
    iBugOut(0, "取出9966--新聞內容[%s]", sText.c_str());
    // Tested after the pop: with announcements off, a waiting message is still traced and dropped,
    // not kept for later.
    if (!g_tConfig.bShowEmergency) return 0;
    g_bShowingEmergency = true;
    const std::string sPopup = sText + "\r\n";
    const int iSeconds = iEmergencyPopupSeconds(g_tConfig.iShowEmergencyTime);
    if (tHooks.fnShow) {
        tHooks.fnShow(sPopup, iSeconds);
    } else {
        C_InfoPopup popup;
        popup.iShow(sPopup.c_str(), 0, int(sPopup.size()) + 1, iSeconds);
        popup.vClose();
    }
    g_bShowingEmergency = false;
    return 0;
}

void vSetWavePlayer(T_WavePlayer fn) {
    std::lock_guard<std::mutex> h(g_wavePlayerLock);
    g_fnWavePlayer = std::move(fn);
}

bool C_WaveSound::bPlay() const {
    if (m_sFile.empty()) return false;
    const std::string sNative = N_Platform::sNativePath(m_sFile);
    std::error_code ec;
    // No default sound: a missing file plays nothing.
    if (!std::filesystem::is_regular_file(sNative, ec)) return false;
    T_WavePlayer fn;
    {
        std::lock_guard<std::mutex> h(g_wavePlayerLock);
        // Copied so that a play which waits for the sound's end does not hold up vSetWavePlayer.
        fn = g_fnWavePlayer;
    }
    if (!fn) {
        iBugOut(0, "[NEWS] no wave player: %s not played", m_sFile.c_str());
        return false;
    }
    return fn(sNative, m_bLoop, m_bWait);
}
