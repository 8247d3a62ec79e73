/*
 * Answers the commodity layer's questions about sector kinds and supplies the frame with strip
 * commodities, the news marquee, volume estimates and clock figures. Sector codes are resolved
 * through the kernel link's kind lists, and the resulting code and name identify the status and
 * tick objects made for them. Strip items come in two forms: one made from a typed code at once
 * and resolved later on use, the other made only when a record is already there.
 * vInstallSectorKindServices connects or disconnects the two file-level service objects and the
 * clock's offset source together, then rebuilds the sector map.
 */
#include "app/SectorKindServices.h"

#include "app/ProgramKernelLink.h"
#include "decode/IntlDailyData.h"
#include "decode/TradeDate.h"
#include "decode/TypeUnoKernel.h"
#include "feed/LtsSessionHolder.h"
#include "gui/Clock.h"
#include "foundation/BugOut.h"
#include "foundation/TsEvent.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/KernelLookup.h"
#include "kernel/WeightKindCurStatus.h"
#include "kernel/WeightKindTick.h"
#include "news/NewsMarquee.h"
#include "platform/Clock.h"
#include "screens/tick/EstimatedDayVolume.h"
#include "shell/AppAccessors.h"

#include <atomic>
#include <cstring>
#include <mutex>

using N_ApKernel::N_Kernel::T_KindListRecord;

// Commodity services.

C_ProgramKernelLink* C_ProgramCommodityServices::pLink() const { return m_pLink ? m_pLink : pProgramKernelLink(); }

bool C_ProgramCommodityServices::bSectorKindReady() {
    C_ProgramKernelLink* p = pLink();
    return p && p->pSectorKinds() && p->pSectorKinds()->pGetEntity();
}

// Appends to v; kinds with an empty code are skipped, and a missing link or a failed read adds
// nothing.
void C_ProgramCommodityServices::vGetSectorCategories(int iList, std::vector<std::pair<std::string, std::string>>& v) {
    C_ProgramKernelLink* p = pLink();
    std::vector<T_KindListRecord> vKinds;
    if (!p || !p->bGetKindList(vKinds, iList)) return;
    for (const T_KindListRecord& r : vKinds)
        if (r.szCode[0]) v.emplace_back(r.szCode, r.szName);
}

// Builds the 32-byte identity: code in bytes 0 to 15, name in bytes 16 to 31. At most 15 bytes of
// each are copied over the zeroed buffer, so both halves stay zero-terminated; a 20-byte name
// keeps its first 15. On false the buffer is all zero.
bool C_ProgramCommodityServices::bIdentity(const std::string& sCode, char (&ab)[32]) {
    std::memset(ab, 0, sizeof ab);
    if (sCode.empty()) return false;
    // List 0 is searched first, so a code present in both lists takes its name from list 0.
    for (int iList : {0, 1}) {
        std::vector<std::pair<std::string, std::string>> v;
        vGetSectorCategories(iList, v);
        for (const auto& [sKind, sName] : v)
            if (sKind == sCode) {
                std::memcpy(ab, sKind.data(), std::min<size_t>(sKind.size(), 15));
                std::memcpy(ab + 16, sName.data(), std::min<size_t>(sName.size(), 15));
                return true;
            }
    }
    return false;
}

// Each call makes a new object, or gives null when neither kind list holds the code.
N_APKernel::N_Interface::I_CurStatus* C_ProgramCommodityServices::pNewWeightKindCurStatus(const std::string& sCode) {
    char ab[32];
    if (!bIdentity(sCode, ab)) return nullptr;
    return new N_APKernel::N_Interface_Cur::C_WeightKindCurStatus(ab, m_pLink);
}

N_APKernel::N_Interface::I_Tick* C_ProgramCommodityServices::pNewWeightKindTick(N_APKernel::N_Interface::I_CurStatus* pCur,
                                                                                const std::string& sCode) {
    char ab[32];
    if (!bIdentity(sCode, ab)) return nullptr;
    return new N_APKernel::N_Interface_Tick::C_WeightKindTick(pCur, ab, m_pLink);
}

