#!/usr/bin/env python3
"""Writes ledger_cases.inc: holding cost, realised profit and capital of the
closed part of a few trades, computed step by step in single precision
(every operation rounded to float32, truncation toward zero), for the ledger
test. Run it from this folder after changing a case."""
import math
import struct


def f(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def trunc(x):
    return int(math.trunc(x))


FEE, TAX = f(0.001425), f(0.003)
MARGIN_INTEREST, MARGIN_RATIO = f(0.096), f(0.5)
SHORT_DEPOSIT, SHORT_FEE, SHORT_INTEREST = f(0.9), f(0.008), f(0.02)


def present(u):
    return trunc(f(u * f(10))) > 0


def amount(price, units):
    return f(f(price / f(100)) * f(units * f(1000))) if present(units) else 0.0


def less_thousands(x):
    return f(x - float(trunc(x) % 1000))


def case(kind, price, close, days, units, closed):
    a = amount(price, units)
    s = amount(close, closed)
    b = f(f(0.0 if kind == 1 else f(price / f(100))) * f(closed * f(1000))) if present(closed) else 0.0
    loan = less_thousands(f(f(f(1) - MARGIN_RATIO) * a))
    if kind == 0:
        hold = f(a + trunc(f(FEE * a)))
        inv = f(f(FEE * b) + b)
    elif kind == 2:
        hold = f(f(a - loan) + f(FEE * a))
        y = f(f(b * MARGIN_RATIO) + f(0.5))
        inv = f(less_thousands(y) + trunc(f(FEE * b)))
    else:
        hold = f(SHORT_DEPOSIT * a + 0.5 + f(FEE * a) + f(SHORT_FEE * a))  # summed in double
        q = closed if present(closed) else 0.0   # one row: the trade's closed units
        z = f(f(f(q) * f(price)) * f(10))
        inv = f(f(f(f(SHORT_DEPOSIT * z) + f(0.5)) + f(FEE * z)) + f(SHORT_FEE * z))
    real = 0.0
    if close > 0 and present(closed):
        if kind == 0:
            real = f(f(f(s - b) - trunc(f(s * f(FEE + TAX)))) - f(b * FEE))
        elif kind == 2:
            r = f(f(f(days) * MARGIN_INTEREST) / f(365))
            real = f(f(f(f(s - b) - trunc(f(s * f(FEE + TAX)))) - f(loan * r)) - f(b * FEE))
        else:
            e = amount(price, units)   # the trade's units equal the row's here
            costs = f(f(TAX + FEE) + SHORT_FEE)
            si = f(f(f(f(f(f(SHORT_DEPOSIT * e) + e) - f(costs * e)) * SHORT_INTEREST) * f(days)) / f(365))
            real = f(f(f(f(b - s) - trunc(f(s * FEE))) + si) - f(f(b * SHORT_FEE) + f(b * f(FEE + TAX))))
    return hold, real, inv


CASES = [
    (0, 5000, 5500, 10, 2.0, 2.0),
    (0, 12345, 11800, 3, 1.5, 1.0),
    (2, 3333, 3600, 30, 1.0, 1.0),
    (2, 8870, 9120, 91, 3.0, 2.0),
    (3, 5000, 4500, 20, 2.0, 2.0),
    (3, 27150, 28000, 45, 1.0, 1.0),
]

with open('ledger_cases.inc', 'w') as out:
    out.write('// Written by ledger_cases.py: kind, price, close, days, units, closed, holding, realised, closed capital.\n')
    for kind, price, close, days, units, closed in CASES:
        hold, real, inv = case(kind, price, close, days, units, closed)
        out.write('{%d, %d, %d, %d, %.1ff, %.1ff, %.4ff, %.4ff, %.4ff},\n' % (kind, price, close, days, units, closed,
                                                                       hold, real, inv))
