#pragma once
// The key table of the quote blocks: which key runs which command of the
// block, both for the keys the block handles while it has the focus and for
// the keys the quote main screen's loop hands it afterwards (answering a
// screen code, 0 to stay).
#include "screens/quote/QuoteBase.h"

namespace N_Quote {

class C_QuoteBlockCommands : public I_QuoteBlockKeys {
public:
    int32_t iOnQuoteKey(C_Quote_Base& rBlock, N_GUI::T_GuiEvent* pEvent) override;
    void vOnBlockEvent(C_Quote_Base& rBlock, N_GUI::T_GuiEvent* pEvent) override;
};

// The program's one instance (installed with vSetQuoteBlockKeys).
C_QuoteBlockCommands& rQuoteBlockCommands();

}  // namespace N_Quote
