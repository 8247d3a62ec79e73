// Any bytes as what the international tick board shows from outside: the
// kernel's price, reference and decimals of a commodity (any 32-bit values,
// three at a time) through the board's price and change texts, and the rest
// of the input as the window's INDTICK.DAT. No crash; every text seven
// characters; a change only between two prices above 0, signed by which is
// higher; a width mode of 0 or 3.
#include "screens/indextick/IntlFinanceTickBoard.h"

#include "foundation/AppFolders.h"
#include "platform/WinPath.h"

#include "FuzzBytes.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 4096) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    vFuzzReached();
    const int nValues = in.u8() % 32;
    for (int i = 0; i < nValues && in.uLeft() >= 12; ++i) {
        const int32_t iPrice = in.i32(), iReference = in.i32(), iDecimals = in.i32();
        if (sIntlBoardPrice(iPrice, iDecimals).size() != 7) std::abort();
        char cSign = 0;
        std::string s;
        int iColour = 0;
        const bool bChange = bIntlBoardChange(iPrice, iReference, iDecimals, cSign, s, iColour);
        if (bChange != (iPrice > 0 && iReference > 0 && iPrice != iReference)) std::abort();
        if (bChange && (s.size() != 7 || cSign != (iPrice > iReference ? '+' : '-'))) std::abort();
        // PGUP or PGDN over a list of the kernel's commodities.
        const int n = static_cast<int>(in.u8()) - 128;
        const int iAt = iIntlBoardStep(iPrice, n, iReference & 1 ? 1 : -1);
        if (n > 0 && (iAt < 0 || iAt >= n)) std::abort();
    }
    const std::string sFile = in.sRest();
    const std::string sPath = N_Platform::sNativePath(sTaskFile("INDTICK.DAT"));
    vPutFuzzFile(std::filesystem::relative(sPath, sFuzzRoot()).string(), reinterpret_cast<const uint8_t*>(sFile.data()),
                 sFile.size());
    T_IndTickState t;
    bReadIndTickState(t);
    if (wIndTickWidthMode(t.wWidthMode) != 0 && wIndTickWidthMode(t.wWidthMode) != 3) std::abort();
    return 0;
}
