#include "screens/fundamentals/RowBlock.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

class C_ScreenRowPainter : public I_ROW_PAINTER {
public:
    int iFontSize() override { return iGetFontSize(); }
    void vText(int x, int y, const std::string& s, int iColor) override {
        vTextOut(x, y, s, static_cast<uint32_t>(iColor));
    }
    void vRectangle(int x1, int y1, int x2, int y2, int iColor) override {
        const int iOld = iGetColor();
        vSetColor(iColor);
        vDrawRectangle(x1, y1, x2, y2);
        vSetColor(iOld);
    }
    void vLine(int x1, int y1, int x2, int y2, int iColor) override {
        const int iOld = iGetColor();
        vSetColor(iColor);
        vDrawLine(x1, y1, x2, y2);
        vSetColor(iOld);
    }
    void vFill(int x1, int y1, int x2, int y2, int iPattern, int iColor) override {
        vSetFillStyle(iPattern, static_cast<uint32_t>(iColor));
        vDrawBar(x1, y1, x2, y2);
    }
};

C_ScreenRowPainter g_tScreenRowPainter;
std::atomic<I_ROW_PAINTER*> g_pRowPainter{nullptr};

I_ROW_PAINTER& rRowPainter() {
    I_ROW_PAINTER* p = g_pRowPainter.load();
    return p ? *p : g_tScreenRowPainter;
}

// The close-dot fill pattern of the drawing layer.
constexpr int kRowFillPattern = 11;

}  // namespace

void vSetRowPainter(I_ROW_PAINTER* p) { g_pRowPainter.store(p); }

C_ONE_ROW::C_ONE_ROW() = default;
C_ONE_ROW::~C_ONE_ROW() { vFreeCells(); }

int C_ONE_ROW::iClear() {
    vFreeCells();
    x = y = w = h = -1;
    iCells = 0;
    iTextColor = 14;
    iFillColor = 0;
    iFrameColor = -1;
    return -1;
}

bool C_ONE_ROW::bSetPosition(int16_t xNew, int16_t yNew) {
    x = xNew;
    y = yNew;
    return true;
}

bool C_ONE_ROW::bSetSize(int16_t wNew, int16_t hNew) {
    w = wNew;
    h = hNew;
    return true;
}

bool C_ONE_ROW::bInit(int16_t xNew, int16_t yNew, int16_t wNew, int16_t hNew, int16_t n) {
    vFreeCells();
    if (n < 1 || n > 4) return false;
    if (!bSetPosition(xNew, yNew) || !bSetSize(wNew, hNew)) return false;
    iCells = n;
    if (!bAllocCells()) {
        iCells = 0;
        return false;
    }
    return true;
}

bool C_ONE_ROW::bAllocCells() {
    if (iCells < 1 || iCells > 4 || ppCells) return false;
    ppCells = new (std::nothrow) char*[iCells]();
    if (!ppCells) return false;
    for (int i = 0; i < iCells; ++i) {
        ppCells[i] = new (std::nothrow) char[kCellBytes]();
        if (!ppCells[i]) {
            vFreeCells();
            return false;
        }
    }
    return true;
}

void C_ONE_ROW::vFreeCells() {
    if (!ppCells) return;
    for (int i = 0; i < iCells; ++i) delete[] ppCells[i];
    delete[] ppCells;
    ppCells = nullptr;
}

char* C_ONE_ROW::pCellText(char* pszOut, int i) {
    if (i < 0 || i >= iCells || !ppCells || !ppCells[i]) return nullptr;
    if (pszOut) std::memcpy(pszOut, ppCells[i], kCellBytes);
    return ppCells[i];
}

int C_ONE_ROW::iDrawFrame() {
    if (iFrameColor < 0 || iFrameColor > 15 || iCells <= 0) return iFrameColor;
    I_ROW_PAINTER& p = rRowPainter();
    p.vRectangle(x, y, x + w + 1, y + h + 1, iFrameColor);
    for (int i = 0; i < iCells; ++i) p.vLine(iCellX(i), y + 1, iCellX(i), y + h + 1, iFrameColor);
    return 0;
}

