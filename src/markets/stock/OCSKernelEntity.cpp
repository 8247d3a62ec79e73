#include "markets/stock/OCSKernelEntity.h"

#include "decode/OldNameList.h"
#include "decode/PacketShell.h"
#include "decode/SectionFile.h"
#include "foundation/BugOut.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/TickBackFillLink.h"
#include "markets/stock/OCSKernelCurStatus.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "tickfile/StockTickFiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace N_ApKernel::N_Kernel {

namespace {

using T_Row = T_OCSKernel_CurStatusData;

uint32_t dwRowKey(uint16_t wKind, uint16_t wCode) { return static_cast<uint32_t>(wKind) << 16 | wCode; }

uint16_t wAt16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

uint32_t dwAt32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::string sText(const uint8_t* p, size_t n) {
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, n));
}

// The 60-byte key part of a name-file record: kind word 112.
void vIdentity(std::array<uint8_t, 60>& a, const std::string& sCode, const std::string& sShort,
               const std::string& sLong, uint16_t wCode) {
    a.fill(0);
    std::memcpy(a.data(), sCode.data(), std::min<size_t>(sCode.size(), 9));
    std::memcpy(a.data() + 10, sShort.data(), std::min<size_t>(sShort.size(), 9));
    std::memcpy(a.data() + 20, &wCode, 2);
    const uint16_t wKind = C_OCSKernelEntity::kKind;
    std::memcpy(a.data() + 22, &wKind, 2);
    std::memcpy(a.data() + 39, sLong.data(), std::min<size_t>(sLong.size(), 20));
}

std::vector<uint8_t*> vRowsOf(L_XnameCurStatus& r) {
    std::vector<uint8_t*> v;
    r.vForEachRow([&](uint8_t* p) { v.push_back(p); });
    return v;
}

}  // namespace

C_OCSKernelEntity::C_OCSKernelEntity() : m_oDyPump(m_oDy, "Channel#003") {}

C_OCSKernelEntity::~C_OCSKernelEntity() {
    vSaveStatusFiles();
    m_opTickManager.reset();
    if (m_opCurStatus) m_opCurStatus->vSetQueues(nullptr, nullptr, nullptr, nullptr, nullptr);
    m_opTickNotifyQueue.reset();
    m_opCurStatusNotifyQueue.reset();
    m_opPacketShell.reset();
    m_opCurStatus.reset();
}

bool C_OCSKernelEntity::bFail(const char* pszText) {
    iBugOut(0, "%s", pszText);
    return false;
}

