#!/usr/bin/env python3
"""Writes the particle sprites to assets/textures/ as RGBA PNG files.

White pictures whose alpha carries the shape, so a material's colour tints them: a soft dot
(smoke, dust, glow) and a small hard-edged spark. Made here from formulas, so running it
again gives the same bytes. Run it from anywhere: python3 scripts/make_sprites.py
"""
import math
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "textures"


def png(width, height, alpha):
    """An RGBA PNG of white pixels with the given alpha (a function of x, y in [0, 1))."""
    rows = b""
    for y in range(height):
        rows += b"\x00"  # no filter
        for x in range(width):
            a = alpha((x + 0.5) / width, (y + 0.5) / height)
            rows += bytes((255, 255, 255, max(0, min(255, int(round(a * 255))))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def radius(x, y):
    return math.hypot(x - 0.5, y - 0.5) * 2


def soft_dot(x, y):
    """Full in the middle, fading smoothly to nothing at the rim."""
    r = radius(x, y)
    return 0.0 if r >= 1 else (1 - r * r) ** 2


def spark(x, y):
    """A bright round core with a thin glow."""
    r = radius(x, y)
    return 1.0 if r < 0.45 else max(0.0, 1 - (r - 0.45) / 0.4) ** 2


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "soft_dot.png").write_bytes(png(64, 64, soft_dot))
    (OUT / "spark.png").write_bytes(png(32, 32, spark))


if __name__ == "__main__":
    main()
