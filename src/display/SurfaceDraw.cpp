// The drawing primitives of a screen, all on the off-screen surface memory.
#include "display/DDrawScreen.h"

#include "display/InkCheck.h"
#include "display/ScreenBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A rectangle from two inclusive corners in any order, as exclusive bounds.
T_Rect rcFromCorners(int x1, int y1, int x2, int y2) {
    // The corners are inclusive, hence the + 1: (5, 2) and (3, 4) give left 3, top 2, right 6,
    // bottom 5, three pixels each way.
    return T_Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
}

T_Rect rcIntersect(const T_Rect& a, const T_Rect& b) {
    T_Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet would give crossed bounds; they are reduced to one plain empty
    // rectangle.
    if (r.bEmpty()) return T_Rect{0, 0, 0, 0};
    return r;
}

bool bInside(const T_Rect& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

// The row sits in the high half, so sorting the keys sorts by row first. x passes through uint32_t
// because a negative x would otherwise spread its sign bits over the row: x = -1, y = 2 gives
// 0x00000002FFFFFFFF.
int64_t llKey(int x, int y) { return (int64_t(y) << 32) | uint32_t(x); }

// Image buffers start with three 16-bit words, low byte first: width, height, bytes per pixel. A
// width of 640 is stored as 0x80, 0x02. The pixels follow at offset 6, which vGetImage and
// vPutImage both count on.
void vPutHeader(uint8_t* p, int w, int h, int bpp) {
    const uint16_t a[3] = {uint16_t(w), uint16_t(h), uint16_t(bpp)};
    for (int i = 0; i < 3; ++i) {
        p[i * 2] = uint8_t(a[i]);
        p[i * 2 + 1] = uint8_t(a[i] >> 8);
    }
}

int iHeaderWord(const uint8_t* p, int i) { return p[i * 2] | (p[i * 2 + 1] << 8); }

}  // namespace

// Narrows rc in place to the clip rectangle, which is in surface coordinates, so the viewport
// offset must be added before the call. On false nothing is left to draw and rc is empty.
bool C_DDrawScreen::bClipToSurface(T_Rect& rc) const {
    rc = rcIntersect(rc, m_rcClip);
    return !rc.bEmpty();
}

// x and y are absolute surface positions: neither the viewport nor the clip rectangle is applied,
// so the caller keeps them in range. With no surface the result is null and the two outputs are
// left unwritten.
uint8_t* C_DDrawScreen::pLockPixel(int x, int y, uint8_t** ppAddress, int* pPitch) {
    if (m_vOffScreen.empty()) return nullptr;
    if (ppAddress) *ppAddress = m_vOffScreen.data() + size_t(y) * m_nPitch + size_t(x) * m_nBytesPerPixel;
    if (pPitch) *pPitch = m_nPitch;
    return m_vOffScreen.data();
}

// The rectangle must already be clipped, as rows are written straight to memory. Ink and drawn
// rows are not recorded here; the calling primitive does that once for its whole shape.
void C_DDrawScreen::vFillRectPixel(const T_Rect& rc, uint32_t dwPixel) {
    if (rc.bEmpty()) return;
    // One pixel, the rest of the first row copies of it (doubling), the other
    // rows copies of the first: set byte by byte when the row is one byte
    // over and over (a black fill).
    uint8_t* const pFirst = pAt(rc.left, rc.top);
    m_pfnPutPixelCopy(pFirst, dwPixel);
    const size_t uRow = size_t(rc.right - rc.left) * size_t(m_nBytesPerPixel);
    const size_t uPixel = size_t(m_nBytesPerPixel);
    // With 3-byte pixels and a row of 30 bytes the copies are 3, 6, 12 and then the remaining 6.
    // Source and target never overlap, since at most uDone bytes are copied, so memcpy is allowed.
    for (size_t uDone = uPixel; uDone < uRow; uDone *= 2) std::memcpy(pFirst + uDone, pFirst, std::min(uDone, uRow - uDone));
    const bool bOneByte = std::all_of(pFirst, pFirst + uPixel, [pFirst](uint8_t b) { return b == pFirst[0]; });
    uint8_t* pRow = pFirst;
    for (int y = rc.top + 1; y < rc.bottom; ++y) {
        pRow += m_nPitch;
        if (bOneByte) std::memset(pRow, pFirst[0], uRow);
        else std::memcpy(pRow, pFirst, uRow);
    }
}

