/*
 * Defines the shared style as an atomic, so threads can read and flip it without a lock.
 */
#include "display/HighlightStyle.h"

std::atomic<int> g_iHighlightStyle{1};
