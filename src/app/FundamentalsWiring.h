#pragma once
// The fundamentals screens' program services: the financial screening's
// entry and the quote-screen kind that the fundamentals and statistics
// menus switch the window's first quote block to.
void vRegisterFundamentalsWiring();
