#pragma once
// The index, international and emerging tick screens in the program: the
// index tick charts (542, 492) and their lists (543, 493), the emerging-stock
// tick screen (422) and its detail (423), the spread, index and option tick
// lists (478, 472, 432) and the international-finance tick board (473).
void vRegisterIndexTickSubsystem();
