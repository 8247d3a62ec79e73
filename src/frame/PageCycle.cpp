/*
 * Runs the page-turning countdown, stores its period and asks the user for a new one. A start
 * records the tick count and a deadline; the reload test compares the present tick with both and
 * starts the next countdown when it has run out. The period is read from the settings lazily,
 * guarded by a loaded flag that the dialog path clears after saving, so the next use reads the
 * stored value again.
 */
#include "frame/PageCycle.h"

#include "display/DrawApi.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/WholeFile.h"
#include "frame/ScreenHelpers.h"
#include "gui/FixedPointText.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

namespace {

const char* const kTable = "翻頁設定";
const char* const kRowName = "CyclicPeriod";
const char* const kOldFile = "CYCLIC.TIM";

bool bValid(int64_t v) { return v >= T_PageCycle::kMinPeriod && v <= T_PageCycle::kMaxPeriod; }

}  // namespace

// Example of a wrap: start 0xFFFFF000 plus 30000 ms gives due 0x6530. At 0xFFFFFF00 the count is
// past due as a number but not below start, so it still runs; at 0x7000 both tests hold and it has
// expired. Reaching due exactly does not count as expired.
bool bCountdownExpired(uint32_t dwNow, uint32_t dwStart, uint32_t dwDue) {
    if (dwDue >= dwStart) return dwNow < dwStart || dwNow > dwDue;
    return dwNow > dwDue && dwNow < dwStart;
}

// The unsigned sum may wrap past zero; bCountdownExpired recognises that by a deadline smaller
// than the start.
void T_PageCycle::vStart() {
    m_uStart = N_Platform::dwGetTickCount();
    m_uDue = m_uStart + static_cast<uint32_t>(m_iPeriod);
}

void T_PageCycle::vToggle() {
    m_bOn = m_bOn ? 0 : 1;
    if (m_bOn) {
        N_Frame::vBeepAndWait(100);
        N_Platform::vSleep(100);
        N_Frame::vBeepAndWait(100);
        N_Platform::vSleep(100);
        if (!m_bLoaded) {
            bLoadPageCycleSettings(*this);
            m_bLoaded = 1;
        }
        vStart();
    }
    N_Frame::vBeepAndWait(100);
}

// An expired countdown restarts from now, not from the old deadline, so a late call delays later
// turns and does not make them catch up.
bool T_PageCycle::vReload() {
    if (!m_bOn) return false;
    if (!bCountdownExpired(N_Platform::dwGetTickCount(), m_uStart, m_uDue)) return false;
    if (!m_bLoaded) {
        bLoadPageCycleSettings(*this);
        m_bLoaded = 1;
    }
    vStart();
    return true;
}

void T_PageCycle::vInit() {
    if (!m_bLoaded) {
        bLoadPageCycleSettings(*this);
        m_bLoaded = 1;
    }
    // On a false result the period and the running countdown stay as they were and nothing is
    // saved.
    if (!iRunPageCycleDialog(m_iPeriod)) return;
    bSavePageCycleSettings(*this);
    m_bLoaded = 0;
    vStart();
}

// The settings table takes precedence: once it exists the old file is not consulted, and a missing
// or out-of-range value gives the default. With several matching rows the last one wins, because
// the loop runs on.
bool bLoadPageCycleSettings(T_PageCycle& cycle) {
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set);
    if (C_DataSetTable* p = set.pFindTable(kTable)) {
        int64_t v = T_PageCycle::kDefaultPeriod;
        bool bFound = false;
        if (const C_DataSetTableBody* pBody = p->pBody()) {
            C_DataSetRow r(p);
            for (int i = pBody->iFirstRow(); i >= 0; i = pBody->iNextRow(i)) {
                if (!pBody->bIsRowValid(i)) continue;
                r.vSeek(i);
                if (r.tGetCell("名稱").sGetString() != kRowName) continue;
                v = r.tGetCell("Data").lGetInt32();
                bFound = true;
            }
        }
        cycle.m_iPeriod = bFound && bValid(v) ? static_cast<int32_t>(v) : T_PageCycle::kDefaultPeriod;
        return true;
    }
    cycle.m_iPeriod = T_PageCycle::kDefaultPeriod;
    std::istringstream f;
    bOpenWholeNative(N_Platform::sNativePath(sTaskFile(kOldFile)), f);
    if (!f) return false;
    uint8_t ab[2];
    if (!f.read(reinterpret_cast<char*>(ab), 2)) return false;
    // Two bytes, low byte first. After the tick conversion below, 18 ticks give 989 ms and are
    // refused, while 19 give 1043 ms and are accepted.
    int64_t v = ab[0] | (ab[1] << 8);
    // Below 1000 the value counts timer ticks of 1/18.2 s.
    if (v < 1000) v = static_cast<int64_t>(static_cast<double>(v) * 1000.0 / 18.2);
    if (!bValid(v)) return false;
    cycle.m_iPeriod = static_cast<int32_t>(v);
    return true;
}

