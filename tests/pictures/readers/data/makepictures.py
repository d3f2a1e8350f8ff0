#!/usr/bin/env python3
"""Writes the BMP and PNG test pictures of tst_picturereaders beside this script, each with the
pixels it must be drawn with as name.pam (8-bit RGBA). A picture without a .pam is refused.

Run it again after changing a picture: python3 makepictures.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def write_pam(name, rows, maxval=255):
    """rows: top to bottom, each a list of (r, g, b, a) up to maxval (255 or 65535)."""
    height, width = len(rows), len(rows[0])
    header = ('P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL %d\nTUPLTYPE RGB_ALPHA\nENDHDR\n'
              % (width, height, maxval)).encode()
    sample = '>4H' if maxval > 255 else '4B'
    write(name, header + b''.join(struct.pack(sample, *p) for row in rows for p in row))


# ---------------------------------------------------------------- BMP

W, H = 29, 17  # an odd width: every row needs padding


def widen(value, bits):
    """A channel of `bits` bits as 8 bits, its bits repeated: a full channel gives 255."""
    if bits == 0:
        return 0
    if bits >= 8:
        return value >> (bits - 8)
    out, filled = value, bits
    while filled < 8:
        out = (out << bits) | value
        filled += bits
    return out >> (filled - 8)


def mask_bits(mask):
    if mask == 0:
        return 0, 0
    shift = (mask & -mask).bit_length() - 1
    return shift, bin(mask).count('1')


def info_header(size, width, height, bits, compression, colours=0, masks=()):
    head = struct.pack('<IiiHHIIiiII', size, width, height, 1, bits, compression, 0,
                       2835, 2835, colours, 0)
    head += b''.join(struct.pack('<I', m) for m in masks)
    head = head[:size].ljust(size, b'\0')
    if size >= 108:  # colour space type of a V4/V5 header: sRGB
        head = head[:56] + b'BGRs' + head[60:]
    return head


def bmp_file(header, tables, pixels, offset=None):
    if offset is None:
        offset = 14 + len(header) + len(tables)
    size = offset + len(pixels)
    return b'BM' + struct.pack('<IHHI', size, 0, 0, offset) + header + tables + pixels


def pad(row):
    return row + b'\0' * (-len(row) % 4)


def masked(name, bits, masks, size=124, compression=3, after=()):
    """A direct-colour picture whose channels take every value of their masks."""
    r, g, b, a = masks
    rows, expected = [], []
    for y in range(H):
        row, out = b'', []
        for x in range(W):
            pixel, colour = 0, []
            for c, mask in enumerate(masks):
                shift, n = mask_bits(mask)
                if n == 0:
                    colour.append(255 if c == 3 else 0)
                    continue
                top = (1 << n) - 1
                # corners full and empty, the rest spread over the channel's range
                v = top if x == W - 1 else 0 if x == 0 else (x * 37 + y * 101 + c * 53) * 2654435761 % (top + 1)
                pixel |= v << shift
                colour.append(widen(v, n))
            row += struct.pack('<H' if bits == 16 else '<I', pixel)
            out.append(tuple(colour))
        rows.append(pad(row))
        expected.append(out)
    header = info_header(size, W, H, bits, compression, masks=masks if size > 40 else ())
    tables = b''.join(struct.pack('<I', m) for m in after)
    write(name + '.bmp', bmp_file(header, tables, b''.join(reversed(rows))))
    write_pam(name + '.pam', expected)


PALETTE = [(250, 235, 215), (255, 255, 255), (200, 30, 40), (30, 160, 60), (40, 60, 200), (250, 200, 0),
           (120, 0, 120), (0, 140, 140), (90, 90, 90), (255, 128, 0), (128, 64, 0), (0, 0, 128),
           (255, 0, 255), (170, 170, 170), (60, 200, 255), (255, 190, 190)]
FIRST = PALETTE[0] + (255,)


def palette_bytes(colours, entry=4):
    return b''.join(bytes((b, g, r)) + b'\0' * (entry - 3) for r, g, b in colours)


def index_at(x, y, count):
    return (x * 3 + y * 5 + x * y) % count


def packed_row(indices, bits):
    out, acc, filled = b'', 0, 0
    for i in indices:
        acc = (acc << bits) | i
        filled += bits
        if filled == 8:
            out += bytes([acc])
            acc, filled = 0, 0
    if filled:
        out += bytes([acc << (8 - filled)])
    return pad(out)


def indexed(name, bits, size=40, entry=4, colours=None, top_down=False, cut=None):
    count = min(1 << bits, len(PALETTE)) if colours is None else colours
    table = PALETTE[:count]
    rows = [[index_at(x, y, count) for x in range(W)] for y in range(H)]
    data = b''.join(packed_row(r, bits) for r in (rows if top_down else reversed(rows)))
    if size == 12:
        header = struct.pack('<IHHHH', 12, W, H, 1, bits)
    else:
        header = info_header(size, W, -H if top_down else H, bits, 0, colours=count)
    if size < 40:  # an OS/2 header states no colour count: the table is full
        table = table + [(7, 7, 7)] * ((1 << bits) - count)
    data_at = 14 + len(header) + len(table) * entry
    expected = [[table[i] + (255,) for i in r] for r in rows]
    if cut is not None:  # the file ends after `cut` whole stored rows and half of the next
        stride = len(packed_row(rows[0], bits))
        data = data[:cut * stride + stride // 2]
        given = (stride // 2) * 8 // bits
        for fy in range(cut, H):
            y = fy if top_down else H - 1 - fy
            start = given if fy == cut else 0
            for x in range(start, W):
                expected[y][x] = FIRST
    write(name + '.bmp', bmp_file(header, palette_bytes(table, entry), data, data_at))
    write_pam(name + '.pam', expected)


def run_lengths(name, bits, program, height=H):
    """program: (kind, ...) steps; expected is worked out by drawing them, clipped, over the
    first colour."""
    grid = [[FIRST for _ in range(W)] for _ in range(height)]
    data, x, row = b'', 0, 0

    def put(i):
        nonlocal x
        if x < W and row < height:
            grid[height - 1 - row][x] = PALETTE[i] + (255,)
        x += 1

    for step in program:
        kind = step[0]
        if kind == 'run':  # count pixels alternating between two indices (RLE4) or one (RLE8)
            _, count, a, b = step
            data += bytes([count, (a << 4 | b) if bits == 4 else a])
            for k in range(count):
                put(a if bits == 8 or k % 2 == 0 else b)
        elif kind == 'raw':
            _, indices = step
            if bits == 4:
                body = bytes(((indices[k] << 4) | (indices[k + 1] if k + 1 < len(indices) else 0))
                             for k in range(0, len(indices), 2))
            else:
                body = bytes(indices)
            data += bytes([0, len(indices)]) + body + b'\0' * (len(body) % 2)
            for i in indices:
                put(i)
        elif kind == 'eol':
            data += b'\0\0'
            x, row = 0, row + 1
        elif kind == 'delta':
            _, dx, dy = step
            data += bytes([0, 2, dx, dy])
            x, row = x + dx, row + dy
        elif kind == 'eof':
            data += b'\0\1'
        elif kind == 'cut':  # the data ends here, in the middle of a two-byte code
            data += bytes([5])
    header = info_header(40, W, height, bits, 1 if bits == 8 else 2, colours=16)
    write(name + '.bmp', bmp_file(header, palette_bytes(PALETTE), data))
    write_pam(name + '.pam', grid)


def bmp_pictures():
    # Colour masks beyond 5-5-5, 5-6-5 and 8-8-8, in the three places a file may state them.
    masked('rgb16-231', 16, (0x0030, 0x000e, 0x0001, 0), size=40, after=(0x0030, 0x000e, 0x0001))
    masked('rgb16-3103', 16, (0xe000, 0x1ff8, 0x0007, 0), size=40, after=(0xe000, 0x1ff8, 0x0007))
    masked('rgb32-111110', 32, (0xffe00000, 0x001ffc00, 0x000003ff, 0), size=56)
    masked('rgb32-7187', 32, (0xfe000000, 0x01ffff80, 0x0000007f, 0), size=108)
    masked('rgba16-1924', 16, (0x8000, 0x7fc0, 0x0030, 0x000f))
    masked('rgba16-5551', 16, (0x7c00, 0x03e0, 0x001f, 0x8000))
    masked('rgba16-4444', 16, (0x0f00, 0x00f0, 0x000f, 0xf000), size=108)
    masked('rgba32-1010102', 32, (0x3ff00000, 0x000ffc00, 0x000003ff, 0xc0000000))
    masked('rgba32-alphabitfields', 32, (0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000), size=40,
           compression=6, after=(0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000))
    # The common masks, drawn right before as now.
    masked('rgb16-565', 16, (0xf800, 0x07e0, 0x001f, 0), size=40, after=(0xf800, 0x07e0, 0x001f))
    masked('rgb16-555', 16, (0x7c00, 0x03e0, 0x001f, 0), size=40, compression=0)
    masked('rgb32-888', 32, (0xff0000, 0x00ff00, 0x0000ff, 0), size=40, compression=0)

    indexed('pal1', 1)
    indexed('pal4', 4)
    indexed('pal8', 8)
    indexed('pal8-topdown', 8, top_down=True)
    indexed('pal8-os2', 8, size=12, entry=3)
    # An OS/2 header of 16 bytes, its colour table of four-byte entries right after it.
    indexed('pal8-os2-short', 8, size=16)

    # Run lengths that skip pixels: with a move, at the end of a row and at the end of the data.
    skips = [('run', 10, 2, 3), ('delta', 5, 1), ('raw', [4, 5, 6, 7, 8]), ('eol',),
             ('run', 29, 9, 10), ('eol',), ('delta', 3, 4), ('run', 7, 11, 12), ('eol',),
             ('raw', [1, 2, 3]), ('eof',)]
    run_lengths('pal8-rle-skip', 8, skips)
    run_lengths('pal4-rle-skip', 4, skips)

    # Damaged files: runs beyond the row and beyond the picture, data that ends early, a file
    # shorter than its header says, colours beyond the table.
    overrun = [('run', 200, 5, 6), ('raw', list(range(16)) * 3), ('eol',)]
    overrun += [('run', 40, 2, 3), ('eol',)] * (H + 5) + [('eof',)]
    run_lengths('pal8-rle-overrun', 8, overrun)
    run_lengths('pal4-rle-overrun', 4, overrun)
    run_lengths('pal8-rle-cut', 8, [('run', 29, 4, 4), ('eol',), ('run', 12, 5, 5), ('cut',)])
    indexed('pal8-cut', 8, cut=6)
    indexed('pal4-cut', 4, cut=0, top_down=True)

    rows = [[(x * 9 % 256, y * 15 % 256, (x + y) * 5 % 256) for x in range(W)] for y in range(H)]
    data = b''.join(pad(b''.join(bytes((b, g, r)) for r, g, b in row)) for row in reversed(rows))
    stride = len(data) // H
    kept = 5 * stride + 31  # five rows, ten pixels of the sixth and one byte of the eleventh
    write('rgb24-cut.bmp', bmp_file(info_header(40, W, H, 24, 0), b'', data[:kept]))
    expected = [[p + (255,) for p in row] for row in rows]
    for fy in range(5, H):
        for x in range(10 if fy == 5 else 0, W):
            expected[H - 1 - fy][x] = (0, 0, 0, 255)
    write_pam('rgb24-cut.pam', expected)

    table = PALETTE[:5]
    indices = [[(x + y) % 16 for x in range(W)] for y in range(H)]
    data = b''.join(packed_row(r, 4) for r in reversed(indices))
    header = info_header(40, W, H, 4, 0, colours=5)
    write('pal4-badindex.bmp', bmp_file(header, palette_bytes(table), data))
    write_pam('pal4-badindex.pam', [[(table[i] if i < 5 else PALETTE[0]) + (255,) for i in r]
                                    for r in indices])

    # Kinds the program refuses: embedded JPEG, 64 bits a pixel, two planes, a cut header.
    write('refused-jpeg.bmp', bmp_file(info_header(40, W, H, 24, 4), b'', b'\xff\xd8\xff' * 40))
    write('refused-64bit.bmp', bmp_file(info_header(124, W, H, 64, 0), b'', b'\0' * W * H * 8))
    planes = bytearray(info_header(40, W, H, 24, 0))
    planes[12] = 2
    write('refused-planes.bmp', bmp_file(bytes(planes), b'', b'\0' * 4 * W * H))
    write('refused-header.bmp', bmp_file(info_header(124, W, H, 24, 0), b'', b'')[:60])


# ---------------------------------------------------------------- PNG

PW = PH = 32


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def png_file(width, height, depth, colour_type, raw_rows, extra=b'', interlaced=False):
    header = struct.pack('>IIBBBBB', width, height, depth, colour_type, 0, 0, 1 if interlaced else 0)
    if interlaced:
        data = b''
        for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4),
                               (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
            for y in range(y0, height, dy):
                data += b'\0' + b''.join(raw_rows[y][x] for x in range(x0, width, dx))
    else:
        data = b''.join(b'\0' + b''.join(row) for row in raw_rows)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + extra
            + chunk(b'IDAT', zlib.compress(data)) + chunk(b'IEND', b''))


def sample16(x, y, c):
    return ((x * 2039 + y * 1531 + c * 7919) * 40503) % 65536


def rgb16(name, key=None, alpha=False):
    """16-bit colour; with a key, some pixels are the key and some differ from it only in the
    low byte of one sample, which must stay opaque."""
    raw, expected = [], []
    for y in range(PH):
        row, out = [], []
        for x in range(PW):
            s = [sample16(x, y, c) for c in range(3)]
            if key and (x + y) % 5 == 0:
                s = list(key)
            elif key and (x + y) % 5 == 1:
                s = list(key)
                s[(x + y) % 3] ^= 0x0001
            a = sample16(y, x, 3) if alpha else 65535
            row.append(struct.pack('>4H' if alpha else '>3H', *(s + [a] if alpha else s)))
            transparent = key is not None and tuple(s) == tuple(key)
            out.append(tuple(s) + (0 if transparent else a,))
        raw.append(row)
        expected.append(out)
    extra = chunk(b'tRNS', struct.pack('>3H', *key)) if key else b''
    write(name + '.png', png_file(PW, PH, 16, 6 if alpha else 2, raw, extra))
    write_pam(name + '.pam', expected, 65535)


def rgb8(name, key=None, interlaced=False):
    raw, expected = [], []
    for y in range(PH):
        row, out = [], []
        for x in range(PW):
            s = [x * 8 % 256, y * 8 % 256, x * y % 256]
            if key and (x * y) % 7 == 0:
                s = list(key)
            row.append(bytes(s))
            out.append(tuple(s) + (0 if key and tuple(s) == tuple(key) else 255,))
        raw.append(row)
        expected.append(out)
    extra = chunk(b'tRNS', struct.pack('>3H', *key)) if key else b''
    write(name + '.png', png_file(PW, PH, 8, 2, raw, extra, interlaced))
    write_pam(name + '.pam', expected)


def grey(name, depth, key=None):
    top = (1 << depth) - 1
    raw, expected = [], []
    for y in range(PH):
        values = [(x * 3 + y * 7) % (top + 1) for x in range(PW)]
        if depth == 16:
            values = [v * 2053 % 65536 for v in values]
            row = [struct.pack('>H', v) for v in values]
            eight = values
        else:
            acc = 0
            packed = b''
            for k, v in enumerate(values):
                acc = (acc << depth) | v
                if (k + 1) * depth % 8 == 0:
                    packed += bytes([acc])
                    acc = 0
            row = [packed]
            eight = [v * 255 // top for v in values]
        raw.append(row)
        opaque = 65535 if depth == 16 else 255
        expected.append([(e, e, e, 0 if key is not None and v == key else opaque)
                         for v, e in zip(values, eight)])
    extra = chunk(b'tRNS', struct.pack('>H', key)) if key is not None else b''
    write(name + '.png', png_file(PW, PH, depth, 0, raw, extra))
    write_pam(name + '.pam', expected, 65535 if depth == 16 else 255)


def palette_png(name):
    alphas = bytes([0, 128, 255, 64])
    raw, expected = [], []
    for y in range(PH):
        indices = [index_at(x, y, 16) for x in range(PW)]
        raw.append([bytes(indices)])
        expected.append([PALETTE[i] + (alphas[i] if i < len(alphas) else 255,) for i in indices])
    extra = chunk(b'PLTE', b''.join(bytes(c) for c in PALETTE)) + chunk(b'tRNS', alphas)
    write(name + '.png', png_file(PW, PH, 8, 3, raw, extra))
    write_pam(name + '.pam', expected)


def png_pictures():
    rgb16('rgb16-trns', key=(sample16(3, 4, 0), 0x8000, 0x1234))
    rgb16('rgb16')
    rgb16('rgba16', alpha=True)
    rgb8('rgb8-trns', key=(10, 200, 30))
    rgb8('rgb8-interlaced', interlaced=True)
    grey('grey16-trns', 16, key=(3 * 3 + 4 * 7) % 65536 * 2053 % 65536)
    grey('grey2', 2)
    palette_png('pal8-trns')
    whole = open(os.path.join(HERE, 'rgb8-interlaced.png'), 'rb').read()
    write('refused-cut.png', whole[:len(whole) // 2])


if __name__ == '__main__':
    bmp_pictures()
    png_pictures()