bool C_OCSKernelEntity::bFillFromImage(const std::vector<uint8_t>& v, L_XnameCurStatus& rTable) const {
    constexpr size_t kHeader = C_SectionFile::kHeaderSize;
    if (v.size() < kHeader) {
        iBugOut(0, "[C_OCSKernel] name file of %zu bytes: too short", v.size());
        return false;
    }
    if (C_SectionFile::wComputeCrc(v.data() + 2, v.size() - 2) != wAt16(v.data())) {
        iBugOut(0, "[C_OCSKernel] name file check value does not match");
        return false;
    }
    // The directory comes from a downloaded file: at most its 16 entries,
    // every section inside the file; a file that breaks either is refused
    // whole, so that a damaged file never empties the rows.
    const uint16_t wSections = wAt16(v.data() + 2);
    if (wSections > C_SectionFile::kMaxSections) {
        iBugOut(0, "[C_OCSKernel] name file names %u sections (at most 16)", unsigned(wSections));
        return false;
    }
    for (uint16_t i = 0; i < wSections; ++i) {
        const uint8_t* e = v.data() + 4 + 10 * i;
        const uint16_t wType = wAt16(e);
        if (wType != C_OldNameList::kSection19 && wType != C_OldNameList::kSection40) continue;
        const uint32_t dwStart = dwAt32(e + 2), dwEnd = dwAt32(e + 6);
        if (dwStart < kHeader || dwStart > dwEnd || dwEnd > v.size() || dwEnd - dwStart < 2) {
            iBugOut(0, "[C_OCSKernel] name file section %u [%u, %u) outside the file", unsigned(i), unsigned(dwStart),
                    unsigned(dwEnd));
            return false;
        }
        const bool bWide = wType == C_OldNameList::kSection40;
        const size_t uRecord = bWide ? sizeof(T_OldNameItem) : sizeof(T_OldNameItem19);
        const uint16_t wCount = wAt16(v.data() + dwStart);
        size_t at = dwStart + 2;
        for (uint16_t k = 0; k < wCount && at + uRecord <= dwEnd; ++k, at += uRecord) {
            const uint8_t* p = v.data() + at;
            std::array<uint8_t, 60> a;
            const std::string sCode = sText(p, 7);
            if (bWide) {
                T_OldNameItem r;
                std::memcpy(&r, p, sizeof r);
                const std::string sLong = sText(reinterpret_cast<const uint8_t*>(r.szName), sizeof r.szName);
                const std::string sSecond = sText(r.abyUnread, sizeof r.abyUnread);
                const std::string sShort = sLong.size() < 7 ? sLong : !sSecond.empty() ? sSecond : sLong;
                vIdentity(a, sCode, sShort, sLong, r.wCode);
            } else {
                T_OldNameItem19 r;
                std::memcpy(&r, p, sizeof r);
                const std::string sName = sText(reinterpret_cast<const uint8_t*>(r.szName), sizeof r.szName);
                vIdentity(a, sCode, sName, sName, r.wCode);
            }
            rTable.bAddItemRow(a.data(), false);
        }
    }
    return true;
}

bool C_OCSKernelEntity::bFillFromNameFile(L_XnameCurStatus& rTable) const {
    // The first file that opens is the one read: a damaged ONAME2.STK does
    // not fall back to ONAME.STK.
    for (const char* pszName : {"ONAME2.STK", "ONAME.STK"}) {
        FILE* f = N_Platform::pOpenFile(m_sNameFolder + pszName, "rb");
        if (!f) continue;
        std::vector<uint8_t> v;
        uint8_t ab[4096];
        size_t n;
        while ((n = std::fread(ab, 1, sizeof ab, f)) > 0) v.insert(v.end(), ab, ab + n);
        std::fclose(f);
        return bFillFromImage(v, rTable);
    }
    return false;
}

void C_OCSKernelEntity::vCheckWithNameFile() {
    iBugOut(0, "[C_OCSKernel]檢查CUR檔，start");
    int iAdded = 0, iDeleted = 0;
    auto pNames = std::make_unique<L_XnameCurStatus>();
    if (pNames->InitFirst() && bFillFromNameFile(*pNames) && pNames->InitTable()) {
        std::vector<uint8_t*> vRows = vRowsOf(*m_opCurStatus);
        for (auto it = vRows.rbegin(); it != vRows.rend(); ++it) {
            const uint16_t wCode = wAt16(*it + T_Row::kCodeWord), wKind = wAt16(*it + T_Row::kKindWord);
            if (pNames->pFindRow(dwRowKey(wKind, wCode), false)) continue;
            if (m_opCurStatus->bRemoveRowByCode(sText(*it + T_Row::kCode, 10).c_str())) ++iDeleted;
        }
        // A record the file repeats becomes one row.
        std::vector<std::array<uint8_t, 60>> vNew;
        std::set<uint32_t> setQueued;
        std::vector<uint8_t*> vNames = vRowsOf(*pNames);
        for (auto it = vNames.rbegin(); it != vNames.rend(); ++it) {
            const uint32_t dwKey = dwRowKey(wAt16(*it + T_Row::kKindWord), wAt16(*it + T_Row::kCodeWord));
            if (m_opCurStatus->pFindRow(dwKey, false) || !setQueued.insert(dwKey).second) continue;
            std::array<uint8_t, 60> a;
            std::memcpy(a.data(), *it, 60);
            vNew.push_back(a);
        }
        for (size_t i = 0; i < vNew.size(); ++i)
            if (m_opCurStatus->bAddItemRow(vNew[i].data(), i + 1 == vNew.size())) ++iAdded;
    }
    iBugOut(0, "[C_OCSKernel]檢查CUR檔，共加[%d]商品、共刪[%d]商品，end", iAdded, iDeleted);
}

