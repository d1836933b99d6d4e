#!/usr/bin/env python3
"""Draws the program's pictures and writes them into resources/pictures/.

Tool-bar and button pictures are 16 x 16 pixel art, one strip (24-bit BMP, pictures side
by side, magenta 255,0,255 transparent) per image list; the disabled and hot
lists are derived from the normal pictures. The program icon is drawn from
shapes at each size and written as one .ico file; the About window shows it
large, keyed on magenta like the rest.

Every picture is also drawn for the screens of 125, 150 and 200 % (files
named NAME@125.bmp and so on): shapes are drawn again at the larger size, and
pixel art is enlarged edge by edge (Scale2x, which keeps its outlines sharp)
and then, for the sizes between, averaged down over whole areas, so the
program never has to stretch a picture itself.

Usage: make_pictures.py [--preview FILE.png]   (standard library only)
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "pictures")
MAGENTA = (255, 0, 255)
WINDOW = (0xDE, 0xE4, 0xE4)  # the main window's colour, for the preview

PALETTE = {
    ".": None,
    "k": (0x3A, 0x44, 0x52),  # outline
    "K": (0x6A, 0x74, 0x80),  # soft outline
    "w": (0xFF, 0xFF, 0xFF),
    "p": (0xF8, 0xF8, 0xF4),  # paper
    "g": (0xC8, 0xCE, 0xD6),  # light grey
    "G": (0x96, 0xA0, 0xAC),  # grey
    "b": (0x34, 0x6C, 0xB8),  # blue
    "B": (0x86, 0xB0, 0xE0),  # light blue
    "n": (0x22, 0x3E, 0x6C),  # navy
    "y": (0xF2, 0xC9, 0x4C),  # yellow
    "Y": (0xC0, 0x8C, 0x24),  # ochre
    "l": (0xFA, 0xE4, 0x96),  # pale yellow
    "r": (0xD0, 0x40, 0x34),  # red
    "R": (0xF0, 0x8A, 0x7C),  # light red
    "e": (0x3E, 0x9A, 0x44),  # green
    "E": (0x8E, 0xD0, 0x7E),  # light green
    "o": (0xE8, 0x86, 0x2C),  # orange
    "s": (0x8A, 0x64, 0x3C),  # brown
    "t": (0x2E, 0x8C, 0x8C),  # teal
    "T": (0x86, 0xCC, 0xC4),  # light teal
}

# Left tool bar, in button order.
LEFT = [
    ("New", """
................
...kkkkkkkk.....
...kppppppkk....
...kppppppkgk...
...kppppppkkkk..
...kpppppppppk..
...kppgggggppk..
...kpppppppppk..
...kppgggggppk..
...kpppppppppk..
...kppgggggppk..
...kpppppppppk..
...kppggggpppk..
...kpppppppppk..
...kkkkkkkkkkk..
................
"""),
    ("Open", """
................
................
..kkkk..........
.kyyyyk.........
.kyyyykkkkkkk...
.kylllllllllk...
.kylkkkkkkkkkkk.
.kylkyyyyyyyyyyk
.kyk.kyyyyyyyyk.
.kyk.kyyyyyyyyk.
.kykkyyyyyyyyk..
.kk.kyyyyyyyyk..
.kk.kYYYYYYYk...
.kkkkkkkkkkkk...
................
................
"""),
    ("Save", """
................
.kkkkkkkkkkkkk..
.kbkppppppppkbk.
.kbkppppppppkbk.
.kbkpGGGGGGpkbk.
.kbkppppppppkbk.
.kbkpGGGGGGpkbk.
.kbbkkkkkkkkbbk.
.kbbbbbbbbbbbbk.
.kbbkkkkkkkkbbk.
.kbbkggkBBBkbbk.
.kbbkggkBBBkbbk.
.kbbkggkBBBkbbk.
..kbkkkkkkkkkbk.
...kkkkkkkkkkkk.
................
"""),
    ("Save as", """
