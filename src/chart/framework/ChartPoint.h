#pragma once
// A position on a chart that may lie beyond the last bar: the time of a bar
// and the number of bars past it (the pair of C_TEK_DOC::pPosToTime), and a
// value. Lines, the view's cursor and its window are kept in this form.
#include <cstdint>
#include <string>

struct EXP_BAD_GRID_TIME_STR {};
struct EXP_BAD_COORD {};
// A point whose bar is not in the chart's document (before its first bar).
struct EXP_BAD_CHART_POS {};

// The position part of a point: a bar's time and the bars past it.
struct T_GRID_TIME {
    int32_t iTime = 0;
    int32_t iOvershoot = 0;
};

struct T_CHART_POINT {
    int32_t iTime = 0;
    int32_t iOvershoot = 0;  // bars beyond the last record
    float fValue = 0;
    T_GRID_TIME tGridTime() const { return {iTime, iOvershoot}; }
};

// The time in decimal, then "+" and the overshoot when that is not 0.
std::string sChartTimeText(int32_t iTime, int32_t iOvershoot);
// Parses that text. A time of 0, a text that is no such number, trailing
// junk or an overshoot beyond +-kMaxOvershoot throw EXP_BAD_GRID_TIME_STR.
void vParseChartTimeText(const std::string& s, int32_t& iTime, int32_t& iOvershoot);
constexpr int32_t kMaxOvershoot = 1000000;