// Only the two international kinds are looked up; sEntryName is written on success alone.
bool C_ProgramCommodityServices::bFindIntlDailyEntry(const T_NameID& tNameID, std::string& sEntryName) {
    if (tNameID.iID != kIntlStocks && tNameID.iID != kIntlMaterials) return false;
    T_IntlDailyRecord r;
    if (!bGetIntlDailyRecord(T_IdText{tNameID.iID, tNameID.sName}, r)) return false;
    sEntryName = r.sName;
    return true;
}

// Frame services.

namespace {

// A commodity of the strips by its typed code. The kinds come with the
// login, after the frame is made: until the code resolves it is tried
// again, at most once a second.
class C_FrameCommodity : public N_Frame::I_FrameCommodity {
public:
    explicit C_FrameCommodity(std::string sCode) : m_sCode(std::move(sCode)) {}

    // Gives -1 while the code is unresolved. The two getters below accept that index and answer 0
    // or an empty text, so callers may pass it straight on.
    int iFieldIndex(const std::string& sName) override {
        N_APKernel::N_Interface::I_CurStatus* p = pCur();
        return p ? p->iGetIdByName(sName) : -1;
    }
    // A stored 0 counts as no value.
    bool bHasValue(int iField) override { return lGetValue(iField) != 0; }
    int64_t lGetValue(int iField) override {
        N_APKernel::N_Interface::I_CurStatus* p = pCur();
        return p && iField >= 0 ? p->iGetInt32(iField) : 0;
    }
    std::string sGetText(int iField) override {
        N_APKernel::N_Interface::I_CurStatus* p = pCur();
        return p && iField >= 0 ? p->sGetText(iField) : std::string();
    }
    // A new record (the name table's restart makes one) is a new serial;
    // none: 0, nothing is kept.
    uint64_t uLayoutSerial() override {
        N_APKernel::N_Interface::I_CurStatus* p = pCur();
        // The remembered pointer is only compared, never read through. Losing the record also
        // advances the counter: a first record gives 1, its loss is answered with 0 while the
        // counter goes to 2, and the next record gives 3.
        if (p != m_pLastCur) {
            m_pLastCur = p;
            ++m_uSerial;
        }
        return p ? m_uSerial : 0;
    }

private:
    N_APKernel::N_Interface::I_CurStatus* pCur() {
        // A resolved commodity is asked for its record on every call instead of keeping the
        // pointer; once that record is empty, the lookup below starts again.
        if (m_pCommodity && !m_pCommodity->oGetCurStatusPtr().bEmpty()) return m_pCommodity->oGetCurStatusPtr().pGet();
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        // m_bTried lets the very first call through whatever the tick count is. After a try at
        // 5000, a call at 5400 returns null without a lookup, and one at 6500 tries again.
        if (m_bTried && !N_Platform::bTickElapsed(dwNow, m_dwTried, 1000)) return nullptr;
        m_bTried = true;
        // Stamped before the lookup, so a failed try also starts the one-second wait.
        m_dwTried = dwNow;
        auto p = std::make_unique<C_Commodity>(m_sCode.c_str());
        // The new commodity replaces the held one only when it is valid and has a record;
        // otherwise it is dropped here.
        if (!p->bIsValid() || p->oGetCurStatusPtr().bEmpty()) return nullptr;
        m_pCommodity = std::move(p);
        // Even at the old one's address: another record.
        m_pLastCur = nullptr;
        return m_pCommodity->oGetCurStatusPtr().pGet();
    }