void C_ONE_ROW::vDrawTexts() {
    if (iTextColor < 0 || iTextColor > 15) iTextColor = 14;
    if (!ppCells || iCells <= 0) return;
    I_ROW_PAINTER& p = rRowPainter();
    const int iFont = p.iFontSize();
    for (int i = 0; i < iCells; ++i) {
        const char* psz = ppCells[i];
        if (!psz || !*psz) continue;
        const int xi = iCellX(i) + 1;
        const char* pColon = std::strchr(psz, ':');
        if (pColon) {
            const int iLabel = static_cast<int>(pColon - psz);
            p.vText(xi, y + 1, std::string(psz, static_cast<size_t>(iLabel)), 14);
            p.vText(xi + iFont * iLabel / 2, y + 1, pColon, iTextColor);
        } else {
            p.vText(xi, y + 1, psz, iTextColor);
        }
    }
}

C_ROW_BLOCK::C_ROW_BLOCK() { vReset(); }
C_ROW_BLOCK::~C_ROW_BLOCK() { vReset(); }

void C_ROW_BLOCK::vReset() {
    delete[] m_pRows;
    m_pRows = nullptr;
    delete[] m_ppCells;
    m_ppCells = nullptr;
    m_x = 0;
    m_iTop = 0;
    m_w = static_cast<int16_t>(iGetScreenWidth());
    m_h = static_cast<int16_t>(iGetScreenHeight());
    m_iRows = 0;
    m_iCellCount = 0;
    m_iRowsFit = 0;
}

int C_ROW_BLOCK::iBuild(int16_t iRowHeight, const uint8_t* pCounts, int16_t iTop) {
    if (iRowHeight <= 0) return 0;
    vReset();
    m_iTop = iTop;
    m_iRowsFit = static_cast<int16_t>((m_h - iTop) / (iRowHeight + 2));
    const int iRows = m_iRowsFit < kMaxRows ? m_iRowsFit : kMaxRows;
    if (iRows <= 0) {
        vReset();
        return 0;
    }
    m_pRows = new (std::nothrow) C_ONE_ROW[iRows];
    if (!m_pRows) {
        vReset();
        return 0;
    }
    m_iRows = static_cast<int16_t>(iRows);
    int iCells = 0;
    for (int i = 0; i < iRows; ++i) {
        const int n = pCounts ? pCounts[i] : 1;
        if (n < 1 || n > 4 ||
            !m_pRows[i].bInit(m_x, static_cast<int16_t>(iTop + i * (iRowHeight + 2)), static_cast<int16_t>(m_w - 2),
                              iRowHeight, static_cast<int16_t>(n))) {
            vReset();
            return 0;
        }
        iCells += n;
    }
    m_ppCells = new (std::nothrow) char*[iCells]();
    if (!m_ppCells) {
        vReset();
        return 0;
    }
    int k = 0;
    for (int i = 0; i < iRows; ++i)
        for (int c = 0; c < m_pRows[i].iCells; ++c) {
            char* p = m_pRows[i].pCellText(nullptr, c);
            if (!p) {
                vReset();
                return 0;
            }
            m_ppCells[k++] = p;
        }
    m_iCellCount = static_cast<int16_t>(iCells);
    return iCells;
}

void C_ROW_BLOCK::vSetCellText(const char* psz, int k) {
    if (!psz || k < 0 || k >= m_iCellCount) return;
    const size_t n = std::strlen(psz);
    const size_t uCopy = n < C_ONE_ROW::kCellBytes ? n : C_ONE_ROW::kCellBytes - 1;
    std::memcpy(m_ppCells[k], psz, uCopy);
    m_ppCells[k][uCopy] = '\0';
}

void C_ROW_BLOCK::vAppendCellText(const char* psz, int k) {
    if (!psz || k < 0 || k >= m_iCellCount) return;
    char* pCell = m_ppCells[k];
    const size_t uHave = std::strlen(pCell);
    const size_t uRoom = C_ONE_ROW::kCellBytes - 1 - uHave;
    const size_t n = std::strlen(psz);
    const size_t uCopy = n < uRoom ? n : uRoom;
    std::memcpy(pCell + uHave, psz, uCopy);
    pCell[uHave + uCopy] = '\0';
}

void C_ROW_BLOCK::vWhiteTexts() {
    for (int i = 0; i < m_iRows; ++i) m_pRows[i].iTextColor = 15;
}

void C_ROW_BLOCK::vDraw() {
    I_ROW_PAINTER& p = rRowPainter();
    for (int i = 0; i < m_iRows; ++i) {
        C_ONE_ROW& r = m_pRows[i];
        if (r.iFillColor < 0 || r.iFillColor > 15) r.iFillColor = 0;
        p.vFill(r.x, r.y, r.x + r.w + 2, r.y + r.h + 2, kRowFillPattern, r.iFillColor);
        r.iDrawFrame();
        r.vDrawTexts();
    }
}
