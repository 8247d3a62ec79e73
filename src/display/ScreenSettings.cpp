/*
 * Holds one settings record for the process, built on first use.
 */
#include "display/ScreenSettings.h"

T_ScreenSettings& rScreenSettings() {
    static T_ScreenSettings s_settings;
    return s_settings;
}
