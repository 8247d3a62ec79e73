#include "download/EmergencyNotice.h"

#include "display/DrawApi.h"
#include "display/MessageBoxes.h"
#include "display/TextFileViewer.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"

#include <string>

namespace {
constexpr const char* kNoticeFile = "EMERGY.DOC";
constexpr const char* kNoticeCopy = "news00.doc";
}  // namespace

T_NoticeRect tEmergencyNoticeRect(int iWidth, int iHeight, int F) {
    // Left at half the width, two rows from the top, half a character from
    // the right edge and one and a half rows above the bottom.
    return T_NoticeRect{iWidth / 2, 2 * F, iWidth - 1 - F / 2, iHeight - 1 - (3 * F) / 2};
}

bool bKeepEmergencyNotice() {
    const int iRc = bCopyFileKeepTime(kNoticeFile, kNoticeCopy);
    if (iRc != 0) iBugOut(0, "[TELE] %s not kept as %s (%d)", kNoticeFile, kNoticeCopy, iRc);
    return iRc == 0;
}

void vShowEmergencyNotice() {
    const int F = iGetFontSize();
    const T_NoticeRect r = tEmergencyNoticeRect(iGetScreenWidth(), iGetScreenHeight(), F);
    vSetFillStyle(g_iBoxPattern, 1);
    vDrawBar(r.iLeft, r.iTop, r.iRight, r.iBottom);
    if (g_iBoxPattern != 1) vDrawRectangleColor(r.iLeft, r.iTop, r.iRight, r.iBottom, 1);
    vDrawRectangleColor(r.iLeft, r.iTop, r.iRight, r.iBottom, 14);
    const std::string sTitle = "緊 急 通 告";
    const int iTitleWidth = static_cast<int>(sTitle.size()) * (F / 2);
    vTextOut(r.iLeft + (r.iRight - r.iLeft + 1 - iTitleWidth) / 2, r.iTop + 4, sTitle, 14);
    const int iLine = r.iTop + F + 8;
    vSetColor(14);
    vDrawLine(r.iLeft, iLine, r.iRight, iLine);
    C_TextFileViewer tViewer;
    tViewer.iShowFile(r.iLeft + F / 2, iLine + 4, r.iRight - F / 2, r.iBottom - 4, kNoticeFile, 4, 0, nullptr, false,
                      false);
    bKeepEmergencyNotice();
}
