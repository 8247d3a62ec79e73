#pragma once
// The user font settings dialog: a small modal list of the five font sizes
// for the second or third font of the caller's screen.

// Rows outside 1-5 give 5; kind 2 the second size, any other the third. 1
// when a size was set; then, unless no-save, the second size is stored as
// the screen's unified font and the task settings are saved.
int iRunFontSizeDialog(int iRows, int iKind, int iNoSave);
// A 5-row pick preset to the size's row; the chosen size, 0 when cancelled.
int iRunFontSizeDialogFor(int iSize);
// Sets the third size (16/20/24/32/40 only, 1 when set), then stores the
// second size as the unified font and saves the task settings.
int vSetThirdFontSizeAndSave(int iSize);

class C_FontSizeDialog {
public:
    C_FontSizeDialog() { vReset(); }
    void vReset();
    void vLayout();
    void vDraw();
    void vDrawRow(int iHighlight);
    void vSelectSize(int iSize);
    int iRun(int iPickOnly);

    // Left edge and width of the box (from the main size and the screen width).
    int iBoxLeft() const;
    int iBoxWidth() const;
    static int iRowSize(int iRow);

    int m_iKind = 2;
    int m_iSelected = 0;
    int m_iRows = 5;
    int m_iTop = 0;
    int m_iTitleY = 0;
    int m_iFirstRowY = 0;
    int m_iBottom = 0;

private:
    void vDrawRowText(int iRow, int iColor);
    void vMoveTo(int iRow);
    bool m_bConfirmed = false;
};
