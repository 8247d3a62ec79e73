// Digits typed one after another turned into an item number, keeping only
// the last few digits (the key-help window keeps two).
#pragma once

#include <cstdint>
#include <deque>

struct T_DigitAccumulator {
    explicit T_DigitAccumulator(int32_t iMax = 2) : m_iMax(iMax) {}

    // The number the held digits form; 64536 for a key that is no digit
    // (nothing is added then).
    int32_t iAddDigit(int32_t iKey) {
        if (iKey < '0' || iKey > '9') return 64536;
        if (m_iMax <= 0) return 0;
        while (static_cast<int32_t>(m_vDigits.size()) >= m_iMax) m_vDigits.pop_front();
        m_vDigits.push_back(iKey - '0');
        return iValue();
    }
    int32_t iValue() const {
        int32_t v = 0;
        for (int32_t d : m_vDigits) v = v * 10 + d;
        return v;
    }
    // Drops the oldest digit held (the help window does so while the number is too big).
    void vDropOldest() {
        if (!m_vDigits.empty()) m_vDigits.pop_front();
    }
    void vClear() { m_vDigits.clear(); }

    int32_t m_iMax;
    std::deque<int32_t> m_vDigits;
};
