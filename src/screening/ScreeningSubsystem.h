#pragma once
// The stock screening in the program: the smart selection (321, A, A on the
// main function menu) and its second generation (322), the screening robot's
// state for the dispatcher and its list for the market clearing, its items
// (326), and the groups it wrote, which the potential-stock views ask for.
void vRegisterScreeningSubsystem();