void C_DDrawScreen::vHLine(int x1, int y, int x2) {
    if (!m_bReady || m_nLineThickness <= 0) return;
    const int t = m_nLineThickness;
    x1 += m_rcViewport.left;
    x2 += m_rcViewport.left;
    y += m_rcViewport.top;
    // The thickness is spread around y, with the extra row of an even one below: t = 3 covers y -
    // 1 to y + 1, t = 4 covers y - 1 to y + 2.
    T_Rect rc{std::min(x1, x2), y - (t - 1) / 2, std::max(x1, x2) + 1, y + t / 2 + 1};
    if (!bClipToSurface(rc)) return;
    for (int yy = rc.top; yy < rc.bottom; ++yy) {
        uint8_t* p = pAt(rc.left, yy);
        // The pattern bit comes from the absolute column, not from the start of the line, so
        // clipping or splitting a dashed line does not shift its dashes.
        for (int x = rc.left; x < rc.right; ++x, p += m_nBytesPerPixel)
            if (m_nLineStyle == 0 || (m_dwLinePattern >> (x & 31)) & 1) m_pfnPutPixelLine(p, m_dwDrawPixel);
    }
    if (m_pInk) m_pInk->vLine(rc, m_nWriteMode != 0, m_nLineStyle == 0);
    vMarkDrawn(rc.top, rc.bottom);
}

void C_DDrawScreen::vVLine(int x, int y1, int y2) {
    if (!m_bReady || m_nLineThickness <= 0) return;
    const int t = m_nLineThickness;
    y1 += m_rcViewport.top;
    y2 += m_rcViewport.top;
    x += m_rcViewport.left;
    // As in vHLine with the axes exchanged: an even thickness has its extra column on the right.
    T_Rect rc{x - (t - 1) / 2, std::min(y1, y2), x + t / 2 + 1, std::max(y1, y2) + 1};
    if (!bClipToSurface(rc)) return;
    for (int yy = rc.top; yy < rc.bottom; ++yy) {
        // The pattern runs along y here, so a gap drops the full width of the pen in that row.
        if (m_nLineStyle != 0 && !((m_dwLinePattern >> (yy & 31)) & 1)) continue;
        uint8_t* p = pAt(rc.left, yy);
        for (int xx = rc.left; xx < rc.right; ++xx, p += m_nBytesPerPixel) m_pfnPutPixelLine(p, m_dwDrawPixel);
    }
    if (m_pInk) m_pInk->vLine(rc, m_nWriteMode != 0, m_nLineStyle == 0);
    vMarkDrawn(rc.top, rc.bottom);
}

void C_DDrawScreen::vLine(int x1, int y1, int x2, int y2) {
    if (!m_bReady || m_nLineThickness <= 0) return;
    // Straight lines are passed on before the viewport offset is added, because vHLine and vVLine
    // add it themselves.
    if (y1 == y2) return vHLine(x1, y1, x2);
    if (x1 == x2) return vVLine(x1, y1, y2);
    x1 += m_rcViewport.left;
    x2 += m_rcViewport.left;
    y1 += m_rcViewport.top;
    y2 += m_rcViewport.top;
    const bool bXMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    int a1 = bXMajor ? x1 : y1, b1 = bXMajor ? y1 : x1, a2 = bXMajor ? x2 : y2, b2 = bXMajor ? y2 : x2;
    // Stepping always goes upward along the major axis, so a line gives the same pixels, and the
    // same dashes, whichever end is named first.
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int M = a2 - a1 + 1, m = std::abs(b2 - b1) + 1, iDir = b2 >= b1 ? 1 : -1;
    const int t = m_nLineThickness;
    std::vector<int64_t> vInk;
    for (int i = 0; i < M; ++i) {
        // Unlike the straight lines, the pattern is counted from the line's lower end on the major
        // axis. Clipped pixels still use up their step, so the visible dashes stay in place.
        if (!((m_dwLinePattern >> (i & 31)) & 1)) continue;
        // Splits the M major steps evenly over the m minor positions. From (0, 0) to (7, 2), M = 8
        // and m = 3 give the rows 0 0 0 1 1 1 2 2. As m is at most M, the last step lands exactly
        // on the end point. The product is taken in 64 bits so that long lines cannot overflow it.
        const int a = a1 + i, b = b1 + iDir * int(int64_t(i) * m / M);
        // The pen widens across the minor axis alone, so no pixel is visited twice; with an XOR
        // pen a second visit would erase the first.
        const int bLo = t == 1 ? b : b - (t - 1) / 2, bHi = t == 1 ? b : b + t / 2;
        for (int bb = bLo; bb <= bHi; ++bb) {
            const int x = bXMajor ? a : bb, y = bXMajor ? bb : a;
            if (!bInside(m_rcClip, x, y)) continue;
            m_pfnPutPixelLine(pAt(x, y), m_dwDrawPixel);
            if (m_pInk) vInk.push_back(llKey(x, y));
        }
    }
    if (m_pInk) {
        // Steep lines yield their points in row order, flat ones do not; sorting hands both over
        // in the same row order as vPlotPoints does.
        std::sort(vInk.begin(), vInk.end());
        m_pInk->vPoints(vInk, m_rcClip, m_nWriteMode != 0, false);
    }
    // The pen reaches t rows around the ends at most.
    vMarkDrawn(std::min(y1, y2) - t, std::max(y1, y2) + t + 1);
}

