#!/usr/bin/env python3
"""Draws the button bitmaps of the host's own commands (our artwork, plain shapes) as 18 x 18
24-bit BMP files in the shipped System/Buttons folder. The bottom-left pixel is the transparent
colour, as the command image list reads it.

Run from the repository root: python3 scripts/make_buttons.py
"""
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_icons import Canvas  # noqa: E402

SIZE = 18
CLEAR = (255, 0, 255, 255)  # the transparent colour
INK = (32, 32, 40, 255)
PAPER = (252, 252, 248, 255)
TITLE = (10, 36, 106, 255)
FACE = (212, 208, 200, 255)
SHADOW = (128, 128, 128, 255)
GREEN = (20, 140, 60, 255)
BLUE = (40, 90, 190, 255)
RED = (190, 40, 30, 255)
GOLD = (230, 180, 40, 255)


def bmp(canvas, path):
    """24 bits per pixel, rows bottom-up, each padded to four bytes."""
    row_size = (canvas.w * 3 + 3) & ~3
    pixels = b""
    for y in range(canvas.h - 1, -1, -1):
        row = b"".join(bytes((p[2], p[1], p[0])) for p in canvas.px[y])
        pixels += row + b"\0" * (row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(pixels), 2835, 2835,
                       0, 0)
    Path(path).write_bytes(header + info + pixels)


def window(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, PAPER)
    c.frame(x0, y0, x1, y1, INK)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y0 + 3, TITLE)


def new_window():
    c = Canvas(SIZE, SIZE, CLEAR)
    window(c, 1, 3, 14, 15)
    # a spark in the top-right corner: the window is new
    for x, y in ((14, 1), (14, 2), (14, 4), (14, 5), (12, 3), (13, 3), (15, 3), (16, 3)):
        c.set(x, y, GOLD)
    c.set(14, 3, RED)
    return c


def export_ddbs():
    c = Canvas(SIZE, SIZE, CLEAR)
    body, top = (110, 170, 110, 255), (170, 215, 170, 255)
    c.rect(1, 4, 10, 14, body)
    c.ellipse(5.5, 14, 4.5, 2, body)
    c.ellipse(5.5, 4, 4.5, 2, top)
    c.line(1, 4, 1, 14, INK)
    c.line(9, 4, 9, 14, INK)
    # an arrow out to the right
    c.rect(10, 8, 13, 10, BLUE)
    for i in range(4):
        c.line(13 + i, 5 + i, 13 + i, 12 - i, BLUE)
    return c


def run_process():
    c = Canvas(SIZE, SIZE, CLEAR)
    for x in range(4, 16):
        half = (x - 4) * 5 // 11
        c.line(x, 3 + half, x, 14 - half, GREEN)
    c.line(4, 3, 4, 14, INK)
    c.line(4, 3, 15, 8, INK)
    c.line(4, 14, 15, 9, INK)
    return c


def exit_():
    c = Canvas(SIZE, SIZE, CLEAR)
    c.rect(2, 2, 10, 16, (150, 100, 60, 255))
    c.frame(2, 2, 10, 16, INK)
    c.set(8, 9, GOLD)
    c.rect(10, 8, 13, 10, RED)
    for i in range(4):
        c.line(13 + i, 5 + i, 13 + i, 12 - i, RED)
    return c


def status_bar(process):
    c = Canvas(SIZE, SIZE, CLEAR)
    window(c, 1, 2, 17, 16)
    c.rect(2, 12, 16, 15, FACE)
    c.line(2, 12, 15, 12, SHADOW)
    if process:
        c.rect(3, 13, 10, 14, GREEN)
    else:
        c.line(8, 13, 8, 14, SHADOW)
        c.line(12, 13, 12, 14, SHADOW)
    return c


def toolbars():
    c = Canvas(SIZE, SIZE, CLEAR)
    window(c, 1, 2, 17, 16)
    c.rect(2, 4, 16, 7, FACE)
    for x in (3, 7, 11):
        c.rect(x, 5, x + 3, 6, BLUE)
    return c


