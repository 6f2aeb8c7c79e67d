#!/usr/bin/env python3
"""Draws the program's pictures (icons and bitmaps) into app/res.

Run by hand when a picture changes; the results are committed."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, '..', 'app', 'res')


def bmp_rows_32(pixels, w, h):
    """Bottom-up BGRA rows from a top-down list of (r, g, b, a)."""
    out = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = pixels[y * w + x]
            out += bytes((b, g, r, a))
    return bytes(out)


def icon_image(pixels, size):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bmp_rows_32(pixels, size, size)
    mask_row = ((size + 31) // 32) * 4
    and_mask = bytes(mask_row * size)
    return header + xor + and_mask


def write_ico(path, images):
    """images: list of (size, pixels)."""
    count = len(images)
    data = [icon_image(p, s) for s, p in images]
    out = bytearray(struct.pack('<HHH', 0, 1, count))
    offset = 6 + 16 * count
    for (size, _), blob in zip(images, data):
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in data:
        out += blob
    with open(path, 'wb') as f:
        f.write(out)


def glimmer_icon(size):
    """A dark square screen with one bright window in the middle."""
    px = []
    for y in range(size):
        for x in range(size):
            edge = x in (0, size - 1) or y in (0, size - 1)
            inner = size // 4 <= x < size - size // 4 and size // 4 <= y < size - size // 4
            if edge:
                px.append((30, 30, 40, 255))
            elif inner:
                top_bar = y < size // 4 + max(2, size // 10)
                px.append((70, 130, 230, 255) if top_bar else (255, 250, 220, 255))
            else:
                px.append((60, 60, 80, 255))
    return px


def main():
    os.makedirs(RES, exist_ok=True)
    write_ico(os.path.join(RES, 'glimmer.ico'), [(16, glimmer_icon(16)), (32, glimmer_icon(32))])
    return 0


if __name__ == '__main__':
    sys.exit(main())
