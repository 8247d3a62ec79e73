#include "markets/futures/RouteIndexKernelEntity.h"

#include "decode/NameTableRecords.h"
#include "decode/SecondsCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "foundation/DataLink.h"
#include "foundation/DyTableDataFileIO.h"
#include "kernel/DyFieldNames.h"
#include "kernel/DyPacketRecord.h"
#include "platform/Big5.h"
#include "platform/Clock.h"

#include <cstring>
#include <strings.h>

namespace N_ApKernel::N_Kernel {

namespace {

constexpr const char* kSourceFile = "APKernel/RIKernel";
constexpr const char* kDyFile = "DYCUR_TFE.DAT";
constexpr const char* kOpenCloseFile = "FUT_OCT2.DAT";
constexpr const char* kFilterFiles[3] = {nullptr, "Fut_Fil3.dat", "Fut_Fil1.dat"};
constexpr uint8_t kTaifexKind = 148;

bool bFail(const char* pszWhat) {
    iBugOut(0, "RouteIndexKernel initial失敗, %s", pszWhat);
    return false;
}

T_StockInfoKeys tKeyOf(uint32_t dwKey) {
    T_StockInfoKeys k;
    k.abyKey[0] = static_cast<uint8_t>(dwKey);
    k.abyKey[1] = static_cast<uint8_t>(dwKey >> 8);
    k.abyKey[2] = static_cast<uint8_t>(dwKey >> 16);
    k.abyKey[3] = static_cast<uint8_t>(dwKey >> 24);
    return k;
}

uint32_t dwKeyOf(const T_StockInfoKeys& k) {
    return static_cast<uint32_t>(k.abyKey[0]) | static_cast<uint32_t>(k.abyKey[1]) << 8 |
           static_cast<uint32_t>(k.abyKey[2]) << 16 | static_cast<uint32_t>(k.abyKey[3]) << 24;
}

bool bPseudo(uint8_t byMonth) { return byMonth == kNearPseudoMonth || byMonth == kFarPseudoMonth; }

}  // namespace

C_RouteIndexKernelEntity::C_RouteIndexKernelEntity(int32_t iCurStatusMode, int32_t iTickMode)
    : m_iCurStatusMode(iCurStatusMode == 0 || iCurStatusMode == 1 ? iCurStatusMode : CUR_STATUS_MODE_NOT_USE),
      m_iTickMode(iTickMode >= 0 && iTickMode <= 2 ? iTickMode : NTick::NKernel::TICKMODE_NONE) {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE) m_iTickMode = NTick::NKernel::TICKMODE_NONE;
}

C_RouteIndexKernelEntity::~C_RouteIndexKernelEntity() {
    vSaveCurStatus();
    if (m_opTickManager) m_opTickManager->vFlush();
    if (m_opFutBuySellTickManager) m_opFutBuySellTickManager->vFlush();
    m_oMarketState.vClose();
    m_oOrderCounts.vClose();
    m_oFileNotify.vClose();
}

std::string C_RouteIndexKernelEntity::sPathOf(const char* pszName) const { return m_sFolder + pszName; }