void C_DDrawScreen::vRectangle(int x1, int y1, int x2, int y2) {
    if (!m_bReady) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int t = m_nLineThickness, e = (t - 1) / 2;
    // The hollow form needs room between opposite sides. The horizontal sides own the corners, and
    // the vertical ones start below and stop above them, so no pixel is drawn twice. With t = 3
    // the top side covers y1 - 1 to y1 + 1 and the verticals begin at y1 + 2.
    if (t < y2 - y1 && t < x2 - x1) {
        vHLine(x1 - e, y1, x2 + t / 2);
        vHLine(x1 - e, y2, x2 + t / 2);
        vVLine(x1, y1 + t / 2 + 1, y2 - e - 1);
        vVLine(x2, y1 + t / 2 + 1, y2 - e - 1);
    } else if (t < y2 - y1) {
        // The left and right sides touch or overlap, so one thick line stands for the whole
        // figure. For x1 = 10, x2 = 13, t = 3 the thickness becomes 6 around column 11, covering 9
        // to 14, the same outer edges as two separate sides.
        m_nLineThickness = t + (x2 - x1);
        vVLine((x1 + x2) / 2, y1 - e, y2 + t / 2);
    } else {
        // The same for a flat rectangle; this branch also takes one that is too small in both
        // directions.
        m_nLineThickness = t + (y2 - y1);
        vHLine(x1 - e, (y1 + y2) / 2, x2 + t / 2);
    }
    // The helpers read the thickness from the member, which was borrowed above; without this the
    // next line would be drawn with the widened pen.
    m_nLineThickness = t;
}

void C_DDrawScreen::vBar(int x1, int y1, int x2, int y2) {
    if (!m_bReady) return;
    T_Rect rc = rcFromCorners(x1 + m_rcViewport.left, y1 + m_rcViewport.top, x2 + m_rcViewport.left, y2 + m_rcViewport.top);
    if (!bClipToSurface(rc)) return;
    // Pattern 0 fills with the background colour and 1 with the fill colour; any other value uses
    // the 8x8 bit pattern, painting its clear bits in the background colour, so a bar is opaque in
    // all cases.
    if (m_nFillPattern == 0) {
        vFillRectPixel(rc, m_dwBkPixel);
    } else if (m_nFillPattern == 1) {
        vFillRectPixel(rc, m_dwFillPixel);
    } else {
        // Pattern position is absolute, so neighbouring bars join seamlessly.
        for (int y = rc.top; y < rc.bottom; ++y) {
            // The highest bit of a pattern byte is the leftmost of its eight columns.
            const uint8_t bRow = m_abFillPattern[y & 7];
            uint8_t* p = pAt(rc.left, y);
            for (int x = rc.left; x < rc.right; ++x, p += m_nBytesPerPixel)
                m_pfnPutPixelCopy(p, (bRow & (0x80 >> (x & 7))) ? m_dwFillPixel : m_dwBkPixel);
        }
    }
    if (m_pInk) m_pInk->vFill(rc, true);
    vCovered(rc);
    vMarkDrawn(rc.top, rc.bottom);
}

void C_DDrawScreen::vPutPixel(int x, int y) {
    if (!m_bReady) return;
    x += m_rcViewport.left;
    y += m_rcViewport.top;
    if (!bInside(m_rcClip, x, y)) return;
    // The colour is fixed to palette entry 7 and the copy writer is used, so neither the drawing
    // colour nor the write mode has an effect here.
    m_pfnPutPixelCopy(pAt(x, y), m_adwPalettePixel[7]);
    if (m_pInk) m_pInk->vSpans({T_Rect{x, y, x + 1, y + 1}}, false, false);
    vMarkDrawn(y, y + 1);
}

