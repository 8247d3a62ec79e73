#include "quoteserver/MarginHistory.h"

#include "history/RingFile.h"
#include "history/RingFileFormat.h"

#include <algorithm>
#include <cstring>

namespace N_QuoteServer {

namespace {

// splitmix64: the stream of one stock, apart from the other generators'.
struct T_Stream {
    uint64_t u;
    uint64_t uNext() {
        uint64_t z = (u += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double dUnit() { return static_cast<double>(uNext() >> 11) / 9007199254740992.0; }
};

}  // namespace

C_MarginHistory::C_MarginHistory(const C_Universe& rUniverse, uint32_t dwSeed, const std::vector<int>& vTradingDays,
                                 int iDays)
    : m_rUniverse(rUniverse), m_dwSeed(dwSeed) {
    const size_t n = std::min(vTradingDays.size(), static_cast<size_t>(std::max(iDays, 0)));
    m_vDays.assign(vTradingDays.end() - static_cast<std::ptrdiff_t>(n), vTradingDays.end());
}

std::vector<T_MarginDay> C_MarginHistory::vStock(int iStock) const {
    const T_UniverseStock& s = m_rUniverse.vStocks()[static_cast<size_t>(iStock)];
    std::vector<T_MarginDay> v;
    if (s.byMarket == kMarketEmerging || m_vDays.empty()) return v;
    T_Stream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x70490000u ^ static_cast<uint64_t>(iStock)};
    // The limit follows the stock's size: a quarter of forty days' volume.
    const uint32_t uLimit = static_cast<uint32_t>(std::max(s.iDailyVolume, 50)) * 10;
    double dUse = 0.2 + 0.5 * r.dUnit();        // margin balance / limit
    double dShortRatio = 0.05 + 0.3 * r.dUnit();  // short balance / margin balance
    for (int iDay : m_vDays) {
        dUse = std::clamp(dUse + (r.dUnit() - 0.5) * 0.02, 0.05, 0.95);
        dShortRatio = std::clamp(dShortRatio + (r.dUnit() - 0.5) * 0.02, 0.0, 0.8);
        const uint32_t uMargin = static_cast<uint32_t>(uLimit * dUse);
        v.push_back({iDay, uLimit, uMargin, static_cast<uint32_t>(uMargin * dShortRatio)});
    }
    return v;
}

bool C_MarginHistory::bWriteAll(int& iFiles, const std::function<void(const std::string&)>& fnError) const {
    iFiles = 0;
    C_FILE_OI f;
    for (size_t i = 0; i < m_rUniverse.vStocks().size(); ++i) {
        const std::vector<T_MarginDay> vDays = vStock(static_cast<int>(i));
        if (vDays.empty()) continue;
        std::vector<T_OIRecord> v;
        for (const T_MarginDay& d : vDays) {
            T_OIRecord r{};
            r.sDay = static_cast<int16_t>(d.iDay);
            r.uB = d.uLimit;       // offset 6
            r.auD[3] = d.uMargin;  // offset 26
            r.auD[8] = d.uShort;   // offset 46
            std::memset(r.acFlag, ' ', sizeof r.acFlag);
            v.push_back(r);
        }
        const std::string& sCode = m_rUniverse.vStocks()[i].sCode;
        if (f.iWriteFile(sCode.c_str(), static_cast<int>(v.size()), v.data()) != static_cast<int>(v.size())) {
            if (fnError) fnError(sCode + ": margin file");
            return false;
        }
        ++iFiles;
    }
    return true;
}

}  // namespace N_QuoteServer
