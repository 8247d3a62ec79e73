#pragma once
// What the per-screen loop asks by name at the start and the end of each
// screen thread: the thread's stock navigator (set up, its lists loaded from
// the list type the task state restored, freed at the end), the window's
// quote-screen settings record brought to its present form, and the reload
// of the navigator's lists after the server changed the name tables.

void vRegisterScreenLoopEntries();
