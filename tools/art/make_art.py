#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the window's pictures (banner, about strip, cursors, icon) into src/app/art as PNG files.

Standard library only: pixels are computed here, supersampled for smooth edges, and written with
zlib and struct. Run it again after changing a picture and commit the PNGs.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "app", "art")


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(int(round(lerp(x, y, t))) for x, y in zip(c1, c2))


def blend(dst, src, alpha):
    """Source-over of an opaque colour with coverage alpha onto an RGBA pixel."""
    r, g, b, a = dst
    sa = alpha
    out_a = sa + (a / 255.0) * (1 - sa)
    if out_a <= 0:
        return (0, 0, 0, 0)
    def ch(s, d):
        return int(round((s * sa + d * (a / 255.0) * (1 - sa)) / out_a))
    return (ch(src[0], r), ch(src[1], g), ch(src[2], b), int(round(out_a * 255)))


def coverage(inside, x, y, samples=4):
    """Fraction of pixel (x, y) for which inside(px, py) holds, by supersampling."""
    hits = 0
    for i in range(samples):
        for j in range(samples):
            if inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def paint(img, inside, colour, box):
    x0, y0, x1, y1 = box
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img[0]), x1)):
            c = coverage(inside, x, y)
            if c > 0:
                img[y][x] = blend(img[y][x], colour, c)


def reel(img, cx, cy, radius, colour, hole_colour):
    """A film reel: a ring with five round windows and a hub."""
    def disc(px, py):
        return (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2
    paint(img, disc, colour, (int(cx - radius - 1), int(cy - radius - 1), int(cx + radius + 2), int(cy + radius + 2)))
    for k in range(5):
        ang = -math.pi / 2 + k * 2 * math.pi / 5
        hx = cx + math.cos(ang) * radius * 0.55
        hy = cy + math.sin(ang) * radius * 0.55
        hr = radius * 0.24
        paint(img, lambda px, py, hx=hx, hy=hy, hr=hr: (px - hx) ** 2 + (py - hy) ** 2 <= hr ** 2,
              hole_colour, (int(hx - hr - 1), int(hy - hr - 1), int(hx + hr + 2), int(hy + hr + 2)))
    hub = radius * 0.12
    paint(img, lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= hub ** 2, hole_colour,
          (int(cx - hub - 1), int(cy - hub - 1), int(cx + hub + 2), int(cy + hub + 2)))


def banner():
    w, h = 408, 58
    left, right = (16, 28, 44), (30, 62, 92)
    img = []
    for y in range(h):
        row = []
        for x in range(w):
            t = x / (w - 1)
            base = mix(left, right, t * t)
            # A soft light from the upper right.
            glow = max(0.0, 1.0 - math.hypot((x - 330) / 160.0, (y + 20) / 70.0))
            row.append(mix(base, (70, 120, 160), glow * 0.35) + (255,))
        img.append(row)
    # Faint diagonal ink strokes across the right half.
    for k in range(6):
        off = 200 + k * 34
        paint(img, lambda px, py, off=off: abs((px - off) - (py * 0.6)) < 0.6, (60, 100, 140),
              (off - 2, 0, off + 40, h))
    # The reel, partly off the left edge, and its film strip running right.
    strip_top, strip_bottom = 45, 53
    paint(img, lambda px, py: strip_top <= py < strip_bottom and px >= 30, (12, 20, 30), (30, strip_top, w, strip_bottom))
    for sx in range(40, w, 9):
        paint(img, lambda px, py, sx=sx: sx <= px < sx + 4 and strip_top + 2 <= py < strip_bottom - 2,
              (120, 150, 175), (sx, strip_top, sx + 5, strip_bottom))
    reel(img, 30, 27, 22, (34, 136, 204), (16, 28, 44))
    # Accent line along the bottom edge.
    for x in range(w):
        img[h - 2][x] = mix((34, 136, 204), (166, 202, 240), x / (w - 1)) + (255,)
        img[h - 1][x] = (10, 16, 24, 255)
    write_png(os.path.join(OUT, "banner.png"), w, h, img)


# A 5x7 pixel font for the few characters of the credit line.
GLYPHS = {
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "k": ["#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "h": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "-": [".....", ".....", ".....", ".###.", ".....", ".....", "....."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
}


def pixel_text(img, text, x, y, colour):
    for ch in text:
        glyph = GLYPHS[ch]
        for gy, line in enumerate(glyph):
            for gx, cell in enumerate(line):
                if cell == "#":
                    img[y + gy][x + gx] = colour + (255,)
        x += 6
    return x


def about():
    w, h = 255, 17
    img = []
    for y in range(h):
        row = []
        for x in range(w):
            t = x / (w - 1)
            row.append(mix((255, 255, 255), (226, 236, 246), t) + (255,))
        img.append(row)
    for x in range(w):
        img[h - 1][x] = (200, 214, 228, 255)
    reel(img, 9, 8, 6, (34, 136, 204), (236, 243, 250))
    text = "inkreel-home.test  v6.4.1"
    width = len(text) * 6 - 1
    pixel_text(img, text, w - width - 8, 5, (90, 110, 130))
    write_png(os.path.join(OUT, "about.png"), w, h, img)


def blank(w, h):
    return [[(0, 0, 0, 0) for _ in range(w)] for _ in range(h)]


def outlined(img, inside, fill, outline, box):
    """Paints a shape with a one-pixel outline by growing it."""
    def grown(px, py):
        return any(inside(px + dx, py + dy) for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-0.7, -0.7), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7)))
    x0, y0, x1, y1 = box
    paint(img, grown, outline, (x0 - 2, y0 - 2, x1 + 2, y1 + 2))
    paint(img, inside, fill, box)