bool C_RouteIndexKernelEntity::bInitial(const char* pszCurStatusFile, const char* pszTickPath) {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE) return bFail("m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE");
    try {
        if (m_oDyTable.bLoadFile(kDyFile))
            iBugOut(0, "[RIKernel] Load CurrentStatus OK All[%d]AliveSymbol[%d]", m_oDyTable.iSize(),
                    m_oDyTable.iCountValid());
        else
            iBugOut(0, "[RIKernel] Load CurrentStatus fail [%s]", kDyFile);
    } catch (...) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", "期貨與國際金融", kSourceFile, __LINE__);
    }
    m_sCurStatusFile = pszCurStatusFile ? pszCurStatusFile : "";
    const size_t uCut = N_Platform::uBig5FindLast(m_sCurStatusFile, '\\');
    m_sFolder = uCut == std::string::npos ? "" : m_sCurStatusFile.substr(0, uCut + 1);
    m_sTickPath = pszTickPath ? pszTickPath : "";

    m_opCurStatus = std::make_unique<L_FutureCurStatus>();
    if (!m_opCurStatus->InitFirst()) return bFail("m_opCurStatus->InitFirst() == false");
    if (!m_sCurStatusFile.empty() && !m_opCurStatus->bLoad(m_sCurStatusFile, false))
        iBugOut(0, "[RIKernel] 讀取[%s]失敗或無檔, 已讀[%d]筆", m_sCurStatusFile.c_str(), m_opCurStatus->iCount());
    if (!m_opCurStatus->InitTable()) return bFail("m_opCurStatus->InitTable() == false");
    vInitialFlagTable();
    // The store's own filter goes: the packets choose what it keeps.
    m_opCurStatus->FutFilter.vRemoveTable();

    m_opPacketShell = std::make_unique<L_PacketShell_MIS>();
    m_opPacketShell->bSetOption("OrdTickNotify=TFE委買賣量");
    m_oOrderCounts.iOpenListener("TFE委買賣量");
    if (!m_opPacketShell->Init()) return bFail("m_opPacketShell->Init() == false");

    m_opCurStatus->vSetNoticeQueues(&m_vCurStatusQueue, nullptr);
    if (m_iTickMode != NTick::NKernel::TICKMODE_NONE) {
        m_bTickQueue = true;
        m_opCurStatus->vSetNoticeQueues(&m_vCurStatusQueue, &m_vTickQueue);
        m_opTickManager = std::make_unique<C_TickManager>();
        iBugOut(0, "RI bInitial m_opTickManager[%s]", m_sTickPath.c_str());
        if (!m_opTickManager->bInitial(m_sTickPath, m_iTickMode))
            return bFail("m_opTickManager->bInitial(m_caTickPath, m_iTickMode) == false");
        m_opTickManager->rStore().m_iCacheLimit = 600;
        m_opFutBuySellTickManager = std::make_unique<C_BuySellTickManager>();
        if (!m_opFutBuySellTickManager->bInitial(m_sTickPath, m_iTickMode))
            return bFail("m_opFutBuySellTickManager->bInitial(m_caTickPath, m_iTickMode) == false");
        m_opFutBuySellTickManager->rStore().m_iCacheLimit = 600;
    }

    m_opFutOpenCloseTable = std::make_unique<L_FutOpenCloseTable>();
    if (!m_opFutOpenCloseTable->bLoad(sPathOf(kOpenCloseFile)))
        iBugOut(0, "[RIKernel] 開收盤時間表[%s]讀不到", sPathOf(kOpenCloseFile).c_str());

    m_aFilters[0].Init(3);
    m_aFilters[0].RouteEnable(kTaifexKind, 0xFFFF, 0xFF, "", "");
    for (int i = 1; i < 3; ++i) vLoadFilter(i);

    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_bSaveTimer = true;
    m_dwSaveDue = dwNow + kSaveIntervalMs;
    m_dwMappingStart = dwNow;

    vLoadNameTable();
    if (m_pMapping) {
        m_pMapping->vRebuild(*m_opCurStatus);
        m_bMappingDirty = false;
    } else {
        iBugOut(0, "[RIKernel] not attached: near/far month mapping (近月/遠月代碼查無資料)");
    }
    if (!m_pNotices) iBugOut(0, "[RIKernel] not attached: futures change notices (報價變動與TICK不送出)");

    m_oFileNotify.iOpenListener("與TS連線後異動的檔案");
    m_opDyService = std::make_unique<C_PacketShellService_0x941>(m_oDyTable);
    m_opDyService->bOpenNotifyChannel("CurStatusNotify=0x0941Cur");
    m_oMarketState.iOpenListener("0x0941Cur");
    iBugOut(0, "RouteIndexKernel initial OK");
    return true;
}

void C_RouteIndexKernelEntity::vLoadFilter(int i) {
    L_FutureFilter& f = m_aFilters[i];
    iBugOut(0, "[RIKernel] 讀[%s]檔", kFilterFiles[i]);
    f.Init(3);
    W_DataLink list;
    if (!W_DyTableDataFileIO::bRead(sPathOf(kFilterFiles[i]), list)) return;
    for (W_DataNode* n = list.pTail(); n; n = n->pPrev) {
        if (n->iLength < static_cast<int32_t>(sizeof(T_FutureFilterEntry))) continue;
        T_FutureFilterEntry e;
        std::memcpy(&e, n->pBlock, sizeof e);
        e.szSymbol[sizeof e.szSymbol - 1] = 0;
        e.szName[sizeof e.szName - 1] = 0;
        f.RouteEnable(e.byMarket, e.wCode, e.byMonth, e.szSymbol, e.szName);
    }
}

