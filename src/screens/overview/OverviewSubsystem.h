#pragma once
// The index and international overviews in the program: the wave analysis
// chart (150, F7), the sector index trends (147, F5), the international
// indices (153, Alt+F7), the international-finance board (471, C_F8 on 144)
// and the international quote list (491, Ctrl+F10 on 144).
void vRegisterOverviewSubsystem();
