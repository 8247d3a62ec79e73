#pragma once
// The broker-branch screens and services the program starts with: the
// broker picks ranking (215), the user broker group editor, the launcher's
// date range and float-share checks, and the broker statistics the charts
// read (history length, user groups, names, float shares).
namespace N_BRKBRK {
void vRegisterBrokerScreens();
}
