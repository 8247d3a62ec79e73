#pragma once
// The quote screens in the program: the quote main screen (144), the
// trading-state board, the advisor picks (475), the quote blocks' keys and
// the big-trade list's order-size panel, and the newly-traded-stock store,
// whose conditions and first ring are read at each construction and written
// at teardown.
void vRegisterQuoteSubsystem();
