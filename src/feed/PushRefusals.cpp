#include "feed/PushRefusals.h"

#include "feed/LtsSessionHolder.h"
#include "feed/ServerEventLinks.h"
#include "foundation/Channel.h"
#include "platform/Big5.h"

#include <mutex>
#include <utility>

namespace {

struct T_Refusal {
    std::string sName;
    E_PushRefusal eWhy;
};

std::mutex g_mxRefusals;
std::vector<T_Refusal> g_vRefusals;

std::string sRefusalKey(const std::string& s) {
    std::string t = N_Platform::sBig5Replace(s, '/', '\\');
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
}

std::string sRefusalText(const T_Refusal& r) {
    std::string s = " " + r.sName + (r.eWhy == E_PushRefusal::kNoRoom ? " 未存入:磁碟空間不足" : " 未存入:檔案過大");
    // At most 64 bytes with the NUL, as the status texts, never half a Big5 character.
    s.resize(N_Platform::uBig5CutPos(s, 63));
    return s;
}

}  // namespace

void vNotePushRefused(const std::string& sName, E_PushRefusal eWhy) {
    // In real time no log-in's status texts follow: said now.
    if (iGetTSState() == N_Feed::AP_STATUS_REAL_TIME) {
        const std::string s = sRefusalText({sName, eWhy});
        N_System::N_Channel::C_Channel c;
        c.iOpenBroadcaster("連線的訊息顯示");
        c.iSend(s.c_str(), static_cast<int>(s.size()) + 1);
        c.vClose();
        return;
    }
    std::lock_guard<std::mutex> hold(g_mxRefusals);
    const std::string sKey = sRefusalKey(sName);
    for (T_Refusal& r : g_vRefusals)
        if (sRefusalKey(r.sName) == sKey) {
            r.eWhy = eWhy;
            return;
        }
    g_vRefusals.push_back({sName, eWhy});
}

std::string sTakePushRefusal(const std::string& sName) {
    std::lock_guard<std::mutex> hold(g_mxRefusals);
    const std::string sKey = sRefusalKey(sName);
    for (auto it = g_vRefusals.begin(); it != g_vRefusals.end(); ++it)
        if (sRefusalKey(it->sName) == sKey) {
            std::string s = sRefusalText(*it);
            g_vRefusals.erase(it);
            return s;
        }
    return {};
}

std::vector<std::string> vTakePushRefusals() {
    std::vector<T_Refusal> v;
    {
        std::lock_guard<std::mutex> hold(g_mxRefusals);
        v.swap(g_vRefusals);
    }
    std::vector<std::string> vTexts;
    for (const T_Refusal& r : v) vTexts.push_back(sRefusalText(r));
    return vTexts;
}
