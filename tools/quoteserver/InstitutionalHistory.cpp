#include "quoteserver/InstitutionalHistory.h"

#include "download/FileArrReader.h"
#include "foundation/FolderUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace N_QuoteServer {

namespace {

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

#pragma pack(push, 1)
struct T_JpRecord {
    int16_t sDay;
    int32_t al[3];
};
#pragma pack(pop)
static_assert(sizeof(T_JpRecord) == 14);

}  // namespace

C_InstitutionalHistory::C_InstitutionalHistory(const C_Universe& rUniverse, uint32_t dwSeed,
                                               const std::vector<int>& vTradingDays, int iDays)
    : m_rUniverse(rUniverse), m_dwSeed(dwSeed) {
    const size_t n = std::min(vTradingDays.size(), static_cast<size_t>(std::max(iDays, 0)));
    m_vDays.assign(vTradingDays.end() - static_cast<std::ptrdiff_t>(n), vTradingDays.end());
}

std::vector<T_InstitutionalDay> C_InstitutionalHistory::vStock(int iStock) const {
    const T_UniverseStock& s = m_rUniverse.vStocks()[static_cast<size_t>(iStock)];
    std::vector<T_InstitutionalDay> v;
    if (s.byMarket == kMarketEmerging || m_vDays.empty()) return v;
    T_Stream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x4A500000u ^ static_cast<uint64_t>(iStock)};
    const double dVolume = std::max(s.iDailyVolume, 50);
    // Shares of the day's volume: foreign investors trade most, trusts least.
    const double adShare[3] = {0.20, 0.04, 0.08};
    double adBias[3];
    for (double& d : adBias) d = (r.dUnit() - 0.5) * 0.4;
    for (int iDay : m_vDays) {
        T_InstitutionalDay t;
        t.iDay = iDay;
        int32_t* ap[3] = {&t.lForeign, &t.lTrust, &t.lDealer};
        for (int k = 0; k < 3; ++k) {
            adBias[k] = std::clamp(adBias[k] + (r.dUnit() - 0.5) * 0.1, -0.6, 0.6);
            const double d = dVolume * adShare[k] * (adBias[k] + (r.dUnit() - 0.5) * 1.2);
            *ap[k] = static_cast<int32_t>(std::lround(d));
        }
        v.push_back(t);
    }
    return v;
}

bool C_InstitutionalHistory::bWriteAll(int& iFiles, const std::function<void(const std::string&)>& fnError) const {
    iFiles = 0;
    if (!bMakeDirectoryTree("JP\\")) {
        if (fnError) fnError("JP: the folder cannot be made");
        return false;
    }
    for (size_t i = 0; i < m_rUniverse.vStocks().size(); ++i) {
        const std::vector<T_InstitutionalDay> vDays = vStock(static_cast<int>(i));
        if (vDays.empty()) continue;
        std::vector<T_JpRecord> v;
        for (const T_InstitutionalDay& d : vDays) v.push_back({static_cast<int16_t>(d.iDay), {d.lForeign, d.lTrust, d.lDealer}});
        const std::string sPath = "JP\\" + m_rUniverse.vStocks()[i].sCode + ".JP";
        if (!bWriteLinearFileArr(sPath, v.data(), static_cast<int>(v.size()), static_cast<int>(sizeof(T_JpRecord)))) {
            if (fnError) fnError(sPath + ": institutional file");
            return false;
        }
        ++iFiles;
    }
    return true;
}

}  // namespace N_QuoteServer
