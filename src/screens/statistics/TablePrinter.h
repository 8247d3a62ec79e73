#pragma once
// Printing a range of a statistics table's ranked rows as text lines on the
// line printer. C_CPRN holds the title, the dates and the range, asks the
// user for the range, prints the page header and ends the job; each table
// derives a class that prints its column heads and rows. A screen prints:
// construct, and when iSelectPrintRange gives 1, vPrintPageHeader, vPrint,
// vEndPrintJob.
#include "screens/statistics/StatTableFormat.h"

#include <cstdint>
#include <string>
#include <vector>

class C_CPRN {
public:
    C_CPRN() = default;
    virtual ~C_CPRN();
    C_CPRN(const C_CPRN&) = delete;
    C_CPRN& operator=(const C_CPRN&) = delete;

    // The print-range dialog; 1 with the chosen range stored, 0 when cancelled.
    int iSelectPrintRange();
    void vPrintPageHeader();
    // Called by the page header between the date line and the range line.
    virtual void vPrintColumnHeads() = 0;
    virtual void vPrint() = 0;
    // Ends the page and the document; 0 when no job was open, else 1.
    int vEndPrintJob();
    // The whole job: the print-range dialog, then the page header, the
    // body and the end; nothing when the dialog is cancelled.
    void vRunPrintJob();
    // The page header's title and days, and all iRowCount ranks to print.
    void vSetPrintRange(const char* pszTitle, int32_t iStartDay, int32_t iEndDay, int32_t iRowCount);
    void vPrintBlanks(int iCount);

    const char* m_pszTitle = nullptr;
    int m_iSingleDay = 0;        // 0: the date line shows both days
    int32_t m_iStartDay = 0;
    int32_t m_iEndDay = 0;
    int32_t m_iRecordCount = 0;  // the largest rank that may be printed
    int32_t m_iFirstPrint = 0;   // 0-based, inclusive
    int32_t m_iLastPrint = 0;    // exclusive; shown as the last rank

protected:
    // Between lines: true when the body is to stop (an exit request, ESC,
    // the closing code or a redraw request); presents the screen and
    // yields 10 ms.
    static bool bStopRequested();
};

// The depository holdings table's printout: two ranks per line, the
// partner of rank p + 1 being the rank counted from the end, as the two
// half views of the screen show them.
class C_CPRN_GHR : public C_CPRN {
public:
    // pArray holds nArray records (the screen's array); vSortIndex is the
    // screen's sort index (copied), empty for the natural order.
    C_CPRN_GHR(int iKind, const T_GhrTableRecord* pArray, int32_t nArray, int32_t iStartDay, int32_t iEndDay,
               const std::vector<int32_t>& vSortIndex);
    void vPrintColumnHeads() override {}
    void vPrint() override;

    // The half line of a record (no leading rank), as printed.
    std::string sHalf(int32_t iRank, const T_GhrTableRecord& r) const;

    const T_GhrTableRecord* m_pArray;
    int32_t m_nArray;
    std::vector<int32_t> m_vSortIndex;
    int m_iKind;

private:
    // The record at print position p and its mirrored partner; false when
    // either lies outside the rows.
    bool bPair(int32_t p, const T_GhrTableRecord*& pRow, const T_GhrTableRecord*& pPartner) const;
};
