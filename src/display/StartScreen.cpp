/*
 * Shortens the version text and paints the start screen in one pass over the current screen. The
 * background goes down first, then the frame, then the text, because later drawing lies on top of
 * earlier. Text rows are counted up from the bottom edge in font heights, so the block follows the
 * screen's size.
 */
#include "display/StartScreen.h"

#include "display/DisplayServices.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"

#include <cctype>

namespace {
// The maker line and the built-in phone texts are this program's own.
const char* const MAKER_LINE = "台灣行情報價系統";
const char* const SUPPORT_PHONE = "(02)2700-0000";
const char* const SALES_PHONE = "(02)2700-0001";
}  // namespace

std::string sStartScreenVersion(const std::string& sVersion) {
    if (sVersion.empty()) return sVersion;
    std::string s(1, sVersion[0]);
    for (size_t i = 0; i < sVersion.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(sVersion[i]))) return s + sVersion.substr(i);
    // Without a digit just the first character is left: "BETA" gives "B".
    return s;
}

void vShowStartScreen() {
    if (!pCurrentScreen()) return;
    I_DisplayServices& svc = rDisplayServices();
    const int W = iGetScreenWidth(), H = iGetScreenHeight(), S = iGetFontSize();
    vSetFillStyle(11, 1);
    vDrawBar(0, 0, W - 1, H - 1);
    vSetLineStyle(0, 0, 1);
    vSetColor(9);
    for (int i = 0; i <= 14; ++i) vDrawRectangle(i, i, W - 1 - i, H - 1 - i);
    vSetColor(15);
    for (int i : {0, 7, 14}) vDrawRectangle(i, i, W - 1 - i, H - 1 - i);
    vLoadTitleFont();

    // Rows lie S + 2 pixels apart: with H = 480 and S = 16 this one is at 356 and the next at 374.
    vTextOut(S, H - 6 * S - 28, MAKER_LINE, 7);
    vTextOut(S, H - 5 * S - 26, "版本：", 7);
    vTextOut(4 * S, H - 5 * S - 26, sStartScreenVersion(svc.sVersionText()), 15);
    // When this row is skipped its place stays blank; the rows below do not move up.
    if (svc.bLanClientNode()) {
        vTextOut(S, H - 4 * S - 24, "網路ＩＤ：", 7);
        vTextOut(5 * S, H - 4 * S - 24, sNodeIdOrDefault(), 15);
    }
    std::string sPhone = svc.sSupportPhone();
    if (sPhone.empty()) sPhone = SUPPORT_PHONE;
    vTextOut(S, H - 3 * S - 22, "客服：", 7);
    vTextOut(4 * S, H - 3 * S - 22, sPhone, 7);
    vTextOut(S, H - 2 * S - 20, "業務：", 7);
    vTextOut(4 * S, H - 2 * S - 20, SALES_PHONE, 7);

    vTextOut(W - 10 * S, H - 5 * S - 26, "資料來源：", 7);
    vTextOut(W - 9 * S, H - 4 * S - 24, "臺灣證券交易所", 7);
    vTextOut(W - 9 * S, H - 3 * S - 22, "證券櫃檯買賣中心", 7);
    vTextOut(W - 9 * S, H - 2 * S - 20, "臺灣期貨交易所", 7);
    vTextOut(S, H - S - 18, "證券行情即時分析系統,本系統僅作參考;資料以臺灣證交所公告為準", 7);
}
