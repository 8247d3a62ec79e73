#pragma once

// The two add-on tracking systems in the program: their services over the
// name tables, the current records and the legacy tick manager; their
// pop-up manager for the pop-up monitor and their popup window for the
// screen loops. The tracking itself starts with the alarm kernel.
void vInstallTracking();
