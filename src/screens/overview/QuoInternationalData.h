#pragma once
// The rows of the international quote list (screen 491): one per world
// index of the navigator's international list, resolved around the start
// position before the first drawing and by a loader thread for the rest;
// the four columns 名稱, 成交價, 漲跌 and 漲跌幅 with the list's price
// formatting (last digits in the font's compact digits) and a change mark
// that makes the three price columns flash once per price change.
#include "foundation/IdText.h"
#include "foundation/Thread.h"
#include "gui/GridView.h"
#include "kernel/CurStatus.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace N_QuoInternational {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_CellInfo;

struct T_IntlQuoteRow {
    uint8_t byChanged = 0;  // the last price changed, not yet shown by all three columns
    uint8_t byShown = 0;    // the change column has taken the change mark
    int32_t iDecimalsIndex = -1;
    int32_t iReferenceIndex = -1;
    N_ApKernel::C_CurStatus oCur;
};

// A field read as the list reads it: the int32, or the 64-bit value when
// the int32 holds 2147483647; 0 without the field.
int64_t llIntlField(const N_ApKernel::C_CurStatus& h, const std::string& sName);
// "小數位數" through the row's cached index, clamped to 0..8.
int32_t iIntlDecimals(T_IntlQuoteRow& r);
// "參考價" through the row's cached index (64-bit when the int32 says so).
int64_t llIntlReference(T_IntlQuoteRow& r);

// A value's text: at least d + 1 digits (zero-padded, after the minus
// sign), the last d of them compact digits, no point; "" for 0.
std::string sIntlValueText(int64_t llValue, int32_t iDecimals);
// The three price cells of a last price p against a reference r.
void vIntlPriceCell(int64_t p, int64_t r, int32_t iDecimals, T_CellInfo& tCell);
void vIntlChangeCell(int64_t p, int64_t r, int32_t iDecimals, T_CellInfo& tCell);
void vIntlPercentCell(int64_t p, int64_t r, T_CellInfo& tCell);

// Resolves the rows outside the first window: 0 .. first − 1, then
// last + 1 .. n − 1, each published whole.
class C_InitCurStatusInfo : public N_System::N_Thread::C_Thread {
public:
    using T_Slots = std::vector<std::atomic<T_IntlQuoteRow*>>;
    ~C_InitCurStatusInfo() override;
    // Stops a previous run first; false (stop flag set) when the thread
    // cannot start.
    bool vStart(const std::vector<T_IdText>& vIds, T_Slots* pRows, int32_t iFirst, int32_t iLast);
    // Waits until the run has resolved its last row (or was stopped).
    void vWaitDone();

protected:
    void vRun() override;

private:
    std::vector<T_IdText> m_vIds;
    T_Slots* m_pRows = nullptr;
    int32_t m_iFirst = -1, m_iLast = -1;
    std::mutex m_csDone;
    std::condition_variable m_cvDone;
    bool m_bDone = true;
};

// The row of an identifier: null when its commodity is not valid.
std::unique_ptr<T_IntlQuoteRow> pResolveIntlRow(const T_IdText& tId);

class C_QuoInternationalData : public C_GridView::I_Data {
public:
    static constexpr int32_t kWindow = 100;

    C_QuoInternationalData();
    ~C_QuoInternationalData() override;

    // Rows b = max(a − 100, 0) .. c = min(a + 100, n − 1) at once, the rest
    // in the loader; a is clamped into the list first.
    void vFillRows(const std::vector<T_IdText>& vIds, int32_t iStart);
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vIds.size()); }
    // The row of a list position (not the display order).
    T_IntlQuoteRow* pListRow(int32_t i);
    // The list position shown at a display index, -1 for none.
    int32_t iListIndex(int32_t iDisplay) const;
    const std::vector<T_IdText>& vIds() const { return m_vIds; }
    // Waits until the loader has resolved every row it was given.
    void vWaitLoader() { m_oLoader.vWaitDone(); }
    int32_t iFirstResolved() const { return m_iFirst; }
    int32_t iLastResolved() const { return m_iLast; }

    std::vector<int32_t> m_vSort;  // display order, empty: the list's order
    // Price changes shown by all three price columns (the screen's trace).
    int32_t m_iFlashes = 0;

private:
    void vFreeRows();

    std::vector<T_IdText> m_vIds;
    C_InitCurStatusInfo::T_Slots m_vRows;
    T_IntlQuoteRow m_tEmpty;
    int32_t m_iFirst = -1, m_iLast = -1;
    C_InitCurStatusInfo m_oLoader;
};

}  // namespace N_QuoInternational
