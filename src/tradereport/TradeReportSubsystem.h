#pragma once
// The trade reports in the program: the screen loops' notice step with the
// query screens (371-375), and the real-time message list (code 376, key D).
void vRegisterTradeReportSubsystem();
