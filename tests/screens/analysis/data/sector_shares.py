#!/usr/bin/env python3
# Writes sector_shares.txt: a sector's value, the sum of all sectors, its
# whole-percent share (integer division), the bar text "%4.1f" and the
# information text "(%5.2f%%)" of the share. The share is taken exactly
# (fractions) and rounded half up at the printed digit; a case whose
# exact value lies within 1e-4 of a rounding boundary is left out, so the
# texts do not depend on the precision of the quotient.
from fractions import Fraction
import random

def text(q, digits):
    scaled = q * 10**digits
    n = scaled.numerator // scaled.denominator
    if scaled - n >= Fraction(1, 2):
        n += 1
    s = str(n).rjust(digits + 1, '0')
    return s[:-digits] + '.' + s[-digits:]

def near_boundary(q, digits):
    scaled = q * 10**digits
    frac = scaled - (scaled.numerator // scaled.denominator)
    return abs(frac - Fraction(1, 2)) < Fraction(1, 10000) * 10**digits

rng = random.Random(152)
cases = [(1, 3), (2, 3), (1, 7), (5, 8), (1234, 5678), (99, 100), (100, 100), (0, 5), (7, 10), (1, 1000)]
while len(cases) < 40:
    total = rng.randint(1, 20000000)
    cases.append((rng.randint(0, total), total))
with open('sector_shares.txt', 'w') as f:
    f.write('# value sum whole bar info\n')
    for a, b in cases:
        q = Fraction(a * 100, b)
        if near_boundary(q, 1) or near_boundary(q, 2):
            continue
        bar = text(q, 1).rjust(4)
        info = '(' + text(q, 2).rjust(5) + '%)'
        f.write(f'{a} {b} {a * 100 // b} {bar.replace(" ", "_")} {info.replace(" ", "_")}\n')
