#pragma once
// Line printing: texts printed one line after another on pages of the
// default printer. Here a job becomes a PDF file in the data root's PRINT
// folder (drawn with cairo) and, when printing to a printer is switched on
// and `lp` is installed, that file is handed to `lp` when the job ends.
#include <memory>
#include <string>

// Where the pages go; device pixels at the backend's resolution.
class I_PrintBackend {
public:
    virtual ~I_PrintBackend() = default;
    // False when no printer (or file) can take a job.
    virtual bool bStartJob(const std::string& sDocument) = 0;
    virtual void vStartPage() = 0;
    virtual void vTextOut(int x, int y, const std::string& sBig5) = 0;
    virtual void vEndPage() = 0;
    virtual void vEndJob() = 0;
    virtual int iPageWidth() = 0;
    virtual int iPageHeight() = 0;
    virtual int iResolution() = 0;  // dots per inch
};

// The PDF backend: A4 at 300 dpi; the Kai face of fonts-arphic-ukai draws the text.
class C_PdfPrintBackend : public I_PrintBackend {
public:
    C_PdfPrintBackend();
    ~C_PdfPrintBackend() override;
    bool bStartJob(const std::string& sDocument) override;
    void vStartPage() override;
    void vTextOut(int x, int y, const std::string& sBig5) override;
    void vEndPage() override;
    void vEndJob() override;
    int iPageWidth() override { return 2480; }
    int iPageHeight() override { return 3508; }
    int iResolution() override { return 300; }
    // The file of the last job (program path).
    const std::string& sLastFile() const { return m_sFile; }
    void vSetUsePrinter(bool b) { m_bUsePrinter = b; }

private:
    struct T_Cairo;
    std::unique_ptr<T_Cairo> m_p;
    std::string m_sFile;
    bool m_bUsePrinter = false;
};

// Null restores the PDF backend.
void vSetPrintBackend(I_PrintBackend* p);
I_PrintBackend& rPrintBackend();

void vInitPrinterSettings();
void vStartPrintJob();
// True while a job runs (the device context of the default printer).
bool hGetDefaultPrinterDC();
// Prints one text; each trailing LF moves to the next line at the left
// margin; a full page starts a new one. 0 without a printer, else 1.
int vPrinterTextOut(const std::string& sText);
// Ends the page and the job.
void vEndPrintJob();

struct T_PrintPosition {
    int x = 0, y = 0, iCharWidth = 0, iCharHeight = 0;
};
T_PrintPosition tPrintPosition();
