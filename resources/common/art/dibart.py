"""Flat-colour pictures for the resource libraries.

A small RGB canvas with rectangle and polygon fills, bevelled button faces,
seven-segment digits and a few glyphs, and writers for 8-bit BMP files (with
the 256-colour 3-3-2 table that the scan user interface uses on palette
displays, so the pictures show there without dithering), 24-bit BMP files and
32x32 icons. Standard library only.
"""
import os
import struct

LEVELS8 = (0, 36, 73, 109, 146, 182, 219, 255)
LEVELS4 = (0, 85, 170, 255)
PALETTE332 = [(LEVELS8[i >> 5], LEVELS8[(i >> 2) & 7], LEVELS4[i & 3]) for i in range(256)]


def _nearest(levels, value):
    return min(range(len(levels)), key=lambda k: abs(levels[k] - value))


def index332(rgb):
    r, g, b = rgb
    return (_nearest(LEVELS8, r) << 5) | (_nearest(LEVELS8, g) << 2) | _nearest(LEVELS4, b)


def shade(rgb, amount):
    """The colour moved towards white (amount > 0) or black (amount < 0)."""
    target = 255 if amount > 0 else 0
    return tuple(int(c + (target - c) * abs(amount)) for c in rgb)


class Canvas:
    """Pixels top-down, (r, g, b) each."""

    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [colour] * (width * height)

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def fill_rect(self, left, top, right, bottom, colour):
        """Right and bottom exclusive, clipped to the canvas."""
        for y in range(max(top, 0), min(bottom, self.height)):
            row = y * self.width
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[row + x] = colour

    def frame(self, left, top, right, bottom, colour):
        self.fill_rect(left, top, right, top + 1, colour)
        self.fill_rect(left, bottom - 1, right, bottom, colour)
        self.fill_rect(left, top, left + 1, bottom, colour)
        self.fill_rect(right - 1, top, right, bottom, colour)

    def fill_polygon(self, points, colour):
        for x, y in polygon_pixels(points, self.width, self.height):
            self.pixels[y * self.width + x] = colour

    def button(self, mask, face, pressed=False, outline=(0, 36, 85)):
        """A flat face over the mask's pixels: a dark outline on its edge and a
        one-pixel bevel inside (light top-left, dark bottom-right; swapped when
        pressed)."""
        light, dark = shade(face, 0.6), shade(face, -0.5)
        if pressed:
            light, dark = dark, light
        inside = set(mask)

        def is_in(x, y):
            return (x, y) in inside

        for x, y in mask:
            if not all(is_in(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                colour = outline
            elif not is_in(x - 2, y) or not is_in(x, y - 2):
                colour = light
            elif not is_in(x + 2, y) or not is_in(x, y + 2):
                colour = dark
            else:
                colour = face
            self.put(x, y, colour)

    def digit(self, value, left, top, right, bottom, lit, unlit):
        """A seven-segment digit 0-9 in the box; value 10 is the minus sign."""
        segments = SEGMENTS[value]
        w, h = right - left, bottom - top
        t = max(1, min(w, h) // 6)
        mid = top + (h - t) // 2
        bars = {
            'a': (left + t, top, right - t, top + t),
            'g': (left + t, mid, right - t, mid + t),
            'd': (left + t, bottom - t, right - t, bottom),
            'f': (left, top + t, left + t, mid),
            'b': (right - t, top + t, right, mid),
            'e': (left, mid + t, left + t, bottom - t),
            'c': (right - t, mid + t, right, bottom - t),
        }
        for name, box in bars.items():
            self.fill_rect(*box, lit if name in segments else unlit)

    def glyph(self, kind, colour):
        """A simple mark centred in the canvas."""
        w, h = self.width, self.height
        cx, cy = w / 2, h / 2
        r = max(2, min(w, h) // 5)
        if kind == 'tri_right':
            self.fill_polygon([(cx - r, cy - r), (cx + r, cy), (cx - r, cy + r)], colour)
        elif kind == 'tri_up':
            self.fill_polygon([(cx - r, cy + r / 2), (cx, cy - r / 2), (cx + r, cy + r / 2)], colour)
        elif kind == 'tri_down':
            self.fill_polygon([(cx - r, cy - r / 2), (cx, cy + r / 2), (cx + r, cy - r / 2)], colour)
        elif kind in ('plus', 'minus'):
            t = max(1, r // 3)
            self.fill_rect(int(cx - r), int(cy - t / 2), int(cx + r), int(cy + t / 2) + 1, colour)
            if kind == 'plus':
                self.fill_rect(int(cx - t / 2), int(cy - r), int(cx + t / 2) + 1, int(cy + r), colour)
        elif kind == 'cross':
            t = max(1, r // 3)
            for a, b in (((-1, -1), (1, 1)), ((1, -1), (-1, 1))):
                x0, y0, x1, y1 = cx + a[0] * r, cy + a[1] * r, cx + b[0] * r, cy + b[1] * r
                dx, dy = (y1 - y0), -(x1 - x0)
                n = (dx * dx + dy * dy) ** 0.5
                ox, oy = dx / n * t / 2, dy / n * t / 2
                self.fill_polygon([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)],
                                  colour)
        elif kind == 'square':
            self.fill_rect(int(cx - r), int(cy - r), int(cx + r), int(cy + r), colour)
        elif kind == 'frame':
            self.frame(int(cx - r), int(cy - r), int(cx + r), int(cy + r), colour)
        elif kind == 'ring':
            self.fill_polygon(circle(cx, cy, r), colour)
            self.fill_polygon(circle(cx, cy, r * 0.55), shade(colour, 0.9))
        elif kind == 'dot':
            self.fill_polygon(circle(cx, cy, max(1.5, r * 0.6)), colour)
        elif kind == 'info':
            self.fill_polygon(circle(cx, cy - r, max(1.5, r / 3)), colour)
            self.fill_rect(int(cx - r / 4), int(cy - r / 2), int(cx + r / 4) + 1, int(cy + r), colour)

    def write_bmp8(self, path):
        """8-bit BMP with the 256-entry 3-3-2 colour table, rows bottom-up."""
        stride = (self.width + 3) & ~3
        rows = bytearray()
        for y in reversed(range(self.height)):
            row = bytes(index332(self.get(x, y)) for x in range(self.width))
            rows += row + bytes(stride - self.width)
        table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE332)
        _write_bmp(path, self.width, self.height, 8, 256, table, rows)

    def write_bmp24(self, path):
        stride = (self.width * 3 + 3) & ~3
        rows = bytearray()
        for y in reversed(range(self.height)):
            row = b''.join(struct.pack('<BBB', b, g, r) for r, g, b in
                           (self.get(x, y) for x in range(self.width)))
            rows += row + bytes(stride - self.width * 3)
        _write_bmp(path, self.width, self.height, 24, 0, b'', rows)

    def write_icon(self, path, transparent=None):
        """A 32x32 (or the canvas's size) 24-bit icon; pixels of the
        transparent colour are masked out."""
        w, h = self.width, self.height
        stride = (w * 3 + 3) & ~3
        mask_stride = ((w + 31) // 32) * 4
        xor, mask = bytearray(), bytearray()
        for y in reversed(range(h)):
            line = bytearray(mask_stride)
            for x in range(w):
                colour = self.get(x, y)
                if colour == transparent:
                    line[x // 8] |= 0x80 >> (x % 8)
                    colour = (0, 0, 0)
                r, g, b = colour
                xor += struct.pack('<BBB', b, g, r)
            xor += bytes(stride - w * 3)
            mask += line
        header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
        image = header + xor + mask
        with open(path, 'wb') as f:
            f.write(struct.pack('<HHH', 0, 1, 1))
            f.write(struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, 24, len(image), 6 + 16))
            f.write(image)


def _write_bmp(path, width, height, bits, colours, table, rows):
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(rows), 2835, 2835, colours, 0)
    offset = 14 + len(info) + len(table)
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset))
        f.write(info + table + rows)


SEGMENTS = ['abcdef', 'bc', 'abdeg', 'abcdg', 'bcfg', 'acdfg', 'acdefg', 'abc', 'abcdefg', 'abcdfg', 'g']


def circle(cx, cy, r, steps=24):
    from math import cos, pi, sin
    return [(cx + r * cos(2 * pi * k / steps), cy + r * sin(2 * pi * k / steps)) for k in range(steps)]


def polygon_pixels(points, width, height):
    """The pixels whose centres lie inside the polygon (non-zero winding), the
    fill rule of the callers' polygon regions."""
    edges = list(zip(points, points[1:] + points[:1]))
    for y in range(height):
        yc = y + 0.5
        crossings = []
        for (x0, y0), (x1, y1) in edges:
            if y0 == y1 or not (min(y0, y1) <= yc < max(y0, y1)):
                continue
            crossings.append((x0 + (yc - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
        crossings.sort()
        winding = 0
        for (xa, direction), (xb, _) in zip(crossings, crossings[1:] + [(None, 0)]):
            winding += direction
            if winding and xb is not None:
                first = max(0, int(-(-(xa - 0.5) // 1)))
                last = min(width, int(-(-(xb - 0.5) // 1)))
                for x in range(first, last):
                    yield x, y


def whole(width, height):
    return [(x, y) for y in range(height) for x in range(width)]


class PictureScript:
    """Collects the pictures of one library and writes them with the
    pictures.rc that names them by resource id."""

    def __init__(self, out_dir):
        self.out_dir = out_dir
        self.lines = []
        os.makedirs(out_dir, exist_ok=True)

    def bitmap8(self, resource_id, canvas):
        self._add(resource_id, 'BITMAP', 'bmp', canvas.write_bmp8)

    def bitmap24(self, resource_id, canvas):
        self._add(resource_id, 'BITMAP', 'bmp', canvas.write_bmp24)

    def icon(self, resource_id, canvas, transparent=None):
        self._add(resource_id, 'ICON', 'ico', lambda p: canvas.write_icon(p, transparent))

    def _add(self, resource_id, kind, extension, write):
        name = '%d.%s' % (resource_id, extension)
        write(os.path.join(self.out_dir, name))
        path = os.path.join(self.out_dir, name).replace('\\', '/')
        self.lines.append('%d %s "%s"\n' % (resource_id, kind, path))

    def finish(self):
        with open(os.path.join(self.out_dir, 'pictures.rc'), 'w') as f:
            f.write('// Written by the library\'s picture script.\n')
            f.writelines(self.lines)