void C_RouteIndexKernelEntity::vLoadNameTable() {
    // The futures rows of the name table the program loaded (XNAME8.STK,
    // else XNAME7.STK); without any, the exchange's usual products.
    m_vNameTable.clear();
    if (const C_StockNameTable* t = pGetStockNameTable()) {
        for (int32_t i = 0; i < t->iStockCount(); ++i) {
            const T_StockNameRecord* r = t->pGetRecord(i);
            if (!r || r->byKind < 0x80) continue;
            T_FutureNameRow n{};
            n.byKind = r->byKind;
            n.wCode = r->wCode;
            std::strncpy(n.szCode, r->szCode, sizeof r->szCode < sizeof n.szCode ? sizeof r->szCode : sizeof n.szCode);
            n.szCode[sizeof n.szCode - 1] = 0;
            m_vNameTable.push_back(n);
        }
    }
    if (!m_vNameTable.empty()) return;
    static const struct {
        uint8_t byKind;
        uint16_t wCode;
        const char* pszCode;
    } kBuiltIn[] = {{138, 15, "9000"}, {138, 16, "9001"}, {148, 0, "7000"},  {148, 1, "7001"},  {148, 2, "7002"},
                    {148, 3, "7003"},  {148, 9, "7004"},  {148, 10, "7005"}, {148, 11, "7006"}, {148, 78, "7007"},
                    {148, 79, "7008"}, {148, 8, "7009"},  {148, 81, "7010"}, {148, 82, "7011"}};
    for (const auto& b : kBuiltIn) {
        T_FutureNameRow n{};
        n.byKind = b.byKind;
        n.wCode = b.wCode;
        std::strncpy(n.szCode, b.pszCode, sizeof n.szCode - 1);
        m_vNameTable.push_back(n);
    }
}

void C_RouteIndexKernelEntity::vTradeDatePacket(const uint8_t* p, int32_t iLength) {
    if (!p || iLength != 8 || p[0] != 'Z') return;
    int32_t iDate;
    std::memcpy(&iDate, p + 4, 4);
    if (iDate == m_iTradeDate) return;
    m_iTradeDate = iDate;
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(iDate, d, t);
    const int32_t iYearDigit = d.iYear % 10;
    if (iYearDigit < 0 || d.byMonth < 1 || d.byMonth > 12 || d.byDay < 1 || d.byDay > 31) return;
    m_aiToday[0] = iYearDigit;
    m_aiToday[1] = d.byMonth;
    m_aiToday[2] = d.byDay;
    ++m_iTodayChanges;
    if (m_pMapping) m_pMapping->vSetToday(iYearDigit, d.byMonth, d.byDay);
    m_bMappingDirty = true;
}

void C_RouteIndexKernelEntity::vGetToday(int32_t& iYearDigit, int32_t& iMonth, int32_t& iDay) const {
    iYearDigit = m_aiToday[0];
    iMonth = m_aiToday[1];
    iDay = m_aiToday[2];
}

bool C_RouteIndexKernelEntity::bSaveDue(uint32_t dwNow, uint32_t dwDue) {
    if (dwNow >= dwDue) return true;
    return (dwDue & 0xF0000000u) == 0xF0000000u && (dwNow & 0xF0000000u) == 0;
}

bool C_RouteIndexKernelEntity::bPacketHandler(const uint8_t* p, int32_t iLength) {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || !m_opCurStatus || !m_opPacketShell) return false;
    const bool bTaken = m_opPacketShell->bProcess(m_opCurStatus.get(), p, iLength);
    if (!bTaken) {
        if (iLength > 1 && p[0] == '|' && m_opFutOpenCloseTable) m_opFutOpenCloseTable->bApply(p + 1, iLength - 1);
    } else {
        vDrainNotices();
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (m_bSaveTimer && bSaveDue(dwNow, m_dwSaveDue)) {
            vSaveCurStatus();
            m_dwSaveDue = dwNow + kSaveIntervalMs;
        }
    }
    // Ticks: to the tick side when one is installed.
    for (const T_MisTickNotice& n : m_vTickQueue)
        if (m_pNotices) m_pNotices->vTick(n);
    m_vTickQueue.clear();
    // The order buy/sell records are read by the tick side; unread they go.
    for (int i = 0; i < kRoutineDrainLimit && m_oOrderCounts.bHasMessage(); ++i) m_oOrderCounts.vPopFront();
    return bTaken;
}

