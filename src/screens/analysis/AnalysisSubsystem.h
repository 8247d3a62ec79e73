#pragma once
// The market analysis screens in the program: the leading indicators, the
// market analysis (143, F2 on the market trend screen), the market order
// statistics (149) and the sector money flow (152).
void vRegisterAnalysisSubsystem();
