#pragma once
// The news screens' entries in the screen registry.
namespace N_RealtimeNews {
void vRegisterNewsScreens();
}
