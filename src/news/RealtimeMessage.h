#pragma once
// Emergency announcements (news source 9966): the kernel posts each new one
// on the real-time message channel; the first screen takes at most one per
// key it reads and shows it in a timed information popup. And the wave
// sound notice of new advisor news.
#include <functional>
#include <string>

// The channel between the news kernel and the first screen.
inline constexpr const char* kRealtimeMessageChannel = "即時訊息";

// Sends the text with its zero when it is not empty and announcements are
// to be shown ("IsShowEmergency").
void vPostEmergencyText(const std::string& sText);
// Screen 0's listener; opened when the first screen's loop starts. Messages
// posted before are not kept.
void vOpenRealtimeMessageListener();
void vCloseRealtimeMessageListener();
// The key hook: on screen 0, one message taken, traced and (when shown)
// put up for "ShowEmergencyTime" seconds.
int iShowEmergencyNewsPopup();

// What the popup uses of the screens; the program's own by default.
struct T_EmergencyPopupHooks {
    std::function<int()> fnScreenIndex;
    // The popup's text (ending in "\r\n") and its time-out in seconds.
    std::function<void(const std::string&, int)> fnShow;
};
void vSetEmergencyPopupHooks(T_EmergencyPopupHooks t);
// The time-out for a setting: 1 to 300 seconds, anything else 30.
int iEmergencyPopupSeconds(int iSetting);

// A wave file played through the program's wave player.
class C_WaveSound {
public:
    void vSetFile(const std::string& sName) { m_sFile = sName; }
    void vSetLoop(bool b) { m_bLoop = b; }
    void vSetWait(bool b) { m_bWait = b; }
    // False when there is nothing to play (no file, no player, no device).
    bool bPlay() const;

private:
    std::string m_sFile;
    bool m_bLoop = false;
    bool m_bWait = false;
};
// The player: (native path, loop, wait) -> played. Without one a play
// traces one line and answers false.
using T_WavePlayer = std::function<bool(const std::string&, bool, bool)>;
void vSetWavePlayer(T_WavePlayer fn);
