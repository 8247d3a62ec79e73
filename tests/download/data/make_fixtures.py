#!/usr/bin/env python3
"""Writes the packed day-file fixtures of the day-line tests, independently
of the program's own writers: 20240105.dd5, a zip (Python's zipfile) holding
20240105.d_5, a record file of 389-byte records (header record: key length
60 at byte 2, record length 389 at byte 6, row count at byte 10). Also
20240105.IBS, the day's long/short power as the block stream the program
reads: one data set ("dsb" ... "dse") of one table "IBS;20240105;1" (TIME,
the 26 power columns, ID), cut into blocks of at most 4,094 bytes, each
compressed with Python's zlib and headed by the 3-byte length. Run it in
this folder; the files are committed.

The same framing holds 20240105.GHR, the week's shareholding distribution
(one table "GHR": ID, Unitrating, Share, headCount, SzYmwOn, holdRate) and
20240105.DD4, the day's volumes with block trades (tables
"DD4;20240105;003" and "DD4;20240105;023": ID, VOL, MONEY, COUNT as UINT32,
PER as INT32)."""
import struct
import zipfile
import zlib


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


# ---- 20240105.IBS -----------------------------------------------------------

def compact(u, negative=False):
    n = 1
    for i in range(4):
        if (u >> (8 * i)) & 0xFF:
            n = i + 1
    return bytes([n | (0x80 if negative else 0)]) + u.to_bytes(4, 'little')[:n]


def packed(text):
    return compact(len(text)) + text


POWER_COLUMNS = [b'O', b'C', b'H', b'L', b'VOL', b'MONEY', b'COUNT', b'S_VOL', b'S_MONEY', b'S_COUNT',
                 b'BuyVOL', b'BuyCOUNT', b'SellVOL', b'SellCOUNT', b'S_BuyVOL', b'S_BuyCOUNT', b'S_SellVOL',
                 b'S_SellCOUNT', b'S_BuyVOL_UL', b'S_BuyVOL_DL', b'S_SellVOL_UL', b'S_SellVOL_DL',
                 b'S_BuyCount_UL', b'S_BuyCount_DL', b'S_SellCount_UL', b'S_SellCount_DL']
DAY = 19727  # 2024-01-05

# Snapshot k of a series: TIME of day 19727's session minute k (the seconds
# count of the next day, as the rows carry it), column i = base + 100 k + i.
snapshots = []
for sid, base in ((b'M_010300', 1000), (b'M_020300', 50000)):
    for k in range(11):
        snapshots.append((sid, (DAY + 1) * 86400 + 3600 + 60 * k, [base + 100 * k + i for i in range(26)]))
snapshots.append((b'M_030300', (DAY + 1) * 86400 + 3600, [7] * 26))  # another id: dropped


def int32_column(name, values):
    body = packed(b'cb') + packed(b'INT32') + packed(name) + struct.pack('<i', 0)
    body += b''.join(struct.pack('<i', v) for v in values)
    return body + packed(b'ce')


def string_column(name, values):
    body = packed(b'cb') + packed(b'STRING') + packed(name) + packed(b'')
    body += b''.join(packed(v) for v in values)
    return body + packed(b'ce')


table_name = b'IBS;20240105;1'
columns = [int32_column(b'TIME', [t for _, t, _ in snapshots])]
for i, c in enumerate(POWER_COLUMNS):
    columns.append(int32_column(c, [v[i] for _, _, v in snapshots]))
columns.append(string_column(b'ID', [sid for sid, _, _ in snapshots]))
table = (packed(b'tb') + packed(table_name) + compact(len(columns)) + compact(len(snapshots)) + b''.join(columns)
         + packed(b'te'))
dataset = packed(b'dsb') + packed(b'') + compact(1) + table + packed(b'dse')


def block_header(length):
    tags = (0x28, 0x2C, 0x30)
    out = bytearray()
    for k in range(3):
        g = (length >> (8 - 4 * k)) & 0x0F
        out.append(((g & 3) << 6) | (g >> 2) | tags[k])
    return bytes(out)


def block_stream(dataset):
    stream = bytearray()
    for at in range(0, len(dataset), 4094):
        packed_block = zlib.compress(dataset[at:at + 4094])
        assert len(packed_block) <= 4095
        stream += block_header(len(packed_block)) + packed_block
    return bytes(stream)


with open('20240105.IBS', 'wb') as f:
    f.write(block_stream(dataset))


# ---- 20240105.GHR and 20240105.DD4 ------------------------------------------

def typed_column(type_name, fmt, name, values):
    body = packed(b'cb') + packed(type_name) + packed(name) + struct.pack(fmt, 0)
    body += b''.join(struct.pack(fmt, v) for v in values)
    return body + packed(b'ce')


def table_of(name, n, columns):
    return packed(b'tb') + packed(name) + compact(len(columns)) + compact(n) + b''.join(columns) + packed(b'te')


def dataset_of(tables):
    return packed(b'dsb') + packed(b'') + compact(len(tables)) + b''.join(tables) + packed(b'dse')


ghr = [(b'2330', b'1-999', b'45000000', 300000, 20240105, 0.17),
       (b'2330', b'1000-5000', b'300000000', 150000, 20240105, 1.25),
       (b'006208', b'1-999', b'7000000', 40000, 20240105, 2.5),
       (b'03001P', b'1-999', b'1000', 10, 20240105, 0.5)]
ghr_columns = [string_column(b'ID', [r[0] for r in ghr]), string_column(b'Unitrating', [r[1] for r in ghr]),
               string_column(b'Share', [r[2] for r in ghr]),
               typed_column(b'INT32', '<i', b'headCount', [r[3] for r in ghr]),
               typed_column(b'INT32', '<i', b'SzYmwOn', [r[4] for r in ghr]),
               typed_column(b'DOUBLE', '<d', b'holdRate', [r[5] for r in ghr])]
with open('20240105.GHR', 'wb') as f:
    f.write(block_stream(dataset_of([table_of(b'GHR', len(ghr), ghr_columns)])))


def dd4_table(name, rows):
    return table_of(name, len(rows), [
        string_column(b'ID', [r[0] for r in rows]),
        typed_column(b'DOUBLE', '<d', b'VOL', [r[1] for r in rows]),
        typed_column(b'DOUBLE', '<d', b'MONEY', [r[2] for r in rows]),
        typed_column(b'UINT32', '<I', b'COUNT', [r[3] for r in rows]),
        typed_column(b'INT32', '<i', b'PER', [r[4] for r in rows])])


with open('20240105.DD4', 'wb') as f:
    f.write(block_stream(dataset_of([
        dd4_table(b'DD4;20240105;003', [(b'1000', 6500000.0, 312000000000.0, 4000000000, 15),
                                        (b'2330', 25000.0, 14875000000.0, 12000, 21)]),
        dd4_table(b'DD4;20240105;023', [(b'03001P', 100.0, 50000.0, 7, 0)])])))