bool bSavePageCycleSettings(const T_PageCycle& cycle) {
    C_DataSet set;
    // The whole set is read first because it is written back whole; the other tables in it would
    // otherwise be lost.
    C_ScreenSetting::bLoadSetting(set);
    if (C_DataSetTable* p = set.pFindTable(kTable)) {
        if (const C_DataSetTableBody* pBody = p->pBody()) {
            C_DataSetRow r(p);
            for (int i = pBody->iFirstRow(); i >= 0; i = pBody->iNextRow(i)) {
                if (!pBody->bIsRowValid(i)) continue;
                r.vSeek(i);
                if (r.tGetCell("名稱").sGetString() == kRowName) r.tGetCell("Data").vSetInt32(cycle.m_iPeriod);
            }
        }
    } else {
        C_DataSetTable* pNew = set.pTable(kTable);
        C_DataSetTableRef ref(pNew);
        ref.bAddStringColumn("名稱", "");
        ref.bAddInt32Column("Data");
        C_DataSetRow r(pNew);
        r.vSeek(r.iAppendRow());
        r.tGetCell("名稱").vSetString(kRowName);
        r.tGetCell("Data").vSetInt32(cycle.m_iPeriod);
    }
    return C_ScreenSetting::bSaveSetting(set);
}

std::string sPageCycleDialogText(int32_t iPeriod) {
    // The clamp keeps the number within three digits, and the division drops part seconds: 1500
    // shows as 1.
    const int32_t iShown = iPeriod < 1000 ? 1000 : iPeriod > 999999 ? 999999 : iPeriod;
    char sz[64];
    std::snprintf(sz, sizeof sz, "%s%3ld秒%s", "自動翻頁時間 :", static_cast<long>(iShown / 1000), "(1~999)");
    std::string sText(sz);
    // The full line is 26 bytes, as wide as the box: a 25-byte cut lost the
    // closing parenthesis of the range.
    if (sText.size() > 26) sText.resize(26);
    return sText;
}

constexpr int kSolidFill = 1;  // the drawing layer's solid pattern

// Works in hundredths of a second: typing 12 gives 1200, stored as 12000 ms. A value outside 100
// to 99900 puts the screen back and asks again.
bool iRunPageCycleDialog(int32_t& iPeriod) {
    for (;;) {
        const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
        const int w = F / 2 * 26, h = F;
        const int x = (iGetScreenWidth() - w) / 2, y = iGetScreenHeight() / 4;
        const int32_t lSize = lImageSize(x - 1, y - 1, x + w, y + h);
        // Without a size there is no buffer to save the background in, so the box is not drawn.
        if (lSize <= 0) return false;
        std::vector<uint8_t> vSaved(static_cast<size_t>(lSize));
        vGetImage(x - 1, y - 1, x + w, y + h, vSaved.data());
        // The box takes the drawing layer's fill pattern as it stands, in
        // blue; a patterned one gets its outline so the box stays a box.
        T_FillSettings tFill;
        vGetFillSettings(&tFill);
        vSetFillStyle(tFill.pattern, 1);
        vDrawBar(x, y, x + w - 1, y + h - 1);
        if (tFill.pattern != kSolidFill) vDrawRectangleColor(x, y, x + w - 1, y + h - 1, 1);
        vDrawRectangleColor(x - 1, y - 1, x + w, y + h, 15);
        vTextOut(x, y, sPageCycleDialogText(iPeriod), 15);
        int k = 0;
        do {
            k = iWaitKey();
        } while (k == 0xFFE5);
        int32_t v;
        if (k == 13 || k == 27 || k == 0xFC19) v = iPeriod / 10;
        else v = N_GUI::lKeyInNumber(y, x + F / 2 * 14, 3, k, 2);
        // The background returns before the value is judged, so both leaving and asking again
        // start from a restored screen.
        vPutImage(x - 1, y - 1, vSaved.data());
        if (v >= 100 && v <= 99900) {
            iPeriod = v * 10;
            return true;
        }
        // The program is closing: keep the period rather than ask for ever.
        if (k == 0xFC19) return false;
    }
}
