#!/usr/bin/env python3
"""The DIF, EMA and RSV values the signal column tests state in their comments
and fixtures, worked out from the published formulas independently of the
code: EMA step ((n - 1) * prev + 2x) / (n + 1) once the bar count reaches n,
prev + (x - prev) / (count + 1) before; DIF = (fast - slow) * 100 + 0.0005;
signal step s + (DIF - s) * 2 / (n + 1); RSV = (close - lowest) / (highest -
lowest) * 100 + 0.0005. Run: python3 tests/quotefields/signal_fixture.py"""

from struct import pack, unpack


def f32(x):
    return unpack("f", pack("f", x))[0]


def step(x, prev, n, count):
    if count >= n:
        return f32(f32((n - 1) * prev + 2 * x) / (n + 1))
    return f32(prev + f32(x - prev) / (count + 1))


def dif_step(close, high, low, fast, slow, sig, bars, periods=(12, 24, 9), scale=100):
    x = f32(f32(2 * close + high + low) * 0.25 / scale)
    fa, sl = step(x, fast, periods[0], bars), step(x, slow, periods[1], bars)
    v = f32(f32(fa - sl) * 100 + 0.0005)
    s = f32(sig + f32(v - sig) * 2 / (periods[2] + 1))
    return x, fa, sl, v, s


def rsv(close, highest, lowest):
    return (close - lowest) / (highest - lowest) * 100 + 0.0005


print("day step of the M1 case (DIF 0.8, signal 0.5, fast = slow = 51.0, 30 bars):")
x, fa, sl, v, s = dif_step(5150, 5200, 4950, 51.0, 51.0, 0.5, 30)
print(f"  demand {x:.4f} fast {fa:.6f} slow {sl:.6f} DIF {v:.4f} signal {s:.5f} osc {v - s:.4f}")
print("same step with prices lifted by an ex-rights event of 100:")
x, fa, sl, v, s = dif_step(5250, 5300, 5050, 51.0, 51.0, 0.5, 30)
print(f"  demand {x:.4f} DIF {v:.4f} signal {s:.4f}")
print("錦上 at close 51.95:")
x, fa, sl, v, s = dif_step(5195, 5200, 4950, 51.0, 51.0, 0.5, 30)
print(f"  DIF {v:.4f} osc {v - s:.4f}")
print("M4 over three five-minute bars (51.00, 51.50, 52.00; then falling):")
for closes in ((5100, 5150, 5200), (5100, 5050, 5000)):
    fast = slow = 51.0
    sig = 0.0
    out = []
    for i, c in enumerate(closes):
        _, fast, slow, v, sig = dif_step(c, c, c, fast, slow, sig, 30 + i)
        out.append(f"DIF {v:.4f} osc {v - sig:.4f}")
    print("  " + "; ".join(out))
print("RSV values:")
print(f"  day, nine bars with today's: {rsv(5150, 5200, 4800):.4f}")
print(f"  day, stored bars only (low 0): {rsv(5100, 5180, 4800):.4f}")
print(f"  minute, yesterday's 49.00-53.00 with 52.00 / 51.50: {rsv(5200, 5300, 4900):.4f} / {rsv(5150, 5300, 4900):.4f}")
