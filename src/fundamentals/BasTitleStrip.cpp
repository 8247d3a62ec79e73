/*
 * Places and draws three labels, a marquee and a logo box in a row at the top of the screen. The
 * font height drives all the geometry, so it has to be set before the texts can get a useful
 * layout, and a new height or a new set of texts runs vLayoutLabels again. The marquee shares the
 * left label's corner and is drawn while m_bMarqueeShown holds, which bSetMarquee decides from the
 * text's length.
 */
#include "fundamentals/BasTitleStrip.h"

#include "display/DrawApi.h"
#include "frame/ScreenHelpers.h"
#include "gui/Clock.h"
#include "gui/Lable.h"

namespace N_TableBAS {

using N_GUI::N_Controls::ALIGN_CENTER;
using N_GUI::N_Controls::ALIGN_LEFT;
using N_GUI::N_Controls::C_Lable;
using N_GUI::N_Controls::C_Marquee;

namespace {

int32_t iBasTextWidth(int32_t h, const std::string& s) { return h * (static_cast<int32_t>(s.size()) / 2 + 1); }

void vBasLabelLook(C_Lable& t, int32_t iAlign, int32_t h) {
    t.vSetTextColor(15);
    t.vSetBkColor(0);
    t.m_iHAlign = iAlign;
    if (h > 0) t.vSetFontSize(h);
}

}  // namespace

C_TitalBAS::C_TitalBAS()
    : m_pMarquee(std::make_unique<C_Marquee>()), m_pLogo(std::make_unique<N_Frame::T_LogoBox>()),
      m_pLeft(std::make_unique<C_Lable>()), m_pCentre(std::make_unique<C_Lable>()),
      m_pRight(std::make_unique<C_Lable>()) {}

C_TitalBAS::~C_TitalBAS() = default;

void C_TitalBAS::vLayoutLabels() {
    const int32_t h = m_iFontSize, W = iGetScreenWidth();
    m_pLeft->vSetRect(0, 0, iBasTextWidth(h, m_pLeft->m_sText), h);
    const int32_t n = static_cast<int32_t>(m_pCentre->m_sText.size()) / 2 + 1;
    // With W 800, h 16 and a text of 10 bytes, n is 6: the label starts at 400 - 48 = 352 and is
    // 96 wide.
    m_pCentre->vSetRect(W / 2 - h * (n / 2), 0, h * n, h);
    const int32_t m = static_cast<int32_t>(m_pRight->m_sText.size()) / 2 + 1;
    m_pRight->vSetRect(W - h * m, 0, h * m, h);
}

void C_TitalBAS::vSetFontSize(int32_t h) {
    m_iFontSize = h;
    vBasLabelLook(*m_pLeft, ALIGN_LEFT, h);
    vBasLabelLook(*m_pCentre, ALIGN_CENTER, h);
    vBasLabelLook(*m_pRight, ALIGN_LEFT, h);
    vLayoutLabels();
    // The marquee steps one single-byte character (h / 2) at a time.
    m_pMarquee->vSetRect(0, 0, 3 * h, h);
    if (h > 0) m_pMarquee->vSetFontSize(h);
    m_pMarquee->vSetRect(0, 0, 3 * h, h);
}

bool C_TitalBAS::bSetMarquee(const std::string& sMarquee) {
    m_pMarquee->vSetText(std::string());
    m_pMarquee->m_iNext = 0;
    m_pMarquee->m_iRemain = m_pMarquee->m_iCellWidth;
    m_bMarqueeShown = false;
    // The marquee is 3 * h wide, room for 6 single-byte characters of h / 2, so a shorter or equal
    // text needs none; the old text is already cleared by then.
    if (sMarquee.size() <= 6) return false;
    const int32_t h = m_iFontSize;
    m_pMarquee->vSetColors(15, 0, 0, 0);
    if (h > 0) m_pMarquee->vSetFontSize(h);
    m_pMarquee->vSetRect(0, 0, 3 * h, h);
    m_pMarquee->vSetText(sMarquee);
    m_pMarquee->m_iNext = 0;
    m_pMarquee->m_iRemain = m_pMarquee->m_iCellWidth;
    m_bMarqueeShown = true;
    return true;
}

void C_TitalBAS::vSetTexts(const std::string& sLeft, const std::string& sMarquee, const std::string& sCentre,
                           const std::string& sRight) {
    m_pLeft->vSetText(sLeft);
    m_pCentre->vSetText(sCentre);
    m_pRight->vSetText(sRight);
    vLayoutLabels();
    bSetMarquee(sMarquee);
}

void C_TitalBAS::vSetLeftText(const std::string& sLeft, const std::string& sMarquee) {
    m_pLeft->vSetText(sLeft);
    m_pLeft->vDraw();
    if (bSetMarquee(sMarquee)) m_pMarquee->vDraw();
}

void C_TitalBAS::vDraw() {
    m_pLeft->vDraw();
    // Drawn after the left label because it lies over it.
    if (m_bMarqueeShown) m_pMarquee->vDraw();
    m_pRight->vDraw();
    m_pCentre->vDraw();
    const bool bAny = !m_pLeft->m_sText.empty() || !m_pRight->m_sText.empty();
    // The box is moved by 7 * h, 112 at height 16, when a left or right text is present.
    N_Frame::vDrawLogoBox(*m_pLogo, bAny ? 7 * m_iFontSize : 0, 0, 0);
}

}  // namespace N_TableBAS