bool C_OCSKernelEntity::bInitial(const char* pszMode) {
    vModesFromAccess(pszMode, m_iMode, m_iTickMode);
    m_opCurStatus = std::make_unique<L_XnameCurStatus>();
    if (!m_opCurStatus->InitFirst()) return bFail("OCSKernel initial失敗, m_opCurStatus->InitFirst() == false");
    m_opCurStatus->bLoadFile(m_sCurFile);
    if (!m_opCurStatus->InitTable()) return bFail("OCSKernel initial失敗, m_opCurStatus->InitTable() == false");
    vCheckWithNameFile();
    try {
        if (m_oDy.bLoadFile(m_sDyCurFile))
            iBugOut(0, "[OcsKernel] %s Load OK All[%d]AliveSymbol[%d]", m_sDyCurFile.c_str(), m_oDy.iSize(),
                    m_oDy.iCountValid());
        else
            iBugOut(0, "[OcsKernel] %s Load Fail", m_sDyCurFile.c_str());
    } catch (const std::exception&) {
        iBugOut(0, "[OcsKernel] exception DYCUR_OCS.DAT [%s][%d]", __FILE__, __LINE__);
    }
    m_oDyPump.vOpenForwardChannels("", "0x003OCur");
    m_oDyNotices.iOpenListener("0x003OCur");
    m_opPacketShell = std::make_unique<L_PacketShell_Stock>();
    if (!m_opPacketShell->Init()) return bFail("OCSKernel initial失敗, m_opPacketShell->Init() == false");
    vFillOcsHandlers(m_opPacketShell->OCS());
    m_opCurStatusNotifyQueue = std::make_unique<C_NotifyFifo>();
    if (m_iTickMode != 3) {
        m_opTickNotifyQueue = std::make_unique<C_NotifyFifo>();
        m_opTickManager = std::make_unique<NTick::NKernel::C_GenericKernelTickManager>();
        if (!m_opTickManager->bInitial(m_sTickPath, m_iTickMode)) {
            m_opTickManager.reset();
            return bFail("OCSKernel initial失敗, m_opTickManager->bInitial(cpTickPathName, m_iTickMode) == false");
        }
        m_opTickManager->rStore().m_iCacheLimit = kTickCacheLimit;
        // A day file found damaged asks for each emerging stock's day again at
        // the first look at it, as its tick screen asks (the range views of
        // its tick handle).
        m_opTickManager->vSetDayRefill([](const NTick::NKernel::T_OldStockInfoKeysWithNameID& k) {
            T_StockInfoKeys t;
            std::memcpy(t.abyKey, k.abyKey, sizeof k.abyKey);
            vRefillDayByTickHandle(t, nullptr);
        });
    }
    m_opCurStatus->vSetQueues(m_opTickNotifyQueue.get(), nullptr, nullptr, m_opCurStatusNotifyQueue.get(), nullptr);
    m_oClientLogin.iOpenListener("Client登入");
    vLoadTradeDate();
    m_oCurStatusNotice.iOpenBroadcaster("OCSKrnlCToDIRode");
    m_oTickNotice.iOpenBroadcaster("OCSKrnlCToDIRode(Tick)");
    return true;
}

bool C_OCSKernelEntity::bTakesPacket(const uint8_t* p, int32_t n) {
    if (!p || n <= 0) return false;
    switch (p[0]) {
        case '!': case 'p': return true;
        case 'P': return n >= 6 && wAt16(p + 3) == kKind;
        case 'Z': return n == 8;
        default: return false;
    }
}

void C_OCSKernelEntity::vProcessPacket(const uint8_t* p, int32_t n) {
    if (!bTakesPacket(p, n)) return;
    if (p[0] == 'Z') {
        int32_t l;
        std::memcpy(&l, p + 4, 4);
        vSetTradeDate(l);
        return;
    }
    bDecodePacket(p, n);
    vProcessTickNotifyQueue();
}

