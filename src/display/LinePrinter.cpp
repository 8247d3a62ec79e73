/*
 * Prints running text line by line through a replaceable backend, which by default draws PDF pages
 * with cairo. The first vPrinterTextOut opens a job and its first page, later calls advance a
 * shared pen position and change pages, and vEndPrintJob closes both. Positions are in device
 * pixels, and the PDF backend scales them to points. The free functions share the job state under
 * one lock, recursive because they call each other while holding it.
 */
#include "display/LinePrinter.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/ProcessStart.h"
#include "platform/WinPath.h"

// A non-null pCr marks an open PDF job; the drawing and ending methods do nothing without it.
struct C_PdfPrintBackend::T_Cairo {
    cairo_surface_t* pSurface = nullptr;
    cairo_t* pCr = nullptr;
};

namespace {

C_PdfPrintBackend* pPdf() {
    static C_PdfPrintBackend t;
    return &t;
}
// Null selects the built-in PDF backend. It is atomic because rPrintBackend reads it without
// taking the lock.
std::atomic<I_PrintBackend*> g_pBackend{nullptr};

// The printer state of the program: one job at a time.
std::recursive_mutex g_tLock;
bool g_bJob = false;
int g_iPageWidth = 0, g_iPageHeight = 0, g_iDpi = 0;
int g_iCharWidth = 20, g_iCharHeight = 40;
const int kLeftMargin = 80, kTopMargin = 80;
int g_x = 0, g_y = 0;

// A PDF point is 1/72 inch and a pixel here 1/300 inch, so the left margin of 80 pixels becomes
// 19.2 points.
constexpr double kPointsPerPixel = 72.0 / 300.0;

}  // namespace

C_PdfPrintBackend::C_PdfPrintBackend() : m_p(std::make_unique<T_Cairo>()) {}
// Finishes a job still open at destruction, so its PDF is completed.
C_PdfPrintBackend::~C_PdfPrintBackend() { vEndJob(); }

bool C_PdfPrintBackend::bStartJob(const std::string& sDocument) {
    // Closes an earlier job first; its surface and context would otherwise be overwritten and
    // leak.
    vEndJob();
    const std::string sFolder = sDataRootFolder() + "PRINT\\";
    bMakeDirectoryTree(sFolder);
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    char sz[64];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d-%02d%02d%02d-%03d.pdf", t.iYear, t.iMonth, t.iDay, t.iHour, t.iMinute,
                  t.iSecond, t.iMillisecond);
    m_sFile = sFolder + sz;
    m_p->pSurface = cairo_pdf_surface_create(N_Platform::sNativePath(m_sFile).c_str(), iPageWidth() * kPointsPerPixel,
                                             iPageHeight() * kPointsPerPixel);
    // cairo reports failure through the status of a surface object, not a null pointer, so even
    // the failed surface has to be destroyed. pCr stays null, and later drawing calls are ignored.
    if (cairo_surface_status(m_p->pSurface) != CAIRO_STATUS_SUCCESS) {
        iBugOut(0, "[Print] cannot write %s", m_sFile.c_str());
        cairo_surface_destroy(m_p->pSurface);
        m_p->pSurface = nullptr;
        return false;
    }
    // The document's name is the file's title, as a print queue lists it.
    cairo_pdf_surface_set_metadata(m_p->pSurface, CAIRO_PDF_METADATA_TITLE, N_Platform::sBig5ToUtf8(sDocument).c_str());
    m_p->pCr = cairo_create(m_p->pSurface);
    // From here on coordinates and the font size are in 300 dpi pixels; size 40 comes out as 9.6
    // points.
    cairo_scale(m_p->pCr, kPointsPerPixel, kPointsPerPixel);
    cairo_select_font_face(m_p->pCr, "AR PL UKai TW", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_p->pCr, 40);
    cairo_set_source_rgb(m_p->pCr, 0, 0, 0);
    return true;
}

// Nothing to do: a new surface starts with a blank page, and cairo_show_page leaves the next one
// ready.
void C_PdfPrintBackend::vStartPage() {}

void C_PdfPrintBackend::vTextOut(int x, int y, const std::string& sBig5) {
    if (!m_p->pCr) return;
    const std::string s = N_Platform::sBig5ToUtf8(sBig5);
    // The position is the top of the line; cairo places the baseline.
    cairo_move_to(m_p->pCr, x, y + 34);
    cairo_show_text(m_p->pCr, s.c_str());
}

