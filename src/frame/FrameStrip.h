#pragma once
// The four strips of the screen frame: the listed and OTC index, the
// leading index with the estimated day volume, the advance/decline counts
// and the rotating list of user-chosen international indexes. Each is a
// rectangle with a step timer, a dwell timer and a scrolling state.
#include "frame/FrameServices.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace N_Frame {

struct T_StripRect {
    int32_t left = -1, top = -1, right = -1, bottom = -1;
};

// Display kinds of a strip.
enum : int {
    STRIP_SCROLL_LEFT = 0,
    STRIP_SCROLL_RIGHT = 1,
    STRIP_SCROLL_UP = 2,
    STRIP_SCROLL_DOWN = 3,
    STRIP_STOP = 4,
    STRIP_STATIC = 5,
};

constexpr uint32_t kStripTickMs = 55;

class C_FrameStrip {
public:
    C_FrameStrip() { vReset(); }
    void vReset();
    void vScrollStep();
    void vSetRect(const T_StripRect& r) { m_rcArea = r; }
    // A negative coordinate: not laid out, nothing is drawn.
    bool bLaidOut() const;
    bool bStepDue() const;
    bool bSwitchDue() const;
    void vArmSwitch();

    uint32_t m_uStepDue = 0, m_uStepLast = 0;
    uint32_t m_uSwitchDue = 0, m_uSwitchLast = 0;
    int32_t m_iStepTicks = 0;
    int32_t m_iSwitchTicks = 0;
    T_StripRect m_rcArea;
    int32_t m_iKind = STRIP_SCROLL_DOWN;
    int32_t m_iStep = 1;
    int32_t m_iRemaining = 0;
    int32_t m_iFontHeight = 0, m_iFontHeight2 = 0;
    int32_t m_iGap = 2;
    int32_t m_iRowPitch = 2;
    bool m_bForce = false;

protected:
    // The scroll distance of a redraw of kind 0 (scroll left).
    void vAfterRedraw(int32_t iLeftDistance);
    int32_t h() const { return m_iFontHeight / 2; }
    // True when the strip's place or the values it shows differ from those
    // of its last update, or a redraw came between; keeps them. Updates run
    // on every pass of a screen loop: a strip whose values stand still is
    // not drawn again, so its screen has nothing new to present.
    bool bShownValuesChanged(std::initializer_list<int64_t> values);
    void vForgetShownValues() { m_bShownKnown = false; }

private:
    std::vector<int64_t> m_vShown;
    bool m_bShownKnown = false;
};

// Reads a field of a commodity by display name (0 without commodity or field).
// The strips read the same few names on every pass of a screen loop: their
// indexes are kept while the commodity's layout serial stays.
struct T_StatusFields {
    explicit T_StatusFields(std::unique_ptr<I_FrameCommodity> p) : m_p(std::move(p)) {}
    bool bHas(const char* pszField) const;
    int64_t lGet(const char* pszField) const;
    std::unique_ptr<I_FrameCommodity> m_p;

private:
    int iIndex(const char* pszField) const;
    mutable std::vector<std::pair<std::string, int>> m_vIndexes;
    mutable uint64_t m_uSerial = 0;
    mutable const I_FrameCommodity* m_pIndexed = nullptr;  // the commodity they are of
};

class C_IndexStrip : public C_FrameStrip {
public:
    C_IndexStrip();
    void vUpdate();
    void vRedraw(bool bForce);

    T_StatusFields m_oListed;
    T_StatusFields m_oOtc;

private:
    void vDraw();
    void vDrawHalf(const T_StatusFields& c, int32_t x, int32_t y, const char* pszLabel);
};

class C_LeadingIndexStrip : public C_FrameStrip {
public:
    C_LeadingIndexStrip();
    void vUpdate();
    void vRedraw(bool bForce);
    int64_t iEstimatedVolume();

    T_StatusFields m_oListed;
    T_StatusFields m_oLeading;

private:
    void vDraw();
    void vDrawEstimate(int32_t x, int32_t y);
};

class C_AdvanceDeclineStrip : public C_FrameStrip {
public:
    C_AdvanceDeclineStrip();
    void vUpdate();
    void vRedraw(bool bForce);

    T_StatusFields m_oListed;
    T_StatusFields m_oOtc;

private:
    void vDrawMarket(int iMarket, bool bLabels);
};

// One world item of the user index strip.
class C_IndexSlot {
public:
    bool bSet(const T_NameID& tKey);
    void vClear();

    std::unique_ptr<I_FrameCommodity> m_pCommodity;
    int m_iName = -1, m_iReference = -1, m_iDecimals = -1, m_iPrice = -1, m_iVolume = -1, m_iAmount = -1;
};

class C_UserIndexStrip : public C_FrameStrip {
public:
    C_UserIndexStrip();
    // Traces what each slot showed last (one line), as the other screens
    // say what they showed when they close.
    ~C_UserIndexStrip();
    C_UserIndexStrip(const C_UserIndexStrip&) = delete;
    C_UserIndexStrip& operator=(const C_UserIndexStrip&) = delete;
    void vLoadItems();
    void vReload();
    void vUpdate();
    void vRedraw(bool bForce);

    int16_t m_iCurrent = 0;
    std::vector<C_IndexSlot> m_vSlots;
    uint32_t m_uReloadLast = 0, m_uReloadDue = 0;

    // The text, colour and next kind of one item (also for tests).
    struct T_ItemText {
        std::string sText;
        int iColor = 15;
        int iKind = STRIP_SCROLL_LEFT;
        int iStep = 1;
    };
    static T_ItemText tFormatItem(int64_t p, int64_t q, int64_t d, int32_t h);

private:
    void vDrawItem();
    void vArmReload(uint32_t dwMs);
    // Per slot: "名稱 成交[p] 參考[q] 小數[d]" of its last drawing, or empty.
    std::vector<std::string> m_vShown = std::vector<std::string>(10);
};

// The index-value cell (the value in hundredths followed by its change
// against the reference) and the volume cell (thousandths), as the quote
// cells of the toolkit paint them.
void vDrawIndexValueCell(int32_t x, int32_t y, int64_t v, int64_t r);
void vDrawThousandthsValueCell(int32_t x, int32_t y, int64_t v);

}  // namespace N_Frame
