#include "display/ScreenBackend.h"
#if 1
std::unique_ptr<I_ScreenBackend> pCreateWindowBackend() { return nullptr; }
#endif
