#pragma once
// The data root every test program starts on (a folder of its own in the
// temporary folder): what a fixture that made a root of its own puts back
// when it ends. "." would be the folder the program was started from.
void vRestoreDefaultTestDataRoot();
