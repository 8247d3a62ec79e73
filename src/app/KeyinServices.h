#pragma once
// Typed codes of the program: the commodity a typed text names (the stock
// name table first, then a kernel's input code), the categories and the
// special tables; with them the help window's quote menu. Installed once at
// start, before the first screen.
namespace N_GUI {
class I_QuoteMenuServices;
}
void vInstallKeyinServices();
N_GUI::I_QuoteMenuServices& rProgramQuoteMenuServices();
