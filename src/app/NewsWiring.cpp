#include "app/NewsWiring.h"

#include "feed/RequestPackets.h"
#include "feed/ServerEventLinks.h"
#include "frame/WaveFile.h"
#include "news/NewsKernel.h"
#include "news/RealtimeMessage.h"
#include "news/UserNoteDB.h"
#include "shell/SystemConfig.h"

namespace {

class C_ProgramNewsKernel : public N_Feed::I_NewsKernel {
public:
    bool bRunning() override { return C_NewsKernel::bIsReady(); }
    void vTakePacket(const uint8_t* pData, int iLength) override { C_NewsKernel::vTakePacket(pData, iLength); }
    void vCommitRows() override { C_NewsKernel::vRoutine(); }
};

}  // namespace

void vInstallNewsKernel() {
    T_NewsHost t;
    t.bLanClient = N_Feed::rLanNode().bNetClient();
    t.bHaveDosClient = g_tConfig.bHaveDosClient;
    t.bConsultantMedia = g_tConfig.bConsultantMedia;
    t.fnSendRequest = [](const uint8_t* p, int n) { N_Feed::iSendPacketToTS(p, uint16_t(n), 0); };
    t.fnPostEmergency = [](const std::string& s) { vPostEmergencyText(s); };
    t.fnPlayAlarm = [] {
        C_WaveSound w;
        w.vSetFile("AlarmWav.wav");
        w.bPlay();
    };
    // The advisor news' sound plays through the alarms' wave player.
    vSetWavePlayer(&N_Frame::bPlayWaveFile);
    C_NewsKernel::vStart(std::move(t));
    static C_ProgramNewsKernel s_news;
    N_Feed::rServerEventLinks().pNews = &s_news;
    // The quote screens' notes 1-6 and the notes backup's restore.
    vInstallUserNoteDB();
}

void vRemoveNewsKernel() {
    N_Feed::rServerEventLinks().pNews = nullptr;
    C_NewsKernel::vStop();
    vSetWavePlayer({});
    vCloseRealtimeMessageListener();
    vRemoveUserNoteDB();
}
