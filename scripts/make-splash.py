#!/usr/bin/env python3
"""Draws the splash picture, data/Parvane/images/splash.bmp: the name "Parvane" in white block
letters on a blue band below a light strip (the About box writes the version over the strip),
with a small butterfly beside it. Writes an uncompressed 4-bit BMP; run it again after a change:
    scripts/make-splash.py [output.bmp]
"""
import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 360, 220
STRIP = 56  # height of the light strip at the top

PALETTE = [
    (248, 244, 230),  # 0 cream strip
    (255, 255, 255),  # 1 letters
    (230, 140, 40),   # 2 orange wings
    (240, 200, 70),   # 3 gold wings
    (40, 30, 20),     # 4 butterfly body
] + [(20 + 10 * i, 40 + 14 * i, 100 + 14 * i) for i in range(11)]  # 5..15 blue band, dark to light

FONT = {  # 5 x 7 block letters
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
}


def draw():
    pixels = [[0] * WIDTH for _ in range(HEIGHT)]
    band = HEIGHT - STRIP
    for y in range(STRIP, HEIGHT):
        shade = 5 + (y - STRIP) * 11 // band
        pixels[y] = [shade] * WIDTH

    # The name, each font pixel a 6 x 6 square, centred in the band.
    scale, advance = 6, 36
    text = "Parvane"
    left = (WIDTH - (len(text) * advance - scale)) // 2
    top = STRIP + (band - 7 * scale) // 2
    for i, letter in enumerate(text):
        for row, bits in enumerate(FONT[letter]):
            for col, bit in enumerate(bits):
                if bit != "#":
                    continue
                for y in range(top + row * scale, top + (row + 1) * scale):
                    for x in range(left + i * advance + col * scale,
                                   left + i * advance + (col + 1) * scale):
                        pixels[y][x] = 1

    # A butterfly on the strip: two pairs of round wings and a body.
    def disc(cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    pixels[y][x] = colour

    cx, cy = 60, 28
    for dx in (-11, 11):
        disc(cx + dx, cy - 7, 11, 2)
        disc(cx + dx, cy + 10, 8, 3)
    for y in range(cy - 14, cy + 18):
        for x in range(cx - 1, cx + 2):
            pixels[y][x] = 4
    return pixels


def bmp(pixels):
    row_size = (WIDTH * 4 + 31) // 32 * 4
    offset = 14 + 40 + 4 * len(PALETTE)
    data = bytearray()
    for row in reversed(pixels):  # bottom-up
        packed = bytearray((row[x] << 4) | row[x + 1] for x in range(0, WIDTH, 2))
        data += packed + bytes(row_size - len(packed))
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(data), 2835, 2835,
                       len(PALETTE), 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + info + palette + bytes(data)


if __name__ == "__main__":
    default = Path(__file__).resolve().parent.parent / "data/Parvane/images/splash.bmp"
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(bmp(draw()))
