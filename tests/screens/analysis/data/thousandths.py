#!/usr/bin/env python3
# Writes thousandths.txt: lots x over orders y as exact thousandths,
# truncated toward zero (the reference the averages are checked against).
from fractions import Fraction
import random

random.seed(142)
pairs = [(7, 10), (120000, 48), (2500, 1000), (1, 3), (2, 3), (0, 5), (5, 0), (-7, 10), (7, -10),
         (4999, 1000), (123456789, 1000003), (2147483, 1), (90000, 360)]
pairs += [(random.randint(0, 5000), random.randint(1, 1000)) for _ in range(40)]
with open("thousandths.txt", "w") as f:
    f.write("# x y trunc(x*1000/y), 0 when y is 0\n")
    for x, y in pairs:
        v = 0 if y == 0 else int(Fraction(x, y) * 1000)
        f.write(f"{x} {y} {v}\n")
