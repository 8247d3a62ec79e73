#!/usr/bin/env python3
"""The SAR hand table of the price-overlay tests, computed in double from the
rules as written (no library follows them): a falling start at bar 0's high,
the stop moving toward the previous bar's low or high, the factor growing on a
lower low or higher high than the previous bar, a reversal to the extreme of
the last W - 1 bars and the current one. Prints bar, SAR+, SAR- (NA: none)."""
H = [10.0, 9.5, 9.0, 9.8, 10.6, 11.0, 10.2, 9.0]
L = [9.0, 8.8, 8.2, 8.9, 9.7, 10.1, 9.3, 8.1]
lo, hi, inc, W = 0.02, 0.20, 0.02, 6
n = W - 1
up = [None] * len(H)
down = [None] * len(H)
S, F, rising = H[0], lo, False
hw, lw = [], []
for i in range(1, len(H)):
    h, l, hp, lp = H[i], L[i], H[i - 1], L[i - 1]
    eh = max(hw + [h]) if hw else max(hp, h)
    el = min(lw + [l]) if lw else min(lp, l)
    was = rising
    if not rising:
        if lp > l:
            F = min(F + inc, hi)
        S = S - (S - lp) * F
        down[i] = S
        if max(h, hp) > S:
            up[i], S, rising = el, el, True
    else:
        if h > hp:
            F = min(F + inc, hi)
        S = S + (hp - S) * F
        up[i] = S
        if min(l, lp) < S:
            down[i], S, rising = eh, eh, False
    if rising != was:
        F = lo
    if len(hw) >= n:
        hw.pop(0)
        lw.pop(0)
    hw.append(h)
    lw.append(l)
for i in range(len(H)):
    f = lambda v: "NA" if v is None else "%.6f" % v
    print(i, f(up[i]), f(down[i]))
