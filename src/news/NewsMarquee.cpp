/*
 * Feeds the ticker from the kernel through a small interface and redraws it when the news changes.
 * vStep is the regular entry: it first passes an empty event to the marquee's own application,
 * then compares the headline count and fetches the newest item only when that count moved. The
 * hint set by the constructor stays until a valid headline arrives.
 */
#include "news/NewsMarquee.h"

#include "foundation/BugOut.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "gui/Control.h"
#include "news/NewsKernel.h"

const char* const kNoNewsHint =
    "您目前沒有任何新聞資料，請連線收看即時新聞，或按 Ctrl-N 閱讀已下載的舊新聞。  ";

namespace {

class C_KernelMarqueeNews : public I_MarqueeNews {
public:
    int iHeadlineCount() override { return C_NewsKernel::bIsReady() ? C_NewsKernel::iGetHeadlineCount() : 0; }
    T_MarqueeHeadline tNewest() override {
        T_MarqueeHeadline t;
        C_NewsCursor c = C_NewsKernel::tGetLatest();
        if (!c.bIsValid()) return t;
        // On to the newest item of that source: a gap filled late is older.
        for (;;) {
            // The step is tried on a copy, so c still stands on the last valid item when n runs
            // past the newest.
            C_NewsCursor n = c;
            n.tNext();
            if (!n.bIsValid()) break;
            c = n;
        }
        t.bValid = true;
        t.iSerial = c.iGetSerial();
        t.sTime = c.sGetTime();
        t.sHeadline = c.sGetHeadline();
        t.iImportance = c.iGetImportance();
        t.iColorFront = c.iGetColorFront();
        return t;
    }
};

}  // namespace

I_MarqueeNews& rKernelMarqueeNews() {
    static C_KernelMarqueeNews s_news;
    return s_news;
}

C_NewsMarquee::C_NewsMarquee(I_MarqueeNews& rNews)
    : m_rNews(rNews), m_pMarquee(std::make_unique<N_GUI::N_Controls::C_Marquee>()),
      m_pApp(std::make_unique<N_GUI::C_Application>()) {
    m_pApp->vAddControl(m_pMarquee.get());
    if (m_pMarquee->m_bReady) m_pMarquee->vSetColors(7, 0, 0, 0);
    vSetText(kNoNewsHint);
}

// Members are destroyed in reverse order, m_pApp before m_pMarquee, so the control is taken out
// while both still exist.
C_NewsMarquee::~C_NewsMarquee() { m_pApp->vRemoveControl(m_pMarquee.get()); }

int32_t C_NewsMarquee::iTextColor() const { return m_pMarquee->m_iTextColor; }

void C_NewsMarquee::vSetText(const std::string& s) {
    m_sText = s;
    m_pMarquee->vSetText(s);
}

void C_NewsMarquee::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    m_pMarquee->vSetRect(x, y, iWidth, iHeight);
    // The copies of the text fill the new width.
    m_pMarquee->vSetText(m_sText);
}

void C_NewsMarquee::vSetFontSize(int iSize) {
    if (m_pMarquee->m_bReady) m_pMarquee->vSetFontSize(iSize);
}

void C_NewsMarquee::vDraw() {
    const auto& m = *m_pMarquee;
    N_GUI::vFrameScreenRect(m.m_iX - 1, m.m_iY - 1, m.iRight() + 1, m.iBottom() + 1, 14);
    m_pMarquee->vDraw();
}

void C_NewsMarquee::vStep() {
    N_GUI::T_GuiEvent ev{};
    m_pApp->bDispatchEvent(&ev);
    const int iCount = m_rNews.iHeadlineCount();
    if (iCount == m_iLastCount) return;
    // Stored before the item is read, so an invalid or repeated headline is not fetched again
    // until the count next changes. The starting value 0xFFFF makes even a count of 0 pass once.
    m_iLastCount = iCount;
    const T_MarqueeHeadline t = m_rNews.tNewest();
    if (!t.bValid) return;
    if (t.iSerial == m_iLastSerial) return;
    m_iLastSerial = t.iSerial;
    // Importance 1 gives 13 here, where the news list uses 12.
    if (t.iColorFront == 0) m_pMarquee->vSetTextColor(t.iImportance == 1 ? 13 : t.iImportance == 2 ? 10 : 7, 0);
    vSetText(std::to_string(t.iSerial) + " " + t.sTime + " " + t.sHeadline);
    iBugOut(0, "[NewsMarquee] 顯示新聞[%d] %s", t.iSerial, t.sHeadline.c_str());
    m_pMarquee->vDraw();
}
