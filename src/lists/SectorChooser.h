#pragma once
// The sector chooser: one menu of the name table's industry categories and
// the user's own sectors ("KINDST%d.DAT" of USERKIND.DAT) that hold at least
// one stock. The quote, sector and alarm screens and the robot open it and
// then show what was chosen.
#include "gui/HelpWindow.h"

#include <cstdint>
#include <vector>

// The menu as iChooseKind offers it: the items in order and the rows of the
// categories "007" and "008" (-1 when absent).
struct T_KindMenu {
    std::vector<N_GUI::T_HelpEntry> vItems;
    int32_t iRow007 = -1;
    int32_t iRow008 = -1;
};

// Collects the categories (group 11, then markets 0, 1 and 2) and the user
// sectors that hold stocks; false when a collected row is not a category of
// the table (no menu is then shown).
bool bBuildKindMenu(T_KindMenu& tMenu);

// Runs a menu and answers the help window's result; the default is the
// help window itself, tests put in a script.
using PFN_RunKindMenu = int32_t (*)(const std::vector<N_GUI::T_HelpEntry>& vItems);
void vSetKindMenuRunner(PFN_RunKindMenu pfn);   // null: the help window

// 0 nothing chosen, 1 a category (its row in iRow), 7 or 8 the category
// "007" or "008" (row in iRow), 301 + n user sector n (iRow untouched).
int32_t iChooseKind(int32_t& iRow);
