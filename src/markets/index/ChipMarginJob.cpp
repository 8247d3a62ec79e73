// The chip thread's margin job (the stocks' margin ring files) and its
// lending and day-trade job (the newest day of the lending store).
#include "markets/index/ChipAnalysisThread.h"

#include "history/HisPath.h"
#include "history/RingFileFormat.h"
#include "platform/WinPath.h"

#include <utility>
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
    T_ChipMarginStat t;
    t.dShortMarginRatio = ratio(n - 1);
    t.dShortChange = change(n - 1);
    t.dMarginUseRate = dMarginUseRateAt(v, n - 1);
    if (n >= 2) {
        t.dPrevShortMarginRatio = ratio(n - 2);
        t.dPrevShortChange = change(n - 2);
        t.dPrevMarginUseRate = dMarginUseRateAt(v, n - 2);
    }
    m[sCode] = t;
}

// The first record of a file never has a use rate.
double C_ChipAnalysisThread::dMarginUseRateAt(const std::vector<T_ChipMarginRecord>& v, size_t i) {
    return i == 0 || i >= v.size() ? 0.0 : dRatio(v[i].uMargin, v[i].uLimit);
}

void C_ChipAnalysisThread::vReadMarginFile(const std::string& sCode, std::map<std::string, T_ChipMarginStat>& m) {
    std::vector<T_ChipMarginRecord> v;
    if (bReadMarginFile(sCode, v)) vCalcMargin(sCode, m, v);
}

// A stop leaves the flag set and the store as it was.
void C_ChipAnalysisThread::vRunMarginJob() {
    std::map<std::string, T_ChipMarginStat> m;
    bool bStopped = bStopFlag();
    for (size_t i = 0; !bStopped && i < m_vStockCodes.size(); ++i) {
        vReadMarginFile(m_vStockCodes[i], m);
        bStopped = bStopFlag();
    }
    if (bStopped) {
        m_bUpdateMargin = true;
        return;
    }
    vSetMarginStore(std::move(m));
}

// A store that does not open, or one without a day of the reference stock,
// leaves the flag set.
void C_ChipAnalysisThread::vRunLendingJob() {
    if (bStopFlag()) {
        m_bUpdateLending = true;
        return;
    }
    const T_ChipSources t = tGetChipSources();
    std::unique_ptr<I_ChipLendingStore> p = t.fnLending ? t.fnLending() : nullptr;
    if (!p || !p->bOpen()) {
        m_bUpdateLending = true;
        return;
    }
    p->iExec("BEGIN TRANSACTION");
    // Stock 2330 trades every day: its newest date is the store's newest trading day.
    int32_t iDate = 0;
    const bool bDate = p->bGetMaxDate("2330", iDate);
    if (bDate) {
        std::map<std::string, T_OIBorrowStat> mBorrow;
        std::map<std::string, T_OIDayTradeStat> mDayTrade;
        p->iReadBorrowRange(iDate, iDate, mBorrow);
        p->iReadDayTradeRange(iDate, iDate, mDayTrade);
        vSetLendingStore(std::move(mBorrow));
        vSetDayTradeStore(std::move(mDayTrade));
    }
    p->iExec("COMMIT TRANSACTION");
    p->bWriteDBInfo();
    p->vClose();
    if (!bDate) m_bUpdateLending = true;
}

}  // namespace N_ApKernel
