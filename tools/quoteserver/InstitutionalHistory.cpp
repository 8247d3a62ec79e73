#include "quoteserver/InstitutionalHistory.h"

#include "download/FileArrReader.h"
#include "foundation/DyTableDataFileIO.h"
#include "foundation/FolderUtil.h"
#include "download/TeleHistory.h"
#include "history/HisKinds.h"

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

namespace {

void vPutQsdLe(std::vector<uint8_t>& v, size_t uAt, uint32_t u, int iBytes) {
    for (int i = 0; i < iBytes; ++i) v[uAt + static_cast<size_t>(i)] = static_cast<uint8_t>(u >> (8 * i));
}

// One record: a group's net n becomes a turnover t bought and sold besides
// it (t + n bought, t sold for a positive n), with up to 999 shares each.
std::vector<uint8_t> vQsdRecord(uint16_t wCode, uint16_t wKind, const int64_t (&allNet)[3], T_Stream& r) {
    std::vector<uint8_t> v(40, 0);
    vPutQsdLe(v, 0, wCode, 2);
    vPutQsdLe(v, 2, wKind, 2);
    for (int k = 0; k < 3; ++k) {
        const int64_t n = allNet[k];
        const int64_t t = static_cast<int64_t>((n < 0 ? -n : n) / 2 + static_cast<int64_t>(r.uNext() % 40));
        const int64_t llBuy = t + std::max<int64_t>(n, 0), llSell = t + std::max<int64_t>(-n, 0);
        vPutQsdLe(v, 4 + 8 * static_cast<size_t>(k), static_cast<uint32_t>(llBuy), 4);
        vPutQsdLe(v, 8 + 8 * static_cast<size_t>(k), static_cast<uint32_t>(llSell), 4);
        vPutQsdLe(v, 28 + 4 * static_cast<size_t>(k), static_cast<uint32_t>(r.uNext() % 1000), 2);
        vPutQsdLe(v, 30 + 4 * static_cast<size_t>(k), static_cast<uint32_t>(r.uNext() % 1000), 2);
    }
    return v;
}

}  // namespace

std::vector<uint8_t> C_InstitutionalHistory::vQsdFile(int iDay, bool bOtc) const {
    if (!std::binary_search(m_vDays.begin(), m_vDays.end(), iDay)) return {};
    const uint8_t byMarket = bOtc ? kMarketOtc : kMarketListed;
    T_Stream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x51534400u ^ static_cast<uint64_t>(iDay) ^ (bOtc ? 1u : 0u)};
    std::vector<std::vector<uint8_t>> vRecords;
    int64_t allIndex[3] = {};
    for (size_t i = 0; i < m_rUniverse.vStocks().size(); ++i) {
        const T_UniverseStock& s = m_rUniverse.vStocks()[i];
        if (s.byMarket != byMarket) continue;
        for (const T_InstitutionalDay& d : vStock(static_cast<int>(i)))
            if (d.iDay == iDay) {
                const int64_t allNet[3] = {d.lForeign, d.lTrust, d.lDealer};
                for (int k = 0; k < 3; ++k) allIndex[k] += allNet[k];
                vRecords.push_back(vQsdRecord(s.wCode, byMarket, allNet, r));
            }
    }
    vRecords.push_back(vQsdRecord(bOtc ? 0x2000 : 0x1000, 95, allIndex, r));
    return W_DyTableDataFileIO::vImage(vRecords, sTeleDayText(iDay).c_str());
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