def panels():
    c = Canvas(SIZE, SIZE, CLEAR)
    window(c, 1, 2, 17, 16)
    c.rect(2, 4, 7, 15, FACE)
    c.line(7, 4, 7, 14, SHADOW)
    for y in (6, 8, 10):
        c.line(3, y, 5, y, BLUE)
    return c


def customize():
    c = Canvas(SIZE, SIZE, CLEAR)
    for y, knob in ((4, 11), (9, 5), (14, 9)):
        c.line(2, y, 15, y, INK)
        c.rect(knob - 1, y - 2, knob + 2, y + 3, GOLD)
        c.frame(knob - 1, y - 2, knob + 2, y + 3, INK)
    return c


def about():
    c = Canvas(SIZE, SIZE, CLEAR)
    c.ellipse(9, 9, 7.5, 7.5, BLUE)
    c.rect(8, 4, 10, 6, PAPER)
    c.rect(8, 7, 10, 14, PAPER)
    c.rect(7, 7, 8, 8, PAPER)
    c.rect(7, 13, 11, 14, PAPER)
    return c


def arrange(horizontal):
    c = Canvas(SIZE, SIZE, CLEAR)
    if horizontal:
        window(c, 1, 1, 17, 9)
        window(c, 1, 9, 17, 17)
    else:
        window(c, 1, 2, 9, 16)
        window(c, 9, 2, 17, 16)
    return c


def tile_documents(horizontal):
    c = Canvas(SIZE, SIZE, CLEAR)
    c.rect(1, 2, 17, 16, PAPER)
    c.frame(1, 2, 17, 16, INK)
    if horizontal:
        c.line(1, 9, 16, 9, INK)
        for y in (4, 11):
            c.line(3, y, 10, y, SHADOW)
    else:
        c.line(9, 2, 9, 15, INK)
        for x in (3, 11):
            c.line(x, 5, x + 4, 5, SHADOW)
    return c


def cascade():
    c = Canvas(SIZE, SIZE, CLEAR)
    window(c, 1, 1, 11, 10)
    window(c, 4, 4, 14, 13)
    window(c, 7, 7, 17, 16)
    return c


def view_arrow(forward):
    c = Canvas(SIZE, SIZE, CLEAR)
    c.rect(1, 3, 17, 15, PAPER)
    c.frame(1, 3, 17, 15, INK)
    for i in range(4):
        x = 6 + i if forward else 11 - i
        c.line(x, 5 + i, x, 12 - i, GREEN)
    c.rect(4 if forward else 10, 8, 8 if forward else 14, 10, GREEN)
    return c


def servers():
    c = Canvas(SIZE, SIZE, CLEAR)
    for y in (2, 7, 12):
        c.rect(3, y, 15, y + 4, FACE)
        c.frame(3, y, 15, y + 4, INK)
        c.set(12, y + 2, GREEN)
        c.line(5, y + 2, 9, y + 2, SHADOW)
    return c


BUTTONS = {
    "NewWindow": new_window,
    "ExportDDBs": export_ddbs,
    "RunProcess": run_process,
    "Exit": exit_,
    "StatusBar": lambda: status_bar(False),
    "ProcessStatusBar": lambda: status_bar(True),
    "Toolbars": toolbars,
    "Panels": panels,
    "Customize": customize,
    "ArrangeHorizontally": lambda: arrange(True),
    "ArrangeVertically": lambda: arrange(False),
    "TileDocuments": lambda: tile_documents(False),
    "TileHorizontally": lambda: tile_documents(True),
    "Cascade": cascade,
    "NextView": lambda: view_arrow(True),
    "PreviousView": lambda: view_arrow(False),
    "Servers": servers,
    "About": about,
}


def main():
    out = Path("System/files/Buttons")
    out.mkdir(parents=True, exist_ok=True)
    for name, make in BUTTONS.items():
        canvas = make()
        # The transparent colour is read from the bottom-left pixel: it must stay clear.
        assert canvas.px[SIZE - 1][0] == CLEAR, name
        bmp(canvas, out / f"{name}.bmp")


if __name__ == "__main__":
    main()