void C_DDrawScreen::vDrawBitmap1(int x, int y, const uint8_t* pBits, int iWidth, int iHeight) {
    if (!m_bReady || !pBits || iWidth <= 0 || iHeight <= 0) return;
    x += m_rcViewport.left;
    y += m_rcViewport.top;
    T_Rect rc{x, y, x + iWidth, y + iHeight};
    // Takes the whole glyph together with the clip rectangle, so it comes before rc is narrowed
    // and also runs for a glyph that lies fully outside.
    if (m_pInk) m_pInk->vGlyph(x, y, pBits, iWidth, iHeight, m_rcClip);
    if (!bClipToSurface(rc)) return;
    // Glyph rows are padded to whole bytes: a width of 12 takes 2 bytes per row.
    const int iRowBytes = (iWidth + 7) / 8;
    for (int yy = rc.top; yy < rc.bottom; ++yy) {
        // Offsets are taken from the unclipped y and x, so a glyph cut at the top or left starts
        // with its first visible row and column. Clear bits are not written, which leaves the
        // background showing through.
        const uint8_t* pRow = pBits + size_t(yy - y) * iRowBytes;
        uint8_t* p = pAt(rc.left, yy);
        for (int xx = rc.left; xx < rc.right; ++xx, p += m_nBytesPerPixel) {
            const int bx = xx - x;
            if (pRow[bx >> 3] & (0x80 >> (bx & 7))) m_pfnPutPixelGlyph(p, m_dwTextPixel);
        }
    }
    vMarkDrawn(rc.top, rc.bottom);
}

// Writes each distinct point once (an XOR pen must not toggle a join twice).
void C_DDrawScreen::vPlotPoints(std::vector<int64_t>& vPoints, uint32_t dwPixel, PFN_PutPixel pfn, bool bFilled) {
    // Sorting brings equal keys together so that unique can drop them. The caller's list is
    // changed by this. Points may lie outside the clip rectangle, as they are tested one by one
    // before writing.
    std::sort(vPoints.begin(), vPoints.end());
    vPoints.erase(std::unique(vPoints.begin(), vPoints.end()), vPoints.end());
    for (int64_t k : vPoints) {
        // The cast back to int32_t restores a negative x from the low half of the key.
        const int y = int(k >> 32), x = int(int32_t(uint32_t(k)));
        if (bInside(m_rcClip, x, y)) pfn(pAt(x, y), dwPixel);
    }
    if (m_pInk) m_pInk->vPoints(vPoints, m_rcClip, pfn == m_pfnPutPixelLine && m_nWriteMode != 0, bFilled, bFilled);
    // Sorted by row first: the first and the last point bound the rows.
    if (!vPoints.empty()) vMarkDrawn(int(vPoints.front() >> 32), int(vPoints.back() >> 32) + 1);
}

// A pen outline through absolute points: the line stepping of vLine, the
// style pattern running on along the whole path, t x t square pen.
void C_DDrawScreen::vPlotPolyline(const std::vector<T_Point>& vPts, uint32_t dwPixel, PFN_PutPixel pfn, bool bClosed,
                                  bool bFilled) {
    std::vector<int64_t> vOut;
    std::vector<T_Point> vPath;
    // Drops a point equal to the one before it, so the joint of two segments counts as a single
    // step of the pattern.
    auto vAdd = [&](int x, int y) {
        if (vPath.empty() || vPath.back().x != x || vPath.back().y != y) vPath.push_back(T_Point{x, y});
    };
    const size_t n = vPts.size();
    // A closed path has one more segment, from the last point back to the first.
    const size_t nSeg = bClosed ? n : (n ? n - 1 : 0);
    // A single point has no segment in an open path but is still drawn as a dot.
    if (n == 1) vAdd(vPts[0].x, vPts[0].y);
    for (size_t s = 0; s < nSeg; ++s) {
        const T_Point a = vPts[s], b = vPts[(s + 1) % n];
        const int dx = b.x - a.x, dy = b.y - a.y, M = std::max(std::abs(dx), std::abs(dy));
        // Both ends are the same point; the division by M below would be by zero.
        if (M == 0) {
            vAdd(a.x, a.y);
            continue;
        }
        // Walk from a to b so the path stays continuous for the pattern.
        for (int i = 0; i <= M; ++i) {
            const int x = a.x + int(std::lround(double(dx) * i / M));
            const int y = a.y + int(std::lround(double(dy) * i / M));
            vAdd(x, y);
        }
    }
    // The closing segment ends on the starting pixel. Taking it off keeps that pixel from getting
    // a second pattern bit, which could fill a gap at the start.
    if (bClosed && vPath.size() > 1 && vPath.front() == vPath.back()) vPath.pop_back();
    const int t = std::max(1, m_nLineThickness);
    for (size_t i = 0; i < vPath.size(); ++i) {
        // The pattern selects path points, and each selected one is widened to a full pen square,
        // so a thick pen shortens the gaps. The squares overlap heavily; vPlotPoints removes the
        // repeats.
        if (!((m_dwLinePattern >> (i & 31)) & 1)) continue;
        for (int yy = vPath[i].y - (t - 1) / 2; yy <= vPath[i].y + t / 2; ++yy)
            for (int xx = vPath[i].x - (t - 1) / 2; xx <= vPath[i].x + t / 2; ++xx) vOut.push_back(llKey(xx, yy));
    }
    vPlotPoints(vOut, dwPixel, pfn, bFilled);
}