bool C_OCSKernelEntity::bDecodePacket(const uint8_t* p, int32_t n) {
    if (!m_opCurStatus || !m_opPacketShell || !p || n <= 0 || n > 0xFFFF) return false;
    bool bTaken;
    {
        std::lock_guard<std::recursive_mutex> hold(m_dataLock);
        bTaken = m_opPacketShell->bProcess(m_opCurStatus.get(), p, static_cast<uint16_t>(n));
    }
    vProcessCurStatusNotifyQueue();
    const bool bLogin = bTakeClientLogins(m_oClientLogin);
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (bSaveDueInWindow(m_dwLastSave, m_dwNextSave, dwNow, bLogin)) {
        if (bLogin) iBugOut(0, "Client Login 寫OCS CurrentStatus檔案");
        vSaveStatusFiles();
        m_dwLastSave = dwNow;
        m_dwNextSave = dwNow + kSaveIntervalMs;
    }
    return bTaken;
}

void C_OCSKernelEntity::vProcessCurStatusNotifyQueue() {
    if (!m_opCurStatusNotifyQueue) return;
    uint8_t ab[1024];
    while (!m_opCurStatusNotifyQueue->bEmpty()) {
        if (m_opCurStatusNotifyQueue->iPop(sizeof ab, ab) != 4) continue;
        const uint16_t wCode = wAt16(ab), wKind = wAt16(ab + 2);
        if (wCode == 0 && wKind < 256) continue;
        T_StockInfoKeys k;
        vSetCommodityKey(k, wKind, wCode);
        vNotifyCurStatus(k);
    }
}

void C_OCSKernelEntity::vNotifyCurStatus(const T_StockInfoKeys& tKey) {
    uint8_t ab[15] = {};
    std::memcpy(ab + 4, tKey.abyKey, 11);
    m_oCurStatusNotice.iSend(ab, sizeof ab);
}

void C_OCSKernelEntity::vProcessTickNotifyQueue() {
    if (m_iTickMode == 3 || !m_opTickNotifyQueue || m_opTickNotifyQueue->bEmpty()) return;
    // Ticks are filed under the trade date: until it is known they wait.
    if (m_byMonth == 0 || m_byDay == 0) {
        if (!m_bDateWaitTraced) iBugOut(0, "[C_OCSKernel] 交易日期未知, ticks wait for the trade date");
        m_bDateWaitTraced = true;
        return;
    }
    uint8_t ab[1024];
    const int n = m_opTickNotifyQueue->iPop(sizeof ab, ab);
    // Units too short to hold the flag byte are dropped, not read past.
    if (n < C_StockKernelEntity::kTradeUnitMin || n > static_cast<int>(sizeof ab) || !m_opTickManager) return;
    T_NoticeTick t{};
    if (!bDecodeTradeNotice(ab, static_cast<size_t>(n), true, t)) return;
    NTick::NKernel::T_OldStockInfoKeysWithNameID k{};
    std::memcpy(k.abyKey, t.abyKey, sizeof k.abyKey);
    std::memcpy(k.szID, t.szID, sizeof k.szID);
    k.byMonth = m_byMonth;
    k.byDay = m_byDay;
    if (t.bLive) m_opTickManager->vAddTickA(k, t.dwNumber, t.tTick);
    else m_opTickManager->vAddTickB(k, t.dwNumber, t.tTick);
}

void C_OCSKernelEntity::vProcessDynamicNotices() {
    for (int32_t n = 0; n < kDrainLimit && m_oDyNotices.bHasMessage(); ++n, m_oDyNotices.vPopFront()) {
        const int iSize = m_oDyNotices.iFrontSize();
        T_DyPacketRecord r;
        if (iSize > kDyRecordMax || !r.bParse(m_oDyNotices.pFrontData(), iSize) || r.bFourByteKey() ||
            r.bEightByteKey())
            continue;
        const T_OldNameItem* p = pGetOldNameItem(iFindOldNameRowByCode(r.sGetKeyText().c_str()));
        if (!p || p->wCode == 0) continue;
        T_StockInfoKeys k;
        vSetCommodityKey(k, p->byKind, p->wCode);
        vNotifyCurStatus(k);
    }
}