................
.kkkkkkkkkkkk...
.kbkppppppkbk...
.kbkpGGGGpkbk...
.kbkppppppkbk...
.kbkpGGGGpkbk...
.kbbkkkkkkbk.kk.
.kbbbbbbbbk.kyok
.kbbkkkkkkkyyokk
.kbbkggkBkyyok..
.kbbkggkkyyok...
.kbbkggksyok....
..kbkkkkssk.....
...kkkkkkk......
................
................
"""),
    ("Print", """
................
....kkkkkkkk....
....kppppppk....
....kpGGGGpk....
....kppppppk....
..kkkkkkkkkkkk..
.kggggggggggggk.
.kgwwwwwwwwwwgk.
.kggggggggggegk.
.kGGGGGGGGGGGGk.
.kGGkkkkkkkkGGk.
.kGGkppppppkGGk.
..kkkpGGGGpkkk..
....kppppppk....
....kkkkkkkk....
................
"""),
    ("Cut", """
................
...k.......k....
...kk.....kk....
....kk...kk.....
....kGk.kGk.....
.....kGkGk......
......kGk.......
......kkk.......
.....kk.kk......
...rrrk..krrr...
..rr..rr.rr..rr.
.rr....rrr....rr
.rr....rr.r...rr
..rr..rr...rr.rr
...rrrr.....rrr.
................
"""),
    ("Copy", """
................
.kkkkkkkk.......
.kppppppkk......
.kpGGGGpkgk.....
.kppppkkkkkkkk..
.kpGGGkppppppkk.
.kppppkpGGGGpkgk
.kpGGGkppppppkkk
.kppppkpGGGGGGpk
.kkkkkkppppppppk
......kpGGGGGGpk
......kppppppppk
......kpGGGGGGpk
......kppppppppk
......kkkkkkkkkk
................
"""),
    ("Paste", """
................
......kkkk......
..kkkkkGGkkkkk..
..ksskkkkkkssk..
..kssssssssssk..
..ksskkkkkkkkkk.
..ksskppppppkkk.
..ksskpGGGGpkgk.
..ksskppppppppk.
..ksskpGGGGGGpk.
..ksskppppppppk.
..ksskpGGGGGGpk.
..ksskppppppppk.
..kkkkkkkkkkkkk.
................
................
"""),
    ("Delete", """
................
................
..rrr......rrr..
..rRrr....rrRr..
...rRrr..rrRr...
....rRrrrrRr....
.....rRrrRr.....
......rrrr......
......rrrr......
.....rRrrRr.....
....rRrrrrRr....
...rRrr..rrRr...
..rRrr....rrRr..
..rrr......rrr..
................
................
"""),
    ("Find", """
................
....kkkkk.......
...kBBBBBk......
..kBwwBBBBk.....
.kBwBBBBBBBk....
.kBwBBBBBBBk....
.kBBBBBBBBBk....
.kBBBBBBBBBk....
..kBBBBBBBk.....
...kBBBBBkk.....
....kkkkkGsk....
..........ksk...
...........ksk..
............ksk.
.............kk.
................
"""),
    ("Search again", """
................
....kkkkk.......
...kBBBBBk......
..kBwwBBBBk.....
.kBwBBBBBBBk....
.kBwBBBBBBBk....
.kBBBBBBBBBk....
.kBBBBBBBBBk....
..kBBBBBBBk.....
...kBBBBBkk.e...
....kkkkkGkeee..
..........eeeee.
........eeeeeeee
.........eeeee..
..........eee...
...........e....
"""),
    ("Replace", """
................
.kkkkkk.........
.kBBBBk.........
.kBbbBk...e.....
.kBbbBk....e....
.kBBBBk.eeeee...
.kkkkkk....e....
..........e.....
.....o..........
....o....kkkkkk.
...ooooo.kyyyyk.
....o....kyYYyk.
.....o...kyYYyk.
.........kyyyyk.
.........kkkkkk.
................
"""),
    ("About", """
