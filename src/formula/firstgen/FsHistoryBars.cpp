#include "formula/firstgen/FsHistoryBars.h"

#include "decode/CurStatus.h"
#include "foundation/AppFolders.h"
#include "history/HisKinds.h"
#include "kernel/DivTranslate.h"
#include "kernel/TEKDivTranslate.h"
#include "platform/Clock.h"
#include "shell/AppAccessors.h"
#include "shell/SystemConfig.h"
#include "tickfile/TickFileFormat.h"
#include "tickfile/TickList.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The bars are packed: their fields are taken by value, never bound to a
// reference (std::max would).
float fFsHigher(float a, float b) { return a < b ? b : a; }
float fFsLower(float a, float b) { return b < a ? b : a; }

constexpr int kFsWmCapacity = 32767;
constexpr int kFsSessionStart = 32400; // 09:00
constexpr int kFsLastBarStart = 48600; // 13:30

float fFsScale(int iDecimals) {
    float f = 1.0f;
    for (int i = 0; i < iDecimals && i < 9; ++i) f *= 10.0f;
    return f;
}

// A futures route key: byte 3 set and bytes 4-7 zero.
bool bFsRouteKey(const T_CommodityLocator& t) { return t.tKey.bIsDynamic(); }

// Civil date of a day number (days since 1970-01-01).
void vFsCivil(int64_t z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(yoe + era * 400) + (m <= 2);
}

T_FSBar tFsBarFromPrices(int iDay, uint32_t uClose, uint32_t uOpen, uint32_t uHigh, uint32_t uLow, uint32_t uVolume,
                         float fScale) {
    T_FSBar b;
    b.iDay = static_cast<int16_t>(iDay);
    // Prices are the unsigned fields of the record, read as the signed
    // values the exchange writes.
    b.fClose = static_cast<float>(static_cast<int32_t>(uClose)) / fScale;
    b.fOpen = static_cast<float>(static_cast<int32_t>(uOpen)) / fScale;
    b.fHigh = static_cast<float>(static_cast<int32_t>(uHigh)) / fScale;
    b.fLow = static_cast<float>(static_cast<int32_t>(uLow)) / fScale;
    b.fVolume = static_cast<float>(uVolume);
    return b;
}

T_FSBar tFsFlatBar(int iDay, float fPrice) { return T_FSBar{static_cast<int16_t>(iDay), fPrice, fPrice, fPrice, fPrice, 0}; }

bool bFsResize(std::vector<T_FSBar>& a, size_t n) {
    try {
        a.assign(n, T_FSBar{0, 0, 0, 0, 0, 0});
        return true;
    } catch (const std::bad_alloc&) {
        a.clear();
        return false;
    }
}

void vFsPlace(std::vector<T_FSBar>& a, int i, const T_FSBar& b) {
    if (i < 0) return;
    if (static_cast<size_t>(i) >= a.size()) a.resize(static_cast<size_t>(i) + 1, T_FSBar{0, 0, 0, 0, 0, 0});
    a[static_cast<size_t>(i)] = b;
}

} // namespace

int iPeriodNumber(int iKind, int iDay) {
    if (iKind == 2) return (iDay + 4) / 7;
    if (iKind == 3) {
        int y = 0;
        unsigned m = 0, d = 0;
        vFsCivil(iDay, y, m, d);
        return (y - 1970) * 12 + static_cast<int>(m) - 1;
    }
    return iDay;
}

int iFSMinuteRecordsPerBar(int iPeriodCode) {
    static const int s_aiRecords[] = {1, 2, 3, 4, 6, 9, 12, 18};
    return iPeriodCode >= 3 && iPeriodCode <= 10 ? s_aiRecords[iPeriodCode - 3] : 1;
}

std::string I_FSBarServices::sCode(const T_CommodityLocator& t) { return t.sGetCode(); }
int I_FSBarServices::iDecimals(const T_CommodityLocator& t) { return t.iGetDecimals(); }
int I_FSBarServices::iKindCount(int iKind) { return iGetOldKindCount(iKind); }
int I_FSBarServices::iToday() { return static_cast<int>(N_Platform::llGetUnixTime() / 86400); }
bool I_FSBarServices::bAddLiveBar() { return rFolderEnvironment().iScreenCount() <= 1 || g_tConfig.bFsRealTime; }
bool I_FSBarServices::bDivUse() { return g_tConfig.bDivUse; }