void C_RouteIndexKernelEntity::vInitialFlagTable() {
    m_mFlagIndex.clear();
    m_vFlags.clear();
    std::vector<uint32_t> v;
    m_opCurStatus->vGetKeys(v);
    for (uint32_t k : v) vMarkFlag(k);
}

void C_RouteIndexKernelEntity::vMarkFlag(uint32_t dwKey) {
    auto [it, bNew] = m_mFlagIndex.emplace(dwKey, static_cast<int32_t>(m_vFlags.size()));
    if (bNew) m_vFlags.push_back(true);
    else m_vFlags[static_cast<size_t>(it->second)] = true;
}

int32_t C_RouteIndexKernelEntity::iGetFlagIndex(const T_StockInfoKeys& tKey) const {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE) return 0;
    auto it = m_mFlagIndex.find(dwKeyOf(tKey));
    return it == m_mFlagIndex.end() ? 0 : it->second;
}

bool C_RouteIndexKernelEntity::bTestFlag(int32_t iIndex) const {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || iIndex < 0) return false;
    return static_cast<size_t>(iIndex) < m_vFlags.size() && m_vFlags[static_cast<size_t>(iIndex)];
}

void C_RouteIndexKernelEntity::vDrainNotices() {
    for (const T_MisChangeNotice& n : m_vCurStatusQueue) {
        const T_StockInfoKeys k = tKeyOf(n.dwKey);
        vMarkFlag(n.dwKey);
        const uint8_t* r = m_opCurStatus->pFindRow(n.dwKey);
        if (r && std::memcmp(r + 180, kPlaceholderId, 6) == 0) m_bMappingDirty = true;
        if (m_pNotices) m_pNotices->vCurStatusChanged(k, r);
    }
    m_vCurStatusQueue.clear();
}

void C_RouteIndexKernelEntity::vRoutine() {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || !m_opCurStatus) return;
    try {
        if (m_oFileNotify.bHasMessage()) {
            const std::string s(reinterpret_cast<const char*>(m_oFileNotify.pFrontData()),
                                strnlen(reinterpret_cast<const char*>(m_oFileNotify.pFrontData()),
                                        static_cast<size_t>(m_oFileNotify.iFrontSize())));
            for (int i = 1; i < 3; ++i)
                if (strcasecmp(s.c_str(), kFilterFiles[i]) == 0) vLoadFilter(i);
            m_oFileNotify.vPopFront();
        }
        if (m_opDyService) m_opDyService->iDrain(kRoutineDrainLimit);
        for (int i = 0; i < kRoutineDrainLimit && m_oMarketState.bHasMessage(); ++i) {
            vMarketState(m_oMarketState.pFrontData(), m_oMarketState.iFrontSize());
            m_oMarketState.vPopFront();
        }
        if (m_opCurStatus->iCount() != m_iSeenCount) {
            m_iSeenCount = m_opCurStatus->iCount();
            m_bMappingDirty = true;
        }
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (dwNow - m_dwMappingStart > kMappingWindowMs) {
            if (m_bMappingDirty && m_pMapping) m_pMapping->vRebuild(*m_opCurStatus);
            m_bMappingDirty = false;
            m_dwMappingStart = dwNow;
        }
        if (m_opTickManager) m_opTickManager->vFlush();
        if (m_opFutBuySellTickManager) m_opFutBuySellTickManager->vFlush();
    } catch (...) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", "期貨與國際金融", kSourceFile, __LINE__);
    }
}

