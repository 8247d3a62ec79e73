#pragma once
// A dialog test screen: the scripted host of the GUI tests that also keeps a
// copy of the surface at every presentation, a temporary data root, and a
// trace listener, so that a modal run can be looked at while it was shown.
#include "support/GuiTestScreen.h"

#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace guitest {

class C_SnapshotHost : public C_ScriptedHost {
public:
    explicit C_SnapshotHost(C_DDrawScreen* pScreen) : m_pScreen(pScreen) {}
    void vFlushScreen() override {
        C_ScriptedHost::vFlushScreen();
        if (m_vShots.size() < m_uMaxShots) m_vShots.push_back(m_pScreen->m_vOffScreen);
        if (m_fnOnFlush) m_fnOnFlush(m_vShots.size());
        // A run still going after its script: three idle reads, then the
        // program closes, which ends every dialog.
        m_iIdle = pInputQueue(0)->events.empty() ? m_iIdle + 1 : 0;
        if (m_bIdleExit && m_iIdle >= 3) m_bExit = true;
    }
    int m_iIdle = 0;
    bool m_bIdleExit = true;
    size_t m_uMaxShots = static_cast<size_t>(-1);  // off for runs that must see time pass without keys
    // Called at every presentation with the number of presentations so far.
    std::function<void(size_t)> m_fnOnFlush;
    C_DDrawScreen* m_pScreen;
    std::vector<std::vector<uint8_t>> m_vShots;
};

class C_DialogTest : public C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        C_GuiScreenTest::SetUp();
        m_pHost.reset();
        auto p = std::make_unique<C_SnapshotHost>(m_pScreen);
        m_pSnap = p.get();
        m_pHost = std::move(p);
        ASSERT_EQ(m_pScreen->m_nWidth, 1024);
        ASSERT_TRUE(bSetFontSize(16));
        m_sSocket = m_sRoot + ".sock";
        N_Platform::vSetTraceSocketPath(m_sSocket);
        m_fd = N_Platform::iOpenTraceListener(m_sSocket);
    }
    void TearDown() override {
        N_Platform::vCloseTraceListener(m_fd, m_sSocket);
        N_Platform::vSetTraceSocketPath("");
        C_GuiScreenTest::TearDown();
        vRemoveRoot();
    }
    // Queues a script; bEndedByScript tells afterwards whether the run ended
    // on it rather than by the closing that idle reads bring.
    void vScript(const std::vector<std::vector<int>>& vEvents) {
        vDrainQueue();
        m_pHost->m_bExit = false;
        m_pSnap->m_iIdle = 0;
        m_pSnap->m_bIdleExit = true;
        m_pSnap->m_uMaxShots = static_cast<size_t>(-1);
        for (const auto& e : vEvents)
            m_pHost->vPost(e[0], e.size() > 1 ? e[1] : 0, e.size() > 2 ? e[2] : 0, e.size() > 3 ? e[3] : 0);
        m_pSnap->m_vShots.clear();
        m_pSnap->m_fnOnFlush = nullptr;
    }
    // A typed character event.
    static std::vector<int> tChar(const char* p) {
        const auto b0 = static_cast<unsigned char>(p[0]);
        if (b0 >= 0x81 && p[1]) return {0xFF70, 2, b0 | (static_cast<unsigned char>(p[1]) << 8)};
        return {0xFF70, 1, b0};
    }
    bool bEndedByScript() const { return !m_pHost->m_bExit; }
    void vDrainQueue() {
        T_InputEvent ev;
        while (pInputQueue(0)->bPop(ev)) {
        }
    }
    uint32_t dwShotAt(size_t iShot, int x, int y) const {
        const auto& v = m_pSnap->m_vShots.at(iShot);
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(m_pScreen->m_nPitch) + static_cast<size_t>(x) * 4;
        return static_cast<uint32_t>(v[i]) | (static_cast<uint32_t>(v[i + 1]) << 8) |
               (static_cast<uint32_t>(v[i + 2]) << 16) | (static_cast<uint32_t>(v[i + 3]) << 24);
    }
    // Text of the test font on a presented surface (see sReadText).
    std::string sShotText(size_t iShot, int x, int y, int nColumns, int iColor) const {
        std::string s;
        for (int c = 0; c < nColumns; ++c) {
            uint8_t b = 0;
            for (int k = 0; k < 8; ++k)
                if (dwShotAt(iShot, x + c * 8 + k, y) == dwPal(iColor)) b |= static_cast<uint8_t>(0x80 >> k);
            s += static_cast<char>(b);
        }
        while (!s.empty() && s.back() == 0) s.pop_back();
        return s;
    }
    std::vector<std::string> vTraces() {
        std::vector<std::string> v;
        N_Platform::T_TraceMessage msg;
        while (m_fd >= 0 && N_Platform::bReadTraceMessage(m_fd, msg, 0)) {
            std::string s = msg.sData;
            if (!s.empty() && s.back() == '\0') s.pop_back();
            v.push_back(s.size() > 21 ? s.substr(21) : s);
        }
        return v;
    }
    bool bTraced(const std::string& sPart) {
        for (const auto& s : vTraces())
            if (s.find(sPart) != std::string::npos) return true;
        return false;
    }
    // A background that a restore must give back.
    void vPaintBackground() {
        vClear(3);
        vSetFillStyle(1, 5);
        vDrawBar(300, 300, 700, 500);
    }

    std::string m_sSocket;
    int m_fd = -1;
    C_SnapshotHost* m_pSnap = nullptr;
};

}  // namespace guitest
