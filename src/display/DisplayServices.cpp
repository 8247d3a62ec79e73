/*
 * Hands out one I_DisplayServices for the whole program: the installed object, or a built-in one
 * with fixed fallback answers while none is installed. The setter stores a plain pointer and takes
 * no ownership, so an installed object must outlive every use of a reference already handed out.
 * The built-in object traces each missing group of services once and writes status and error texts
 * to the trace.
 */
#include "display/DisplayServices.h"

#include "foundation/BugOut.h"

#include <atomic>

namespace {

class C_BuiltinDisplayServices : public I_DisplayServices {
public:
    std::string sVersionText() override { return "TARN V6.37"; }
    // The comma expression traces first and then yields the fallback. Slot 0 is shared with the
    // node id, so whichever is asked first traces for all.
    bool bLanEdition() override { return vMissing(0, "edition settings"), false; }
    bool bLanClientNode() override { return vMissing(0, "edition settings"), false; }
    bool bLanDataServer() override { return vMissing(0, "edition settings"), false; }
    std::string sNodeId() override { return vMissing(0, "edition settings"), std::string(); }
    std::string sSupportPhone() override { return vMissing(1, "mapping tables"), std::string(); }
    int iBoxPattern() override { return vMissing(2, "box pattern"), 1; }
    void vReadConnectionFacts(T_ConnectionFacts&) override { vMissing(3, "session counters"); }
    int iSessionState() override { return vMissing(3, "session counters"), -1; }
    void vSetNameTableRepair(bool) override { vMissing(4, "name-table repair flag"); }
    void vShowStatusBox(const std::string& s) override {
        vMissing(5, "status box");
        iBugOut(0, "status: %s", s.c_str());
    }
    void vShowErrorBox(int iType, const std::string& s) override {
        vMissing(5, "status box");
        iBugOut(0, "error box %d: %s", iType, s.c_str());
    }
    bool bSaveUnifiedFont(int, int) override { return vMissing(6, "task settings"), false; }

private:
    void vMissing(int i, const char* pszWhat) {
        // exchange returns the old flag, so of several racing threads just one traces.
        if (!m_abTraced[i].exchange(true)) iBugOut(0, "display services: %s not attached", pszWhat);
    }
    std::atomic<bool> m_abTraced[8]{};
};

C_BuiltinDisplayServices g_builtin;
std::atomic<I_DisplayServices*> g_pServices{nullptr};

}  // namespace

I_DisplayServices& rDisplayServices() {
    I_DisplayServices* p = g_pServices.load(std::memory_order_acquire);
    return p ? *p : g_builtin;
}

void vSetDisplayServices(I_DisplayServices* pServices) { g_pServices.store(pServices, std::memory_order_release); }

std::string sNodeIdOrDefault() {
    std::string s = rDisplayServices().sNodeId();
    return s.empty() ? std::string("FFFFFFFF") : s;
}
