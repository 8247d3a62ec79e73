// The option tick chart's contract: its option key from the navigator and
// ComboKey.DAT, and the key file written back when the screen ends.
#include "screens/derivatives/OptionTickChart.h"

#include "foundation/BugOut.h"
#include "kernel/Commodity.h"
#include "kernel/CurValueReader.h"
#include "lists/Shuttle.h"
#include "screens/derivatives/OptionScreenSettings.h"

// A key in the new form is enough on its own; a key in another form passes only for the two
// futures markets tested here. A null key gives false, so callers need no test of their own.
bool bIsContractCommodity(const C_Commodity& c) {
    const T_StockInfoKeys* k = c.pGetKey();
    return c.bIsValid() && k && (k->bIsNewForm() || c.bIsTwiFutures() || c.bIsTfeFutures());
}

// A contract needs both a strike and a call or put letter in byte 8. A key that names just a
// product and month has strike 0 and fails.
bool bIsOptionContract(const C_Commodity& c) {
    const T_StockInfoKeys* k = c.pGetKey();
    return bIsContractCommodity(c) && k && k->bIsNewForm() && k->dwValue4() != 0 &&
           (k->abyKey[8] == 'C' || k->abyKey[8] == 'P');
}

bool C_OptionTickChartScreen::bSaveComboKey(const T_StockInfoKeys& tKey) {
    // The file is written only where it exists (never created).
    T_StockInfoKeys k;
    if (!bReadComboKey(k)) return false;
    vWriteComboKey(tKey);
    T_StockInfoKeys back;
    // The write returns nothing that is checked here, so reading the key back and comparing it is
    // what decides success.
    return bReadComboKey(back) && back == tKey;
}

// Takes the key parts from c where it has them, then from the navigator's option key, and last
// from the key file. The caller must pass a commodity that has a key.
bool C_OptionTickChartScreen::bResolveOptionKey(C_Commodity& c) {
    C_SHUTTLE& nav = *m_pNavigator;
    // A reference, so assigning opt below changes the navigator's own key.
    T_StockInfoKeys& opt = nav.m_tSecondKey;
    uint8_t byMonth = 0, byMarket = 0;
    uint16_t wProduct = 0;
    uint32_t dwStrike = 0;
    uint8_t byLetter = 0;
    const T_StockInfoKeys k = *c.pGetKey();
    if (bIsOptionContract(c)) {
        byMonth = k.abyKey[0];
        wProduct = k.wIndex();
        byMarket = k.abyKey[3];
        dwStrike = k.dwValue4();
        byLetter = k.abyKey[8];
        // The navigator keeps the product and month; the contract is its option key.
        T_CommodityLocator loc;
        T_StockInfoKeys p;
        p.vSetNew(byMarket, wProduct, byMonth);
        loc.vSetKey(p);
        nav.iSetCurStockKey(loc);
        opt = k;
    } else if (k.bIsNewForm() || c.bIsFutureMonthCode()) {
        T_StockInfoKeys m = k;
        // Month 255 or 254 stands for a near or far month and must be mapped to a real contract
        // month before it can form an option key.
        if (m.abyKey[0] == 255 || m.abyKey[0] == 254) {
            T_StockInfoKeys t;
            I_KernelRecordLink* pLink = pKernelRecordLink();
            if (!pLink || !pLink->bMapNearFarKey(RT_FUTURES, m, t)) {
                iBugOut(0, "[選擇權走勢圖]近遠月[%s]沒有對應契約", T_StockInfoKeys::sKeyText(m).c_str());
                return false;
            }
            m = t;
        }
        byMonth = m.abyKey[0];
        wProduct = m.wIndex();
        byMarket = m.abyKey[3];
        // A month key has no strike or letter, so those of the navigator's last option carry over
        // to the new month.
        dwStrike = opt.dwValue4();
        byLetter = opt.abyKey[8];
    } else {
        byMonth = opt.abyKey[0];
        wProduct = opt.wIndex();
        byMarket = opt.abyKey[3];
        dwStrike = opt.dwValue4();
        byLetter = opt.abyKey[8];
    }
    if (byMarket == 0 || byMonth == 0 || dwStrike == 0 || byLetter == 0) {
        T_StockInfoKeys f;
        if (!bReadComboKey(f)) {
            iBugOut(0, "[選擇權走勢圖]選擇權代碼不全且讀不到[%s]", kComboKeyFile);
            return false;
        }
        // Month, product and market are replaced together, and so are strike and letter below, so
        // neither group mixes two sources.
        if (byMarket == 0 || byMonth == 0) {
            byMonth = f.abyKey[0];
            wProduct = f.wIndex();
            byMarket = f.abyKey[3];
            opt = f;
        }
        if (dwStrike == 0 || byLetter == 0) {
            dwStrike = f.dwValue4();
            byLetter = f.abyKey[8];
        }
    }
    // Reached only on success; both failing returns leave the previous m_tOptionKey in place.
    m_tOptionKey.vClear();
    m_tOptionKey.vSet(byMarket, wProduct, byMonth, dwStrike, byLetter);
    return true;
}

