#!/usr/bin/env python3
"""Writes the 8 x 8 glyphs of a PC screen font (a console font in PSF 1 or PSF 2 form, gzipped or
not, with a Unicode table) as a C++ table indexed by code page 437 byte, for the graphics
screen's texts. A character the font lacks gets a blank glyph.

    psf_to_cpp.py FONT.psf.gz OUT.cpp
"""
import gzip
import struct
import sys

# Code page 437's pictures for the bytes 0x00 to 0x1F and 0x7F; the rest is Python's cp437.
LOW_PICTURES = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
DELETE_PICTURE = "⌂"


def read_font(path):
    data = open(path, "rb").read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":  # PSF 1: always 8 pixels wide
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, stride, offset = 8, height, 4
        has_table = bool(mode & 6)
        glyph_end = offset + count * stride
        table, unit, end, start_sequence = data[glyph_end:], 2, 0xFFFF, 0xFFFE
    elif data[:4] == b"\x72\xb5\x4a\x86":  # PSF 2
        _, offset, flags, count, stride, height, width = struct.unpack_from("<7I", data, 4)
        has_table = bool(flags & 1)
        glyph_end = offset + count * stride
        table, unit, end, start_sequence = data[glyph_end:], 1, 0xFF, 0xFE
    else:
        sys.exit(f"{path}: not a PSF console font")
    if width != 8 or height != 8:
        sys.exit(f"{path}: the glyphs are {width} x {height}, not 8 x 8")
    if not has_table:
        sys.exit(f"{path}: the font has no Unicode table")
    glyphs = [data[offset + i * stride: offset + i * stride + 8] for i in range(count)]
    index_of = {}
    glyph, i = 0, 0
    if unit == 2:
        while glyph < count and i + 1 < len(table):
            code = struct.unpack_from("<H", table, i)[0]
            i += 2
            if code == end:
                glyph += 1
            elif code != start_sequence:
                index_of.setdefault(code, glyph)
    else:
        text = table.split(bytes([end]))
        for glyph, entry in enumerate(text[:count]):
            single = entry.split(bytes([start_sequence]))[0]
            for ch in single.decode("utf-8", "replace"):
                index_of.setdefault(ord(ch), glyph)
    return glyphs, index_of


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, target = sys.argv[1], sys.argv[2]
    glyphs, index_of = read_font(source)
    rows = []
    for byte in range(256):
        if byte < 0x20:
            ch = LOW_PICTURES[byte]
        elif byte == 0x7F:
            ch = DELETE_PICTURE
        else:
            ch = bytes([byte]).decode("cp437")
        index = index_of.get(ord(ch))
        bits = glyphs[index] if index is not None and byte != 0 else bytes(8)
        rows.append("    {{" + ", ".join(f"0x{b:02X}" for b in bits) + "}},  // " + f"0x{byte:02X}")
    name = source.rsplit("/", 1)[-1]
    with open(target, "w", encoding="utf-8") as out:
        out.write(f"// Made at build time by scripts/psf_to_cpp.py from {name}.\n")
        out.write('#include "ui/terminal/pc_font.h"\n\nnamespace ui {\n\n')
        out.write("const std::array<std::array<uint8_t, 8>, 256> kPcFont8x8 = {{\n")
        out.write("\n".join(rows))
        out.write("\n}};\n\n}  // namespace ui\n")


if __name__ == "__main__":
    main()
