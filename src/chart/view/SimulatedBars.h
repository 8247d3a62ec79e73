#pragma once
// The simulated day bars a user typed for a commodity, as the window's
// LINE.INI keeps them: section "模擬K線", key "Sim_KChart<section>code", the
// value the row count, then per row its marker ("ｏ" in use, "X" not), the
// seconds of 00:00 of its date at UTC+8, close, open, high and low, every
// field followed by a blank. The day chart merges the rows in use; the
// simulated K-bar editor shows and rewrites them.
#include <cstdint>
#include <string>
#include <vector>

namespace N_Tek {

struct T_SimStoredRow {
    std::string sMarker;
    int32_t lSeconds = 0;
    std::string asPrice[4];  // close, open, high, low, as typed (empty when cut off)
    // All four prices are decimal numbers.
    bool bPricesRead() const;
};

constexpr const char* kSimBarsSection = "模擬K線";
std::string sSimBarsKey(const std::string& sSection, const std::string& sCode);

// The rows of a stored value. A row cut after its seconds keeps empty
// prices and ends the reading; a count larger than the rows, or a seconds
// field that is no 32-bit decimal number, ends it with one trace line
// (pbDamaged set): the rows before stay.
std::vector<T_SimStoredRow> vReadSimulatedRows(const std::string& sValue, const std::string& sCode,
                                              bool* pbDamaged = nullptr);
// The window's stored value of a key ("" when none).
std::string sReadSimulatedValue(const std::string& sSection, const std::string& sCode);

// The day of a bar time for the merge: its date at UTC+8, so that 00:00 of
// a simulated row, a history bar (noon UTC) and a live bar meet on one day.
int32_t iSimBarDay(int32_t lTime);

}  // namespace N_Tek