void C_DDrawScreen::vDrawCurve(int x1, int y1, int x2, int y2, int x3, int y3) {
    if (!m_bReady || m_nLineThickness <= 0) return;
    // The offset is added here because vPlotPolyline expects absolute points.
    const double ox = m_rcViewport.left, oy = m_rcViewport.top;
    const double p0x = x1 + ox, p0y = y1 + oy, p1x = x2 + ox, p1y = y2 + oy, p3x = x3 + ox, p3y = y3 + oy;
    // Flatten the cubic with its double control point into short chords.
    const double dLen = std::hypot(p1x - p0x, p1y - p0y) + std::hypot(p3x - p1x, p3y - p1y);
    // About one chord for every 4 pixels of the control polygon, which is never shorter than the
    // curve: a length of 100 gives 26 steps. The limit of 1024 bounds the work for far-off points.
    const int nSteps = std::clamp(int(dLen / 4) + 1, 1, 1024);
    std::vector<T_Point> vPts;
    for (int i = 0; i <= nSteps; ++i) {
        const double t = double(i) / nSteps, u = 1 - t;
        // The three weights add up to 1. Halfway they are 0.125, 0.75 and 0.125, so the curve is
        // drawn strongly toward (x2, y2) without generally passing through it.
        const double c1 = 3 * u * u * t + 3 * u * t * t;  // both inner control points are (x2, y2)
        const double x = u * u * u * p0x + c1 * p1x + t * t * t * p3x;
        const double y = u * u * u * p0y + c1 * p1y + t * t * t * p3y;
        T_Point pt{int(std::lround(x)), int(std::lround(y))};
        if (vPts.empty() || !(vPts.back() == pt)) vPts.push_back(pt);
    }
    vPlotPolyline(vPts, m_dwDrawPixel, m_pfnPutPixelLine, false);
}