................
.....nnnnnn.....
...nnbbbbbbnn...
..nbbbbbbbbbbn..
..nbbbbwwbbbbn..
.nbbbbbwwbbbbbn.
.nbbbbbbbbbbbbn.
.nbbbbwwwbbbbbn.
.nbbbbbwwbbbbbn.
.nbbbbbwwbbbbbn.
..nbbbbwwbbbbn..
..nbbbwwwwbbbn..
...nnbbbbbbnn...
.....nnnnnn.....
................
................
"""),
]

# Right tool bar, in button order; picture 7 is the stay-on-top button when on.
RIGHT = [
    ("Word wrap", """
................
.kkkkkkkkkkkk...
................
.kkkkkkkkkkkk...
................
.kkkkkkkkbbbbb..
.............b..
.kkkkkk..b...b..
........bb...b..
.......bbbbbbb..
........bb......
.........b......
.kkkkkkkkkkk....
................
.kkkkkkk........
................
"""),
    ("Automatic copy", """
................
.kkkkkkkk.......
.kppppppkk......
.kpGGGGpkgk.....
.kppppppkkkk....
.kpBBBBBBBBk....
.kpBBBBBBBBk....
.kppppppppyyy...
.kpGGGGGGyyyk...
.kpppppppyyk....
.kpGGGGGyyyyyy..
.kppppppppyyyk..
.kpGGGGppyyyk...
.kpppppppyyk....
.kkkkkkkkyk.....
.........y......
"""),
    ("Multiple clipboard", """
......kkkk......
...kkkkGGkkkk...
...kssssssssk...
...kskkkkkksk...
kkkkkkGGkkkkkk..
kssssssssssssk..
kskkkkkkkkkksk..
kskppppppppksk..
kskpGGGGGGpksk..
kskppppppppksk..
kskpGGGGGGpksk..
kskppppppppksk..
kskpGGGGppksk...
kskppppppppksk..
kssssssssssssk..
kkkkkkkkkkkkkk..
"""),
    ("Font", """
................
.....kk.........
.....kk.........
....kkkk........
....kk.kk.......
...kk..kk.......
...kk...kk......
..kkkkkkkk......
..kk.....kk.....
.kk......kk.....
kkkk....kkkk.bb.
............b..b
..........bbbbbb
..........b.....
...........bbbb.
................
"""),
    ("Text format", """
................
...kkkkkkkkkk...
...kppppppppkk..
...kpbbbbkbpkgk.
...kbbbbbkbpkkk.
...kbbbbbkbpppk.
...kpbbbbkbpppk.
...kpppbbkbpppk.
...kpppbbkbpppk.
...kpppbbkbpppk.
...kpppbbkbpppk.
...kpppbbkbpppk.
...kpppppppppk..
...kkkkkkkkkkk..
................
................
"""),
    ("Tools", """
................
..........GGG...
.........GgggG..
........GgGG.G..
........Gg.....G
........GgG..GgG
.......GggggggG.
......GggGGGGG..
.....GggG.......
....GggG........
...sssG.........
..sssG..........
.sssG...........
.ssG............
..G.............
................
"""),
    ("Stay on-top off", """
................
.........kk.....
........kGGk....
.......kGggGk...
......kGgggGGk..
.....kkGgggGk...
....kGGkGGGk....
.....kGGkGk.....
......kkGGk.....
.....k..kk......
....k...........
...k............
..k.............
................
................
................
"""),
    ("Stay on-top on", """
................
.....kkkkkk.....
.....kRrrrk.....
.....kRrrrk.....
......kRrk......
......kRrk......
....kkkRrkkk....
...krRRrrrrrk...
...kkkkkkkkkk...
.......kk.......
.......kk.......
.......kk.......
.......kk.......
........k.......
................
................
"""),
    ("Open another Kelp", """
................
.kkkkkkkkkk.....
.kbbbbbbbbk.....
.kkkkkkkkkk.....
.kppppppppk.....
.kpGGGGGGpk.....
.kppppppppk.....
.kpGGGGppk......
.kppppppk..eee..
.kpGGGGpk..eEe..
.kpppppk.eeeEeee
.kkkkkk..eEEEEEe
.........eeeEeee
...........eEe..
...........eee..
................
"""),
    ("Calculator", """
