#pragma once
// Series of the charts: float vectors with 1e36 marking a missing value;
// their running minimum and maximum, and simple, smoothed and exponential
// averages over float vectors, K records and document records, resumed
// from the output's length so that a live bar recomputes one value.
#include "chart/framework/GridRec.h"
#include "chart/framework/ScaledValue.h"

#include <vector>

class C_TEK_DOC;

constexpr float kNoValue = 1e36f;

// One number of a K record.
class FO_MA_VALUE {
public:
    virtual ~FO_MA_VALUE() = default;
    virtual float fGetValue(const T_GRID_REC& r) const = 0;
};

// Field n of the record (0 close, 1 open, 2 high, 3 low, 4 volume ...).
class FO_COHLV : public FO_MA_VALUE {
public:
    explicit FO_COHLV(int iField) : m_iField(iField < 0 || iField > 37 ? 0 : iField) {}
    float fGetValue(const T_GRID_REC& r) const override { return r.fField(m_iField); }

private:
    int m_iField;
};

// (2 x close + high + low) / 4.
class FO_ADJUSTED_CLOSE : public FO_MA_VALUE {
public:
    float fGetValue(const T_GRID_REC& r) const override { return (2 * r.fClose + r.fHigh + r.fLow) * 0.25f; }
};

// The value fields compared as they are; found values enter at scale 100.
void vMinMaxOfSeries(const float* pFirst, const float* pEnd, T_ScaledValue& tMin, T_ScaledValue& tMax);
void vMinMaxNonZero(const float* pFirst, const float* pEnd, T_ScaledValue& tMin, T_ScaledValue& tMax);

// Every average: the output is cut back to iStart when longer, resumes at
// its length with its last value, and grows to iEnd values. The first n
// values are running means. A period below 1 gives no values (1e36).
void vMovingAverage(std::vector<float>& vOut, const std::vector<float>& vSource, int iStart, int iEnd, int n);
void vSmoothedAverage(std::vector<float>& vOut, const std::vector<float>& vSource, int iStart, int iEnd, int n);
void vRecomputeMovingAverage(std::vector<float>& vOut, const std::vector<float>& vSource, int n);
void vRecordMovingAverage(std::vector<float>& vOut, const std::vector<T_GRID_REC>& vRecords, int iStart, int iEnd,
                    const FO_MA_VALUE& fo, int n);
void vRecordSmoothedAverage(std::vector<float>& vOut, const std::vector<T_GRID_REC>& vRecords, int iStart, int iEnd,
                     const FO_MA_VALUE& fo, int n);
void vRecordExponentialAverage(std::vector<float>& vOut, const std::vector<T_GRID_REC>& vRecords, int iStart, int iEnd,
                const FO_MA_VALUE& fo, int n);
void vDocMovingAverage(std::vector<float>& vOut, const C_TEK_DOC& oDoc, int iStart, int iEnd, const FO_MA_VALUE& fo, int n);
void vDocSmoothedAverage(std::vector<float>& vOut, const C_TEK_DOC& oDoc, int iStart, int iEnd, const FO_MA_VALUE& fo, int n);
// Simple, re-based at each adjustment event on copies adjusted to the event's bar.
void vDocMovingAverageExRight(std::vector<float>& vOut, C_TEK_DOC& oDoc, int iStart, int iEnd, const FO_MA_VALUE& fo, int n);
// Smoothed, the running value adjusted across each event.
void vDocSmoothedAverageExRight(std::vector<float>& vOut, C_TEK_DOC& oDoc, int iStart, int iEnd, const FO_MA_VALUE& fo, int n);
// The same averages under the names the framework's callers know them by.
inline constexpr auto& vMovingAverageAll = vRecomputeMovingAverage;
inline constexpr auto& vRecordAverage = vRecordMovingAverage;
inline constexpr auto& vRecordSmoothed = vRecordSmoothedAverage;
inline constexpr auto& vRecordEma = vRecordExponentialAverage;
inline constexpr auto& vDocAverage = vDocMovingAverage;
inline constexpr auto& vDocSmoothed = vDocSmoothedAverage;
inline constexpr auto& vDocAverageAdjusted = vDocMovingAverageExRight;
inline constexpr auto& vDocSmoothedAdjusted = vDocSmoothedAverageExRight;
