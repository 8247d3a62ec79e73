#include "decode/FutureCurStatus.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>

L_FutureCurStatus::L_FutureCurStatus() { FutFilter.Init(0); }

L_FutureCurStatus::~L_FutureCurStatus() = default;

bool L_FutureCurStatus::InitFirst() {
    m_bOpened = true;
    return true;
}

bool L_FutureCurStatus::InitTable(int32_t) {
    if (!m_bOpened) return false;
    m_bReady = true;
    return true;
}

L_FutureCurStatus::T_Node* L_FutureCurStatus::pNodeOf(const T_MisQuoteRecord& r) const {
    auto it = m_mByRecord.find(&r);
    return it == m_mByRecord.end() ? nullptr : it->second;
}

T_MisQuoteRecord* L_FutureCurStatus::pFind(uint32_t dwKey) {
    auto it = m_mFutures.find(dwKey);
    if (it == m_mFutures.end()) return nullptr;
    m_sTouched.insert(it->second.get());
    return &it->second->tRecord;
}

L_FutureCurStatus::T_Node* L_FutureCurStatus::pAddNode(uint32_t dwKey) {
    std::unique_ptr<T_Node>& p = m_mFutures[dwKey];
    if (!p) {
        p = std::make_unique<T_Node>();
        p->dwKey = dwKey;
        m_mByRecord[&p->tRecord] = p.get();
        vEncode(*p);
    }
    return p.get();
}

bool L_FutureCurStatus::bAdd(uint32_t dwKey) {
    if (!m_bReady) return false;
    pAddNode(dwKey);
    return true;
}

T_MisQuoteRecord* L_FutureCurStatus::pFindOption(T_MisQuoteRecord& rFuture, int32_t iStrike, uint8_t byCallPut,
                                                 bool bAdd, bool& bCreated) {
    bCreated = false;
    T_Node* f = pNodeOf(rFuture);
    if (!f || f->iStrike != 0) return nullptr;
    auto it = f->mOptions.find({iStrike, byCallPut});
    if (it == f->mOptions.end()) {
        if (!bAdd) return nullptr;
        auto p = std::make_unique<T_Node>();
        p->dwKey = f->dwKey;
        p->iStrike = iStrike;
        p->byCallPut = byCallPut;
        m_mByRecord[&p->tRecord] = p.get();
        vEncode(*p);
        it = f->mOptions.emplace(std::make_pair(iStrike, byCallPut), std::move(p)).first;
        bCreated = true;
    }
    m_sTouched.insert(it->second.get());
    return &it->second->tRecord;
}

int32_t L_FutureCurStatus::iPriceFactor(const T_MisQuoteRecord& r, uint32_t dwKey) {
    return iFuturePriceDivisor(r.byDecimals, static_cast<uint8_t>(dwKey >> 24), 0);
}

void L_FutureCurStatus::vResetDay(T_MisQuoteRecord& r) {
    vResetMisRecordDay(r);
    if (T_Node* n = pNodeOf(r)) m_sTouched.insert(n);
}

void L_FutureCurStatus::vResetOptions(T_MisQuoteRecord& rFuture) {
    T_Node* f = pNodeOf(rFuture);
    if (!f) return;
    for (auto& [series, p] : f->mOptions) {
        if (series == std::make_pair(int32_t{1}, uint8_t{'C'})) continue;
        vResetMisRecordDay(p->tRecord);
        m_sTouched.insert(p.get());
    }
}

void L_FutureCurStatus::vEncode(T_Node& n) {
    // The near/far bytes come from the key mapping, not from the handlers.
    const uint8_t byNearFar = n.abyRow[219], byPrevNear = n.abyRow[220];
    vEncodeFutureRow(n.dwKey, n.iStrike, n.byCallPut, n.tRecord, n.abyRow);
    n.abyRow[219] = byNearFar;
    n.abyRow[220] = byPrevNear;
}

void L_FutureCurStatus::vSyncRows() {
    for (T_Node* n : m_sTouched) vEncode(*n);
    m_sTouched.clear();
}

const uint8_t* L_FutureCurStatus::pFindRow(uint32_t dwKey) const {
    auto it = m_mFutures.find(dwKey);
    return it == m_mFutures.end() ? nullptr : it->second->abyRow;
}

