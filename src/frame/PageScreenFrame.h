#pragma once
// The screen frame as a page of a lower folder owns it (the single-stock
// information page's state lives in the shell).
#include "shell/StockInfoPageState.h"

#include <memory>

namespace N_Frame {

std::unique_ptr<I_PageScreenFrame> pNewPageScreenFrame();

}  // namespace N_Frame
