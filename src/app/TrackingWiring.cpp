/*
 * Gives the tracking systems their view of the program: codes and names from the locator, current
 * values from the old records, ticks and the tick hook from the legacy tick manager. A commodity
 * goes through this interface as a kind and a "row", which is its code word, and each method turns
 * the pair back into a locator or tick manager arguments. The install function sets these services
 * along with the pop-up display, manager and window.
 */
#include "app/TrackingWiring.h"

#include "alarm/PopupAlarmManager.h"
#include "alarm/TrackingPopupWindow.h"
#include "alarm/TrackingPopups.h"
#include "decode/CurStatus.h"
#include "display/LineScrambler.h"
#include "foundation/StockInfoKeys.h"
#include "frame/ScreenLoopServices.h"
#include "lists/TypedCodeLookup.h"
#include "platform/Clock.h"
#include "shell/AppAccessors.h"
#include "shell/SystemConfig.h"
#include "tickfile/OldTickManager.h"

#include <cstring>

namespace {

class C_ProgramTrackingServices : public N_Alarm::I_TrackingServices {
public:
    bool bLocateCode(const char* pszCode, int32_t iLength, int16_t& iKind, int16_t& iRow) override {
        T_CommodityLocator t;
        // A code that is not found and a locator that is not valid both return false, with iKind
        // and iRow untouched.
        if (lFindCommodityByCode(pszCode, iLength, t) < 0 || !t.bIsValid()) return false;
        // The legacy ticks name a commodity by kind and code word: the
        // tracking's "row" is that code word.
        iKind = static_cast<int16_t>(t.tKey.wKind());
        // Code words above 32767 turn negative here and come back whole through the uint16_t casts
        // below: 50000 is passed as -15536 and read as 50000 again.
        iRow = static_cast<int16_t>(t.tKey.wCode());
        return true;
    }
    void vCommodityTexts(int32_t iKind, int32_t iRow, std::string& sCode, std::string& sName) override {
        T_CommodityLocator t;
        t.vSetKindCode(static_cast<uint16_t>(iKind), static_cast<uint16_t>(iRow));
        sCode = t.sGetCode();
        sName = t.sGetName();
    }
    N_Alarm::T_TrackCurValues tCurValues(int32_t iKind, int32_t iRow) override {
        N_Alarm::T_TrackCurValues v;
        T_CommodityLocator t;
        t.vSetKindCode(static_cast<uint16_t>(iKind), static_cast<uint16_t>(iRow));
        // A commodity without a current row, or a row without a record, returns the values as
        // constructed.
        if (t.iCurrentRow < 0) return v;
        const uint8_t* p = pGetOldCurRecord(iKind, t.iCurrentRow);
        if (!p) return v;
        // The record read by its field names, through a copy.
        T_CUR_STATUS r;
        // Copying the bytes puts no demand on the alignment of the record's address.
        std::memcpy(&r, p, sizeof r);
        v.lYesterdayVolume = r.lYestVolume;
        v.lReference = r.lRefPrice;
        v.lLimitUp = r.lUpLimit;
        v.lLimitDown = r.lDownLimit;
        v.lTotalVolume = r.lTotalVolume;
        return v;
    }
    bool bIsNetClient() override { return ::bIsNetClient(); }
    void vLocalDate(int32_t& iYear, int32_t& iMonth, int32_t& iDay) override {
        const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
        iYear = t.iYear;
        iMonth = t.iMonth;
        iDay = t.iDay;
    }
    int32_t iTickCount(int32_t iKind, int32_t iRow) override {
        // The tick manager takes the code word first and the kind last, the reverse of this
        // interface.
        return ::iTickCount(static_cast<uint16_t>(iRow), static_cast<uint16_t>(iKind));
    }
    bool bReadTick(int32_t iKind, int32_t iRow, int32_t iPos, NTick::NKernel::T_ONETICK& tOut) override {
        return ::iGetOneTick(static_cast<uint16_t>(iRow), &tOut, iPos, static_cast<uint16_t>(iKind)) == 1;
    }
    // A null hook stops the tick calls.
    void vSetTickHook(bool bOn) override { ::vSetTickHook(bOn ? &N_Alarm::vOnTick : nullptr); }
};

}  // namespace

void vInstallTracking() {
    // Static, as the tracking calls it long after the installation.
    static C_ProgramTrackingServices s_tServices;
    N_Alarm::vSetTrackingServices(&s_tServices, &N_Alarm::rTrackingPopupDisplay());
    // IWARDEN.TXT holds its lines in the add-on's scrambled form.
    N_Alarm::vSetLineUnscrambler(&vUnscrambleLine);
    N_Alarm::vSetPopupAlarmManager(&N_Alarm::rTrackingPopupManager());
    N_Frame::vSetPopupAlarmWindow(&N_Alarm::rTrackingPopupWindow());
}