................
...kkkkkkkkkk...
...kGGGGGGGGk...
...kgEEEEEEgk...
...kgEkEEkEgk...
...kgEEEEEEgk...
...kGGGGGGGGk...
...kGwGwGwGoG...
...kGGGGGGGGk...
...kGwGwGwGok...
...kGGGGGGGGk...
...kGwGwGwGok...
...kGGGGGGGGk...
...kGwGwGwGok...
...kkkkkkkkkk...
................
"""),
    ("Send e-mail", """
................
................
................
.kkkkkkkkkkkkkk.
.kkpppppppppppkk
.kpkpppppppppkpk
.kppkpppppppkppk
.kpppkpppppkpppk
.kpppkkpppkkpppk
.kppkppkkkppkppk
.kpkpppppppppkpk
.kkpppppppppppkk
.kkkkkkkkkkkkkkk
................
................
................
"""),
    ("Browser", """
................
.....nnnnnn.....
...nnbeebbbnn...
..nbeeeebbbbbn..
..nbeeeeebbeen..
.nbbeeeeeebbeen.
.nbbbeeebbbbeen.
.nbbbbeebbbbben.
.nbbbbeeebbbbbn.
.nbbbbbeeeebbbn.
..nbbbbeeeeebn..
..nbbbbbeeebbn..
...nnbbbeebnn...
.....nnnnnn.....
................
................
"""),
    ("Explorer", """
................
.kkkk...........
.kyyk...........
.kkkk...........
..k.............
..k....kkkk.....
..kkkkkkyykkkkk.
..k....kyyyyyyk.
..k....kyyyyyyk.
..k....kkkkkkkk.
..k.............
..k....kkkk.....
..kkkkkkyykkkkk.
.......kyyyyyyk.
.......kkkkkkkk.
................
"""),
    ("Configuration", """
................
......kkkk......
...kk.kGGk.kk...
..kGGkkGGkkGGk..
..kGGGGGGGGGGk..
...kGGgggggGk...
.kkkGgkkkkgGkkk.
.kGGGgk..kgGGGk.
.kGGGgk..kgGGGk.
.kkkGgkkkkgGkkk.
...kGGgggggGk...
..kGGGGGGGGGGk..
..kGGkkGGkkGGk..
...kk.kGGk.kk...
......kkkk......
................
"""),
]

STATE = [
    ("Not modified", """
...kkkk...
.kkeeeekk.
.keEEeeek.
keEEeeeeek
keEeeeeeek
keeeeeeeek
keeeeeeeek
.keeeeeek.
.kkeeeekk.
...kkkk...
"""),
    ("Modified", """
