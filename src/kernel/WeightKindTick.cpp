#include "kernel/WeightKindTick.h"

#include "foundation/BugOut.h"

#include <cstring>

namespace N_APKernel::N_Interface_Tick {

namespace {

struct T_Row {
    int iId;
    const char* pszName;
    int iQuery;
    int iPart;
};

using W = C_WeightKindTick;
constexpr T_Row kRows[] = {
    {1, "名稱", 0, W::P_NONE},           {2, "代碼", 0, W::P_NONE},
    {4, "時間", 2, W::P_TIME},           {5, "委買價", 2, W::P_BID},
    {6, "委賣價", 2, W::P_ASK},          {7, "成交價", 2, W::P_VALUE},
    {10, "量的時間", 3, W::P_TIME},      {11, "成交量", 3, W::P_VALUE},
    {12, "總成交張數", 3, W::P_TOTAL},   {15, "成張的時間", 4, W::P_TIME},
    {16, "成交張數", 4, W::P_VALUE},     {19, "成筆的時間", 5, W::P_TIME},
    {20, "成交筆數", 5, W::P_VALUE},     {23, "買張的時間", 6, W::P_TIME},
    {24, "委買張數", 6, W::P_VALUE},     {27, "買筆的時間", 8, W::P_TIME},
    {28, "委買筆數", 8, W::P_VALUE},     {31, "賣張的時間", 7, W::P_TIME},
    {32, "委賣張數", 7, W::P_VALUE},     {35, "賣筆的時間", 9, W::P_TIME},
    {36, "委賣筆數", 9, W::P_VALUE},     {39, "漲停買張的時間", 10, W::P_TIME},
    {40, "漲停委買張數", 10, W::P_VALUE}, {43, "漲停買筆的時間", 12, W::P_TIME},
    {44, "漲停委買筆數", 12, W::P_VALUE}, {47, "漲停賣張的時間", 11, W::P_TIME},
    {48, "漲停委賣張數", 11, W::P_VALUE}, {51, "漲停賣筆的時間", 13, W::P_TIME},
    {52, "漲停委賣筆數", 13, W::P_VALUE}, {55, "跌停買張的時間", 14, W::P_TIME},
    {56, "跌停委買張數", 14, W::P_VALUE}, {59, "跌停買筆的時間", 16, W::P_TIME},
    {60, "跌停委買筆數", 16, W::P_VALUE}, {63, "跌停賣張的時間", 15, W::P_TIME},
    {64, "跌停委賣張數", 15, W::P_VALUE}, {67, "跌停賣筆的時間", 17, W::P_TIME},
    {68, "跌停委賣筆數", 17, W::P_VALUE},
};

constexpr int kReferenceAsk = 9999;
constexpr int kPriceId = 7;
constexpr int32_t kOpeningTime = 32400;  // 09:00

}  // namespace

C_WeightKindTick::C_WeightKindTick(N_APKernel::N_Interface::I_CurStatus* pCur, const void* pIdentity,
                                   I_KernelRecordLink* pLink)
    : m_pIdentity(new T_WeightKindNameID), m_pCur(pCur), m_pLink(pLink) {
    if (m_pCur) m_iReference = m_pCur->iGetInt32(m_pCur->iGetIdByName("參考價"));
    if (m_pIdentity) vSetWeightKindIdentity(*m_pIdentity, pIdentity);
    for (const T_Row& r : kRows) m_mNames[r.pszName] = r.iId;
    m_vExtraCodes = {"M_010300", "M_020300"};
}

C_WeightKindTick::~C_WeightKindTick() {
    m_vExtraCodes.clear();
    m_sBatch.clear();
    m_mReaders.clear();
    m_mNames.clear();
}

C_WeightKindTick::T_Field C_WeightKindTick::tClassify(int iId) {
    T_Field f;
    if (iId >= 1 && iId <= kMaxId)
        for (const T_Row& r : kRows)
            if (r.iId == iId) f = {r.iQuery, r.iPart};
    return f;
}

int C_WeightKindTick::iGetIdByName(const std::string& sName) {
    auto it = m_mNames.find(sName);
    return it == m_mNames.end() ? -1 : it->second;
}

C_TickValueReader* C_WeightKindTick::pReaderOf(int iId) {
    const T_Field f = tClassify(iId);
    I_KernelRecordLink* pLink = m_pLink ? m_pLink : pKernelRecordLink();
    if (f.iQuery == 0 || !pLink || !m_pIdentity) return nullptr;
    auto it = m_mReaders.find(f.iQuery);
    if (it != m_mReaders.end()) return it->second.get();
    T_ReaderQuery q;
    T_StockInfoKeys tKey;
    vWeightKindBinding(*m_pIdentity, f.iQuery, tKey, q);
    auto p = std::make_unique<C_TickValueReader>();
    if (!p->bSetKey(&tKey, &q, pLink)) return nullptr;  // tried again on the next use
    return (m_mReaders[f.iQuery] = std::move(p)).get();
}

C_TickValueReader* C_WeightKindTick::pLoadedReaderOf(int iId) {
    C_TickValueReader* p = pReaderOf(iId);
    if (!p) return nullptr;
    if (m_bBatching && m_sBatch.count(p)) return p;
    p->rSelection().vLoad(0, 0, 0);
    if (m_bBatching) m_sBatch.insert(p);
    return p;
}

bool C_WeightKindTick::bHasOpeningRow(C_TickValueReader& r) {
    return r.rSelection().iCount() > 0 && bIsExtraRowCode(r.sGetCode());
}

void C_WeightKindTick::vAfterRead(C_TickValueReader& r) {
    if (!m_bBatching) r.rSelection().vClear();
}

int C_WeightKindTick::iGetValue(int iId) {
    if (iId == -1) return 0;
    const T_Field f = tClassify(iId);
    C_TickValueReader* p = pLoadedReaderOf(iId);
    if (!p) return 0;
    C_TickSelection& rSel = p->rSelection();
    const int n = rSel.iCount();
    const int iPos = bHasOpeningRow(*p) ? m_iRow - 1 : m_iRow;
    int32_t v = 0;
    if (iPos >= n) {
        v = 0;
    } else if (iPos >= 0) {
        std::memcpy(&v, rSel.pTickAt(iPos) + 4 * f.iPart, 4);
    } else if (f.iPart == P_TIME) {
        v = kOpeningTime;
    } else if (iId == kPriceId) {
        v = m_iReference;
    }
    vAfterRead(*p);
    return v;
}

int C_WeightKindTick::iGetCount(int iId) {
    if (iId == -1) return 0;
    C_TickValueReader* p = pLoadedReaderOf(iId);
    if (!p) return 0;
    const int n = p->rSelection().iCount() + (bHasOpeningRow(*p) ? 1 : 0);
    vAfterRead(*p);
    return n;
}

std::string C_WeightKindTick::sGetText(int iId) {
    if (!m_pIdentity) return {};
    if (iId == 1) return m_pIdentity->szName;
    if (iId == 2) return m_pIdentity->szId;
    return {};
}

bool C_WeightKindTick::bIsChanged(int iId) {
    if (iId == kReferenceAsk) {
        if (!m_pCur) return false;
        const int iRef = m_pCur->iGetIdByName("參考價");
        if (!m_pCur->bIsChanged(iRef)) return false;
        m_iReference = m_pCur->iGetInt32(iRef);
        return true;
    }
    C_TickValueReader* p = pReaderOf(iId);
    return p && p->rSelection().bHasChanged();
}

bool C_WeightKindTick::bIsStreamChanged(int iId) {
    C_TickValueReader* p = pReaderOf(iId);
    return p && p->bStreamChanged();
}

void C_WeightKindTick::vBeginBatch() {
    if (m_bBatching) return;
    m_sBatch.clear();
    m_bBatching = true;
}

void C_WeightKindTick::vEndBatch() {
    if (!m_bBatching) return;
    for (C_TickValueReader* p : m_sBatch) p->rSelection().vClear();
    m_sBatch.clear();
    m_bBatching = false;
}

void C_WeightKindTick::vGetReaders(std::map<int, C_TickValueReader*>& mReaders) {
    for (auto& [iQuery, p] : m_mReaders) mReaders[iQuery] = p.get();
}

void C_WeightKindTick::vDump() {
    if (!m_pIdentity) return;
    for (const auto& [sName, iId] : m_mNames) {
        auto it = m_mReaders.find(tClassify(iId).iQuery);
        if (it == m_mReaders.end() || it->second->sGetCode().empty()) continue;
        iBugOut(0, "[%s][%s] 欄位[%s] 型態[%s]", m_pIdentity->szId, m_pIdentity->szName, sName.c_str(),
                iId == 1 || iId == 2 ? "E_STRING" : "E_INT32");
    }
}

bool C_WeightKindTick::bIsExtraRowCode(const std::string& sCode) {
    for (const std::string& s : m_vExtraCodes)
        if (s == sCode) return true;
    return false;
}

}  // namespace N_APKernel::N_Interface_Tick
