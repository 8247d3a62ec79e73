#pragma once
// A one-line title asked in a small centred box ("請輸入標題:").
#include <string>

// In: the current title, shown for editing. True on ENTER (the text holds
// the edited title), false on ESC or when the program is ending (the text
// is empty).
bool bInputTitleDialog(std::string& sTitle);

// The one-line edit of the dialog: Big5 characters are kept whole.
class C_TitleEdit {
public:
    explicit C_TitleEdit(size_t uMaxBytes) : m_uMaxBytes(uMaxBytes) {}
    void vSetText(const std::string& s);
    // Keys and typed characters (code, and for a character its 1 or 2 bytes).
    void vKey(int iCode);
    void vChar(const char* p, int iBytes);
    const std::string& sText() const { return m_sText; }
    size_t uCursor() const { return m_uCursor; }

private:
    size_t uPrevPos(size_t u) const;
    std::string m_sText;
    size_t m_uCursor = 0;
    size_t m_uMaxBytes;
};
