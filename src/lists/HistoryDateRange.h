#pragma once
// Picking a start and an end date over exactly what is stored: the
// date-range dialog opened over the first and last dates of a commodity's
// history of one kind, and a small picker over the bars of an open chart.
// Dates are day numbers (days since 1970-01-01).
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <string>

class C_Commodity;

// History kinds: 0 day, 1 minute, 2 margin ring, 3 price-volume, 4 foreign
// holdings ring, 5 depository holdings ring, 6 broker top traders, 7 month, 8 week.
enum : int32_t { HIS_RANGE_KINDS = 9 };

// The date ranges that other subsystems keep: the price-volume history and
// the broker top-trader ring file. The program installs them when those
// stores are built; the stand-in has none (traced at start).
class I_HistoryRangeSources {
public:
    virtual ~I_HistoryRangeSources() = default;
    virtual bool bGetPriceVolumeDateRange(const T_CommodityLocator& t, int32_t& iFirst, int32_t& iLast) = 0;
    virtual bool bGetTopDateRange(const std::string& sCode, int32_t& iFirst, int32_t& iLast) = 0;
    // Which of the two an installed object really answers (the start traces
    // the others as absent).
    virtual bool bOffersPriceVolumeRange() const { return true; }
    virtual bool bOffersTopRange() const { return true; }
};
void vSetHistoryRangeSources(I_HistoryRangeSources* p);   // null: the stand-in
// At start: one trace line per range source that is not installed.
void vTraceHistoryRangeAbsences();

// What the date ranges need of a commodity.
struct T_RangeCommodity {
    bool bFound = false;      // any of its found flags
    std::string sCode;
    T_CommodityLocator tLocator;
    T_StockInfoKeys tKey;
    bool bFutures = false;    // a futures or option contract: the files by key
    bool bFloat = false;      // floating-point histories, under its market word
    bool bIntlDaily = false;  // an international stock or raw material
    bool bEmerging = false;   // kind 112
    static T_RangeCommodity tOf(const C_Commodity& c);
};

// The first and last stored dates of a history kind; false when the file is
// missing or empty, the kind is none, or the history is not offered (with
// its message shown).
bool bGetHistoryDateRange(int32_t iKind, const T_RangeCommodity& c, int32_t& iFirst, int32_t& iLast);

// The date-range dialog over [iFirst, iLast]; true with the picked range
// when confirmed, else the outputs are untouched. Tests put in their own.
using PFN_RunDateRange = bool (*)(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd);
void vSetDateRangeRunner(PFN_RunDateRange pfn);   // null: the dialog
bool bRunDateRangeDialog(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd);

bool bRunHistoryDateRange(int32_t iKind, const C_Commodity& c, int32_t& iStart, int32_t& iEnd);
bool bRunHistoryDateRange(int32_t iKind, const T_RangeCommodity& c, int32_t& iStart, int32_t& iEnd);
bool bRunPriceVolumeDateRange(const T_CommodityLocator& t, int32_t& iStart, int32_t& iEnd);
bool bRunPriceVolumeDateRangeFor(const T_CommodityLocator& t, int32_t& iStart, int32_t& iEnd);

// What the bar picker reads of a chart document.
class I_BarDates {
public:
    virtual ~I_BarDates() = default;
    virtual int32_t iGetRecordCount() = 0;
    virtual std::string sBarTimeText(int32_t iBar) = 0;
};

// A start, then an end bar picked in a 7-row list of bar times; cancelling
// the end goes back to the start. The texts come back in order. True when
// both were picked.
bool bPickBarDateRange(I_BarDates& doc, std::string& sStart, std::string& sEnd);
// One pick; p (first shown bar) and q (cursor row) carry over between picks,
// -1 for the last bars.
bool bPickBarDate(I_BarDates& doc, std::string& sOut, int32_t& p, int32_t& q);
