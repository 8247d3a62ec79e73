#pragma once
// The service keys every screen handles the same way: the real-time news
// viewer (Ctrl+N), the industry overview web page (Ctrl+I) and the save of
// the current layout scenario (Ctrl+Alt+F10). The table holds each key's
// action; the screen that takes the key keeps its own result (the screen it
// goes on with), which differs from screen to screen.
#include <cstddef>

namespace N_Frame {

struct T_ServiceKey {
    int iKey;
    const char* pszName;  // as the screens' key tables write it
    void (*pfnRun)();
};

// The table, in the order above.
const T_ServiceKey* pServiceKeys(size_t& nKeys);
// Runs the key's action; false, nothing done, for a key the table lacks.
bool bRunServiceKey(int iKey);

}  // namespace N_Frame