void C_OCSKernelEntity::vRoutine() {
    m_oDyPump.iDrain(kDrainLimit);
    if (m_iTickMode != 3 && m_opTickManager) m_opTickManager->vFlush();
    vProcessDynamicNotices();
}

void C_OCSKernelEntity::vSaveStatusFiles() {
    if (m_iMode != 1 || !m_opCurStatus || !m_opCurStatus->bReady()) return;
    bSaveRowTableFile(*m_opCurStatus, m_sCurFile);
    try {
        if (!m_oDy.bSaveFile(m_sDyCurFile)) iBugOut(0, "[OcsKernel] DYCUR_OCS.DAT Save Fail");
    } catch (const std::exception&) {
        iBugOut(0, "[OcsKernel] exception DYCUR_OCS [%s][%d]", __FILE__, __LINE__);
    }
}

void C_OCSKernelEntity::vSetTradeDate(int32_t lSeconds) {
    if (lSeconds == m_lTradeDate) return;
    const bool bWasKnown = m_byMonth != 0 && m_byDay != 0;
    m_lTradeDate = lSeconds;
    vTradeMonthDay(lSeconds, m_byMonth, m_byDay);
    if (bWasKnown || m_byMonth == 0 || m_byDay == 0 || m_iTickMode == 3) return;
    while (m_opTickNotifyQueue && !m_opTickNotifyQueue->bEmpty()) vProcessTickNotifyQueue();
}

void C_OCSKernelEntity::vLoadTradeDate() {
    int32_t l = 0;
    if (bReadTradeDateFile(m_sTradeDateFile, l)) vSetTradeDate(l);
}

void C_OCSKernelEntity::vClear(const char* pszReason) {
    if (m_iMode == 2 || !pszReason) return;
    const std::string s(pszReason);
    if (s != "手動清盤" && s != "清盤") return;
    if (m_opCurStatus && m_opCurStatus->bReady()) {
        m_oDy.bClearFlags();
        m_oDy.bClearValues();
        std::lock_guard<std::recursive_mutex> hold(m_dataLock);
        m_opCurStatus->vClear();
    }
    if (m_iTickMode != 3 && m_opTickManager) {
        m_opTickManager->vClear();
        m_opTickManager->vFlush();
    }
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenBroadcaster("需要重新Reload的Kernel");
    static const char kReload[] = "台灣興櫃";
    oReload.iSend(kReload, sizeof kReload);
}

uint8_t* C_OCSKernelEntity::pFindRow(const T_StockInfoKeys& tKey) {
    if (!m_opCurStatus || !m_opCurStatus->bReady() || tKey.bIsNewForm()) return nullptr;
    return m_opCurStatus->pLookUpRow(dwRowKey(tKey.wKind(), tKey.wCode()));
}

N_ApKernel::T_Data* C_OCSKernelEntity::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    std::lock_guard<std::recursive_mutex> hold(m_dataLock);
    uint8_t* pRow = pFindRow(tKey);
    return pRow ? new T_OCSKernel_CurStatusData(pRow, this, m_opCurStatus.get(), &m_oDy) : nullptr;
}

void C_OCSKernelEntity::vGetCommodityList(std::vector<std::pair<uint8_t*, T_StockInfoKeys>>& vList) {
    vList.clear();
    if (!m_opCurStatus || !m_opCurStatus->bReady()) return;
    m_opCurStatus->vForEachRow([&](uint8_t* p) {
        T_StockInfoKeys k;
        vSetCommodityKey(k, wAt16(p + T_Row::kKindWord), wAt16(p + T_Row::kCodeWord));
        vList.emplace_back(p, k);
    });
}

}  // namespace N_ApKernel::N_Kernel