const uint8_t* L_FutureCurStatus::pFindOptionRow(uint32_t dwKey, int32_t iStrike, uint8_t byCallPut) const {
    auto it = m_mFutures.find(dwKey);
    if (it == m_mFutures.end()) return nullptr;
    if (iStrike == 0) return it->second->abyRow;
    auto o = it->second->mOptions.find({iStrike, byCallPut});
    return o == it->second->mOptions.end() ? nullptr : o->second->abyRow;
}

const uint8_t* L_FutureCurStatus::pApplyRow(const uint8_t* pRow, int32_t iLength) {
    if (!m_bReady || !pRow || iLength <= 0) return nullptr;
    uint8_t a[kFutureRowSize] = {};
    std::memcpy(a, pRow, static_cast<size_t>(iLength < kFutureRowSize ? iLength : kFutureRowSize));
    // The second code text mirrors the code when it is empty.
    if (a[286] == 0) std::memcpy(a + 286, a + 192, 11);
    T_Node* f = pAddNode(dwFutureRowKey(a));
    int32_t iStrike;
    std::memcpy(&iStrike, a + 4, 4);
    T_Node* n = f;
    if (iStrike != 0) {
        bool bCreated = false;
        pFindOption(f->tRecord, iStrike, a[8], true, bCreated);
        n = f->mOptions[{iStrike, a[8]}].get();
        m_sTouched.erase(n);
    } else {
        m_sTouched.erase(f);
    }
    std::memcpy(n->abyRow, a, sizeof a);
    vDecodeFutureRow(a, n->tRecord);
    return n->abyRow;
}

uint32_t L_FutureCurStatus::dwSessionKey(uint32_t dwKey, bool bOption) {
    const uint8_t byMonth = bOption ? 0xF2 : (dwKey & 0xFF) ? 0xF1 : 0xF0;
    uint32_t dwMarket = dwKey >> 24;
    if (dwMarket == 0x96) dwMarket = 0x94;
    return byMonth | (dwKey & 0x00FFFF00) | dwMarket << 24;
}

int32_t L_FutureCurStatus::iGetState(uint32_t dwKey, bool bOption, std::array<std::vector<uint8_t>, 3>& av) const {
    for (auto& v : av) v.clear();
    const uint8_t* r = pFindRow(dwSessionKey(dwKey, bOption));
    if (!r) return 0;
    for (size_t i = 0; i < 3; ++i) vReadStateBlock(r + kStateBlockAt[i], av[i]);
    return r[9] & 7;
}

uint8_t L_FutureCurStatus::byGetStatePart(uint32_t dwKey, bool bOption) const {
    const uint8_t* r = pFindRow(dwSessionKey(dwKey, bOption));
    return r ? r[9] : 0;
}

void L_FutureCurStatus::vResetFlags(uint32_t dwKey, bool bKeepOne, bool bResetRecord, bool bResetOptions) {
    auto it = m_mFutures.find(dwKey);
    if (it == m_mFutures.end()) return;
    T_Node& f = *it->second;
    if (bIsSessionMonth(static_cast<uint8_t>(dwKey))) {
        f.tRecord.byStatus &= 0xC0;
        vEncode(f);
        return;
    }
    if (bResetRecord) {
        vResetMisRecordDay(f.tRecord);
        vEncode(f);
    }
    if (f.mOptions.empty()) return;
    const std::pair<int32_t, uint8_t> kKept{1, 'C'};
    if (bKeepOne) {
        auto kept = f.mOptions.find(kKept);
        std::unique_ptr<T_Node> p = kept == f.mOptions.end() ? nullptr : std::move(kept->second);
        if (kept != f.mOptions.end()) f.mOptions.erase(kept);
        for (auto& [series, o] : f.mOptions) vForget(*o);
        f.mOptions.clear();
        if (p) f.mOptions.emplace(kKept, std::move(p));
    } else if (bResetOptions) {
        vResetOptions(f.tRecord);
        vSyncRows();
    }
}

void L_FutureCurStatus::vForget(T_Node& n) {
    for (auto& [series, o] : n.mOptions) vForget(*o);
    m_mByRecord.erase(&n.tRecord);
    m_sTouched.erase(&n);
}

void L_FutureCurStatus::vGetKeys(std::vector<uint32_t>& vKeys) const {
    vKeys.clear();
    vKeys.reserve(m_mFutures.size());
    for (const auto& [k, p] : m_mFutures) vKeys.push_back(k);
}

void L_FutureCurStatus::vGetOptionSeries(uint32_t dwKey, std::vector<std::pair<int32_t, uint8_t>>& vSeries) const {
    vSeries.clear();
    auto it = m_mFutures.find(dwKey);
    if (it == m_mFutures.end()) return;
    vSeries.reserve(it->second->mOptions.size());
    for (const auto& [series, o] : it->second->mOptions) vSeries.push_back(series);
}

