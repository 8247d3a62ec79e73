/*
 * Folds tick records into one minute bar and unpacks stored minute records into K records. vStart
 * opens the bar, and vMergeStrict or vMergeInclusive then widen it through the shared vMerge, so a
 * bar has to be started before it is merged. Ticks may come out of order: the smallest key seen
 * owns the open, and the largest, kept in iLastKey, owns the close.
 */
#include "kernel/MinuteBar.h"

void T_MinuteBar::vClear() {
    tBar = T_KRecord{};
    iLastKey = 0;
}

void T_MinuteBar::vStart(int32_t iKey, const T_KRecord& s) {
    tBar.iTime = iKey;
    iLastKey = iKey;
    tBar.fClose = tBar.fOpen = tBar.fHigh = tBar.fLow = s.fClose;
    tBar.fVolume = s.fVolume;
    tBar.fSecond = s.fSecond;
    tBar.fThird = s.fThird;
    std::memcpy(tBar.adwPower, s.adwPower, sizeof tBar.adwPower);
}

void T_MinuteBar::vMerge(int32_t iKey, const T_KRecord& s, bool bInclusive) {
    // A tick older than the bar's first one moves the open back: with keys 100 to 105 merged, key
    // 98 replaces the open and leaves the close.
    if (iKey < tBar.iTime) {
        tBar.iTime = iKey;
        tBar.fOpen = s.fOpen;
    }
    if (iKey > iLastKey || (bInclusive && iKey == iLastKey)) {
        iLastKey = iKey;
        tBar.fClose = s.fClose;
    }
    // Ordered comparisons: a NaN on either side replaces nothing.
    if (s.fHigh > tBar.fHigh) tBar.fHigh = s.fHigh;
    if (s.fLow < tBar.fLow) tBar.fLow = s.fLow;
    tBar.fVolume += s.fVolume;
    tBar.fSecond += s.fSecond;
    tBar.fThird += s.fThird;
    std::memcpy(tBar.adwPower, s.adwPower, sizeof tBar.adwPower);
}

void T_MinuteBar::vMergeStrict(int32_t iKey, const T_KRecord& s) { vMerge(iKey, s, false); }
void T_MinuteBar::vMergeInclusive(int32_t iKey, const T_KRecord& s) { vMerge(iKey, s, true); }

void vFillFromMinuteRecord(const uint8_t* p, bool bFloat, T_KRecord& r) {
    int32_t iKey = 0;
    std::memcpy(&iKey, p, 4);
    // Multiplied as unsigned, so an extreme key wraps instead of overflowing a signed value.
    r.iTime = static_cast<int32_t>(static_cast<uint32_t>(iKey) * 60u);
    float af[5];
    for (int i = 0; i < 5; ++i) {
        if (bFloat) {
            std::memcpy(&af[i], p + 4 + 4 * i, 4);
        } else {
            int32_t iValue = 0;
            std::memcpy(&iValue, p + 4 + 4 * i, 4);
            af[i] = static_cast<float>(iValue);
        }
    }
    r.fClose = af[0];
    r.fOpen = af[1];
    r.fHigh = af[2];
    r.fLow = af[3];
    r.fVolume = af[4];
    r.fSecond = static_cast<float>(static_cast<double>(r.fVolume) / 100.0);
}

bool bTickKeyIdentityLess(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 9) < 0; }