void C_DDrawScreen::vEllipse(int cx, int cy, int rx, int ry, bool bFilled) {
    if (!m_bReady) return;
    // The bounding box (cx - rx, cy - ry)-(cx + rx, cy + ry) with its right
    // and bottom edges outside, as the box of a window-system ellipse.
    const int left = cx - rx + m_rcViewport.left, top = cy - ry + m_rcViewport.top;
    // With rx = 5 the box is 10 columns wide, from cx - 5 to cx + 4, and its centre falls between
    // two pixels. A zero or negative radius draws nothing.
    const int w = 2 * rx, h = 2 * ry;
    if (w <= 0 || h <= 0) return;
    const double xc = left + (w - 1) / 2.0, yc = top + (h - 1) / 2.0;
    const double a = (w - 1) / 2.0, b = (h - 1) / 2.0;
    // Gives the inclusive left and right ends of the ellipse in row y, or false when the row
    // misses it. The fill and the outline share it, so their edges agree.
    auto vSpan = [&](int y, int& xl, int& xr) -> bool {
        const double dy = y - yc;
        if (b <= 0) {
            xl = left;
            xr = left + w - 1;
            return true;
        }
        const double q = 1.0 - (dy * dy) / (b * b);
        if (q < 0) return false;
        const double hw = a * std::sqrt(q);
        // Mirror the left end so both halves round alike.
        xl = int(std::floor(xc - hw + 0.5));
        xr = (2 * left + w - 1) - xl;
        // Rounding can cross the ends where the span is narrowest. With left = 0 and w = 10 the
        // top row has hw = 0, so xl = 5 and xr = 4; swapped, they give the two middle pixels.
        if (xl > xr) std::swap(xl, xr);
        return true;
    };
    if (bFilled) {
        T_Rect rcAll = m_rcClip;
        std::vector<T_Rect> vInk;
        for (int y = top; y < top + h; ++y) {
            int xl, xr;
            if (!vSpan(y, xl, xr)) continue;
            T_Rect rc{xl, y, xr + 1, y + 1};
            rc = rcIntersect(rc, rcAll);
            if (rc.bEmpty()) continue;
            // Each row is clipped first, as vFillRectPixel does not check its bounds. The filled
            // form gets no outline.
            vFillRectPixel(rc, m_dwFillPixel);
            if (m_pInk) vInk.push_back(rc);
        }
        if (m_pInk) m_pInk->vSpans(vInk, false, true);
        vMarkDrawn(top, top + h);
        return;
    }
    if (m_nLineThickness <= 0) return;
    // Outline: the row spans' ends plus the column spans' ends, so steep and
    // flat parts both stay closed.
    std::vector<int64_t> vPts;
    for (int y = top; y < top + h; ++y) {
        int xl, xr;
        if (!vSpan(y, xl, xr)) continue;
        vPts.push_back(llKey(xl, y));
        vPts.push_back(llKey(xr, y));
    }
    // Near the top and bottom the row ends lie far apart; one point per column closes those gaps.
    // Points found by both passes are merged in vPlotPoints.
    for (int x = left; x < left + w; ++x) {
        const double dx = x - xc;
        const double q = a > 0 ? 1.0 - (dx * dx) / (a * a) : 1.0;
        if (q < 0) continue;
        const double hh = b * std::sqrt(q);
        const int yt = int(std::floor(yc - hh + 0.5));
        vPts.push_back(llKey(x, yt));
        vPts.push_back(llKey(x, (2 * top + h - 1) - yt));
    }
    const int t = m_nLineThickness;
    // Every outline point becomes a t x t square. The line pattern plays no part in this outline.
    if (t > 1) {
        std::vector<int64_t> vThick;
        for (int64_t k : vPts) {
            const int y = int(k >> 32), x = int(int32_t(uint32_t(k)));
            for (int yy = y - (t - 1) / 2; yy <= y + t / 2; ++yy)
                for (int xx = x - (t - 1) / 2; xx <= x + t / 2; ++xx) vThick.push_back(llKey(xx, yy));
        }
        vPts.swap(vThick);
    }
    vPlotPoints(vPts, m_dwDrawPixel, m_pfnPutPixelLine);
}

