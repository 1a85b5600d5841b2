#!/usr/bin/env python3
"""Draws the module's PNG images and icons into this folder.

Run it by hand after changing a drawing; the build embeds the committed
PNG files and never runs this script. Python 3 standard library only.

Shapes are given in a 0..1 square and rasterised with 4 x 4 supersampling,
so the same drawing serves the 16, 24 and 32 pixel sizes.
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4

BLUE = (0x03, 0x64, 0xB8, 255)
DARK_BLUE = (0x00, 0x3E, 0x7E, 255)
TEAL = (0x03, 0x87, 0x87, 255)
GREEN = (0x2E, 0x9E, 0x44, 255)
RED = (0xD1, 0x34, 0x38, 255)
ORANGE = (0xE8, 0x8A, 0x1A, 255)
WHITE = (255, 255, 255, 255)
PAPER = (0xFA, 0xFA, 0xFA, 255)
OUTLINE = (0x60, 0x60, 0x60, 255)
TEXT_LINE = (0x9A, 0x9A, 0x9A, 255)
FOLDER = (0xF2, 0xC1, 0x4E, 255)
FOLDER_DARK = (0xC8, 0x95, 0x2A, 255)
FOLDER_BACK = (0xE0, 0xA8, 0x38, 255)
GLASS = (0xBF, 0xDF, 0xF5, 255)


# --- shapes: each is a function (x, y) -> bool in the unit square ---------

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_outer, r_inner, start_deg=0.0, end_deg=360.0):
    """Annulus, optionally limited to angles start..end (0 = east, counter-clockwise)."""
    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not r_inner * r_inner <= d2 <= r_outer * r_outer:
            return False
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360.0
        if start_deg <= end_deg:
            return start_deg <= angle <= end_deg
        return angle >= start_deg or angle <= end_deg
    return inside


def ellipse_ring(cx, cy, rx, ry, width):
    def inside(x, y):
        outer = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
        irx, iry = rx - width, ry - width
        if irx <= 0 or iry <= 0:
            return outer
        return outer and ((x - cx) / irx) ** 2 + ((y - cy) / iry) ** 2 > 1.0
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        count = len(points)
        for i in range(count):
            xa, ya = points[i]
            xb, yb = points[(i + 1) % count]
            if (ya > y) != (yb > y):
                if x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                    result = not result
        return result
    return inside


def stroke(points, width):
    """A polyline of the given width with round joins and ends."""
    half = width / 2.0

    def near(x, y):
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            dx, dy = xb - xa, yb - ya
            length2 = dx * dx + dy * dy
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / length2))
            px, py = xa + t * dx, ya + t * dy
            if (x - px) ** 2 + (y - py) ** 2 <= half * half:
                return True
        return False
    return near


def clipped(shape, clip):
    return lambda x, y: shape(x, y) and clip(x, y)


def translated(shape, dx, dy, scale=1.0):
    return lambda x, y: shape((x - dx) / scale, (y - dy) / scale)


# --- building blocks ------------------------------------------------------

def document(x0=0.18, y0=0.06, x1=0.74, y1=0.94, lines=True):
    fold = (x1 - x0) * 0.32
    border = 0.06
    outer = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    inner = [(x0 + border, y0 + border), (x1 - fold - border * 0.4, y0 + border),
             (x1 - border, y0 + fold + border * 0.4), (x1 - border, y1 - border),
             (x0 + border, y1 - border)]
    layers = [(polygon(outer), OUTLINE), (polygon(inner), PAPER),
              (polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]), OUTLINE)]
    if lines:
        step = (y1 - y0) * 0.14
        y = y0 + fold + step
        while y < y1 - step:
            layers.append((rect(x0 + 0.14 * (x1 - x0), y, x1 - 0.16 * (x1 - x0), y + step * 0.35),
                           TEXT_LINE))
            y += step
    return layers


def folder(x0=0.06, y0=0.2, x1=0.94, y1=0.86, front=FOLDER):
    tab_w = (x1 - x0) * 0.4
    tab_h = (y1 - y0) * 0.16
    return [
        (polygon([(x0, y0 + tab_h), (x0, y0), (x0 + tab_w * 0.8, y0),
                  (x0 + tab_w, y0 + tab_h)]), FOLDER_DARK),
        (rect(x0, y0 + tab_h * 0.9, x1, y1), FOLDER_DARK),
        (rect(x0 + 0.04, y0 + tab_h + 0.06, x1 - 0.04, y1 - 0.04), front),
    ]


def badge(cx, cy, r, colour):
    return [(circle(cx, cy, r + 0.05), WHITE), (circle(cx, cy, r), colour)]


def check_mark(cx, cy, size, width, colour=WHITE):
    return [(stroke([(cx - size * 0.55, cy), (cx - size * 0.15, cy + size * 0.4),
                     (cx + size * 0.6, cy - size * 0.45)], width), colour)]


def cross(cx, cy, size, width, colour=WHITE):
    return [(stroke([(cx - size / 2, cy - size / 2), (cx + size / 2, cy + size / 2)], width), colour),
            (stroke([(cx - size / 2, cy + size / 2), (cx + size / 2, cy - size / 2)], width), colour)]


def arrow(x0, y0, x1, y1, width, head, colour):
    """Straight arrow from (x0, y0) to the tip (x1, y1)."""
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    bx, by = x1 - ux * head, y1 - uy * head
    px, py = -uy, ux
    return [(stroke([(x0, y0), (bx, by)], width), colour),
            (polygon([(x1 + ux * 0.02, y1 + uy * 0.02), (bx + px * head * 0.75, by + py * head * 0.75),
                      (bx - px * head * 0.75, by - py * head * 0.75)]), colour)]


def globe(cx, cy, r, colour=BLUE):
    line = r * 0.14
    inside = circle(cx, cy, r - line * 0.5)
    return [
        (circle(cx, cy, r), colour),
        (clipped(ellipse_ring(cx, cy, r * 0.42, r, line), inside), WHITE),
        (clipped(rect(cx - r, cy - line / 2, cx + r, cy + line / 2), inside), WHITE),
        (clipped(rect(cx - line / 2, cy - r, cx + line / 2, cy + r), inside), WHITE),
        (clipped(ellipse_ring(cx, cy - r * 1.05, r * 1.2, r * 0.75, line), inside), WHITE),
        (clipped(ellipse_ring(cx, cy + r * 1.05, r * 1.2, r * 0.75, line), inside), WHITE),
    ]


def magnifier(cx, cy, r):
    return [(circle(cx, cy, r), GLASS), (ring(cx, cy, r, r * 0.7), DARK_BLUE),
            (stroke([(cx + r * 0.7, cy + r * 0.7), (cx + r * 1.7, cy + r * 1.7)], r * 0.45), DARK_BLUE)]


def pencil(x0, y0, x1, y1, width):
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    tip_x, tip_y = x1 - ux * width * 1.2, y1 - uy * width * 1.2
    px, py = -uy * width / 2, ux * width / 2
    return [(polygon([(x0 + px, y0 + py), (tip_x + px, tip_y + py), (tip_x - px, tip_y - py),
                      (x0 - px, y0 - py)]), ORANGE),
            (polygon([(tip_x + px, tip_y + py), (x1, y1), (tip_x - px, tip_y - py)]), OUTLINE)]


# --- the drawings ---------------------------------------------------------

def check_in():
    return document(0.1, 0.04, 0.66, 0.9) + badge(0.7, 0.7, 0.24, GREEN) + check_mark(0.7, 0.7, 0.24, 0.08)


def check_out():
    return (document(0.1, 0.04, 0.66, 0.9) + badge(0.7, 0.7, 0.24, BLUE)
            + arrow(0.6, 0.8, 0.82, 0.58, 0.08, 0.13, WHITE))


def discard_check_out():
    return document(0.1, 0.04, 0.66, 0.9) + badge(0.7, 0.7, 0.24, RED) + cross(0.7, 0.7, 0.2, 0.08)


def document_properties():
    return document(0.1, 0.04, 0.7, 0.92) + pencil(0.9, 0.34, 0.5, 0.9, 0.14)


def toolbar_button():
    return document(0.1, 0.04, 0.66, 0.9) + [(circle(0.7, 0.7, 0.3), WHITE)] + globe(0.7, 0.7, 0.26, TEAL)


def site_entry():
    return globe(0.5, 0.5, 0.44, TEAL)


def browse_button():
    return folder(0.04, 0.14, 0.86, 0.8) + magnifier(0.62, 0.56, 0.17)


def recent_group(accent):
    return document(0.12, 0.04, 0.7, 0.92) + [(circle(0.72, 0.72, 0.27), WHITE)] + globe(0.72, 0.72, 0.23, accent)


def question_sign():
    return [
        (circle(0.5, 0.5, 0.46), BLUE),
        (ring(0.5, 0.38, 0.2, 0.09, 300.0, 200.0), WHITE),
        (stroke([(0.6, 0.49), (0.5, 0.56), (0.5, 0.62)], 0.11), WHITE),
        (circle(0.5, 0.77, 0.065), WHITE),
    ]


def information_sign():
    return [
        (circle(0.5, 0.5, 0.46), BLUE),
        (circle(0.5, 0.27, 0.07), WHITE),
        (rect(0.44, 0.4, 0.56, 0.76), WHITE),
        (rect(0.38, 0.4, 0.56, 0.46), WHITE),
        (rect(0.38, 0.72, 0.62, 0.78), WHITE),
    ]


def parent_folder_arrow():
    return arrow(0.5, 0.9, 0.5, 0.08, 0.2, 0.4, GREEN)


def add_service():
    return globe(0.44, 0.44, 0.4, TEAL) + badge(0.74, 0.74, 0.2, GREEN) + [
        (rect(0.65, 0.715, 0.83, 0.765), WHITE), (rect(0.715, 0.65, 0.765, 0.83), WHITE)]


def folder_stack():
    return folder(0.22, 0.06, 0.96, 0.62, FOLDER_BACK) + folder(0.04, 0.34, 0.8, 0.94)


def folder_with_document():
    return (folder(0.04, 0.24, 0.96, 0.94, FOLDER_BACK)
            + document(0.3, 0.06, 0.72, 0.7, lines=False)
            + [(rect(0.08, 0.5, 0.92, 0.9), FOLDER)])


def document_with_tick():
    return document(0.16, 0.04, 0.84, 0.96, lines=False) + check_mark(0.5, 0.6, 0.44, 0.14, GREEN)


IMAGES = [
    ("png_1035", 24, toolbar_button),
    ("png_1037", 16, check_in), ("png_1038", 32, check_in),
    ("png_1039", 16, check_out), ("png_1040", 32, check_out),
    ("png_1041", 16, discard_check_out), ("png_1042", 32, discard_check_out),
    ("png_1043", 16, document_properties), ("png_1044", 32, document_properties),
    ("png_1064", 32, browse_button),
    ("png_1065", 32, site_entry),
    ("png_1079", 16, lambda: folder()),
    ("png_1082", 32, lambda: recent_group(BLUE)),
    ("png_1083", 32, lambda: recent_group(RED)),
    ("icon_1009", 32, question_sign),
    ("icon_1022", 32, information_sign),
    ("icon_1075", 16, parent_folder_arrow),
    ("icon_1076", 32, add_service),
    ("icon_1088", 16, folder_stack),
    ("icon_1089", 16, folder_with_document),
    ("icon_1090", 16, document_with_tick),
]


# --- rasterising and PNG writing -----------------------------------------

def blend(dst, colour, coverage):
    alpha = colour[3] / 255.0 * coverage
    if alpha <= 0.0:
        return dst
    out_a = alpha + dst[3] * (1.0 - alpha)
    if out_a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    channels = tuple((colour[i] * alpha + dst[i] * dst[3] * (1.0 - alpha)) / out_a for i in range(3))
    return channels + (out_a,)


def render(layers, size):
    pixels = []
    offsets = [(i + 0.5) / SAMPLES for i in range(SAMPLES)]
    for py in range(size):
        row = []
        for px in range(size):
            value = (0.0, 0.0, 0.0, 0.0)
            for shape, colour in layers:
                hits = sum(1 for oy in offsets for ox in offsets
                           if shape((px + ox) / size, (py + oy) / size))
                value = blend(value, colour, hits / (SAMPLES * SAMPLES))
            row.append(value)
        pixels.append(row)
    return pixels


def png_bytes(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type: none
        for r, g, b, a in row:
            raw += bytes((round(r), round(g), round(b), round(a * 255.0)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    folder_path = os.path.dirname(os.path.abspath(__file__))
    for name, size, drawing in IMAGES:
        path = os.path.join(folder_path, name + ".png")
        with open(path, "wb") as out:
            out.write(png_bytes(render(drawing(), size)))
        print(f"{path}: {size} x {size}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
