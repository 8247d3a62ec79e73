#pragma once
// Registers the boxes and key reads of this layer under the names the
// shell's screen loop asks for (the shell cannot call this layer directly).
void vRegisterDisplayEntries();
