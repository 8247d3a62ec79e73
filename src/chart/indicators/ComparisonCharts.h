#pragma once
// Charts that set the document's commodity against other commodities whose
// day documents hang behind it as linked documents (record i of each is the
// same bar): a sector's close or traded amount as a share of its market
// index (指數R 62, 金額R 63), a futures contract beside its underlying
// (期貨線 82) or as the basis (價差線 83), the contract's premium against the
// index futures' premium (強度線 84); and the futures book statistics that
// the minute document carries in its records (買賣差 96, 買賣筆 97, 均買賣 98).
#include "chart/framework/SeriesCaptionChart.h"
#include "chart/framework/TekChart.h"

#include <vector>

struct T_GRID_REC;

// Series 0 of 指數R / 金額R: field f of each bar over the index's, x 100; a
// bar without a trade (0) takes the previous bar of both; 0 past the index's
// records, on a zero index value, and without the second-volume flag.
void vWeightRatioSeries(const std::vector<T_GRID_REC>& vDoc, const std::vector<T_GRID_REC>& vIndex, int iField,
                        bool bSecondVolume, std::vector<float>& vOut);
// 強度線 from bar iFirst: (C - U) / U - (F - I) / I, x 100; 0 where U or I
// is 0 or a record is missing. Null documents give zeros.
void vStrengthSeries(const std::vector<T_GRID_REC>& vContract, const std::vector<T_GRID_REC>* pSpot,
                     const std::vector<T_GRID_REC>* pIndexFutures, const std::vector<T_GRID_REC>* pIndex, int iFirst,
                     std::vector<float>& vOut);
// The book figure of field f per record; a 0 after the first bar repeats the previous value.
void vFutureBookSeries(const std::vector<T_GRID_REC>& vRecords, int iField, std::vector<float>& vOut);

class C_WEIGHT_R : public C_SERIES_CAPTION_CHART {
public:
    // The market index is 1000 for a listed commodity, 4000 over the counter.
    C_WEIGHT_R(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iField, const char* pszName);
    // With the index document given (null: none).
    C_WEIGHT_R(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iField, const char* pszName,
               C_TEK_DOC* pIndexDoc);
    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_WEIGHT_R"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    C_TEK_DOC* pIndexDoc() const { return m_pIndexDoc; }

private:
    C_TEK_DOC* m_pIndexDoc = nullptr;
    int m_iField = 0;
    int m_iLines = 0;
};

class C_TwoDoc : public C_TEKCHART {
public:
    C_TwoDoc(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, bool bFuturesLine);
    C_TwoDoc(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, bool bFuturesLine, C_TEK_DOC* pSpotDoc);
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect&) override { return false; }
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_TwoDoc"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    C_TEK_DOC* pSpotDoc() const { return m_pSpotDoc; }

private:
    // The series drawn alone by 價差線: the basis, or the close without an underlying.
    int iDiffSeries() const { return m_iSeriesCount >= 3 ? 2 : 0; }
    C_TEK_DOC* m_pSpotDoc = nullptr;
    bool m_bFuturesLine = false;
};

class C_StrengIndex : public C_TEKCHART {
public:
    C_StrengIndex(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    // With the underlying's, the index futures' and the index's documents given.
    C_StrengIndex(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_TEK_DOC* pSpot, C_TEK_DOC* pIndexFutures,
                  C_TEK_DOC* pIndex);
    bool bOpenSetup(const T_Rect&) override { return false; }
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_StrengIndex"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    bool bValid() const { return m_bValid; }

private:
    C_TEK_DOC* m_pSpotDoc = nullptr;
    C_TEK_DOC* m_pIndexFuturesDoc = nullptr;
    C_TEK_DOC* m_pIndexDoc = nullptr;
    bool m_bValid = false;
};

// 96 買賣差 (field 36) and 97 買賣筆 (35) as bars from the zero line, 98 均買賣 (37) as a line.
class C_FutureBS : public C_SERIES_CAPTION_CHART {
public:
    C_FutureBS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iChartId, const char* pszName);
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override;
    bool bOpenSetup(const T_Rect&) override { return false; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

protected:
    int m_iField = 36;
};

class C_FutureBSOrder : public C_FutureBS {
public:
    C_FutureBSOrder(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    const char* pszClassName() const override { return "C_FutureBSOrder"; }
};

class C_FutureBSQuantity : public C_FutureBS {
public:
    C_FutureBSQuantity(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    const char* pszClassName() const override { return "C_FutureBSQuantity"; }
};

class C_FutureBSAvg : public C_FutureBS {
public:
    C_FutureBSAvg(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    const char* pszClassName() const override { return "C_FutureBSAvg"; }
};
