#!/usr/bin/env python3
"""Writes the packed day-file fixtures of the day-line tests, independently
of the program's own writers: 20240105.dd5, a zip (Python's zipfile) holding
20240105.d_5, a record file of 389-byte records (header record: key length
60 at byte 2, record length 389 at byte 6, row count at byte 10). Run it in
this folder; the files are committed."""
import struct
import zipfile


def row(rid, text, uno, typ, trade, ref, o, h, l, c, vol, f8, f7, dec=0):
    b = bytearray(389)
    b[0:len(rid)] = rid
    b[10:10 + len(text)] = text
    struct.pack_into('<HH', b, 20, uno, typ)
    b[30] = dec
    struct.pack_into('<HHH', b, 60, trade, uno, typ)
    struct.pack_into('<i', b, 66, ref)
    struct.pack_into('<iii', b, 78, o, h, l)
    struct.pack_into('<ii', b, 98, c, vol)
    struct.pack_into('<ii', b, 265, f8, f7)
    return bytes(b)


def index_row(rid, code, uno, trade, mark, f, adl):
    b = bytearray(389)
    b[0:len(rid)] = rid
    struct.pack_into('<HH', b, 20, uno, 95)
    struct.pack_into('<H', b, 60, trade)
    b[66:66 + len(code)] = code
    struct.pack_into('<iiiii', b, 86, mark, f[0], f[1], f[2], f[3])
    struct.pack_into('<i', b, 142, f[4])
    struct.pack_into('<ii', b, 242, f[5], f[6])
    struct.pack_into('<ii', b, 265, f[7], f[8])
    struct.pack_into('<h', b, 118, adl[0])
    struct.pack_into('<h', b, 130, adl[1])
    struct.pack_into('<h', b, 122, adl[2])
    return bytes(b)


rows = [
    row(b'2330', b'2330A', 12, 0, 321, 59000, 59300, 59800, 58800, 59500, 25000, 59400, 1234),
    row(b'5347', b'5347A', 21, 1, 0, 2150, 0, 0, 0, 0, 0, 0, 5),
    row(b'1101', b'1101A', 11, 0, 55, 45150, 45200, 45600, 44950, 45505, 12000, 45500, 777, 0x0B),
    index_row(b'IX0001', b'1000', 1, 270, 1750012,
              [1760034, 1748050, 1765000, 1745020, 2345678, 11, 22, 1759000, 33], [600, 300, 100]),
]
head = bytearray(389)
struct.pack_into('<Iii', head, 2, 60, 389, len(rows))
data = bytes(head) + b''.join(rows)
with zipfile.ZipFile('20240105.dd5', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('20240105.d_5', data)
