#pragma once
// The values stated below come from tests/quotefields/signal_fixture.py.
// The day the signal column tests stand on and its DIF state.
#include "kernel/DIRodeReader.h"

constexpr int32_t kSignalToday = 20440;   // day number of the fixtures' trading day
constexpr int32_t kSignalNow = kSignalToday * 86400 + 3600;
constexpr int32_t kSignalYesterday = (kSignalToday - 1) * 86400;

// Fast = slow = 51.0 over 30 bars, signal 0.5: one step of the demand price
// 51.125 (close 51.50, high 52.00, low 49.50) with periods 12/24/9 gives
// fast 51.019230, slow 51.009998, DIF 0.9237 and signal 0.58473, above the DIF
// 0.8 with an oscillator 0.3389 above 0.3.
inline T_DIFRecord tSignalDayDif() {
    T_DIFRecord r;
    r.fDIF = 0.8f;
    r.fPrevDIF = 0.7f;
    r.fEMAFast = 51.0f;
    r.fEMASlow = 51.0f;
    r.iBars = 30;
    r.fSignal = 0.5f;
    r.fPrevSignal = 0.45f;
    r.iDate = kSignalYesterday;
    return r;
}

// Two stored days, 48.00-51.80: with today's bar the RSV of nine bars is
// (51.50 - 48.00) / (52.00 - 48.00) x 100 + 0.0005 = 87.5005 (the fixture
// script's "day, nine bars with today's" value), against the stored 70.
inline T_RSVRecord tSignalDayRsv() {
    T_RSVRecord r;
    r.vBars.push_back({kSignalYesterday - 86400, 5100, 4800, 4900, 5000});
    r.vBars.push_back({kSignalYesterday, 5180, 4900, 5000, 5100});
    r.fRSV = 70;
    r.fPrevRSV = 60;
    return r;
}