void L_FutureCurStatus::vClear() {
    m_mFutures.clear();
    m_mByRecord.clear();
    m_sTouched.clear();
}

bool L_FutureCurStatus::bRemove(uint32_t dwKey) {
    auto it = m_mFutures.find(dwKey);
    if (it == m_mFutures.end()) return false;
    vForget(*it->second);
    m_mFutures.erase(it);
    return true;
}

bool L_FutureCurStatus::bSave(const std::string& sPath) const {
    if (!m_bReady) return false;
    std::string b(static_cast<size_t>(kFutureRowSize), '\0');
    uint32_t dwCount = 0;
    auto put = [&](const uint8_t* r) {
        b.append(reinterpret_cast<const char*>(r), static_cast<size_t>(kFutureRowSize));
        ++dwCount;
    };
    for (const auto& [k, f] : m_mFutures) {
        if (bIsPlaceholderRow(f->abyRow)) continue;
        put(f->abyRow);
        for (const auto& [series, o] : f->mOptions) put(o->abyRow);
    }
    const T_FutureFileHeader h{1, 9, static_cast<uint32_t>(kFutureRowSize), dwCount};
    std::memcpy(b.data(), &h, sizeof h);
    if (!bWriteFileAtomic(sPath, b)) {
        iBugOut(0, "[FutureCurStatus] 寫入失敗[%s]", sPath.c_str());
        return false;
    }
    return true;
}

bool L_FutureCurStatus::bLoad(const std::string& sPath, bool bDropPlaceholders) {
    FILE* f = N_Platform::pOpenFile(sPath, "rb");
    if (!f) return false;
    if (!m_bReady && !InitTable(32)) {
        std::fclose(f);
        return false;
    }
    T_FutureFileHeader h{};
    uint8_t aHead[sizeof h];
    bool bOk = std::fread(aHead, 1, sizeof aHead, f) == sizeof aHead;
    if (bOk) std::memcpy(&h, aHead, sizeof h);
    const size_t uSize = h.dwSize;
    if (!bOk || uSize < sizeof h || uSize > 65536) {
        std::fclose(f);
        iBugOut(0, "[FutureCurStatus] 檔頭錯誤[%s]", sPath.c_str());
        return false;
    }
    const int64_t llNeed = static_cast<int64_t>(uSize) * (static_cast<int64_t>(h.dwCount) + 1);
    if (lFileLength(sPath) < llNeed) {
        std::fclose(f);
        iBugOut(0, "[FutureCurStatus] 檔案長度不足[%s] 記錄數[%u]", sPath.c_str(), h.dwCount);
        return false;
    }
    std::vector<uint8_t> v(uSize);
    std::fseek(f, static_cast<long>(uSize), SEEK_SET);
    std::vector<uint32_t> vPlaceholders;
    for (uint32_t i = 0; i < h.dwCount; ++i) {
        if (std::fread(v.data(), 1, uSize, f) != uSize) {
            bOk = false;
            break;
        }
        const int32_t n = static_cast<int32_t>(uSize < static_cast<size_t>(kFutureRowSize) ? uSize : kFutureRowSize);
        int32_t iStrike = 0;
        if (n >= 8) std::memcpy(&iStrike, v.data() + 4, 4);
        if (bDropPlaceholders && iStrike == 0 && n == kFutureRowSize && bIsPlaceholderRow(v.data())) {
            vPlaceholders.push_back(dwFutureRowKey(v.data()));
            continue;
        }
        pApplyRow(v.data(), n);
    }
    std::fclose(f);
    for (uint32_t k : vPlaceholders) bRemove(k);
    if (!bOk) iBugOut(0, "[FutureCurStatus] 讀取中斷[%s] 已讀[%d]筆", sPath.c_str(), iCount());
    return bOk;
}

int32_t iFuturePriceDivisor(uint8_t byFlags, uint8_t byMarket, int32_t iPriceType) {
    if (byFlags & 0x08) {
        const int32_t iDecimals = byFlags & 7;
        if (iDecimals > 2) return 1;
        return iDecimals == 0 ? 100 : iDecimals == 1 ? 10 : 1;
    }
    if (byMarket == 0x94 && (iPriceType == 0 || iPriceType == 3 || iPriceType == 9)) return 100;
    return iPriceType == 2 ? 10 : 1;
}