std::vector<T_FuturesPositionDay> C_InstitutionalHistory::vFuturesPositions(int iProduct) const {
    std::vector<T_FuturesPositionDay> v;
    const T_FuturesProduct& p = m_rUniverse.vFuturesProducts()[static_cast<size_t>(iProduct)];
    if (sIndexFuturesCode(p).empty() || m_vDays.empty()) return v;
    T_Stream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x464F5100u ^ static_cast<uint64_t>(iProduct)};
    // The market's open interest about one day's contracts (TX trades the most).
    const double dVolume = p.sCode == "TX" ? 90000.0 : 20000.0;
    double dOpen = dVolume * (1.0 + 0.2 * r.dUnit());
    // Foreign investors hold the largest positions, trusts the smallest.
    const double adShare[3] = {0.25, 0.03, 0.08};
    double adOpen[3];
    for (int k = 0; k < 3; ++k) adOpen[k] = dOpen * adShare[k] * (r.dUnit() - 0.5) * 2;
    double dTop5 = 0.26, dTop10 = 0.40;
    for (int iDay : m_vDays) {
        T_FuturesPositionDay t;
        t.iDay = iDay;
        dOpen = std::clamp(dOpen * (1.0 + 0.04 * (r.dUnit() - 0.5)), dVolume * 0.6, dVolume * 1.6);
        t.lOpenInterest = static_cast<int32_t>(std::lround(dOpen));
        for (int k = 0; k < 3; ++k) {
            // Each day's net trade pulls the position back toward flat now and then.
            const double dLimit = dOpen * adShare[k];
            const double d = dLimit * (0.3 * (r.dUnit() - 0.5)) - adOpen[k] * 0.05;
            const int32_t lTraded = static_cast<int32_t>(std::lround(d));
            t.alTraded[k] = lTraded;
            adOpen[k] = std::clamp(adOpen[k] + lTraded, -dLimit, dLimit);
            t.alOpen[k] = static_cast<int32_t>(std::lround(adOpen[k]));
        }
        dTop5 = std::clamp(dTop5 + 0.01 * (r.dUnit() - 0.5), 0.18, 0.34);
        dTop10 = std::clamp(dTop10 + 0.01 * (r.dUnit() - 0.5), dTop5 + 0.08, 0.55);
        const double dLongShare = 0.5 + 0.3 * (r.dUnit() - 0.5);
        t.lTop5Long = static_cast<int32_t>(std::lround(dOpen * dTop5 * dLongShare));
        t.lTop5Short = static_cast<int32_t>(std::lround(dOpen * dTop5 * (1 - dLongShare)));
        t.lTop10Long = t.lTop5Long + static_cast<int32_t>(std::lround(dOpen * (dTop10 - dTop5) * dLongShare));
        t.lTop10Short = t.lTop5Short + static_cast<int32_t>(std::lround(dOpen * (dTop10 - dTop5) * (1 - dLongShare)));
        v.push_back(t);
    }
    return v;
}

bool C_InstitutionalHistory::bWriteFutures(int& iFiles, const std::function<void(const std::string&)>& fnError) const {
    iFiles = 0;
    auto bFail = [&](const std::string& s) {
        if (fnError) fnError(s);
        return false;
    };
    const auto& vProducts = m_rUniverse.vFuturesProducts();
    for (size_t i = 0; i < vProducts.size(); ++i) {
        const std::vector<T_FuturesPositionDay> vDays = vFuturesPositions(static_cast<int>(i));
        if (vDays.empty()) continue;
        const T_FuturesProduct& p = vProducts[i];
        // The near-month series' key: month code 0xFF, the product's code word and route.
        uint8_t abKey[11] = {0xFF, static_cast<uint8_t>(p.wIndex), static_cast<uint8_t>(p.wIndex >> 8), p.byRoute};
        const std::string sId = sIndexFuturesCode(p) + "A";
        // The records' order: foreign investors, dealers, trusts traded, then
        // their open interest in the same order; the five, then the ten
        // largest traders' long and short, and the market's open interest.
        std::vector<KIV::CommonInt32Record<short, 6>> vInst;
        std::vector<KIV::CommonInt32Record<short, 5>> vTop;
        for (const T_FuturesPositionDay& d : vDays) {
            KIV::CommonInt32Record<short, 6> a;
            a.m_Key = static_cast<int16_t>(d.iDay);
            const int32_t al[6] = {d.alTraded[0], d.alTraded[2], d.alTraded[1], d.alOpen[0], d.alOpen[2], d.alOpen[1]};
            std::copy(al, al + 6, a.m_aValue);
            vInst.push_back(a);
            KIV::CommonInt32Record<short, 5> b;
            b.m_Key = static_cast<int16_t>(d.iDay);
            const int32_t ab[5] = {d.lTop5Long, d.lTop5Short, d.lTop10Long, d.lTop10Short, d.lOpenInterest};
            std::copy(ab, ab + 5, b.m_aValue);
            vTop.push_back(b);
        }
        KIV::JPFutureHisFile inst(false);
        if (!inst.bOpen(abKey) || inst.iWrite(vInst.data(), static_cast<uint32_t>(vInst.size())) != static_cast<int>(vInst.size()))
            return bFail(sId + ": futures institutional day file");
        inst.vClose();
        KIV::JPTOPisFile top(false);
        if (!top.bOpen(abKey) || top.iWrite(vTop.data(), static_cast<uint32_t>(vTop.size())) != static_cast<int>(vTop.size()))
            return bFail(sId + ": large-trader day file");
        top.vClose();
        for (bool bWeek : {true, false}) {
            KIV::WMFutureHisJPFile w(false);
            if (!w.bOpen(sId.c_str(), abKey, bWeek) || !w.bRebuild(abKey))
                return bFail(sId + ": futures institutional week or month file");
            w.vClose();
            KIV::WMFutureTOPHisJPFile t(false);
            if (!t.bOpenTLD(abKey, bWeek) || !t.bRebuild(abKey)) return bFail(sId + ": large-trader week or month file");
            t.vClose();
        }
        iFiles += 6;
    }
    return true;
}

}  // namespace N_QuoteServer
