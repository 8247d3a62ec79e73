#pragma once
// The screen frame's one-line news ticker: the newest headline of the news
// source that received the last one, or a hint while there is no news,
// scrolling in a marquee with a run of events of its own.
#include "frame/FrameServices.h"

#include <cstdint>
#include <memory>
#include <string>

namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Marquee;
}
}  // namespace N_GUI

// The newest item of the source that received the last headline.
struct T_MarqueeHeadline {
    bool bValid = false;
    int iSerial = 0;
    std::string sTime;
    std::string sHeadline;
    int iImportance = 0;
    int32_t iColorFront = 0;
};

// What the ticker reads of the news kernel; tests give their own.
class I_MarqueeNews {
public:
    virtual ~I_MarqueeNews() = default;
    // 0 when the kernel is not ready.
    virtual int iHeadlineCount() = 0;
    virtual T_MarqueeHeadline tNewest() = 0;
};
// The program's news kernel.
I_MarqueeNews& rKernelMarqueeNews();

extern const char* const kNoNewsHint;

class C_NewsMarquee : public N_Frame::I_NewsMarquee {
public:
    explicit C_NewsMarquee(I_MarqueeNews& rNews = rKernelMarqueeNews());
    ~C_NewsMarquee() override;
    C_NewsMarquee(const C_NewsMarquee&) = delete;
    C_NewsMarquee& operator=(const C_NewsMarquee&) = delete;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vSetFontSize(int iSize) override;
    void vDraw() override;
    void vStep() override;

    // The text last set and the marquee's text colour.
    const std::string& sText() const { return m_sText; }
    int32_t iTextColor() const;

private:
    void vSetText(const std::string& s);

    I_MarqueeNews& m_rNews;
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    std::string m_sText;
    int32_t m_iLastCount = 0xFFFF;
    int32_t m_iLastSerial = -1;
};
