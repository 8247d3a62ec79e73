#include "settings/ManualDial.h"

#include "display/DrawApi.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "feed/LtsSession.h"
#include "foundation/KeyCode.h"
#include "gui/KeyInDialog.h"
#include "gui/TextBase.h"
#include "gui/YesNoDialog.h"

#include <vector>

namespace N_Settings {

namespace {

int iDialFont() {
    const int f = iGetFontSize();
    return f > 0 ? f : 16;
}

}  // namespace

std::string sManualDialPreset(const std::string& sDialled, const std::string& sServer) {
    return sDialled == "00" ? sServer : sDialled;
}

C_InputAddressDialog::C_InputAddressDialog() {
    m_oLabel.vSetText("連線位置：");
    m_oLabel.vSetFontSize(iDialFont());
    m_oLabel.vSetTextColor(14, 0);
    m_oLabel.m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    N_DialogBoxes::vSetTextStyle(m_oEdit, 15, 8);
    // A text box: the server is named by its address or by a host name.
    if (N_GUI::N_Controls::C_TextBase* t = m_oEdit.pText()) t->m_iMaxLen = int32_t(kManualDialMax);
    vAddChild(&m_oEdit);
    m_oEdit.vSetFocus(true);
}

C_InputAddressDialog::~C_InputAddressDialog() = default;

void C_InputAddressDialog::vSetAddress(const std::string& s) {
    m_sAddress = s.substr(0, kManualDialMax);
    m_oEdit.vSetTextOfEdit(m_sAddress);
}

// The title takes the first row; the label and the edit box share the row
// below it, centred in what is left of the box.
void C_InputAddressDialog::vSetRect(int32_t x, int32_t y, int32_t W, int32_t H) {
    C_Control::vSetRect(x, y, W, H);
    const int32_t F = iDialFont(), h = F / 2;
    const int32_t lw = h * int32_t(m_oLabel.m_sText.size());
    const int32_t yRow = y + F + (H - F - F) / 2;
    m_oLabel.vSetRect(x + 3, yRow, lw, F);
    m_oEdit.vSetRect(x + 3 + lw, yRow, W - lw - 6, F);
}

void C_InputAddressDialog::vDraw() {
    N_DialogBoxes::vDrawAnswerBoxFrame(m_iX, m_iY, iRight(), iBottom());
    const int32_t F = iDialFont();
    const int32_t tw = F / 2 * int32_t(m_sTitle.size());
    // The frame takes the box's outer four pixels: the title starts below them.
    vTextOut(m_iX + (m_iWidth - tw) / 2, m_iY + 4, m_sTitle, 15);
    m_oLabel.vDraw();
    m_oEdit.vDraw();
}

bool C_InputAddressDialog::bRun() {
    const int32_t F = iDialFont();
    const int32_t W = 16 * F + 6, H = 2 * F + 13;
    const int32_t x = (iGetScreenWidth() - W) / 2, y = (iGetScreenHeight() - H) / 2;
    vSetRect(x, y, W, H);
    const int32_t lSize = lImageSize(x, y, x + W - 1, y + H - 1);
    std::vector<uint8_t> vUnder(lSize > 0 ? size_t(lSize) : 0);
    if (!vUnder.empty()) vGetImage(x, y, x + W - 1, y + H - 1, vUnder.data());
    N_GUI::C_Application app;
    app.vAddControl(this);
    m_oEdit.vSetFocus(true);
    // The preset is selected: typing replaces it, an arrow key edits it.
    if (N_GUI::N_Controls::C_TextBase* t = m_oEdit.pText()) t->vSelectAll();
    vDraw();
    const int iNoButton = 0;
    const bool bOk = N_DialogBoxes::bRunOkCancelLoop(app, iNoButton);
    if (bOk) m_sAddress = m_oEdit.sGetText().substr(0, kManualDialMax);
    app.vRemoveControl(this);
    if (!vUnder.empty()) vPutImage(x, y, vUnder.data());
    return bOk;
}

// What the connect step turns into an address: a dotted address, or a
// host name that resolves to one.
bool bManualDialAddress(const std::string& s) { return !sServerAddressOf(s).empty(); }

bool bManualDial(std::string& rDialled, const std::string& sServer) {
    std::string sTyped = sManualDialPreset(rDialled, sServer);
    for (;;) {
        C_InputAddressDialog dlg;
        dlg.vSetAddress(sTyped);
        if (!dlg.bRun()) {
            iBugOut(0, "[手動撥號] ESC: 連線位置不變[%s]", rDialled.c_str());
            return false;
        }
        sTyped = dlg.sGetAddress();
        // Checked before anything is closed: a typo never costs the live link.
        if (bManualDialAddress(sTyped)) break;
        iBugOut(0, "[手動撥號] 連線位置不合法[%s]", sTyped.c_str());
        vShowErrorMessage(0, "輸入IP地址不合法,請重新輸入!", 5.0f);
    }
    rDialled = sTyped;
    return true;
}

}  // namespace N_Settings