....kk....
....kk....
...kyyk...
...kyyk...
..kyykyk..
..kyykyk..
.kyyyyyyk.
.kyyykyyk.
kyyyyyyyyk
kkkkkkkkkk
"""),
]


def parse(name, art, size):
    rows = [line for line in art.strip("\n").split("\n")]
    if len(rows) != size or any(len(r) != size for r in rows):
        raise SystemExit(f"{name}: picture is not {size} x {size}: {[len(r) for r in rows]}")
    try:
        return [[PALETTE[c] for c in row] for row in rows]
    except KeyError as e:
        raise SystemExit(f"{name}: unknown colour {e}")


def map_picture(picture, change):
    return [[None if p is None else change(p) for p in row] for row in picture]


def greyed(colour):
    # Disabled: flat grey, lighter than the normal picture, still readable on the window colour.
    lum = 0.3 * colour[0] + 0.59 * colour[1] + 0.11 * colour[2]
    v = int(150 + lum * (232 - 150) / 255)
    return (v, v, v + 4 if v < 252 else v)


def brighter(colour):
    # Hot: lifted toward white and a little more saturated.
    mean = sum(colour) / 3
    out = []
    for c in colour:
        c = mean + (c - mean) * 1.25
        c = c + (255 - c) * 0.3
        out.append(max(0, min(255, int(round(c)))))
    return tuple(out)


def strip(pictures, size):
    rows = []
    for y in range(size):
        row = []
        for picture in pictures:
            row.extend(picture[y])
        rows.append(row)
    return rows


def write_bmp(path, rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        for p in row:
            r, g, b = MAGENTA if p is None else p
            data += bytes((b, g, r))
        data += b"\0" * (stride - width * 3)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_bmp8(path, rows):
    """The same picture with a palette of at most 256 colours: a third of the bytes in the program.
    Where a picture holds more colours, the most frequent ones are kept and the others take the nearest."""
    counts = {}
    for row in rows:
        for p in row:
            colour = MAGENTA if p is None else p
            counts[colour] = counts.get(colour, 0) + 1
    palette = sorted(counts, key=lambda c: (c != MAGENTA, -counts[c], c))[:256]
    index = {c: i for i, c in enumerate(palette)}

    def nearest(colour):
        if colour not in index:
            index[colour] = min(range(len(palette)),
                                key=lambda i: sum((palette[i][k] - colour[k]) ** 2 for k in range(3)))
        return index[colour]

    height, width = len(rows), len(rows[0])
    stride = (width + 3) & ~3
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        data += bytes(nearest(MAGENTA if p is None else p) for p in row)
        data += b"\0" * (stride - width)
    colours = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 2835, 2835, len(palette), 0)
    with open(path, "wb") as f:
        f.write(header + info + colours + data)


def png_bytes(rgba_rows):
    height, width = len(rgba_rows), len(rgba_rows[0])
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rgba_rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---- Pictures for larger screens.

SCALES = (125, 150, 200)


def scaled(size, scale):
    """A design size at a scale in percent, rounded as the program rounds (halves up)."""
    return (size * scale + 50) // 100


def scale2x(picture):
    """EPX: each pixel becomes four, taking a neighbour's colour where two edges meet."""
    h, w = len(picture), len(picture[0])
    out = [[None] * (2 * w) for _ in range(2 * h)]
    for y in range(h):
        for x in range(w):
            p = picture[y][x]
            a = picture[y - 1][x] if y > 0 else p
            b = picture[y][x + 1] if x + 1 < w else p
            c = picture[y][x - 1] if x > 0 else p
            d = picture[y + 1][x] if y + 1 < h else p
            e0 = c if c == a and c != d and a != b else p
            e1 = a if a == b and a != c and b != d else p
            e2 = c if d == c and d != b and c != a else p
            e3 = b if b == d and b != a and d != c else p
            out[2 * y][2 * x], out[2 * y][2 * x + 1] = e0, e1
            out[2 * y + 1][2 * x], out[2 * y + 1][2 * x + 1] = e2, e3
    return out


def area_down(picture, size):
    """Averages a square picture down to size x size; a pixel at least half covered stays opaque."""
    source = len(picture)
    step = source / size
    out = []
    for ty in range(size):
        row = []
        for tx in range(size):
            acc, cover, total = [0.0, 0.0, 0.0], 0.0, 0.0
            y0, y1, x0, x1 = ty * step, (ty + 1) * step, tx * step, (tx + 1) * step
            for sy in range(int(y0), min(source, math.ceil(y1))):
                wy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(source, math.ceil(x1))):
                    weight = wy * (min(x1, sx + 1) - max(x0, sx))
                    total += weight
                    p = picture[sy][sx]
                    if p is None:
                        continue
                    cover += weight
                    for i in range(3):
                        acc[i] += p[i] * weight
            row.append(None if cover * 2 < total else tuple(int(round(v / cover)) for v in acc))
        out.append(row)
    return out


def enlarge(picture, size):
    """Pixel art drawn anew at size x size: doubled edge by edge, then averaged down where needed."""
    big = picture
    while len(big) < size:
        big = scale2x(big)
    return big if len(big) == size else area_down(big, size)


def scaled_name(name, scale):
    stem, ext = os.path.splitext(name)
    return name if scale == 100 else f"{stem}@{scale}{ext}"


# ---- The program icon: a kelp frond swaying in blue-green water, drawn from shapes.

