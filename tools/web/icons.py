#!/usr/bin/env python3
"""Draws the app's PNG icons (home screen, install prompt) from the same shapes as
web/icons/icon.svg, with nothing but the standard library: a small supersampling rasterizer."""
import struct
import sys
import zlib
from pathlib import Path

BG = (0x16, 0x20, 0x2E)
MOON = (0xF3, 0xE3, 0xA3)
HILL = (0x2F, 0x6B, 0x4F)
HILL2 = (0x3F, 0x8A, 0x64)


def inside_polygon(x, y, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def in_rounded_rect(x, y, x0, y0, w, h, r):
    if x < x0 or y < y0 or x > x0 + w or y > y0 + h:
        return False
    cx = min(max(x, x0 + r), x0 + w - r)
    cy = min(max(y, y0 + r), y0 + h - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y, maskable):
    """The icon's colour at a point of the 512 x 512 design, or None outside it."""
    if maskable:
        # Maskable icons fill the square; the art keeps to the middle 80 % (the safe zone).
        x = (x - 256) / 0.8 + 256
        y = (y - 256) / 0.8 + 256
    elif not in_rounded_rect(x, y, 0, 0, 512, 512, 112):
        return None
    c = BG
    if (x - 330) ** 2 + (y - 170) ** 2 <= 72 ** 2 and (x - 358) ** 2 + (y - 150) ** 2 > 64 ** 2:
        c = MOON
    if inside_polygon(x, y, [(96, 400), (176, 232), (208, 296), (256, 184), (336, 400)]):
        c = HILL
    if inside_polygon(x, y, [(232, 400), (312, 248), (344, 304), (380, 232), (440, 400)]):
        c = HILL2
    if in_rounded_rect(x, y, 72, 396, 368, 20, 10):
        c = HILL
    for ex in (196, 226):
        if (x - ex) ** 2 + (y - 352) ** 2 <= 100:
            c = MOON
    return c


def render(size, maskable):
    samples = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    scale = 512 / size
    rows = bytearray()
    for py in range(size):
        rows.append(0)  # filter: none
        for px in range(size):
            r = g = b = a = 0
            for sx, sy in samples:
                c = colour_at((px + sx) * scale, (py + sy) * scale, maskable)
                if c:
                    r += c[0]
                    g += c[1]
                    b += c[2]
                    a += 255
            n = len(samples)
            covered = a // 255
            if covered:
                rows += bytes((r // covered, g // covered, b // covered, a // n))
            else:
                rows += b"\0\0\0\0"
    return bytes(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main(out_dir):
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    for name, size, maskable in (("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)):
        target = out / name
        if not target.exists() or target.stat().st_mtime < Path(__file__).stat().st_mtime:
            target.write_bytes(png(size, render(size, maskable)))


if __name__ == "__main__":
    main(sys.argv[1])
