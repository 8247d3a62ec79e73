// The chip thread's margin job (the stocks' margin ring files) and its
// lending and day-trade job (the newest day of the lending store).
#include "markets/index/ChipAnalysisThread.h"

#include "history/HisPath.h"
#include "history/RingFileFormat.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>

namespace N_ApKernel {

namespace {

constexpr long kHeader = sizeof(T_OIHeader);
constexpr long kRecord = sizeof(T_OIRecord);

// The offsets the job reads of a 62-byte record.
constexpr size_t kLimitAt = 6, kMarginAt = 26, kShortAt = 46;

uint32_t uAt(const uint8_t* p, size_t i) {
    uint32_t u;
    std::memcpy(&u, p + i, 4);
    return u;
}

double dRatio(uint32_t a, uint32_t b) { return b != 0 ? static_cast<double>(a) / b * 100 : 0.0; }

}  // namespace

bool C_ChipAnalysisThread::bReadMarginFile(const std::string& sCode, std::vector<T_ChipMarginRecord>& v) {
    v.clear();
    if (!KIV::bHisSafeName(sCode)) return false;
    FILE* f = N_Platform::pOpenFile("YLOAN\\" + sCode + ".TOI", "rb");
    if (!f) return false;
    std::vector<uint8_t> vBytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long len = std::ftell(f);
        if (len >= kHeader + kRecord && (len - kHeader) % kRecord == 0) {
            vBytes.resize(static_cast<size_t>(len));
            std::rewind(f);
            if (std::fread(vBytes.data(), 1, vBytes.size(), f) != vBytes.size()) vBytes.clear();
        }
    }
    std::fclose(f);
    if (vBytes.empty()) return false;
    const int n = static_cast<int>((vBytes.size() - kHeader) / kRecord);
    T_OIHeader h;
    std::memcpy(&h, vBytes.data(), sizeof h);
    // A full ring runs from its head: the slot the next day overwrites holds
    // the oldest record, so file order alone would take an old day for the newest.
    const int iHead = h.sHead > 0 && h.sHead < n ? h.sHead : 0;
    for (int k = 0; k < n; ++k) {
        const uint8_t* p = vBytes.data() + kHeader + static_cast<size_t>((iHead + k) % n) * kRecord;
        v.push_back({uAt(p, kLimitAt), uAt(p, kMarginAt), uAt(p, kShortAt)});
    }
    return true;
}

void C_ChipAnalysisThread::vCalcMargin(const std::string& sCode, std::map<std::string, T_ChipMarginStat>& m,
                                       const std::vector<T_ChipMarginRecord>& v) {
    const size_t n = v.size();
    if (n == 0) return;
    auto ratio = [&](size_t i) { return dRatio(v[i].uShort, v[i].uMargin); };
    auto change = [&](size_t i) {
        return i == 0 ? 0.0 : static_cast<double>(static_cast<int32_t>(v[i].uShort - v[i - 1].uShort));
    };
    // The first record of a file never has a use rate.
    auto use = [&](size_t i) { return i == 0 ? 0.0 : dRatio(v[i].uMargin, v[i].uLimit); };
    T_ChipMarginStat t;
    t.dShortMarginRatio = ratio(n - 1);
    t.dShortChange = change(n - 1);
    t.dMarginUseRate = use(n - 1);
    if (n >= 2) {
        t.dPrevShortMarginRatio = ratio(n - 2);
        t.dPrevShortChange = change(n - 2);
        t.dPrevMarginUseRate = use(n - 2);
    }
    m[sCode] = t;
}

bool C_ChipAnalysisThread::bRunMarginJob() {
    if (bStopFlag()) return false;
    std::map<std::string, T_ChipMarginStat> m;
    std::vector<T_ChipMarginRecord> v;
    for (const std::string& sCode : m_vStockCodes) {
        if (bStopFlag()) return false;
        if (bReadMarginFile(sCode, v)) vCalcMargin(sCode, m, v);
    }
    if (bStopFlag()) return false;
    vSetMarginStore(m);
    return true;
}

bool C_ChipAnalysisThread::bRunLendingJob() {
    if (bStopFlag()) return false;
    const T_ChipSources t = tGetChipSources();
    std::unique_ptr<I_ChipLendingStore> p = t.fnLending ? t.fnLending() : nullptr;
    if (!p || !p->bOpen()) return false;
    p->iExec("BEGIN TRANSACTION");
    // Stock 2330 trades every day: its newest date is the store's newest trading day.
    int32_t iDate = 0;
    const bool bDate = p->bGetMaxDate("2330", iDate);
    if (bDate) {
        std::map<std::string, T_OIBorrowStat> mBorrow;
        std::map<std::string, T_OIDayTradeStat> mDayTrade;
        p->iReadBorrowRange(iDate, iDate, mBorrow);
        p->iReadDayTradeRange(iDate, iDate, mDayTrade);
        vSetLendingStore(mBorrow);
        vSetDayTradeStore(mDayTrade);
    }
    p->iExec("COMMIT TRANSACTION");
    p->bWriteDBInfo();
    p->vClose();
    return bDate;
}

}  // namespace N_ApKernel
