#pragma once
// Where the market trend screen reads the market: the minute rows and the
// current status of its indexes, the 5-second streams of the market
// statistics commodity, and the requests that keep them complete. The
// program's feed reads the kernels; tests install their own.
#include <cstdint>
#include <memory>
#include <string>

namespace N_Analysis {

// One tick stream of the market statistics commodity. Rows and values are
// read only between vLock and vUnlock.
class I_TrendStream {
public:
    virtual ~I_TrendStream() = default;
    virtual void vLock() = 0;
    virtual void vUnlock() = 0;
    virtual int iCount() = 0;
    // -1 when the stream's layout lacks the field.
    virtual int iField(const char* pszName) = 0;
    // 0 for a field of -1 or a row outside the stream.
    virtual int32_t iValue(int iRow, int iField) = 0;
    virtual bool bHasData(int iRow) = 0;
    // Hands every part of the stream to the back-fill queue in that mode.
    virtual void vWalk(const char* pszMode) = 0;
};

// One commodity of the screen: its rows through its tick interface (each
// call locks inside) and its current status.
class I_TrendCommodity {
public:
    virtual ~I_TrendCommodity() = default;
    // Asks the tick interface to load the stream of the field; false when
    // the layout lacks it.
    virtual bool bLoadField(const char* pszName) = 0;
    virtual int iRowCount() = 0;
    // 0 for a missing field or a row outside the rows.
    virtual int32_t iValue(int iRow, const char* pszName) = 0;
    // 0 without a current status or the field.
    virtual int32_t iStatus(const char* pszName) = 0;
    // The status's byte reading of a field (its change mark).
    virtual bool bStatusFlag(const char* pszName) = 0;
    virtual void vBackFill(bool bForced) = 0;
};

class I_LeadIndicatorFeed {
public:
    virtual ~I_LeadIndicatorFeed() = default;
    // Null when no kernel holds the code.
    virtual std::unique_ptr<I_TrendCommodity> pOpenCommodity(const std::string& sCode) = 0;
    // A stream of "M_010300" in the kernel "新大盤類股": the empty kind is
    // the index stream. Null without the commodity or the kernel.
    virtual std::unique_ptr<I_TrendStream> pOpenStatsStream(const char* pszKind) = 0;
    // Asks the server to send the market statistics rows again.
    virtual void vReqMarketStatsResend(int iFirst, int iLast) = 0;
    // The update counter of the listed market's fixed-price trading record,
    // advanced whenever that record changes; 0 without the counters.
    virtual uint8_t byFixedPriceCounter();
};

// The installed feed, else the program's kernels.
I_LeadIndicatorFeed& rLeadIndicatorFeed();
// Null restores the kernels' feed. The caller keeps the feed alive.
void vSetLeadIndicatorFeed(I_LeadIndicatorFeed* pFeed);

}  // namespace N_Analysis
