#pragma once
// The tick screens in the program: the tick screen entry (145) and the stock
// tick screen, the strip tick screen (158), and the stock information list
// that 'Z' opens on the quote screens.
void vRegisterTickSubsystem();