bool I_FSBarServices::bLiveRecord(const T_CommodityLocator& t, T_FSLiveRecord& r) {
    if (t.bIsDynamicKey() || t.iRow < 0) return false;
    const int iKind = t.tKey.wKind();
    const uint8_t* p = nullptr;
    if (iKind == 0) p = pGetOldCurRecord0(t.iRow);
    else if (iKind == 1) p = pGetOldCurRecord1(t.iRow);
    if (!p) return false;
    T_CUR_STATUS s;
    std::memcpy(&s, p, sizeof s);
    const float fScale = fFsScale(iDecimals(t));
    r.fClose = static_cast<float>(s.lPrice) / fScale;
    r.fOpen = static_cast<float>(s.lOpen) / fScale;
    r.fHigh = static_cast<float>(s.lHigh) / fScale;
    r.fLow = static_cast<float>(s.lLow) / fScale;
    r.fVolume = static_cast<float>(s.lTotalVolume);
    return true;
}

std::vector<T_FSTick> I_FSBarServices::aTicks(const T_CommodityLocator& t) {
    std::vector<T_FSTick> a;
    NTick::NKernel::C_TickList* pList = NTick::NKernel::pTickListOf(iGetCurrentScreenIndex());
    if (!pList || !pList->bSetCommodity(t)) return a;
    for (int32_t i = 0; i < pList->iCount(); ++i) {
        const NTick::NKernel::T_ONETICK t1 = pList->pGetTick(i);
        a.push_back(T_FSTick{t1.wTime, t1.lDeal, t1.lVolume});
    }
    return a;
}

int I_FSBarServices::iFiveMinuteBars() { return iGetFiveMinuteBars(); }
int I_FSBarServices::iFiveMinuteCount() { return iGetTradingMinutes() / 5; }
void I_FSBarServices::vLoadDividends(const std::string& sCode, N_GUI::C_DivTranslate& r) { r.vLoad(sCode); }

I_FSBarServices& rFSProgramBarServices() {
    static I_FSBarServices s_tServices;
    return s_tServices;
}

C_FSBarLoader::C_FSBarLoader(bool bMinute, I_FSBarServices& rServices)
    : m_byMinute(bMinute ? 1 : 0), m_rServices(rServices) {
    m_iExtraSlots = bMinute ? std::max(1, m_rServices.iFiveMinuteCount()) : 1;
}