def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def in_rounded_square(x, y, radius):
    cx, cy = min(max(x, radius), 1 - radius), min(max(y, radius), 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def stalk_x(y):
    return 0.5 + 0.07 * math.sin(y * 7.0 + 0.6)


# Blades: (height along the stalk, side, length, width); each is a leaf shape leaning upward.
BLADES = [(0.80, -1, 0.30, 0.085), (0.64, 1, 0.32, 0.09), (0.48, -1, 0.30, 0.085),
          (0.33, 1, 0.27, 0.08), (0.20, -1, 0.21, 0.07)]


def kelp_colour(x, y):
    """Colour (r, g, b, a) at a point of the unit square, y downward."""
    if not in_rounded_square(x, y, 0.2):
        return (0, 0, 0, 0)
    inner = in_rounded_square((x - 0.04) / 0.92, (y - 0.04) / 0.92, 0.18)
    water = lerp((0x7C, 0xC4, 0xDA), (0x1E, 0x5A, 0x8C), y)
    colour = water if inner else (0x18, 0x3C, 0x5C)
    if not inner:
        return colour + (255,)
    # Sand at the bottom.
    if y > 0.86 + 0.03 * math.sin(x * 9):
        colour = (0xD8, 0xC0, 0x84)
    # Blades.
    for height, side, length, width in BLADES:
        bx, by = stalk_x(height), height
        dx, dy = side * 0.87, -0.5  # leaning upward and out
        u = (x - bx) * dx + (y - by) * dy  # along the blade
        v = -(x - bx) * dy + (y - by) * dx  # across
        if 0 <= u <= length:
            half = width * math.sin(math.pi * u / length) * 0.9
            if abs(v) <= half:
                edge = abs(v) > half - 0.022
                vein = abs(v) < 0.012
                colour = (0x2E, 0x6E, 0x24) if edge else (0x8A, 0xB8, 0x3A) if vein else (0x5E, 0x9E, 0x2E)
    # The stalk, thinning toward the top.
    if 0.1 <= y <= 0.9:
        half = 0.028 + 0.018 * y
        if abs(x - stalk_x(y)) <= half:
            colour = (0x6A, 0x54, 0x20) if abs(x - stalk_x(y)) > half - 0.018 else (0x9C, 0x80, 0x30)
    # The float at the top.
    fx, fy = stalk_x(0.1), 0.1
    d = math.hypot(x - fx, y - fy)
    if d <= 0.065:
        colour = (0xC8, 0xA0, 0x3C) if d > 0.045 else (0xEC, 0xCE, 0x6A)
    return colour + (255,)


def draw_icon(size, samples=4):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = kelp_colour((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(alpha)),))
        rows.append(row)
    return rows


def dib_32(rgba_rows):
    size = len(rgba_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rgba_rows) for (r, g, b, a) in row)
    return header + pixels + and_mask(rgba_rows)


def and_mask(rgba_rows):
    size = len(rgba_rows)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rgba_rows):
        line = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return bytes(mask)


