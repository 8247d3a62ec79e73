#!/usr/bin/env python3
"""Reference values of the day RSV, EMA/DIF/DM and J2 of the derived-data
thread, computed from their formulas apart from the program's code.

Float steps are rounded to 32 bits after each operation, as the program's
float arithmetic does; the steps the formulas take in double stay double.
Writes oscillators_reference.txt beside this file:
  bar DAY CLOSE OPEN HIGH LOW      (history units, 2 decimals)
  <set> <name> <value> ...         (sets "all" over every bar, "seven" over
                                    the first seven)
Run it again after changing the bars; the test reads the file.
"""
import os
import struct


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


RSV_N, EMA_S, EMA_L, DM_M, J2_N = 9, 12, 26, 9, 9
DECIMALS = 2


def bars():
    # A walk with a fixed seed: 40 days of 2-decimal prices around 500.
    seed, close, out = 12345, 50000, []
    for i in range(40):
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        step = seed % 1601 - 800
        o = close
        close = max(1000, close + step)
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        hi = max(o, close) + seed % 400
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        lo = min(o, close) - seed % 400
        if i == 17:  # one flat day
            o = hi = lo = close
        out.append((19700 + i, close, o, hi, lo))
    return out


def rsv_of_bars(b, s, n):
    if not b:
        return 0.0
    e = s + n
    if e > len(b):
        s, e = 0, len(b)
    hi = max(x[3] for x in b[s:e])
    lo = min(x[4] for x in b[s:e])
    if hi == lo:
        return 0.0
    q = f32(f32(b[e - 1][1] - lo) / f32(hi - lo))
    return f32(q * 100 + 0.0005)


def ema(n, b):
    s = f32(10.0 ** DECIMALS)
    e, out = f32(0.0), []
    for i, (_, c, _, h, l) in enumerate(b):
        w = f32(f32(f32(f32(l * 0.25) + f32(h * 0.25)) + f32(f32(c * 2) * 0.25)) / s)
        if i < n:
            e = f32(f32(f32(w - e) / f32(i + 1)) + e)
        else:
            e = f32(f32(f32((n - 1) * e) + f32(w * 2)) / f32(n + 1))
        out.append(e)
    return out


def dif(a, b):
    return f32(f32(a - b) * 100 + 0.0005)


def rsv_at(i, n, b):
    c, hi, lo = b[i][1], b[i][3], b[i][4]
    j = i
    while j >= 0 and i - j < n:
        hi, lo = max(hi, b[j][3]), min(lo, b[j][4])
        j -= 1
    if hi > lo:
        return f32(f32(f32(c - lo) * 100) / f32(hi - lo)) + 0.0005
    return -1.0


def values(b):
    v = {}
    first = max(len(b) - RSV_N - 1, 0)
    w = b[first:]
    v["rsv"], v["prev_rsv"] = rsv_of_bars(w, 1, RSV_N), rsv_of_bars(w, 0, RSV_N)
    es, el = ema(EMA_S, b), ema(EMA_L, b)
    n = len(es)
    v["ema_short_list"] = es
    v["dif"], v["ema_short"], v["ema_long"] = dif(es[-1], el[-1]), es[-1], el[-1]
    v["prev_dif"] = dif(es[-2], el[-2]) if n > 1 else 0.0
    v["prev_ema_short"] = es[-2] if n > 1 else 0.0
    v["prev_ema_long"] = el[-2] if n > 1 else 0.0
    dm, prev_dm, dms = f32(0.0), 0.0, []
    k = min(n, 5)
    for i in range(n):
        dm = f32(dm + f32(f32(f32(dif(es[i], el[i]) - dm) * 2) / f32(DM_M + 1)))
        if i == len(b) - 2:
            prev_dm = dm
        if n - i < k:
            dms.append(dm)
    v["dm"], v["prev_dm"] = dm, prev_dm
    v["dif_list"] = [dif(es[n - 1 - j], el[n - 1 - j]) for j in range(k)]
    v["dm_list"] = list(reversed(dms))
    # J2: K = D = 50 and RSV 50 at the first bar; a flat window keeps the last RSV.
    hl = b[len(b) - J2_N + 1:] if len(b) > J2_N else b
    v["j2_high"], v["j2_low"] = max(x[3] for x in hl), min(x[4] for x in hl)
    K = D = 50.0
    prev, r, prev_j = 50.0, 50.0, 0.0
    for i in range(len(b)):
        r = 50.0 if i == 0 else rsv_at(i, J2_N, b)
        if r < 0:
            r = prev
        prev = r
        K = K * 2 / 3 + r / 3
        D = D * 2 / 3 + K / 3
        if i == len(b) - 2:
            prev_j = 3 * K - 2 * D
    v["j"], v["prev_j"], v["k"], v["d"], v["j2_rsv"] = 3 * K - 2 * D, prev_j, K, D, r
    return v


def main():
    b = bars()
    lines = ["bar %d %d %d %d %d" % x for x in b]
    for name, part in (("all", b), ("seven", b[:7])):
        for key, val in values(part).items():
            vals = val if isinstance(val, list) else [val]
            lines.append("%s %s %s" % (name, key, " ".join(repr(float(x)) for x in vals)))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "oscillators_reference.txt")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