void C_RouteIndexKernelEntity::vMarketState(const uint8_t* p, int32_t iLength) {
    if (!p || iLength <= 0 || iLength > 1024) return;
    T_DyPacketRecord r;
    if (!r.bParse(p, iLength) || r.iGetId() != 0x941 || !r.bFourByteKey()) return;
    static const int32_t kState = iDyFieldId("市場狀態");
    for (const T_DyPacketValue& v : r.vGetValues()) {
        if (v.iFieldId != kState) continue;
        iBugOut(0, "進入試撮合狀態");
        const uint32_t dwKey = r.dwGetKey4();
        if ((dwKey & 0xFF) != 0) continue;
        std::vector<uint32_t> vKeys;
        m_opCurStatus->vGetKeys(vKeys);
        for (uint32_t k : vKeys) {
            if ((k & 0xFFFFFF00u) != (dwKey & 0xFFFFFF00u)) continue;
            vMarkFlag(k);
            if (m_pNotices) m_pNotices->vCurStatusChanged(tKeyOf(k), m_opCurStatus->pFindRow(k));
        }
    }
}

void C_RouteIndexKernelEntity::vSaveCurStatus() {
    if (m_iCurStatusMode != CUR_STATUS_MODE_WRITE || !m_opCurStatus || !m_opCurStatus->bReady()) return;
    if (!m_oDyTable.bSaveFile(sPathOf(kDyFile))) iBugOut(0, "[RIKernel] Save CurrentStatus fail [%s]", kDyFile);
    if (!m_sCurStatusFile.empty() && !m_opCurStatus->bSave(m_sCurStatusFile))
        iBugOut(0, "[RIKernel] Save CurrentStatus fail [%s]", m_sCurStatusFile.c_str());
}

bool C_RouteIndexKernelEntity::bIsValidRow(const uint8_t* r) {
    if (!r) return false;
    if (std::memcmp(r + 180, kPlaceholderId, 6) == 0 && r[186] == 0) return false;
    return r[192] != 0 || r[203] != 0;
}

bool C_RouteIndexKernelEntity::bMapNearFarKey(const T_StockInfoKeys& tKey, bool bBefore, T_StockInfoKeys& tOut) const {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || !bPseudo(tKey.abyKey[0]) || !m_pMapping) return false;
    return m_pMapping->bMap(tKey, bBefore, tOut);
}

const uint8_t* C_RouteIndexKernelEntity::pGetCurStatus(const T_StockInfoKeys& tKey) const {
    if (m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE || !m_opCurStatus) return nullptr;
    T_StockInfoKeys k = tKey;
    if (bPseudo(tKey.abyKey[0]) && !bMapNearFarKey(tKey, false, k)) return nullptr;
    const uint8_t* r = m_opCurStatus->pFindRow(dwKeyOf(k));
    return bIsValidRow(r) ? r : nullptr;
}

bool C_RouteIndexKernelEntity::bIsValidKey(const T_StockInfoKeys& tKey) const {
    if (!m_opCurStatus || tKey.abyKey[3] == 0 || tKey.dwValue4() != 0) return false;
    return m_opCurStatus->FutFilter.bAccept(dwKeyOf(tKey));
}

void C_RouteIndexKernelEntity::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys) const {
    if (!m_opCurStatus) return;
    std::vector<uint32_t> v;
    m_opCurStatus->vGetKeys(v);
    for (uint32_t k : v)
        if (!bIsSessionMonth(static_cast<uint8_t>(k)) && bIsValidRow(m_opCurStatus->pFindRow(k)))
            vKeys.push_back(tKeyOf(k));
}

void C_RouteIndexKernelEntity::vShowAll() const {
    if (!m_opCurStatus) return;
    std::vector<uint32_t> v;
    m_opCurStatus->vGetKeys(v);
    for (uint32_t k : v) {
        const uint8_t* r = m_opCurStatus->pFindRow(k);
        if (r[3] < 128 || r[3] > 160) continue;
        int32_t iPrice, iReference;
        std::memcpy(&iPrice, r + 38, 4);
        std::memcpy(&iReference, r + 30, 4);
        iBugOut(0, "[RIKernel] %02X/%04X/%02X [%.11s][%.16s][%.7s] 成交[%d] 參考[%d]", r[3], r[1] | r[2] << 8, r[0],
                reinterpret_cast<const char*>(r + 192), reinterpret_cast<const char*>(r + 203),
                reinterpret_cast<const char*>(r + 180), iPrice, iReference);
    }
    m_oDyTable.vShowAll();
}

}  // namespace N_ApKernel::N_Kernel
