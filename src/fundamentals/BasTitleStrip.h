#pragma once
// The line of titles above a fundamentals table's grid: the cursor stock on
// the left (with a marquee over it for a long name), the table's title in
// the middle, the unit on the right, and the product-name box, whose
// rectangle is the strip's clickable area 0. Widths are reckoned in bytes:
// a text of b bytes is h * (b / 2 + 1) wide at font height h.
#include <cstdint>
#include <memory>
#include <string>

namespace N_Frame {
struct T_LogoBox;
}
namespace N_GUI::N_Controls {
class C_Lable;
class C_Marquee;
}  // namespace N_GUI::N_Controls

namespace N_TableBAS {

class C_TitalBAS {
public:
    C_TitalBAS();
    virtual ~C_TitalBAS();
    C_TitalBAS(const C_TitalBAS&) = delete;
    C_TitalBAS& operator=(const C_TitalBAS&) = delete;

    void vSetFontSize(int32_t h);
    void vSetTexts(const std::string& sLeft, const std::string& sMarquee, const std::string& sCentre,
                   const std::string& sRight);
    // The left text and the marquee, drawn at once; the layout stays.
    void vSetLeftText(const std::string& sLeft, const std::string& sMarquee);
    void vDraw();

    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    std::unique_ptr<N_Frame::T_LogoBox> m_pLogo;
    std::unique_ptr<N_GUI::N_Controls::C_Lable> m_pLeft;
    std::unique_ptr<N_GUI::N_Controls::C_Lable> m_pCentre;
    std::unique_ptr<N_GUI::N_Controls::C_Lable> m_pRight;
    int32_t m_iFontSize = 0;
    bool m_bMarqueeShown = false;

private:
    void vLayoutLabels();
    bool bSetMarquee(const std::string& sMarquee);
};

}  // namespace N_TableBAS