void C_PdfPrintBackend::vEndPage() {
    if (m_p->pCr) cairo_show_page(m_p->pCr);
}

void C_PdfPrintBackend::vEndJob() {
    if (!m_p->pCr) return;
    cairo_destroy(m_p->pCr);
    // Finishing writes out the rest of the file, so it must precede handing the file to lp.
    cairo_surface_finish(m_p->pSurface);
    cairo_surface_destroy(m_p->pSurface);
    m_p->pCr = nullptr;
    m_p->pSurface = nullptr;
    iBugOut(0, "[Print] written to %s", m_sFile.c_str());
    if (m_bUsePrinter && !N_Platform::bStartSystemProgram("lp", {N_Platform::sNativePath(m_sFile)}))
        iBugOut(0, "[Print] lp is not installed; the pages stay in %s", m_sFile.c_str());
}

// The pointer is not owned and must outlive its use. Clearing the flag makes the next text start a
// job on the new backend.
void vSetPrintBackend(I_PrintBackend* p) {
    std::lock_guard<std::recursive_mutex> l(g_tLock);
    g_pBackend = p;
    g_bJob = false;
}

I_PrintBackend& rPrintBackend() {
    I_PrintBackend* p = g_pBackend.load();
    return p ? *p : *pPdf();
}

void vInitPrinterSettings() {
    std::lock_guard<std::recursive_mutex> l(g_tLock);
    I_PrintBackend& b = rPrintBackend();
    g_iPageWidth = b.iPageWidth();
    g_iPageHeight = b.iPageHeight();
    g_iDpi = b.iResolution();
    // At 300 dpi a cell is 20 x 40 pixels, at 600 dpi 40 x 80.
    g_iCharWidth = g_iDpi > 300 ? 40 : 20;
    g_iCharHeight = g_iDpi > 300 ? 80 : 40;
}

void vStartPrintJob() {
    std::lock_guard<std::recursive_mutex> l(g_tLock);
    if (g_bJob) return;
    vInitPrinterSettings();
    I_PrintBackend& b = rPrintBackend();
    // On failure g_bJob stays false, so the next text tries again.
    if (!b.bStartJob("雲梭星列印")) return;
    b.vStartPage();
    g_bJob = true;
    g_x = kLeftMargin;
    g_y = kTopMargin;
}

bool hGetDefaultPrinterDC() {
    std::lock_guard<std::recursive_mutex> l(g_tLock);
    return g_bJob;
}

// Returns 1 once the text is handled, 0 if no job could be started. Only newlines at the end act
// as line feeds; "AB\n\n" at (80, 80) is drawn there and moves the pen to (80, 160) with 40-pixel
// rows.
int vPrinterTextOut(const std::string& sText) {
    std::lock_guard<std::recursive_mutex> l(g_tLock);
    vStartPrintJob();
    if (!g_bJob) return 0;
    I_PrintBackend& b = rPrintBackend();
    std::string s = sText;
    int iFeeds = 0;
    while (!s.empty() && s.back() == '\n') {
        s.pop_back();
        ++iFeeds;
    }
    if (!s.empty()) {
        b.vTextOut(g_x, g_y, s);
        // Counts bytes, not characters, so a two-byte Big5 character takes two cells, 40 pixels at
        // 300 dpi.
        g_x += static_cast<int>(s.size()) * g_iCharWidth;
    }
    for (int i = 0; i < iFeeds; ++i) {
        g_x = kLeftMargin;
        g_y += g_iCharHeight;
    }
    // Breaks the page when the next line would enter the bottom margin. With a height of 3300 the
    // limit is 3220: a line at 3160 ends at 3200 and fits, one at 3200 would end at 3240 and goes
    // to a new page.
    if (g_y + g_iCharHeight > g_iPageHeight - kTopMargin) {
        b.vEndPage();
        b.vStartPage();
        g_x = kLeftMargin;
        g_y = kTopMargin;
    }
    return 1;
}

void vEndPrintJob() {
    std::lock_guard<std::recursive_mutex> l(g_tLock);
    if (!g_bJob) return;
    I_PrintBackend& b = rPrintBackend();
    b.vEndPage();
    b.vEndJob();
    g_bJob = false;
}

T_PrintPosition tPrintPosition() {
    std::lock_guard<std::recursive_mutex> l(g_tLock);
    return {g_x, g_y, g_iCharWidth, g_iCharHeight};
}
