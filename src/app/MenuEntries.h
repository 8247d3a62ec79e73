#pragma once
// The menus the screen loop asks for by name, answered by the program's own
// menus: the main function list, the function menus of the launchers and
// the layout scenarios. Registered before any screen thread starts; they
// replace the key-read stand-in of the screen layer.
void vRegisterMenuEntries();