def dib_8(rgba_rows):
    # 256 colours: a 6x6x6 cube, transparency in the AND mask.
    size = len(rgba_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    levels = [0, 51, 102, 153, 204, 255]
    palette = bytearray()
    for i in range(256):
        if i < 216:
            r, g, b = levels[i // 36], levels[(i // 6) % 6], levels[i % 6]
        else:
            r = g = b = 0
        palette += bytes((b, g, r, 0))
    stride = (size + 3) & ~3
    pixels = bytearray()
    for row in reversed(rgba_rows):
        line = bytearray(stride)
        for x, (r, g, b, a) in enumerate(row):
            q = [int(round(c / 51)) for c in (r, g, b)]
            line[x] = 0 if a < 128 else q[0] * 36 + q[1] * 6 + q[2]
        pixels += line
    return header + bytes(palette) + bytes(pixels) + and_mask(rgba_rows)


def write_ico(path, images):
    """images: list of (size, bits per pixel, data)."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, bits, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bits, len(data), offset)
        offset += len(data)
        body += data
    with open(path, "wb") as f:
        f.write(directory + body)


def preview(path, lists, icon_rows):
    scale = 4
    margin = 8
    width = max(len(rows[0]) for rows in lists) * scale + 2 * margin
    width = max(width, sum(len(r) for r in icon_rows) * 2 + 2 * margin)
    height = sum(len(rows) * scale + margin for rows in lists) + margin + max(len(r) for r in icon_rows) * 2 + margin
    canvas = [[WINDOW + (255,)] * width for _ in range(height)]
    top = margin
    for rows in lists:
        for y, row in enumerate(rows):
            for x, p in enumerate(row):
                if p is None:
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        canvas[top + y * scale + dy][margin + x * scale + dx] = p + (255,)
        top += len(rows) * scale + margin
    left = margin
    for rows in icon_rows:
        for y, row in enumerate(rows):
            for x, (r, g, b, a) in enumerate(row):
                for dy in range(2):
                    for dx in range(2):
                        under = canvas[top + y * 2 + dy][left + x * 2 + dx]
                        t = a / 255
                        canvas[top + y * 2 + dy][left + x * 2 + dx] = tuple(
                            int(under[i] * (1 - t) + (r, g, b)[i] * t) for i in range(3)) + (255,)
        left += len(rows) * 2 + margin
    with open(path, "wb") as f:
        f.write(png_bytes(canvas))


# Buttons of the About and help windows, in order: Home, Donate, Contact, Close.
FORM_BUTTONS = [
    ("Home", """
................
.......kk.......
......kRRk..kk..
.....kRrrRk.kk..
....kRrrrrRkkk..
...kRrrrrrrRkk..
..kRrrrrrrrrRk..
.kkkkkkkkkkkkkk.
...kppppppppk...
...kpkkkpBBpk...
...kpkskpBBpk...
...kpkskpppppk..
...kpkskpppppk..
...kpkskpppppk..
..kkkkkkkkkkkkk.
................
"""),
    ("Donate", """
................
................
..kkkk....kkkk..
.kRRRRk..kRRRRk.
kRwwRRRkkRRRRrrk
kRwRRRRRRRRRRrrk
kRRRRRRRRRRRrrrk
kRRRRRRRRRRrrrrk
.kRRRRRRRRrrrrk.
..kRRRRRRrrrrk..
...kRRRRrrrrk...
....kRRrrrrk....
.....kRrrrk.....
......krrk......
.......kk.......
................
"""),
    ("Contact", """
................
................
................
.kkkkkkkkkkkkkk.
.kBkwwwwwwwwkBk.
.kwBkwwwwwwkBwk.
.kwwBkwwwwkBwwk.
.kwwwBkwwkBwwwk.
.kwwwkBkkBkwwwk.
.kwwkwwBBwwkwwk.
.kwkwwwwwwwwkwk.
.kkwwwwwwwwwwkk.
.kkkkkkkkkkkkkk.
................
................
................
"""),
    ("Close", """
................
................
..kkk......kkk..
..krrk....krrk..
..krrrk..krrrk..
...krrrkkrrrk...
....krrrrrrk....
.....krrrrk.....
.....krrrrk.....
....krrrrrrk....
...krrrkkrrrk...
..krrrk..krrrk..
..krrk....krrk..
..kkk......kkk..
................
................
"""),
]


def keyed(rgba_rows):
    """An alpha picture as a magenta-keyed one: the half-transparent edge goes either way."""
    return [[None if a < 128 else (r, g, b) for (r, g, b, a) in row] for row in rgba_rows]


def draw_help_picture(size=32, samples=4):
    """A white question mark on a blue disc."""
    def colour(x, y):
        d = math.hypot(x - 0.5, y - 0.5)
        if d > 0.47:
            return None
        if d > 0.42:
            return (0x22, 0x3E, 0x6C)
        ink = (0xFF, 0xFF, 0xFF)
        # The hook: an arc around (0.5, 0.38), then a stem down to 0.62; the dot below.
        r = math.hypot(x - 0.5, y - 0.38)
        angle = math.atan2(y - 0.38, x - 0.5)
        if 0.09 <= r <= 0.17 and -2.6 < angle < 1.6:
            return ink
        if abs(x - 0.5) <= 0.045 and 0.46 <= y <= 0.62:
            return ink
        if math.hypot(x - 0.5, y - 0.74) <= 0.055:
            return ink
        return lerp((0x86, 0xB0, 0xE0), (0x34, 0x6C, 0xB8), y)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = [colour((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    for sy in range(samples) for sx in range(samples)]
            inside = [c for c in hits if c is not None]
            if len(inside) * 2 < len(hits):
                row.append(None)
            else:
                row.append(tuple(int(round(sum(c[i] for c in inside) / len(inside))) for i in range(3)))
        rows.append(row)
    return rows


def draw_tarn_picture(width=48, height=30):
    """The maker's mark: three waves over a small dark pool, on the About window's top right."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            u, v = x / width, y / height
            pool = ((u - 0.5) / 0.46) ** 2 + ((v - 0.55) / 0.42) ** 2 <= 1
            if not pool:
                row.append(None)
                continue
            colour = lerp((0x2E, 0x8C, 0x8C), (0x22, 0x3E, 0x6C), v)
            for k, base in enumerate((0.35, 0.55, 0.75)):
                crest = base + 0.05 * math.sin(u * 2 * math.pi * 2 + k)
                if abs(v - crest) < 0.045:
                    colour = (0xF2, 0xC9, 0x4C) if k == 1 else (0x86, 0xCC, 0xC4)
            row.append(tuple(int(c) for c in colour))
        rows.append(row)
    return rows


def pixel_art_lists(left, right, state, scale):
    tool, small = scaled(16, scale), scaled(10, scale)
    left = [enlarge(p, tool) for p in left]
    right = [enlarge(p, tool) for p in right]
    state = [enlarge(p, small) for p in state]
    return {
        "left_normal.bmp": strip(left, tool),
        "left_disabled.bmp": strip([map_picture(p, greyed) for p in left], tool),
        "left_hot.bmp": strip([map_picture(p, brighter) for p in left], tool),
        "right_normal.bmp": strip(right, tool),
        "right_hot.bmp": strip([map_picture(p, brighter) for p in right], tool),
        "state.bmp": strip(state, small),
    }


def form_pictures(buttons, scale):
    tool = scaled(16, scale)
    return {
        "form_buttons.bmp": strip([enlarge(p, tool) for p in buttons], tool),
        "about_icon.bmp": keyed(draw_icon(scaled(128, scale), 2)),
        "about_tarn.bmp": draw_tarn_picture(scaled(48, scale), scaled(30, scale)),
        "help.bmp": draw_help_picture(scaled(32, scale)),
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    left = [parse(name, art, 16) for name, art in LEFT]
    right = [parse(name, art, 16) for name, art in RIGHT]
    state = [parse(name, art, 10) for name, art in STATE]
    buttons = [parse(name, art, 16) for name, art in FORM_BUTTONS]
    assert len(left) == 13 and len(right) == 14 and len(state) == 2

    lists = {}
    for scale in (100,) + SCALES:
        pictures = pixel_art_lists(left, right, state, scale)
        pictures.update(form_pictures(buttons, scale))
        for name, rows in pictures.items():
            # The design's pictures stay as they were; the larger ones are kept small.
            write = write_bmp if scale == 100 else write_bmp8
            write(os.path.join(OUT, scaled_name(name, scale)), rows)
        if scale == 100:
            lists = pictures

    icons = {size: draw_icon(size, 4 if size <= 48 else 2) for size in (16, 20, 24, 32, 40, 48, 64, 256)}
    write_ico(os.path.join(OUT, "kelp.ico"), [
        (16, 8, dib_8(icons[16])),
        (256, 32, png_bytes(icons[256])),
        (64, 32, png_bytes(icons[64])),
        (48, 32, dib_32(icons[48])),
        (40, 32, dib_32(icons[40])),
        (32, 32, dib_32(icons[32])),
        (24, 32, dib_32(icons[24])),
        (20, 32, dib_32(icons[20])),
        (16, 32, dib_32(icons[16])),
    ])

    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(sys.argv[2], list(lists.values()), [icons[48], icons[32], icons[16], icons[256]])


if __name__ == "__main__":
    main()
