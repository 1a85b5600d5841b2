"""The site entry page drawn in varnex's main window: it fills the page area
and lays itself out for that size (the recent folders as tall as their rows
where the page has room, Browse below them), and the controls the module
hands to the host are drawn as the host draws them: the title large, in its
colour, after its icon; each folder row a name over its address, two lines,
with no scroll bar while every row fits. The console transcript of the page
is the one the console shows."""

import json
import re
import struct
import time
import unittest
import zlib

from test_browse_save_as import DEMO_DOCS, RECORDS, REPORT
from test_windows import WindowsTest

SITE_PAGE = 1062
TEMPLATE_CLIENT = [625, 611]  # 357 x 326 dialog units
TITLE_COLOUR = (51, 84, 137)


def read_png(path):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG, as
    Qt writes its pictures."""
    with open(path, "rb") as png:
        data = png.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, step)])
        previous = line
    return width, height, rows


def text_bands(picture, rect):
    """The runs of pixel rows inside `rect` that hold dark (text) pixels."""
    _, _, rows = picture
    left, top, width, height = rect
    bands, inside = 0, False
    for y in range(top, top + height):
        dark = any(sum(rows[y][x]) < 3 * 160 for x in range(left, left + width))
        if dark and not inside:
            bands += 1
        inside = dark
    return bands


class WindowSitePageTest(WindowsTest):
    def prepare_site(self):
        """A site added from the Open page and a document of another of its
        libraries opened once: three recent folders."""
        add = ["filepage open SharePoint", "set 1036 " + self.emulator.url(DEMO_DOCS), "click 1", "cancel"]
        self.assertEqual(self.varnex.run(add).returncode, 0)
        time.sleep(1.1)  # the recent folders are ordered by the second they were used in
        self.varnex.run(["click 1"], url=self.emulator.url(RECORDS + "/Datasheet.pdf"))

    # Each row: with or without an active document (the current folder's
    # list is shown, or hidden and the recent folders move up).
    CASES = [("no document", None, 3, [1078, 1076]),
             ("a document open", REPORT, 3, [1077, 1081, 1078, 1076])]

    def test_page_fills_the_area_and_draws_the_host_controls(self):
        for name, opened, recent_rows, shown in self.CASES:
            with self.subTest(name):
                self.reset()
                self.prepare_site()
                before = ["click 1"] if opened else []
                script = before + ["filepage open", "2", "cancel"]
                url = self.emulator.url(opened) if opened else None
                console = self.varnex.run(script, url=url, ui="console")
                folder = self.pictures("site-page-" + name.replace(" ", "-"))
                transcript = self.varnex.run(script, url=url, ui="window",
                                             extra_args=["--screenshots", str(folder)])
                self.assertEqual(transcript.returncode, 0, transcript)
                self.assertEqual(transcript.dialog_block(SITE_PAGE), console.dialog_block(SITE_PAGE))
                rows = [line for line in transcript.dialog_block(SITE_PAGE) if re.match(r'^\d+ "', line)]
                self.assertEqual(len(rows), recent_rows + (1 if opened else 0), transcript)

                page = json.loads((folder / ("%d.json" % SITE_PAGE)).read_text())
                controls = {c["id"]: c for c in page["controls"]}
                self.assertEqual([c["id"] for c in page["controls"] if c["visible"]], [1053, 1018] + shown)
                # Laid out for the main window's page area, not the template's size.
                self.assertGreater(page["client"][2], TEMPLATE_CLIENT[0], page)
                self.assertNotEqual(page["client"][2:], TEMPLATE_CLIENT)
                one_row = controls[1081]["view"][3]
                recent, browse = controls[1076]["widget"], controls[1053]["widget"]
                self.assertEqual(recent[3], recent_rows * one_row, page)
                self.assertEqual(browse[1], recent[1] + recent[3] + 10, page)
                self.assertEqual(browse[2:], [80, 80])

                picture = read_png(folder / ("%d.png" % SITE_PAGE))
                self.assertEqual(list(picture[:2]), page["client"][2:])
                _, _, pixels = picture
                # Two lines a row, inside the rows' height; no scroll bar
                # down the list's right edge.
                self.assertEqual(text_bands(picture, [recent[0] + 30, recent[1], recent[2] - 60, recent[3]]),
                                 2 * recent_rows)
                edge = [pixels[y][x] for y in range(recent[1], recent[1] + recent[3])
                        for x in range(recent[0] + recent[2] - 16, recent[0] + recent[2])]
                self.assertTrue(all(min(p) > 200 for p in edge), "a scroll bar beside the rows")
                # The title: in its colour, large, after its icon.
                left, top, width, height = controls[1018]["widget"]
                coloured = [y for y in range(top, top + height) if any(
                    all(abs(a - b) <= 24 for a, b in zip(pixels[y][x], TITLE_COLOUR))
                    for x in range(left + 32, left + width))]
                self.assertTrue(coloured, "the title is not in its colour")
                self.assertGreaterEqual(coloured[-1] - coloured[0] + 1, 18, "the title is not large")
                icon = {pixels[y][x] for y in range(top, top + height) for x in range(left, left + 32)}
                self.assertTrue(any(max(c) - min(c) > 60 for c in icon), "no icon before the title")

if __name__ == "__main__":
    unittest.main()