void C_DDrawScreen::vFillPolygon(int nPoints, const T_Point* pPoints) {
    if (!m_bReady || nPoints <= 2 || !pPoints) return;
    // Works on a copy, since the viewport offset is added to the points and the caller's array
    // must stay as it is.
    std::vector<T_Point> vPts(pPoints, pPoints + nPoints);
    int yMin = vPts[0].y, yMax = vPts[0].y;
    for (T_Point& p : vPts) {
        p.x += m_rcViewport.left;
        p.y += m_rcViewport.top;
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    // Rows outside the clip rectangle are left out before the scan, so a polygon reaching far
    // beyond it costs no extra rows.
    yMin = std::max(yMin, int(m_rcClip.top));
    yMax = std::min(yMax, int(m_rcClip.bottom) - 1);
    // Even-odd fill sampled at pixel centres.
    std::vector<double> vX;
    std::vector<T_Rect> vInk;
    for (int y = yMin; y <= yMax; ++y) {
        const double yc = y + 0.5;
        vX.clear();
        for (int i = 0; i < nPoints; ++i) {
            const T_Point& a = vPts[i];
            const T_Point& b = vPts[(i + 1) % nPoints];
            // Vertices have whole coordinates and yc ends in .5, so a row never passes exactly
            // through a vertex and no crossing is counted twice. Horizontal edges have both ends
            // on the same side and are skipped, which also keeps the division below from being by
            // zero.
            if ((a.y <= yc) == (b.y <= yc)) continue;
            vX.push_back(a.x + (yc - a.y) * double(b.x - a.x) / double(b.y - a.y));
        }
        std::sort(vX.begin(), vX.end());
        // A closed outline crosses a row an even number of times, so the sorted crossings pair up
        // as entry and exit; areas covered twice stay open.
        for (size_t i = 0; i + 1 < vX.size(); i += 2) {
            // A pixel belongs to the span when its centre does: crossings at 2.0 and 5.0 give the
            // columns 2 to 4. The right end is left out, so two spans that touch share no column.
            const int xl = int(std::ceil(vX[i] - 0.5)), xr = int(std::ceil(vX[i + 1] - 0.5)) - 1;
            T_Rect rc = rcIntersect(T_Rect{xl, y, xr + 1, y + 1}, m_rcClip);
            if (rc.bEmpty()) continue;
            vFillRectPixel(rc, m_dwFillPixel);
            if (m_pInk) vInk.push_back(rc);
        }
    }
    if (m_pInk) m_pInk->vSpans(vInk, false, true);
    vMarkDrawn(yMin, yMax + 1);
    // The outline in the fill colour with the line style and thickness.
    if (m_nLineThickness > 0) vPlotPolyline(vPts, m_dwFillPixel, m_pfnPutPixelCopy, true, true);
}

void C_DDrawScreen::vGetImage(int x1, int y1, int x2, int y2, uint8_t* pBuffer) {
    if (!pBuffer) return;
    // The empty header is written first, so a read that fails below leaves an image that vPutImage
    // ignores.
    vPutHeader(pBuffer, 0, 0, m_nBytesPerPixel);
    if (!m_bReady) return;
    T_Rect rc = rcFromCorners(x1 + m_rcViewport.left, y1 + m_rcViewport.top, x2 + m_rcViewport.left, y2 + m_rcViewport.top);
    if (!bClipToSurface(rc)) return;
    // The header holds the clipped size, and the rows follow without padding. A visible part of 10
    // x 4 pixels at 2 bytes each needs 6 + 80 = 86 bytes; the caller must supply that room.
    vPutHeader(pBuffer, rc.iWidth(), rc.iHeight(), m_nBytesPerPixel);
    const size_t iRow = size_t(rc.iWidth()) * m_nBytesPerPixel;
    uint8_t* pOut = pBuffer + 6;
    for (int y = rc.top; y < rc.bottom; ++y, pOut += iRow) std::memcpy(pOut, pAt(rc.left, y), iRow);
}

void C_DDrawScreen::vPutImage(int x, int y, const uint8_t* pBuffer) {
    if (!m_bReady || !pBuffer) return;
    const int w = iHeaderWord(pBuffer, 0), h = iHeaderWord(pBuffer, 1), bpp = iHeaderWord(pBuffer, 2);
    // The rows are copied as raw bytes, so an image taken at another pixel size cannot be used.
    if (w == 0 || h == 0 || bpp != m_nBytesPerPixel) return;
    x += m_rcViewport.left;
    y += m_rcViewport.top;
    T_Rect rc{x, y, x + w, y + h};
    if (!bClipToSurface(rc)) return;
    const size_t iRow = size_t(w) * bpp;
    for (int yy = rc.top; yy < rc.bottom; ++yy) {
        // The source row keeps its full width w even when the target is clipped. With x = -3 and
        // the clip rectangle starting at 0, the first 3 pixels of every row are skipped.
        const uint8_t* pIn = pBuffer + 6 + size_t(yy - y) * iRow + size_t(rc.left - x) * bpp;
        std::memcpy(pAt(rc.left, yy), pIn, size_t(rc.iWidth()) * bpp);
    }
    if (m_pInk) m_pInk->vFill(rc);
    vCovered(rc);
    vMarkDrawn(rc.top, rc.bottom);
}

void C_DDrawScreen::vScrollRect(int x1, int y1, int x2, int y2, int dx, int dy, uint32_t dwColor, int iKind) {
    if (!m_bReady || (dx == 0 && dy == 0)) return;
    T_Rect rc = rcFromCorners(x1 + m_rcViewport.left, y1 + m_rcViewport.top, x2 + m_rcViewport.left, y2 + m_rcViewport.top);
    if (!bClipToSurface(rc)) return;
    const uint32_t dwPixel = dwKindToPixel(dwColor, iKind);
    const int w = rc.iWidth(), h = rc.iHeight();
    vMarkDrawn(rc.top, rc.bottom);
    // No pixel would stay inside the rectangle after such a shift, so it is simply filled. This
    // also keeps the copy sizes below above zero.
    if (std::abs(dx) >= w || std::abs(dy) >= h) {
        vFillRectPixel(rc, dwPixel);
        if (m_pInk) m_pInk->vFill(rc);
        vCovered(rc);
        return;
    }
    if (m_pInk) m_pInk->vScroll(rc, dx, dy);
    const int bpp = m_nBytesPerPixel;
    const int iCopyW = w - std::abs(dx), iCopyH = h - std::abs(dy);
    // A positive shift moves the target away from the left or top edge, a negative one the source:
    // dx = 5 copies from left to left + 5, dx = -5 from left + 5 to left.
    const int sx = rc.left + std::max(0, -dx), sy = rc.top + std::max(0, -dy);
    const int tx = rc.left + std::max(0, dx), ty = rc.top + std::max(0, dy);
    // Rows are copied in the order that never reads an already moved row.
    if (ty <= sy) {
        // memmove is needed because with dy = 0 source and target lie in the same row and may
        // overlap.
        for (int r = 0; r < iCopyH; ++r) std::memmove(pAt(tx, ty + r), pAt(sx, sy + r), size_t(iCopyW) * bpp);
    } else {
        for (int r = iCopyH - 1; r >= 0; --r) std::memmove(pAt(tx, ty + r), pAt(sx, sy + r), size_t(iCopyW) * bpp);
    }
    // The strips left open by the move are filled. On a diagonal scroll two of them share a
    // corner, which is filled twice with the same pixel.
    if (dx > 0) vFillRectPixel(T_Rect{rc.left, rc.top, rc.left + dx, rc.bottom}, dwPixel);
    if (dx < 0) vFillRectPixel(T_Rect{rc.right + dx, rc.top, rc.right, rc.bottom}, dwPixel);
    if (dy > 0) vFillRectPixel(T_Rect{rc.left, rc.top, rc.right, rc.top + dy}, dwPixel);
    if (dy < 0) vFillRectPixel(T_Rect{rc.left, rc.bottom + dy, rc.right, rc.bottom}, dwPixel);
}

void C_DDrawScreen::vDrawStatusText(int y, const std::string& sText) {
    if (!m_bReady || m_vFront.empty()) return;
    // Straight onto the front buffer, transparent, with the 8x8 set; a
    // double-byte character has no glyph there and keeps its two cells blank.
    const int bpp = m_nBytesPerPixel, iPitch = m_nFrontWidth * bpp;
    int x = 10;
    for (size_t i = 0; i < sText.size(); ++i) {
        const uint8_t c = uint8_t(sText[i]);
        // The second byte is skipped with its lead byte, or it would be drawn as a character of
        // its own. A lead byte at the very end of the text has no partner and is treated as a
        // single character.
        if (c >= 0x81 && c <= 0xFE && i + 1 < sText.size()) {
            ++i;
            x += 16;
            continue;
        }
        for (int r = 0; r < 8; ++r) {
            const int yy = y + r;
            // Viewport and clip rectangle do not apply to the front buffer, so each row and column
            // is checked against its size instead.
            if (yy < 0 || yy >= m_nFrontHeight) continue;
            for (int b = 0; b < 8; ++b) {
                const int xx = x + b;
                if (xx < 0 || xx >= m_nFrontWidth || !(g_abFont8x8[c][r] & (0x80 >> b))) continue;
                m_pfnPutPixelCopy(m_vFront.data() + size_t(yy) * iPitch + size_t(xx) * bpp, m_dwTextPixel);
            }
        }
        x += 8;
    }
    vMarkRows(y, y + 8);  // the next presentation puts the surface back over it
    // Replaces the earlier damage list with the full width of the text rows, cut to the buffer's
    // height. It is set, and the serial raised, before the backend is told, so that the backend
    // finds both up to date.
    m_vFrontDamage.assign(1, T_Rect{0, std::max(y, 0), m_nFrontWidth, std::min(y + 8, m_nFrontHeight)});
    ++m_nFrontSerial;
    if (m_pBackend) m_pBackend->vFrontBufferReady(*this);
}

// Appends one palette index per pixel, row by row from the top left, whichever corners are given.
// Earlier entries in vIndexes are kept and repeated colours are not merged.
bool C_DDrawScreen::bCollectColors(int x1, int y1, int x2, int y2, std::vector<uint8_t>& vIndexes) {
    if (!m_bReady || m_vOffScreen.empty()) return false;
    x1 += m_rcViewport.left;
    x2 += m_rcViewport.left;
    y1 += m_rcViewport.top;
    y2 += m_rcViewport.top;
    // The area is not clipped: if either corner is outside, nothing is added and the result is
    // false. With two opposite corners inside, the whole rectangle is.
    if (!bInside(m_rcClip, x1, y1) || !bInside(m_rcClip, x2, y2)) return false;
    const T_Rect rc = rcFromCorners(x1, y1, x2, y2);
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            vIndexes.push_back(uint8_t(iFindPaletteIndex(dwGetPixel(x, y), COLOR_KIND_PIXEL, true)));
    return true;
}
