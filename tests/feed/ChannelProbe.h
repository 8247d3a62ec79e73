#pragma once
// Listeners on every packet channel, so a test sees which channel received
// which bytes.
#include "feed/PacketChannels.h"
#include "foundation/Channel.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using T_Bytes = std::vector<uint8_t>;

class C_ChannelProbe {
public:
    explicit C_ChannelProbe(std::vector<std::string> vNames = sAllNames()) {
        for (const std::string& s : vNames) {
            auto p = std::make_unique<N_System::N_Channel::C_Channel>();
            p->iOpenListener(s);
            m_mListeners[s] = std::move(p);
        }
    }
    static std::vector<std::string> sAllNames() {
        std::vector<std::string> v(C_PacketChannels::kNames, C_PacketChannels::kNames + PC_COUNT);
        return v;
    }
    // Takes every message queued so far: channel name -> messages in order.
    std::map<std::string, std::vector<T_Bytes>> mTake() {
        std::map<std::string, std::vector<T_Bytes>> m;
        for (auto& [sName, p] : m_mListeners) {
            while (p->bHasMessage()) {
                const unsigned char* d = p->pFrontData();
                m[sName].emplace_back(d, d + p->iFrontSize());
                p->vPopFront();
            }
        }
        return m;
    }

private:
    std::map<std::string, std::unique_ptr<N_System::N_Channel::C_Channel>> m_mListeners;
};