    std::string m_sCode;
    N_APKernel::N_Interface::I_CurStatus* m_pLastCur = nullptr;
    uint64_t m_uSerial = 0;
    std::unique_ptr<C_Commodity> m_pCommodity;
    bool m_bTried = false;
    uint32_t m_dwTried = 0;
};

// A world index or exchange rate of the user index strip, by its service
// (the kernel's table) and symbol: a live handle on the record its kernel
// holds. The strip asks again, every ten seconds while connected, for the
// items it could not make.
class C_WorldFrameCommodity : public N_Frame::I_FrameCommodity {
public:
    explicit C_WorldFrameCommodity(N_ApKernel::C_CurStatus&& h) : m_h(std::move(h)) {}

    // The name lookup's result may be negative; the getters below check for that before they use
    // the handle.
    int iFieldIndex(const std::string& sName) override { return m_h.iGetIndexByName(sName); }
    bool bHasValue(int iField) override { return lGetValue(iField) != 0; }
    int64_t lGetValue(int iField) override { return iField >= 0 ? m_h.iGetInt32ByIndex(iField) : 0; }
    std::string sGetText(int iField) override { return iField >= 0 ? m_h.sGetTextByIndex(iField, "") : std::string(); }

private:
    N_ApKernel::C_CurStatus m_h;
};

}  // namespace

std::unique_ptr<N_Frame::I_FrameCommodity> C_ProgramFrameServices::pMakeCommodity(const std::string& sCode) {
    return std::make_unique<C_FrameCommodity>(sCode);
}

std::unique_ptr<N_Frame::I_FrameCommodity> C_ProgramFrameServices::pMakeCommodity(const N_Frame::T_NameID& tKey) {
    // Null until a kernel holds the symbol's record.
    N_ApKernel::C_CurStatus h = N_ApKernel::oGetCurStatusByNameID(T_NameID{tKey.iServiceId, tKey.sSymbol});
    if (!h.bIsReady()) return nullptr;
    return std::make_unique<C_WorldFrameCommodity>(std::move(h));
}

std::unique_ptr<N_Frame::I_NewsMarquee> C_ProgramFrameServices::pNewNewsMarquee() {
    return std::make_unique<C_NewsMarquee>();
}

// The whole-day estimate of the estimated-volume table (0 without one).
int64_t C_ProgramFrameServices::lEstimateDayVolume(int64_t lVolume) {
    // The estimate takes a 32-bit volume, so the input is clamped first: 3000000000 becomes
    // 2147483647 and -5 becomes 0. A bare cast could turn a large volume negative.
    const int32_t l = lVolume > INT32_MAX ? INT32_MAX : lVolume < 0 ? 0 : static_cast<int32_t>(lVolume);
    return N_TickScreen::lEstimateDayVolume(l);
}

// The leading :: reaches the global function; without it the method would call itself without end.
bool C_ProgramFrameServices::bIsTSConnected() { return ::bIsTSConnected(); }

int C_ProgramFrameServices::iServerEventCount() { return iTsEventCount(); }

// The legacy market clock's offset from the server's time packets.
int C_ProgramFrameServices::iServerTimeOffset() { return iServerClockOffset(); }

int C_ProgramFrameServices::iTradingMinutes() {
    const int i = iGetTradingMinutes();
    // Callers get a positive count even when the kernel's answer is 0 or less.
    return i > 0 ? i : 270;
}

namespace {
C_ProgramCommodityServices g_commodity;
C_ProgramFrameServices g_frame;
}  // namespace

// With false, all three pointers are set back to null. The map is rebuilt in both cases, and last,
// so that the rebuild runs with the services already switched.
void vInstallSectorKindServices(bool bInstall) {
    N_ApKernel::vSetCommodityServices(bInstall ? &g_commodity : nullptr);
    N_Frame::vSetFrameServices(bInstall ? &g_frame : nullptr);
    N_GUI::N_Controls::C_Clock::vSetOffsetSource(bInstall ? &iServerClockOffset : nullptr);
    vRebuildSectorMap();
}

// The service objects stay installed across a reload: they ask the link for the kind lists on each
// call, so only the map has to be made anew.
void vOnKindFileReloaded() { vRebuildSectorMap(); }
