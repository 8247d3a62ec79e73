#!/usr/bin/env python3
# Independent oracle for the tek goldens of TekLibraryTest: the indicators
# written from their definitions (Taiwan KD seeded at 50, MACD on
# (h + l + 2c)/4 seeded by running means and times 100, RSI smoothed from a
# previous close of 0, DMI with L = min(n, j + 1), SAR with its own resets),
# over the test's bars.
c = [10, 12, 11, 15, 14, 13, 18, 17]
h = [11, 13, 12, 16, 15, 15, 19, 18]
l = [9, 10, 10, 12, 13, 12, 14, 16]
at = lambda s, k: s[k] if 0 <= k < len(s) else 0

def kd(n, kn, dn):
    K = D = 50; out = []
    for j in range(len(c)):
        if j == 0:
            out.append((50, 50, 50)); continue
        hh = max(h[max(0, j - n + 1):j + 1]); ll = min(l[max(0, j - n + 1):j + 1])
        rsv = (c[j] - ll) * 100 / (hh - ll) if ll < hh else 0
        K = ((kn - 1) * K + rsv) / kn; D = ((dn - 1) * D + K) / dn
        out.append((rsv, K, D))
    return out

def macd(fast, slow, sig):
    S = fa = sa = sg = 0; out = []
    for j in range(len(c)):
        F = (h[j] + l[j] + 2 * c[j]) / 4; S += F
        fa = S / (j + 1) if j < fast else ((fast - 1) * fa + 2 * F) / (fast + 1)
        sa = S / (j + 1) if j < slow else ((slow - 1) * sa + 2 * F) / (slow + 1)
        diff = (fa - sa) * 100
        if diff != sg: sg = sg + 2 / (sig + 1) * (diff - sg)
        out.append((diff, sg))
    return out

def rsi(n):
    p = up = dn = 0; out = []
    for x in c:
        up = up * (n - 1) / n + max(x - p, 0) / n; dn = dn * (n - 1) / n + max(p - x, 0) / n
        p = x; out.append(up * 100 / (up + dn) if up + dn else 0)
    return out

def dmi(n):
    p = m = t = adx = 0; out = [(0, 0, 0)]
    for j in range(1, len(c)):
        L = min(n, j + 1)
        up, down = h[j] - h[j - 1], l[j - 1] - l[j]
        pdm = up if up > 0 and down < 0 else 0
        mdm = down if up < 0 and down > 0 else 0
        if not (up > 0 and down < 0) and not (up < 0 and down > 0) and not (up < 0 or down < 0):
            if up > down: pdm = up
            else: mdm = down
        tr = max(abs(h[j] - l[j]), abs(h[j] - c[j - 1]), abs(l[j] - c[j - 1]))
        t = tr / L + (L - 1) * t / L; p = ((L - 1) * p + pdm) / L; m = ((L - 1) * m + mdm) / L
        pdi = p * 100 / t if t else 0; mdi = m * 100 / t if t else 0
        dx = abs(pdi - mdi) * 100 / (pdi + mdi) if pdi + mdi else 0
        adx = ((L - 1) * adx + dx) / L
        out.append((pdi, mdi, adx))
    return out

fmt = lambda xs: "{" + ", ".join("%.12g" % x for x in xs) + "}"
r = kd(3, 3, 3)
print("RSV", fmt([x[0] for x in r])); print("K", fmt([x[1] for x in r])); print("D", fmt([x[2] for x in r]))
m = macd(3, 5, 4)
print("DIFF", fmt([x[0] for x in m])); print("MACD", fmt([x[1] for x in m]))
print("RSI", fmt(rsi(6)))
d = dmi(14)
print("DI_Plus", fmt([x[0] for x in d])); print("DI_Minus", fmt([x[1] for x in d])); print("ADX", fmt([x[2] for x in d]))

def sar(n, start, step, mx, plus):
    start, step, mx = start / 100, step / 100, mx / 100
    tr = ra = rs = fa = fs = 0; out = []
    for j in range(len(c)):
        win = range(max(0, j - n + 1), j + 1)
        hhn = max(h[k] for k in win); lln = min(l[k] for k in win)
        hh2 = max(h[j], at(h, j - 1)); ll2 = min(l[j], at(l, j - 1))
        su = step if h[j] > at(h, j - 1) else 0; sd = step if l[j] < at(l, j - 1) else 0
        old = tr
        if tr == 0:
            fa = min(fa + sd, mx); fs = fs - (fs - at(l, j - 1)) * fa
            tr = 1 if hh2 > fs else 0; rs, ra = lln, start
        else:
            ra = min(ra + su, mx); rs = rs + (at(h, j - 1) - rs) * ra
            tr = 0 if ll2 < rs else 1; fs, fa = hhn, start
        if plus: out.append(rs if tr == 1 or old == 1 else 0)
        else: out.append(fs if tr == 0 or old == 0 else 0)
    return out

print("SARPlus", fmt(sar(3, 2, 2, 20, True))); print("SARMinus", fmt(sar(3, 2, 2, 20, False)))
