#pragma once
// What the screens read of the update hub C_DIRode: current values of any
// commodity of a board by field id, the derived indicator records, whether a
// commodity changed since a caller last looked, and the board of a key.
// By default the reads go to the process-wide hub C_DIRode; tests install
// their own. What the hub does not serve yet answers false, traced once, so
// a grid shows empty cells.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One stored bar of an RSV window.
struct T_RSVBar {
    int32_t iDate = 0;   // seconds since 1970-01-01
    float fHigh = 0;     // units of 10^-d
    float fLow = 0;
    float fOpen = 0;
    float fClose = 0;
};
static_assert(sizeof(T_RSVBar) == 20);

struct T_RSVRecord {
    std::vector<T_RSVBar> vBars;  // the last n + 1 stored bars
    float fRSV = 0;
    float fPrevRSV = 0;
};

struct T_DIFRecord {
    float fDIF = 0;
    float fPrevDIF = 0;
    float fEMAFast = 0;
    float fEMASlow = 0;
    float fPrevEMAFast = 0;
    float fPrevEMASlow = 0;
    int32_t iBars = 0;
    float fSignal = 0;
    float fPrevSignal = 0;
    int32_t iDate = 0;   // of the last stored bar, seconds; 0 when negative
};
static_assert(sizeof(T_DIFRecord) == 40);

struct T_J2Record {
    double dJ2 = 0;
    double dPrevJ2 = 0;
    double dD = 0;
    double dK = 0;
    double dRSV = 0;
    float fHigh = 0;
    float fLow = 0;
    int32_t iDate = 0;
    uint8_t byMark = 0;
    std::vector<T_RSVBar> vBars;
};

// The moving-average lines, the code-only series and the ex-rights
// adjustment are produced by the derived-data thread; their readers see
// them as value vectors until their columns are built.
struct T_MALineRecord {
    std::vector<double> vValues;
};
struct T_SeriesRecord {
    std::vector<double> vValues;
};
struct T_DivTranslateRecord {
    std::vector<double> vValues;
};

// The records under the names the hub serves them by: "日RSV"/"分RSV",
// "日DIF"/"分DIF" and "日VecDIF" (the DIF, fast, slow and signal vectors).
using T_RsvBarsRecord = T_RSVRecord;
using T_DifStateRecord = T_DIFRecord;
using T_FourVectors = T_SeriesRecord;

class I_DIRodeReader {
public:
    virtual ~I_DIRodeReader() = default;
    // Board 2 tries 0, then 1. False when the commodity has no record.
    virtual bool bGetCurInt32(int32_t iBoard, const T_StockInfoKeys& key, std::map<int32_t, int32_t>& m) = 0;
    virtual bool bGetCurDouble(int32_t iBoard, const T_StockInfoKeys& key, std::map<int32_t, double>& m) = 0;
    virtual bool bGetCurString(int32_t iBoard, const T_StockInfoKeys& key, std::map<int32_t, std::string>& m) = 0;
    virtual bool bGetRSV(int32_t iBoard, const std::string& sCode, std::map<std::string, T_RSVRecord>& m) = 0;
    virtual bool bGetMALines(int32_t iBoard, const std::string& sCode, std::map<std::string, T_MALineRecord>& m) = 0;
    virtual bool bGetDIF(int32_t iBoard, const std::string& sCode, std::map<std::string, T_DIFRecord>& m) = 0;
    virtual bool bGetSeries(int32_t iBoard, const std::string& sCode, std::map<std::string, T_SeriesRecord>& m) = 0;
    virtual bool bGetDivTranslate(int32_t iBoard, const std::string& sCode,
                                  std::map<std::string, T_DivTranslateRecord>& m) = 0;
    virtual bool bGetJ2(int32_t iBoard, const T_StockInfoKeys& key, std::map<std::string, T_J2Record>& m) = 0;
    // True, and the counter overwritten, when the commodity changed since.
    virtual bool bCheckCurNotify(int32_t iBoard, const T_StockInfoKeys& key, int32_t& iCounter) = 0;
    // The board holding the key, -1 when none.
    virtual int32_t eGetRegistMode(const T_StockInfoKeys& key) = 0;
    // Real-time push for one key (reference-counted by the hub's side).
    virtual bool bRegisterCommodityPush(const T_StockInfoKeys& key) = 0;
};

// The installed hub, else the reader over the process's update hub.
I_DIRodeReader& rDIRodeReader();
// Null restores the reader over the update hub.
void vSetDIRodeReader(I_DIRodeReader* pReader);
