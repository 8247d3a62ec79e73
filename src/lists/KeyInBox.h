#pragma once
// The code key-in box: typing a digit or "." on a screen opens a one-line
// box in the bottom-right corner that takes up to six characters and, after
// ENTER, resolves them once to a commodity (futures codes with a leading
// ".", old global-futures hot keys of Mapping.TBL, exact codes, sector codes
// and code prefixes). It puts back the screen area it covered.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the box needs of the screen: keys, the tick clock is the platform's,
// the area it covers, drawing and the beep. The display layer's is the
// default; tests script their own.
class I_KeyInScreen {
public:
    virtual ~I_KeyInScreen() = default;
    virtual int iPollKey() = 0;
    virtual int iScreenWidth() = 0;
    virtual int iScreenHeight() = 0;
    virtual int iFontSize() = 0;
    virtual int iBytesPerPixel() = 0;
    virtual int32_t lImageSize(int x1, int y1, int x2, int y2) = 0;
    virtual void vGetImage(int x1, int y1, int x2, int y2, void* pBuffer) = 0;
    virtual void vPutImage(int x, int y, const void* pBuffer) = 0;
    virtual void vFillBar(int x1, int y1, int x2, int y2, int iColor) = 0;
    virtual void vDrawText(int x, int y, const std::string& s, int iColor) = 0;
    virtual void vBeepAndWait(uint32_t dwMilliseconds) = 0;
    // The next key, waiting for one (the screen's key read).
    virtual int iWaitKey() {
        int k = 0;
        while ((k = iPollKey()) == 0) {}
        return k;
    }
    // A box in the screen's box fill pattern, framed when the pattern is not plain.
    virtual void vFillPatternBox(int x1, int y1, int x2, int y2, int iColor) { vFillBar(x1, y1, x2, y2, iColor); }
    // The status box and the timed error box of the screen.
    virtual void vShowStatus(const std::string&) {}
    virtual void vClearStatus() {}
    virtual void vShowError(int, const std::string&, float) {}
};
I_KeyInScreen& rKeyInScreen();
void vSetKeyInScreen(I_KeyInScreen* p);   // null: the display layer

class C_HotKeyIndex {
public:
    static constexpr uint32_t kSilenceMs = 9900;

    void vReset();
    int32_t iRun(int32_t* pLength);
    int32_t iFindKey(T_CommodityLocator& out);
    int32_t iFindOldGlobalFutureKey(T_CommodityLocator& out, int32_t* pCategory);
    bool bFindContractCode(T_CommodityLocator& out);

    int32_t m_iMode = 0;
    int32_t m_bAnyMarket = 0;
    int32_t m_bAllowIndex = 0;
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iTextColor = 15;
    int32_t m_iBoxColor = 2;
    int32_t m_iLength = 0;
    char m_szText[9] = {};
    std::vector<uint8_t> m_vSavedImage;
    uint32_t m_dwDeadline = 0;
    uint32_t m_dwLastKey = 0;
    int32_t m_iSavedBytesPerPixel = 0;

    void vDrawBox();
    void vDrawChar(int32_t i);
    int32_t iTypeLoop();
    void vClose();
};

// A text beginning "10" or "40" (and not ".") gets a leading ".".
void vAddDotPrefix(char* pszText, size_t uSize);

int32_t iKeyInStockCode(int32_t iMode, int32_t iFirstKey, T_CommodityLocator& out, int32_t iAnyMarket,
                        int32_t iAllowIndex, int32_t* pLength);
int32_t iKeyInStockOrSector(int32_t iMode, int32_t iFirstKey, T_CommodityLocator& out, int32_t* pLength,
                            int32_t* pCategory);
int32_t iLookUpStockCode(const char* pszText, int32_t iMode, T_CommodityLocator& out, int32_t* pCategory);
bool bKeyInStockWithFrame(T_CommodityLocator& out, int32_t iFirstKey);