def cursor_link():
    """A pointing hand; hot spot at the finger tip (9, 1)."""
    img = blank(32, 32)
    def hand(px, py):
        finger = 8 <= px <= 11 and 2 <= py <= 14
        tip = (px - 9.5) ** 2 + (py - 2.5) ** 2 <= 2.25
        palm = 5 <= px <= 20 and 11 <= py <= 24 and (px - 12.5) ** 2 / 64 + (py - 24) ** 2 / 260 <= 1.4
        knuckles = any((px - cx) ** 2 + (py - 12) ** 2 <= 3.2 for cx in (13.5, 16.5, 19))
        thumb = 3 <= px <= 8 and 14 <= py <= 20 and (px - 3) >= (py - 14) * 0.1
        cuff = 7 <= px <= 18 and 24 <= py <= 29
        return finger or tip or palm or knuckles or thumb or cuff
    outlined(img, hand, (255, 255, 255), (20, 20, 20), (2, 0, 22, 30))
    paint(img, lambda px, py: 7 <= px <= 18 and 24.5 <= py <= 25.5, (20, 20, 20), (6, 24, 19, 26))
    write_png(os.path.join(OUT, "cursor_link.png"), 32, 32, img)


def cursor_precision():
    """A thin cross with a gap in the middle; hot spot at (15, 15)."""
    img = blank(32, 32)
    def cross(px, py):
        cx = cy = 15.5
        horiz = abs(py - cy) <= 0.5 and 3 <= px <= 28 and abs(px - cx) >= 3
        vert = abs(px - cx) <= 0.5 and 3 <= py <= 28 and abs(py - cy) >= 3
        return horiz or vert
    outlined(img, cross, (20, 20, 20), (255, 255, 255), (2, 2, 30, 30))
    paint(img, lambda px, py: (px - 15.5) ** 2 + (py - 15.5) ** 2 <= 0.6, (34, 136, 204), (14, 14, 18, 18))
    write_png(os.path.join(OUT, "cursor_precision.png"), 32, 32, img)


def cursor_text():
    """An I-beam; hot spot at (15, 15)."""
    img = blank(32, 32)
    def beam(px, py):
        stem = abs(px - 15.5) <= 0.6 and 6 <= py <= 25
        top = 11.5 <= px <= 19.5 and 5 <= py <= 6.2 and abs(px - 15.5) >= 0.6
        bottom = 11.5 <= px <= 19.5 and 24.8 <= py <= 26 and abs(px - 15.5) >= 0.6
        return stem or top or bottom
    outlined(img, beam, (20, 20, 20), (255, 255, 255), (10, 4, 22, 28))
    write_png(os.path.join(OUT, "cursor_text.png"), 32, 32, img)


def icon():
    img = blank(32, 32)
    paint(img, lambda px, py: (px - 16) ** 2 + (py - 16) ** 2 <= 15.5 ** 2, (16, 28, 44), (0, 0, 32, 32))
    reel(img, 16, 16, 12, (34, 136, 204), (16, 28, 44))
    write_png(os.path.join(OUT, "icon.png"), 32, 32, img)


def close_button():
    """The close image of the title bar: a light cross on black, 14 by 14."""
    img = [[(0, 0, 0, 255) for _ in range(14)] for _ in range(14)]
    def cross(px, py):
        return 3 <= px <= 11 and 3 <= py <= 11 and (abs(px - py) <= 0.8 or abs(px + py - 14) <= 0.8)
    paint(img, cross, (220, 220, 220), (0, 0, 14, 14))
    write_png(os.path.join(OUT, "close.png"), 14, 14, img)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    banner()
    about()
    cursor_link()
    cursor_precision()
    cursor_text()
    icon()
    close_button()
