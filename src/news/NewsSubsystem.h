#pragma once
// The news in the program: the news screens' entries, and the history
// download's per-stock news days (".BNS") taken into the stocks' news stores.
void vRegisterNewsSubsystem();
