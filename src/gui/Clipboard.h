#pragma once
// The text clipboard of the toolkit. The default is a store inside the
// process, shared by all screens; a desktop clipboard can be installed in
// its place.
#include <string>

namespace N_GUI {

class I_Clipboard {
public:
    virtual ~I_Clipboard() = default;
    // Empties the clipboard and puts the text (Big5) on it; false when the
    // clipboard could not take it (then it is left untouched).
    virtual bool bSetText(const std::string& sText) = 0;
    // False when the clipboard holds no text.
    virtual bool bGetText(std::string& sText) = 0;
};

I_Clipboard& rClipboard();
// Null restores the in-process store. The caller keeps the clipboard alive.
void vSetClipboard(I_Clipboard* pClipboard);

}  // namespace N_GUI
