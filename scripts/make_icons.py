#!/usr/bin/env python3
"""Draws the program's own icons and glyphs as PNG files (our artwork, plain shapes).

Run from the repository root: python3 scripts/make_icons.py
"""
import struct
import zlib
from pathlib import Path


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[fill for _ in range(w)] for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # x1, y1 exclusive
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.set(x, y0, c)
            self.set(x, y1 - 1, c)
        for y in range(y0, y1):
            self.set(x0, y, c)
            self.set(x1 - 1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(self.h):
            for x in range(self.w):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.set(x, y, c)

    def palette_png(self, path):
        """An indexed PNG: the colour table (with alpha) is what the program maps to its
        system colours."""
        colours = sorted({p for row in self.px for p in row})
        index = {c: i for i, c in enumerate(colours)}
        raw = b"".join(b"\0" + bytes(index[p] for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 3, 0, 0, 0)
        plte = b"".join(bytes(c[:3]) for c in colours)
        trns = bytes(c[3] for c in colours)
        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"PLTE", plte) +
                chunk(b"tRNS", trns) + chunk(b"IDAT", zlib.compress(raw, 9)))
        Path(path).write_bytes(data + chunk(b"IEND", b""))

    def png(self, path):
        raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9))
        Path(path).write_bytes(data + chunk(b"IEND", b""))


INK = (40, 40, 48, 255)
PAPER = (250, 250, 246, 255)


def page(c):
    c.rect(7, 3, 25, 29, PAPER)
    c.frame(7, 3, 25, 29, INK)
    for x, y in ((20, 3), (21, 4), (22, 5), (23, 6), (24, 7)):
        c.rect(x, 3, 25, y + 1, (0, 0, 0, 0))
    c.line(19, 3, 24, 8, INK)
    c.line(19, 3, 19, 8, INK)
    c.line(19, 8, 24, 8, INK)


def unknown():
    c = Canvas(32, 32)
    page(c)
    blue = (60, 90, 170, 255)
    c.rect(13, 11, 19, 13, blue)
    c.rect(17, 13, 19, 17, blue)
    c.rect(15, 16, 18, 18, blue)
    c.rect(15, 18, 17, 21, blue)
    c.rect(15, 23, 17, 25, blue)
    return c


def folder():
    c = Canvas(32, 32)
    dark, light = (170, 120, 20, 255), (240, 200, 80, 255)
    c.rect(3, 7, 13, 11, dark)
    c.rect(3, 10, 29, 26, light)
    c.frame(3, 10, 29, 26, dark)
    c.line(3, 7, 12, 7, dark)
    c.line(12, 7, 14, 10, dark)
    return c


def recycle_bin():
    c = Canvas(32, 32)
    grey, dark = (190, 196, 204, 255), (70, 80, 92, 255)
    c.rect(8, 9, 24, 29, grey)
    c.frame(8, 9, 24, 29, dark)
    c.rect(6, 6, 26, 9, dark)
    c.rect(13, 4, 19, 6, dark)
    for x in (12, 16, 20):
        c.line(x, 12, x, 26, dark)
    return c


def desktop():
    c = Canvas(32, 32)
    dark, screen = (50, 50, 60, 255), (70, 130, 200, 255)
    c.rect(3, 4, 29, 22, dark)
    c.rect(5, 6, 27, 20, screen)
    c.rect(13, 22, 19, 26, dark)
    c.rect(8, 26, 24, 28, dark)
    return c


def database():
    c = Canvas(32, 32)
    body, edge = (110, 170, 110, 255), (30, 80, 40, 255)
    c.rect(6, 8, 26, 25, body)
    c.ellipse(16, 25, 10, 4, body)
    c.ellipse(16, 8, 10, 4, (160, 210, 160, 255))
    c.line(6, 8, 6, 25, edge)
    c.line(25, 8, 25, 25, edge)
    for y in (14, 20):
        c.line(7, y, 24, y, edge)
    return c


def workstation():
    c = Canvas(32, 32)
    dark, screen, case = (50, 50, 60, 255), (70, 130, 200, 255), (200, 200, 190, 255)
    c.rect(2, 5, 20, 19, dark)
    c.rect(4, 7, 18, 17, screen)
    c.rect(8, 19, 14, 22, dark)
    c.rect(22, 5, 30, 28, case)
    c.frame(22, 5, 30, 28, dark)
    c.rect(24, 8, 28, 10, dark)
    c.rect(4, 24, 20, 28, case)
    c.frame(4, 24, 20, 28, dark)
    return c


def main_icon():
    c = Canvas(32, 32)
    board, pin, chip = (20, 110, 90, 255), (220, 190, 90, 255), (30, 30, 36, 255)
    c.rect(2, 2, 30, 30, board)
    for i in range(4):
        c.rect(8 + 5 * i, 4, 10 + 5 * i, 9, pin)
        c.rect(8 + 5 * i, 23, 10 + 5 * i, 28, pin)
    c.rect(7, 9, 25, 23, chip)
    c.ellipse(10, 12, 1.5, 1.5, pin)
    return c


# Shortcut arrows: a white box with a black arrow, its bevel in light grey (the button face
# once mapped) and mid grey (the button shadow). The box sits in the top-right of the bitmap,
# where the overlay offset puts it over the bottom-left corner of an icon.
def shortcut(size):
    c = Canvas(size, size)
    n = 9 if size == 16 else 12
    x0, y0 = size - n, 0
    c.rect(x0, y0, x0 + n, y0 + n + (size // 16) - 1, (255, 255, 255, 255))
    c.frame(x0, y0, x0 + n, y0 + n, (0, 0, 0, 255))
    c.line(x0 + 1, y0 + 1, x0 + n - 2, y0 + 1, (192, 192, 192, 255))
    c.line(x0 + 1, y0 + n - 2, x0 + n - 2, y0 + n - 2, (128, 128, 128, 255))
    k = n // 3
    c.line(x0 + 2, y0 + n - 3, x0 + n - 3, y0 + 2, (0, 0, 0, 255))
    c.line(x0 + n - 2 - k, y0 + 2, x0 + n - 3, y0 + 2, (0, 0, 0, 255))
    c.line(x0 + n - 3, y0 + 2, x0 + n - 3, y0 + 1 + k, (0, 0, 0, 255))
    return c


# The scroll box's arrow glyphs: 7 x 4 triangles; the top-left pixel is the transparent colour.
def arrow(up):
    c = Canvas(7, 4, (255, 255, 255, 255))
    for row in range(4):
        y = 3 - row if up else row
        c.rect(row, y, 7 - row, y + 1, (0, 0, 0, 255))
    return c


def main():
    icons = Path("gui/widgets/images/icons")
    glyphs = Path("controls/glyphs")
    icons.mkdir(parents=True, exist_ok=True)
    glyphs.mkdir(parents=True, exist_ok=True)
    for name, make in (("UNKNOWN", unknown), ("FOLDER", folder), ("RECYCLEBIN", recycle_bin),
                       ("DESKTOP", desktop), ("DATABASE", database), ("WORKSTATION", workstation),
                       ("MAINICON", main_icon)):
        make().png(icons / f"{name}.png")
    shortcut(16).palette_png(icons / "VFS_SHORTCUT.png")
    shortcut(32).palette_png(icons / "VFS_LARGESHORTCUT.png")
    arrow(True).png(glyphs / "ARROWUP.png")
    arrow(False).png(glyphs / "ARROWDOWN.png")


if __name__ == "__main__":
    main()
