#include "display/InkCheck.h"

#include "foundation/BugOut.h"
#include "shell/ScreenDispatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <set>

namespace {

T_Rect rcMeet(const T_Rect& a, const T_Rect& b) {
    return T_Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

bool bInside(const T_Rect& in, const T_Rect& out) {
    return in.left >= out.left && in.top >= out.top && in.right <= out.right && in.bottom <= out.bottom;
}

T_Rect rcUnion(const T_Rect& a, const T_Rect& b) {
    if (a.bEmpty()) return b;
    if (b.bEmpty()) return a;
    return T_Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

// Trailing and leading blanks carry no ink; a text of blanks alone none.
std::string sTrimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

std::atomic<C_InkCheck::T_CodeOf> g_pfnCodeOf{&iRunningScreenCode};

void vTrace(int iScreen, const C_InkCheck::T_Finding& f) {
    const auto& a = f.rcText;
    const auto& b = f.rcOther;
    const int iCode = f.iCode;
    if (f.sOther.empty())
        iBugOut(0, "[ink] screen %d code %d: %s \"%s\" (%d,%d)-(%d,%d) %s (%d,%d)-(%d,%d)", iScreen, iCode,
                f.sKind.c_str(), f.sText.c_str(), a.left, a.top, a.right, a.bottom,
                f.sKind == "cut" ? "clip" : f.sKind == "left" ? "box" : "line", b.left, b.top, b.right, b.bottom);
    else
        iBugOut(0, "[ink] screen %d code %d: %s \"%s\" (%d,%d)-(%d,%d) \"%s\" (%d,%d)-(%d,%d)", iScreen, iCode,
                f.sKind.c_str(), f.sText.c_str(), a.left, a.top, a.right, a.bottom, f.sOther.c_str(), b.left,
                b.top, b.right, b.bottom);
}

void vTraceJudged(int iScreen, int iCode) { iBugOut(0, "[ink-judged] screen %d code %d", iScreen, iCode); }

// A bar thinner than a text is tall, with the text's ink on both of its
// sides, runs across the text: what it overwrites leaves the text unread.
bool bAcross(const T_Rect& rcBar, const T_Rect& rcText) {
    if (rcMeet(rcBar, rcText).bEmpty()) return false;
    if (rcBar.iWidth() <= rcBar.iHeight())
        return rcBar.iWidth() < rcText.iHeight() && rcText.left < rcBar.left && rcText.right > rcBar.right;
    return rcText.top < rcBar.top && rcText.bottom > rcBar.bottom;
}

}  // namespace

void C_InkCheck::vSetCodeOf(T_CodeOf pfn) { g_pfnCodeOf.store(pfn ? pfn : &iRunningScreenCode); }

namespace {
std::atomic<int> g_iInkForced{-1};
}

void C_InkCheck::vSetEnabled(bool bOn) { g_iInkForced.store(bOn ? 1 : 0); }

bool C_InkCheck::bEnabled() {
    if (const int i = g_iInkForced.load(); i >= 0) return i != 0;
    static const bool s_b = [] {
        const char* p = std::getenv("TWQUOTE_INK_CHECK");
        return p && *p && std::strcmp(p, "0") != 0;
    }();
    return s_b;
}

C_InkCheck::C_InkCheck(int iScreen, int iWidth, int iHeight)
    : m_iScreen(iScreen), m_rcSurface{0, 0, iWidth, iHeight}, m_pfnSink(&vTrace), m_pfnJudged(&vTraceJudged) {}

// Every drawing first looks at who is on top: when that changed, the
// screen (or box) before was left, and what it showed at its last
// presentation is judged (what it drew on its way out, after the key that
// left it, was never shown as its own).
void C_InkCheck::vNoteOnTop() {
    const int iCode = g_pfnCodeOf.load()(m_iScreen);
    if (iCode == m_iOnTop) return;
    const int iLeft = m_iOnTop;
    m_iOnTop = iCode;
    if (iLeft == 0) return;
    vTell(m_dwLastNow, true, false);
    if (m_pfnJudged) m_pfnJudged(m_iScreen, iLeft);
}

void C_InkCheck::vJudge(uint32_t dwNow) {
    m_dwLastNow = dwNow;
    vNoteOnTop();
    vTell(dwNow, true, true);
    if (m_pfnJudged) m_pfnJudged(m_iScreen, m_iOnTop);
}

void C_InkCheck::vBeginText(std::string_view sBytes) {
    if (m_bInText) vEndText();
    vNoteOnTop();
    m_bInText = true;
    m_sText.assign(sBytes);
    m_vWords.clear();
    m_bBlank = true;
    m_rcClip = T_Rect{0, 0, 0, 0};
}

void C_InkCheck::vEndText() {
    if (!m_bInText) return;
    m_bInText = false;
    vAddText();
}

void C_InkCheck::vGlyph(int x, int y, const uint8_t* pBits, int iWidth, int iHeight, const T_Rect& rcClip) {
    // The set bits' box.
    const int iRowBytes = (iWidth + 7) / 8;
    int l = iWidth, t = iHeight, r = -1, b = -1;
    for (int yy = 0; yy < iHeight; ++yy) {
        const uint8_t* p = pBits + size_t(yy) * iRowBytes;
        for (int xx = 0; xx < iWidth; ++xx) {
            if (!(p[xx >> 3] & (0x80 >> (xx & 7)))) continue;
            l = std::min(l, xx);
            r = std::max(r, xx);
            t = std::min(t, yy);
            b = std::max(b, yy);
        }
    }
    const bool bOwn = !m_bInText;
    if (bOwn) vBeginText("");
    if (r >= 0) {
        const T_Rect rcInk{x + l, y + t, x + r + 1, y + b + 1};
        const T_Rect rcWithin = rcMeet(rcClip, m_rcSurface);
        if (m_bBlank || m_vWords.empty()) m_vWords.push_back(T_Word{T_Rect{0, 0, 0, 0}, false});
        T_Word& w = m_vWords.back();
        if (!bInside(rcInk, rcWithin)) w.bCut = true;
        w.rcInk = rcUnion(w.rcInk, rcInk);
        m_rcClip = rcWithin;
    }
    m_bBlank = r < 0;
    if (bOwn) vEndText();
}

void C_InkCheck::vShortened(std::string_view sGiven, std::string_view sDrawn) {
    vNoteOnTop();
    // Blanks cut from its ends, or the padding after its end (a cell's
    // buffer), leave a text saying the same.
    const auto sText = [](std::string_view sv) { return sTrimmed(std::string(sv.substr(0, sv.find('\0')))); };
    std::string sWhole = sText(sGiven), sCut = sText(sDrawn);
    if (sWhole == sCut) return;
    // A screen that shortens and then draws nothing leaves no mark.
    if (m_vShortened.size() >= 64) m_vShortened.erase(m_vShortened.begin());
    m_vShortened.emplace_back(std::move(sWhole), std::move(sCut));
}

void C_InkCheck::vAddText() {
    const std::string sText = sTrimmed(m_sText);
    const uint64_t qSeq = ++m_qSeq;
    const int iCode = g_pfnCodeOf.load()(m_iScreen);
    std::string sGiven;
    if (!m_vShortened.empty() && !sText.empty()) {
        auto it = std::find_if(m_vShortened.begin(), m_vShortened.end(),
                               [&](const auto& p) { return p.second == sText; });
        if (it != m_vShortened.end()) {
            sGiven = it->first;
            m_vShortened.erase(it);
        }
    }
    for (const T_Word& w : m_vWords) {
        T_Item it;
        it.rc = rcMeet(w.rcInk, m_rcClip);
        if (it.rc.bEmpty() && !w.bCut) continue;
        it.sText = sText;
        it.bCut = w.bCut && !m_bBand;
        it.bBand = m_bBand;
        it.bTransient = m_bTransient;
        it.rcClip = m_rcClip;
        it.qSeq = qSeq;
        it.iCode = iCode;
        it.sGiven = sGiven;
        // The same bytes in the same place again (over what a fill left of
        // them): one text.
        std::erase_if(m_vItems, [&](const T_Item& o) {
            return !o.bLine && o.qSeq != qSeq && o.sText == it.sText && bInside(o.rc, it.rc);
        });
        if (it.bCut) it.rc = w.rcInk;  // its finding names the whole box
        m_vItems.push_back(std::move(it));
        m_bChanged = true;
    }
}

void C_InkCheck::vLine(const T_Rect& rc, bool bToggle, bool bSolid) {
    if (rc.bEmpty()) return;
    vNoteOnTop();
    // A solid line drawn over all that is left of a text (the top row a box
    // left above its fill) overwrites it as a fill does.
    if (!bToggle && bSolid)
        std::erase_if(m_vItems,
                      [&](const T_Item& o) { return !o.bLine && bInside(o.bCut ? rcMeet(o.rc, o.rcClip) : o.rc, rc); });
    if (bToggle && bCancelToggle(rc)) return;
    vAddLine(rc, bToggle, false, ++m_qSeq);
}

// An XOR line drawn again over the same run takes the first one away.
bool C_InkCheck::bCancelToggle(const T_Rect& rc) {
    auto it = std::find_if(m_vItems.begin(), m_vItems.end(),
                           [&](const T_Item& o) { return o.bLine && o.bToggle && o.rc == rc; });
    if (it == m_vItems.end()) return false;
    m_vItems.erase(it);
    m_bChanged = true;
    return true;
}

void C_InkCheck::vAddLine(const T_Rect& rc, bool bToggle, bool bOver, uint64_t qSeq) {
    T_Item it;
    it.rc = rc;
    it.bLine = true;
    it.bToggle = bToggle;
    it.bOver = bOver;
    it.qSeq = qSeq;
    m_vItems.push_back(std::move(it));
    m_bChanged = true;
}

void C_InkCheck::vSpans(const std::vector<T_Rect>& vRuns, bool bToggle, bool bOver, bool bJoin) {
    vNoteOnTop();
    // The runs of one figure: one finding per text it meets.
    const uint64_t qSeq = bJoin && m_qFigure == m_qSeq ? m_qSeq : ++m_qSeq;
    m_qFigure = qSeq;
    for (const T_Rect& rcIn : vRuns) {
        const T_Rect rc = rcMeet(rcIn, m_rcSurface);
        if (rc.bEmpty()) continue;
        if (bToggle && bCancelToggle(rc)) continue;
        vAddLine(rc, bToggle, bOver, qSeq);
    }
}

void C_InkCheck::vPoints(const std::vector<int64_t>& vSorted, const T_Rect& rcClip, bool bToggle, bool bOver,
                         bool bJoin) {
    std::vector<T_Rect> v;
    for (int64_t k : vSorted) {
        const int y = int(k >> 32), x = int(int32_t(uint32_t(k)));
        if (x < rcClip.left || x >= rcClip.right || y < rcClip.top || y >= rcClip.bottom) continue;
        if (!v.empty() && v.back().top == y && v.back().right == x) {
            ++v.back().right;
            continue;
        }
        v.push_back(T_Rect{x, y, x + 1, y + 1});
    }
    vSpans(v, bToggle, bOver, bJoin);
}

void C_InkCheck::vFill(const T_Rect& rcIn, bool bBar) {
    const T_Rect rc = rcMeet(rcIn, m_rcSurface);
    if (rc.bEmpty()) return;
    vNoteOnTop();
    const size_t n = m_vItems.size();
    bool bCrosses = false;
    if (bBar)
        for (const T_Item& o : m_vItems)
            if (!o.bLine && bAcross(rc, o.bCut ? rcMeet(o.rc, o.rcClip) : o.rc)) {
                bCrosses = true;
                break;
            }
    std::erase_if(m_vItems, [&](const T_Item& o) { return bInside(o.bCut ? rcMeet(o.rc, o.rcClip) : o.rc, rc); });
    // A fill over one end of a text or a line, across it, leaves the rest
    // (a clock clears its seconds and writes them anew).
    for (T_Item& o : m_vItems) {
        T_Rect& r = o.rc;
        if (rcMeet(r, rc).bEmpty()) continue;
        if (rc.top <= r.top && rc.bottom >= r.bottom) {
            if (rc.left <= r.left) {
                r.left = rc.right;
                o.bClearedLeft = true;
            } else if (rc.right >= r.right) {
                r.right = rc.left;
                o.bClearedRight = true;
            }
        } else if (rc.left <= r.left && rc.right >= r.right) {
            if (rc.top <= r.top) r.top = rc.bottom;
            else if (rc.bottom >= r.bottom) r.bottom = rc.top;
        }
    }
    std::erase_if(m_vFills, [&](const T_Fill& f) { return bInside(f.rc, rc); });
    // Only a fill that meets something drawn before it can hide a meeting.
    bool bMeets = false;
    for (const T_Item& o : m_vItems)
        if (!rcMeet(o.rc, rc).bEmpty()) {
            bMeets = true;
            break;
        }
    if (bMeets) m_vFills.push_back(T_Fill{rc, ++m_qSeq});
    // The bar is also a line over the texts before it, its own fill not
    // hiding where they meet (its seq is the fill's).
    if (bCrosses) vAddLine(rc, false, true, m_qSeq);
    if (bMeets || n != m_vItems.size()) m_bChanged = true;
}

void C_InkCheck::vScroll(const T_Rect& rcIn, int dx, int dy) {
    const T_Rect rc = rcMeet(rcIn, m_rcSurface);
    if (rc.bEmpty()) return;
    vNoteOnTop();
    auto vMove = [&](T_Rect& r) -> bool {
        const T_Rect m = rcMeet(r, rc);
        if (m.bEmpty()) return true;
        T_Rect s{m.left + dx, m.top + dy, m.right + dx, m.bottom + dy};
        r = rcMeet(s, rc);
        return !r.bEmpty();
    };
    std::vector<T_Item> v;
    for (T_Item& o : m_vItems) {
        if (o.bCut) o.rc = rcMeet(o.rc, o.rcClip);
        // A text reaching out of the rolled band leaves a piece behind.
        if (!o.bLine && !o.bBand && !rcMeet(o.rc, rc).bEmpty() && !bInside(o.rc, rc)) {
            o.bCut = true;
            o.rcClip = rc;
            v.push_back(std::move(o));
            continue;
        }
        if (vMove(o.rc)) v.push_back(std::move(o));
    }
    m_vItems.swap(v);
    std::erase_if(m_vFills, [&](T_Fill& f) { return !vMove(f.rc); });
    m_bChanged = true;
}

void C_InkCheck::vClear() {
    vNoteOnTop();
    m_vItems.clear();
    m_vFills.clear();
    m_vShortened.clear();
    m_bChanged = true;
}

bool C_InkCheck::bHidden(const T_Rect& rc, uint64_t qAfter, uint64_t qOwn) const {
    for (const T_Fill& f : m_vFills)
        if (f.qSeq > qAfter && f.qSeq != qOwn && bInside(rc, f.rc)) return true;
    return false;
}

void C_InkCheck::vPruneFills() {
    if (m_vFills.size() < 256) return;
    std::erase_if(m_vFills, [&](const T_Fill& f) {
        for (const T_Item& o : m_vItems)
            if (o.qSeq < f.qSeq && !rcMeet(o.rc, f.rc).bEmpty()) return false;
        return true;
    });
}

std::vector<C_InkCheck::T_Finding> C_InkCheck::vFind() {
    std::vector<T_Finding> v;
    std::vector<const T_Item*> vSorted;
    vSorted.reserve(m_vItems.size());
    for (const T_Item& o : m_vItems) {
        vSorted.push_back(&o);
        if (o.bCut) v.push_back(T_Finding{"cut", o.sText, o.rc, "", o.rcClip, o.iCode});
        if (o.bTransient && !o.bLine) v.push_back(T_Finding{"left", o.sText, o.rc, "", o.rc, o.iCode});
        if (!o.bLine && !o.sGiven.empty())
            v.push_back(T_Finding{"shortened", o.sText, o.rc, o.sGiven, o.rc, o.iCode});
    }
    // Texts side by side on one text line with no blank column between
    // their ink read as one (a value run into its label).
    std::vector<const T_Item*> vTexts;
    for (const T_Item& o : m_vItems)
        if (!o.bLine && !o.bBand && !o.rc.bEmpty()) vTexts.push_back(&o);
    std::sort(vTexts.begin(), vTexts.end(), [](const T_Item* a, const T_Item* b) { return a->rc.left < b->rc.left; });
    for (size_t i = 0; i < vTexts.size(); ++i) {
        const T_Item& a = *vTexts[i];
        const T_Rect ra = a.bCut ? rcMeet(a.rc, a.rcClip) : a.rc;
        for (size_t j = i + 1; j < vTexts.size() && vTexts[j]->rc.left <= ra.right; ++j) {
            const T_Item& b = *vTexts[j];
            if (a.qSeq == b.qSeq) continue;  // words of one text
            const T_Rect rb = b.bCut ? rcMeet(b.rc, b.rcClip) : b.rc;
            if (rb.left != ra.right || ra.top >= rb.bottom || rb.top >= ra.bottom) continue;
            // What a fill left of a text ends where the fill began: the text
            // written there anew (a clock's seconds) is its continuation.
            if (a.bClearedRight || b.bClearedLeft) continue;
            const T_Item& q = a.qSeq < b.qSeq ? b : a;
            v.push_back(T_Finding{"touch", a.sText, a.rc, b.sText, b.rc, q.iCode});
        }
    }
    // A figure's runs that meet one text: one finding, their extent.
    std::map<std::pair<const T_Item*, uint64_t>, size_t> mCrossed;
    std::sort(vSorted.begin(), vSorted.end(), [](const T_Item* a, const T_Item* b) { return a->rc.top < b->rc.top; });
    for (size_t i = 0; i < vSorted.size(); ++i) {
        const T_Item& a = *vSorted[i];
        const T_Rect ra = a.bCut ? rcMeet(a.rc, a.rcClip) : a.rc;
        for (size_t j = i + 1; j < vSorted.size() && vSorted[j]->rc.top < a.rc.bottom; ++j) {
            const T_Item& b = *vSorted[j];
            if (a.bLine && b.bLine) continue;
            if (!a.bLine && !b.bLine && a.qSeq == b.qSeq) continue;  // words of one text
            if (a.bBand && b.bBand && a.rcClip == b.rcClip) continue;
            const T_Rect rb = b.bCut ? rcMeet(b.rc, b.rcClip) : b.rc;
            const T_Rect m = rcMeet(ra, rb);
            if (m.bEmpty()) continue;
            // A fill over a part of a text leaves the rest: only a line can
            // be hidden where it meets a text (a box drawn over both).
            if ((a.bLine || b.bLine) && bHidden(m, std::min(a.qSeq, b.qSeq), a.bLine ? a.qSeq : b.qSeq)) continue;
            const T_Item& t = a.bLine ? b : a;
            const T_Item& o = a.bLine ? a : b;
            if (o.bLine) {
                // A filled figure lies under the texts drawn after it.
                if (o.bOver && t.qSeq > o.qSeq) continue;
                auto [it, bNew] = mCrossed.try_emplace(std::make_pair(&t, o.qSeq), v.size());
                if (bNew) v.push_back(T_Finding{"crossed", t.sText, t.rc, "", o.rc, t.iCode});
                else v[it->second].rcOther = rcUnion(v[it->second].rcOther, o.rc);
            } else {
                // In drawing order.
                const T_Item& p = a.qSeq < b.qSeq ? a : b;
                const T_Item& q = a.qSeq < b.qSeq ? b : a;
                v.push_back(T_Finding{"overlap", p.sText, p.rc, q.sText, q.rc, q.iCode});
            }
        }
    }
    return v;
}

void C_InkCheck::vCheck(uint32_t dwNow, bool bSettled) {
    m_dwLastNow = dwNow;
    vNoteOnTop();
    vTell(dwNow, bSettled, true);
}

// bNow: the findings of the surface as it stands; else those of the last check.
void C_InkCheck::vTell(uint32_t dwNow, bool bSettled, bool bNow) {
    if (bNow && m_bChanged) {
        m_bChanged = false;
        vPruneFills();
        m_vLast = vFind();
    }
    std::map<T_Key, uint32_t> mSeen;
    std::map<T_Key, bool> mTold;
    for (const T_Finding& f : m_vLast) {
        const int iKind = f.sKind == "shortened" ? 5
                          : f.sKind == "touch"   ? 4
                          : f.sKind == "left"    ? 3
                          : f.sKind == "cut"     ? 2
                          : f.sKind == "crossed" ? 1
                                                 : 0;
        T_Key k{iKind, f.sText, f.rcText.left, f.rcText.top, f.rcText.right, f.rcText.bottom, f.sOther,
                f.rcOther.left, f.rcOther.top, f.rcOther.right, f.rcOther.bottom};
        auto s = m_mSeen.find(k);
        const uint32_t dwFirst = s == m_mSeen.end() ? dwNow : s->second;
        mSeen[k] = dwFirst;
        const bool bTold = m_mTold.count(k) != 0;
        // A status message is told only once it has stood its time: while
        // the login it tells of goes on it stands rightly.
        const bool bDue = iKind == 3 ? dwNow - dwFirst >= m_dwLeftMs : bSettled || dwNow - dwFirst >= m_dwHoldMs;
        if (bTold || bDue) {
            if (!bTold && m_pfnSink) m_pfnSink(m_iScreen, f);
            mTold[k] = true;
        }
    }
    // A finding gone and come back is told again.
    m_mSeen.swap(mSeen);
    m_mTold.swap(mTold);
}

std::vector<C_InkCheck::T_Finding> C_InkCheck::vCurrent() { return m_vLast; }
