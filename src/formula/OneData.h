#pragma once
// The output series and working values of one function-table entry of a
// per-stock execution state.
#include <climits>
#include <cstdint>
#include <vector>

struct TOneData {
    int32_t AssignBeginIndex = -1;  // first bar index written, -1 before
    int32_t SignEraseIndex = INT32_MAX;
    std::vector<double> Data;       // outputs from AssignBeginIndex on
    double TempData[6] = {};
    double BackupTempData[6] = {};

    // Writes the output of bar i: stored in place when that position exists, else appended.
    void vSetValue(int32_t i, double d) {
        if (AssignBeginIndex < 0) AssignBeginIndex = i;
        const int64_t pos = static_cast<int64_t>(i) - AssignBeginIndex;
        if (pos < 0) return;
        if (pos < static_cast<int64_t>(Data.size())) Data[static_cast<size_t>(pos)] = d;
        else Data.push_back(d);
    }
    // The output at index - back; 0 when there is none. In real-time mode
    // the lowest position read is kept in SignEraseIndex.
    double dValueAt(int32_t index, int32_t back, bool bRealtime = false) {
        const int64_t pos = static_cast<int64_t>(index) - back - AssignBeginIndex;
        if (AssignBeginIndex < 0 || pos < 0 || pos >= static_cast<int64_t>(Data.size())) return 0;
        if (bRealtime && pos < SignEraseIndex) SignEraseIndex = static_cast<int32_t>(pos);
        return Data[static_cast<size_t>(pos)];
    }
    // Last index written, or -1.
    int32_t iLastIndex() const {
        return AssignBeginIndex < 0 ? -1 : AssignBeginIndex + static_cast<int32_t>(Data.size()) - 1;
    }
    void vBackup() {
        for (int k = 0; k < 6; ++k) BackupTempData[k] = TempData[k];
    }
    void vRestore() {
        for (int k = 0; k < 6; ++k) TempData[k] = BackupTempData[k];
    }
};