int C_FSBarLoader::iLoadDayWeekMonth(const T_CommodityLocator& t) {
    if (m_iPeriod < 1 || m_iPeriod > 3) m_iPeriod = 1;
    m_aBars.clear();
    m_iCount = 0;
    if (bFsRouteKey(t)) return 0; // a futures route has no day file
    const std::string sCode = m_rServices.sCode(t);
    const float fScale = fFsScale(m_rServices.iDecimals(t));

    if (m_iPeriod != 1) {
        m_iStart = 0;
        KIV::WMHisFile f(true);
        f.m_bExistingOnly = true;
        uint32_t n = f.bOpen(sCode.c_str(), m_iPeriod == 2) ? f.m_iRecordCount : 0;
        if (n == 0) {
            m_iCapacity = 1;
            bFsResize(m_aBars, 1);
            return 0;
        }
        uint32_t uCount = n + 1 > static_cast<uint32_t>(kFsWmCapacity) ? kFsWmCapacity - 1 : n;
        m_iCapacity = static_cast<int>(uCount) + 1;
        std::vector<KIV::WMRecord> aRecords;
        try {
            aRecords.resize(uCount);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        if (!bFsResize(m_aBars, static_cast<size_t>(m_iCapacity) + 1)) return 0;
        int iRead = f.iRead(n - uCount, aRecords.data(), uCount);
        for (int i = 0; i < iRead; ++i) {
            const KIV::WMRecord& r = aRecords[static_cast<size_t>(i)];
            int16_t iDay = r.m_sFirstDay;
            auto a = KIV::aValuesOf(r);
            m_aBars[static_cast<size_t>(i)] = tFsBarFromPrices(iDay, a[0], a[1], a[2], a[3], a[4], fScale);
        }
        m_iCount = std::max(iRead, 0);
        return m_iCount;
    }

    KIV::DayHisFile f(true);
    f.m_bExistingOnly = true;
    uint32_t n = f.bOpen(sCode.c_str()) ? f.m_iRecordCount : 0;
    if (m_iCapacity <= 0) m_iCapacity = static_cast<int>(std::min<uint32_t>(n, 0x7FFFFFF0u)) + 1;
    if (!bFsResize(m_aBars, static_cast<size_t>(m_iCapacity) + static_cast<size_t>(m_iExtraSlots))) {
        m_iStart = -1;
        return 0;
    }
    m_iStart = m_iCapacity - 2;
    if (n == 0) return 0;
    uint32_t uWant = static_cast<uint32_t>(m_iCapacity - 1);
    if (uWant == 0) return 0;
    std::vector<KIV::CommonRecord<short, 11>> aRecords;
    try {
        aRecords.resize(std::min(uWant, n));
    } catch (const std::bad_alloc&) {
        m_iStart = -1;
        return 0;
    }
    int iRead = f.iReadLast(aRecords.data(), static_cast<uint32_t>(aRecords.size()));
    if (iRead <= 0) return 0;
    for (int i = 0; i < iRead; ++i) {
        const auto& r = aRecords[static_cast<size_t>(i)];
        int16_t iDay = r.m_Key;
        auto a = KIV::aValuesOf(r);
        T_FSBar b = tFsBarFromPrices(iDay, a[0], a[1], a[2], a[3], a[4], fScale);
        if (a[4] == 0 && i > 0) b = tFsFlatBar(iDay, m_aBars[static_cast<size_t>(i - 1)].fClose);
        m_aBars[static_cast<size_t>(i)] = b;
    }
    m_iCount = iRead;
    if (m_iCapacity > m_iCount) m_iCapacity = m_iCount;
    m_iStart = 0;
    return m_iCount;
}

int C_FSBarLoader::iLoadMinuteBars(const T_CommodityLocator& t) {
    const int S = std::max(1, m_rServices.iFiveMinuteCount());
    const int W = std::max(1, m_rServices.iFiveMinuteBars());
    if (m_iPeriod < 1 || m_iPeriod > S) m_iPeriod = 1;
    const int N = m_iPeriod;
    m_aBars.clear();
    m_iCount = 0;
    m_iStart = 0;
    KIV::MinHisFile f(true);
    f.m_bExistingOnly = true;
    bool bOpen = bFsRouteKey(t) ? f.bOpenFuture(t.tKey, true) : f.bOpen(m_rServices.sCode(t).c_str(), true);
    if (!bOpen) return 0;
    const int D0 = static_cast<int>(f.m_iRecordCount / static_cast<uint32_t>(S));
    if (D0 == 0) return 0;
    const int B = (S + N - 1) / N;
    const int D = std::max(D0, m_iCapacity / B);
    m_iCapacity = D * B + S;
    std::vector<KIV::CommonRecord<long, 7>> aRecords;
    try {
        aRecords.resize(static_cast<size_t>(D - 1) * static_cast<size_t>(S));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (aRecords.empty()) return 0;
    int iRead = f.iReadLast(aRecords.data(), static_cast<uint32_t>(aRecords.size()));
    if (iRead <= 0) return 0;
    m_aBars.reserve(static_cast<size_t>(m_iCapacity));
    for (int iDayStart = 0; iDayStart < iRead; iDayStart += W) {
        const int iDayEnd = std::min(iDayStart + W, iRead);
        for (int j = iDayStart; j < iDayEnd; j += N) {
            T_FSBar b{};
            for (int k = j; k < std::min(j + N, iDayEnd); ++k) {
                const auto& r = aRecords[static_cast<size_t>(k)];
                int32_t lKey = r.m_Key;
                auto a = KIV::aValuesOf(r);
                float fClose = static_cast<float>(static_cast<int32_t>(a[0])) / 100.0f;
                float fOpen = static_cast<float>(static_cast<int32_t>(a[1])) / 100.0f;
                float fHigh = static_cast<float>(static_cast<int32_t>(a[2])) / 100.0f;
                float fLow = static_cast<float>(static_cast<int32_t>(a[3])) / 100.0f;
                if (k == j) {
                    b = T_FSBar{static_cast<int16_t>(lKey / 1440), fClose, fOpen, fHigh, fLow, static_cast<float>(a[4])};
                } else {
                    b.fHigh = fFsHigher(b.fHigh, fHigh);
                    b.fLow = fFsLower(b.fLow, fLow);
                    b.fClose = fClose;
                    b.fVolume += static_cast<float>(a[4]);
                }
            }
            m_aBars.push_back(b);
        }
    }
    m_iCount = static_cast<int>(m_aBars.size());
    return m_iCount;
}

T_FSHistoryContext::T_FSHistoryContext(I_FSBarServices& rServices) : m_rServices(rServices) {}
T_FSHistoryContext::~T_FSHistoryContext() { vClear(); }

const T_FSBar* T_FSHistoryContext::pBar(int i) const {
    if (!m_pBars || i < 0 || i >= m_iCount) return nullptr;
    size_t u = static_cast<size_t>(m_iStart) + static_cast<size_t>(i);
    return u < m_pBars->size() ? &(*m_pBars)[u] : nullptr;
}

const T_FSBar* T_FSHistoryContext::pAdjusted(int i) const {
    if (i < 0 || i >= m_iCount) return nullptr;
    size_t u = static_cast<size_t>(m_iStart) + static_cast<size_t>(i);
    return u < m_aAdjusted.size() ? &m_aAdjusted[u] : nullptr;
}

int T_FSHistoryContext::iLoad() {
    m_iCount = 0;
    m_iStart = 0;
    m_pBars = nullptr;
    const T_StockInfoKeys& k = m_tLocator.tKey;
    if (!k.bIsNewForm() && k.wKind() == 0 && m_tLocator.iRow >= m_rServices.iKindCount(0)) return 0;
    const bool bMinute = m_iPeriodCode >= 3 && m_iPeriodCode <= 10;
    if (!m_pLoader || (m_pLoader->m_byMinute != 0) != bMinute) {
        int iCapacity = m_pLoader ? m_pLoader->m_iCapacity : 0;
        m_pLoader = std::make_unique<C_FSBarLoader>(bMinute, m_rServices);
        m_pLoader->m_iCapacity = iCapacity;
    }
    C_FSBarLoader& r = *m_pLoader;
    if (bMinute) {
        r.m_iPeriod = iFSMinuteRecordsPerBar(m_iPeriodCode);
        r.m_iExtraSlots = std::max(1, m_rServices.iFiveMinuteCount());
    } else {
        r.m_iPeriod = m_iPeriodCode >= 0 && m_iPeriodCode <= 2 ? m_iPeriodCode + 1 : 1;
        r.m_iExtraSlots = 1;
    }
    r.m_iStart = 0;
    if (bMinute) r.iLoadMinuteBars(m_tLocator);
    else r.iLoadDayWeekMonth(m_tLocator);
    m_iCount = r.m_iCount;
    m_iStart = r.m_iStart;
    m_pBars = &r.m_aBars;
    if (m_iStart < 0) return 0;
    vAppendRealtime();

    m_aAdjusted.clear();
    if (!bMinute && r.m_iPeriod == 1 && m_rServices.bDivUse() && m_iCount > 0) {
        if (!bFsResize(m_aAdjusted, static_cast<size_t>(m_iStart + m_iCount))) return m_iCount;
        N_GUI::C_DivTranslate tDiv;
        m_rServices.vLoadDividends(m_rServices.sCode(m_tLocator), tDiv);
        const T_FSBar& rFirst = (*m_pBars)[static_cast<size_t>(m_iStart)];
        // The bars' days are given to the adjuster in the store's form.
        tDiv.m_uReferenceDate = N_ApKernel::C_TEK_DivTranslate::uDateOfDay(rFirst.iDay);
        for (int i = m_iStart; i < m_iStart + m_iCount; ++i) {
            const T_FSBar& b = (*m_pBars)[static_cast<size_t>(i)];
            const uint32_t uTime = N_ApKernel::C_TEK_DivTranslate::uDateOfDay(b.iDay);
            T_FSBar& a = m_aAdjusted[static_cast<size_t>(i)];
            a.iDay = b.iDay;
            a.fVolume = b.fVolume;
            a.fClose = tDiv.fAdjustPrice(b.fClose, uTime);
            a.fOpen = tDiv.fAdjustPrice(b.fOpen, uTime);
            a.fHigh = tDiv.fAdjustPrice(b.fHigh, uTime);
            a.fLow = tDiv.fAdjustPrice(b.fLow, uTime);
        }
    }
    return m_iCount;
}

void T_FSHistoryContext::vAppendRealtime() {
    if (!m_pLoader || !m_pBars || !m_rServices.bAddLiveBar()) return;
    std::vector<T_FSBar>& a = *m_pBars;
    const int iToday = m_rServices.iToday();
    const int iLast = m_iStart + m_iCount - 1;

    if (!m_pLoader->m_byMinute) {
        T_FSLiveRecord tLive;
        bool bLive = m_rServices.bLiveRecord(m_tLocator, tLive);
        if (bLive && tLive.fVolume == 0) return;
        T_FSBar tToday{static_cast<int16_t>(iToday), tLive.fClose, tLive.fOpen, tLive.fHigh, tLive.fLow, tLive.fVolume};
        if (m_iCount == 0) {
            if (!bLive) return;
            T_FSBar tSlot = m_iStart >= 0 && static_cast<size_t>(m_iStart) < a.size() ? a[static_cast<size_t>(m_iStart)]
                                                                                       : T_FSBar{0, 0, 0, 0, 0, 0};
            // An empty slot has no low to keep: the live low is taken.
            tToday.fHigh = fFsHigher(tToday.fHigh, tSlot.fHigh);
            if (tSlot.fLow != 0) tToday.fLow = fFsLower(tToday.fLow, tSlot.fLow);
            vFsPlace(a, m_iStart, tToday);
            m_iCount = 1;
            return;
        }
        const T_FSBar tLastBar = a[static_cast<size_t>(iLast)];
        const int iPeriod = m_pLoader->m_iPeriod;
        if (iPeriod == 1) {
            if (tLastBar.iDay >= iToday) return;
        } else {
            int iLastPeriod = iPeriodNumber(iPeriod, tLastBar.iDay), iNowPeriod = iPeriodNumber(iPeriod, iToday);
            if (iNowPeriod < iLastPeriod) return;
            if (iNowPeriod == iLastPeriod) {
                if (!bLive) return;
                T_FSBar& b = a[static_cast<size_t>(iLast)];
                b.fClose = tLive.fClose;
                b.fHigh = fFsHigher(b.fHigh, tLive.fHigh);
                b.fLow = fFsLower(b.fLow, tLive.fLow);
                b.fVolume += tLive.fVolume;
                return;
            }
        }
        if (!bLive) tToday = T_FSBar{static_cast<int16_t>(iToday), tLastBar.fClose, tLastBar.fOpen, tLastBar.fHigh,
                                     tLastBar.fLow, 0};
        vFsPlace(a, iLast + 1, tToday);
        ++m_iCount;
        return;
    }

    if (m_iCount == 0 || a[static_cast<size_t>(iLast)].iDay >= iToday) return;
    const std::vector<T_FSTick> aTicks = m_rServices.aTicks(m_tLocator);
    const float fScale = fFsScale(m_rServices.iDecimals(m_tLocator));
    const int iBarSeconds = m_pLoader->m_iPeriod * 300;
    int iCur = iLast + 1;
    vFsPlace(a, iCur, tFsFlatBar(iToday, a[static_cast<size_t>(iLast)].fClose));
    bool bFirstTick = true;
    int iBoundary = kFsSessionStart + iBarSeconds;
    for (const T_FSTick& rTick : aTicks) {
        const int32_t lDeal = rTick.lDeal, lVolume = rTick.lVolume;
        const uint16_t wTime = rTick.wTime;
        if (lDeal <= 0 || lVolume < 0) continue;
        int iTime = wTime < 21600 ? wTime + 64800 : wTime;
        while (iBoundary < iTime && iBoundary < kFsLastBarStart) {
            float fPrev = a[static_cast<size_t>(iCur)].fClose;
            vFsPlace(a, ++iCur, tFsFlatBar(iToday, fPrev));
            bFirstTick = true;
            iBoundary += iBarSeconds;
        }
        T_FSBar& b = a[static_cast<size_t>(iCur)];
        float fPrice = static_cast<float>(lDeal) / fScale;
        if (bFirstTick) {
            b.fOpen = b.fHigh = b.fLow = fPrice;
            bFirstTick = false;
        }
        b.fClose = fPrice;
        b.fHigh = fFsHigher(b.fHigh, fPrice);
        b.fLow = fFsLower(b.fLow, fPrice);
        b.fVolume += static_cast<float>(lVolume);
    }
    m_iCount = iCur - m_iStart + 1;
}

void T_FSHistoryContext::vClear() {
    m_aAdjusted.clear();
    m_aExtra.clear();
    m_pLoader.reset();
    m_iPeriodCode = -1;
    m_iCount = 0;
    m_iStart = 0;
    m_pBars = nullptr;
    m_tLocator.vClear();
}
