#pragma once
// The system utilities menu (code 121) over the program's tools.
void vRegisterSystemUtilities();
