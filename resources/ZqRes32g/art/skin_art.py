"""Draws the skin library's state pictures: skin_art.py <output folder>.

Places, outlines, first pictures and state counts come from the library's own
table (SkinTable.cpp); the picture sizes are the ones the scan dialog is laid
out for. Every picture is an 8-bit BMP with the 3-3-2 colour table.
States of a button: 0 highlighted, 1 down, 2 normal, 3 disabled, 4 on and
highlighted.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, '..', '..', 'common', 'art'))
import dibart  # noqa: E402

# Picture size (width, height) of each control with pictures.
SIZES = {
    2000: (34, 14), 2004: (67, 53), 2010: (72, 59), 2011: (72, 59), 2012: (72, 59), 2013: (72, 59),
    2020: (67, 53), 2025: (7, 13), 2026: (67, 53), 2030: (71, 102), 2031: (69, 102), 2032: (132, 101),
    2033: (132, 101), 2040: (11, 13), 2050: (37, 31), 2051: (37, 31), 2052: (40, 31), 2053: (41, 31),
    2054: (33, 32), 2055: (35, 31), 2056: (36, 31), 2060: (55, 41), 2062: (47, 49), 2063: (345, 430),
    2070: (174, 14), 2071: (174, 14), 2072: (174, 14), 2073: (174, 14), 2074: (174, 14), 2075: (174, 14),
    2076: (174, 14), 2080: (133, 174), 2081: (114, 25), 2082: (114, 16), 3000: (13, 24), 3005: (13, 24),
    3010: (16, 10), 3014: (16, 9), 3020: (37, 52), 3021: (37, 52), 3022: (41, 39), 3023: (35, 40),
    3024: (41, 42), 3025: (37, 41), 3026: (41, 43), 3027: (143, 48), 3040: (71, 57), 3041: (57, 72),
    3042: (91, 50), 3043: (56, 74), 3050: (43, 44), 3051: (44, 40), 3052: (51, 37), 3053: (50, 37),
    3054: (49, 38), 3055: (124, 44), 3060: (72, 63), 3061: (74, 65), 3062: (180, 430), 4013: (18, 18),
    4014: (18, 18), 4020: (140, 30),
}
# Pictures whose size differs from the rest of their control's.
RESOURCE_SIZES = {172: (13, 24), 189: (11, 7), 279: (37, 42)}

GLYPHS = {
    2004: 'tri_down', 2010: 'dot', 2011: 'dot', 2012: 'dot', 2013: 'square', 2020: 'tri_down', 2026: 'tri_down',
    2030: 'tri_right', 2031: 'frame', 2032: 'ring', 2033: 'square', 2050: 'tri_down', 2051: 'plus',
    2052: 'minus', 2053: 'frame', 2054: 'dot', 2055: 'ring', 2056: 'tri_down', 2060: 'dot', 2062: 'cross',
    3010: 'tri_up', 3014: 'tri_down', 3020: 'dot', 3021: 'dot', 3022: 'dot', 3023: 'dot', 3024: 'dot',
    3025: 'dot', 3026: 'dot', 3027: 'dot', 3040: 'ring', 3041: 'ring', 3042: 'ring', 3043: 'ring',
    3050: 'tri_down', 3051: 'tri_down', 3052: 'square', 3053: 'square', 3054: 'square', 3055: 'square',
    3060: 'frame', 3061: 'dot', 4013: 'frame', 4014: 'dot', 4020: None,
}

PANEL = (36, 73, 85)
WELL = (0, 36, 85)
LIGHT = (219, 219, 255)
FACES = {0: (146, 182, 255), 1: (73, 109, 170), 2: (109, 146, 170), 3: (109, 109, 85), 4: (109, 146, 255)}
INK = {0: (0, 36, 85), 1: (219, 219, 255), 2: (0, 36, 85), 3: (73, 73, 85), 4: (219, 219, 255)}
LIT, UNLIT = (73, 255, 85), (0, 73, 0)


def read_table(source):
    """id -> (rect, outline points or None, first picture, state count)."""
    text = open(source).read()
    outlines = {name: [tuple(map(int, p)) for p in re.findall(r'\{(-?\d+), (-?\d+)\}', body)]
                for name, body in re.findall(r'const SkinPoint (\w+)\[\] = \{(.*?)\};', text, re.S)}
    rects = {name: tuple(map(int, r)) for name, *r in
             re.findall(r'constexpr SkinRect (\w+) = \{(-?\d+), (-?\d+), (-?\d+), (-?\d+)\};', text)}
    numbers = dict(re.findall(r'constexpr uint16_t (\w+) = (\d+);', text))
    table = {}
    entry = re.compile(r'^\s*\{(\d+), (\{-?\d+, -?\d+, -?\d+, -?\d+\}|\w+), (\{\}|\w+), (\w+), (\d+)\},$', re.M)
    for ident, rect, outline, base, count in entry.findall(text):
        rect = rects[rect] if rect in rects else tuple(map(int, re.findall(r'-?\d+', rect)))
        table[int(ident)] = (rect, outlines.get(outline), int(numbers.get(base, base)), int(count))
    return table


def button(size, outline, state, glyph):
    w, h = size
    canvas = dibart.Canvas(w, h, PANEL)
    mask = list(dibart.polygon_pixels(outline, w, h)) if outline else dibart.whole(w, h)
    canvas.button(mask, FACES[state], pressed=state in (1, 4))
    if glyph:
        canvas.glyph(glyph, INK[state])
    return canvas


def digit(size, value):
    w, h = size
    canvas = dibart.Canvas(w, h, WELL)
    pad = max(1, w // 7)
    canvas.digit(value, pad, pad, w - pad, h - pad, LIT, UNLIT)
    return canvas


def colour_mark(size, state):
    w, h = size
    canvas = dibart.Canvas(w, h, WELL)
    canvas.fill_rect(2, 2, w - 2, h - 2, [(255, 36, 0), (0, 219, 0), (0, 73, 255)][state])
    return canvas


def scan_mode(size, mode):
    w, h = size
    canvas = dibart.Canvas(w, h, WELL)
    inner = (1, 1, w - 1, h - 1)
    if mode == 0:
        for k, colour in enumerate([(255, 0, 0), (0, 255, 0), (0, 0, 255)]):
            canvas.fill_rect(1 + k * (w - 2) // 3, 1, 1 + (k + 1) * (w - 2) // 3, h - 1, colour)
    elif mode == 1:
        for k, level in enumerate([36, 109, 182, 255]):
            canvas.fill_rect(1 + k * (w - 2) // 4, 1, 1 + (k + 1) * (w - 2) // 4, h - 1, (level, level, level))
    elif mode == 2:
        canvas.fill_rect(*inner, (255, 255, 255))
        canvas.fill_rect(1, 1, w // 2, h - 1, (0, 0, 0))
    else:
        for y in range(1, h - 1):
            for x in range(1, w - 1):
                canvas.put(x, y, (0, 0, 0) if (x // 2 + y // 2) % 2 else (255, 255, 255))
    return canvas


def paper(size, kind):
    w, h = size
    canvas = dibart.Canvas(w, h, (0, 36, 85))
    shrink = [(0, 0), (1, 0), (1, 1), (2, 2), (0, 0), (2, 1)][kind]
    left, top, right, bottom = shrink[0], shrink[1], w - shrink[0], h - shrink[1]
    canvas.fill_rect(left, top, right, bottom, (255, 255, 255))
    canvas.frame(left, top, right, bottom, (109, 109, 170))
    return canvas


def bar(size, colour):
    w, h = size
    canvas = dibart.Canvas(w, h, colour)
    canvas.frame(0, 0, w, h, WELL)
    canvas.fill_rect(1, 1, w - 1, 2, dibart.shade(colour, 0.4))
    return canvas


def background(size, table, wells):
    """A dialog background: the panel with a well under each of the given
    places."""
    w, h = size
    canvas = dibart.Canvas(w, h, PANEL)
    canvas.fill_rect(0, 0, w, 1, LIGHT)
    canvas.fill_rect(0, 0, 1, h, LIGHT)
    canvas.fill_rect(0, h - 1, w, h, WELL)
    canvas.fill_rect(w - 1, 0, w, h, WELL)
    for ident, colour in wells:
        left, top, right, bottom = table[ident][0]
        canvas.fill_rect(left, top, right, bottom, colour)
        canvas.frame(left - 1, top - 1, right + 1, bottom + 1, WELL)
    return canvas


def small_dialog(size):
    w, h = size
    canvas = dibart.Canvas(w, h, PANEL)
    canvas.fill_rect(0, 0, w, 18, WELL)
    canvas.frame(0, 0, w, h, LIGHT)
    return canvas


def pictures(table):
    """Yields (resource id, canvas) for every picture of the table."""
    done = set()
    for ident, (rect, outline, base, count) in sorted(table.items()):
        if base == 0 or ident == 2061:  # the About button's pictures come from the OEM library
            continue
        for state in range(count):
            resource = base + state
            if resource in done:
                continue
            done.add(resource)
            size = RESOURCE_SIZES.get(resource, SIZES[ident])
            if ident == 2000:
                yield resource, scan_mode(size, state)
            elif ident in (2025, 3000):
                yield resource, digit(size, state)
            elif ident == 3005:
                yield resource, colour_mark(size, state)
            elif ident == 2040:
                yield resource, paper(size, state)
            elif ident == 2063:
                yield resource, background(size, table, [(4000, (219, 219, 255)), (4011, (182, 182, 170)),
                                                               (4012, (182, 182, 170)), (2025, WELL), (2070, WELL)]
                                           + [(i, (0, 73, 85)) for i in range(4001, 4007)])
            elif ident == 3062:
                yield resource, background(size, table, [(3000, WELL)])
            elif ident == 2080:
                yield resource, small_dialog(size)
            elif ident == 2081:
                yield resource, bar(size, [(0, 73, 170), (36, 73, 85)][state])
            elif ident == 2082:
                yield resource, bar(size, (36, 73, 85))
            elif 2070 <= ident <= 2076:
                colours = {2070: WELL, 2071: (0, 182, 255), 2072: (0, 146, 85), 2073: (219, 182, 0),
                           2074: (219, 73, 0), 2075: (109, 109, 170), 2076: (146, 146, 146)}
                yield resource, bar(size, colours[ident])
            else:
                yield resource, button(size, outline, state if count > 1 else 2, GLYPHS.get(ident))


def main():
    script = dibart.PictureScript(sys.argv[1])
    table = read_table(os.path.join(HERE, '..', 'SkinTable.cpp'))
    for resource, canvas in pictures(table):
        script.bitmap8(resource, canvas)
    script.finish()


if __name__ == '__main__':
    main()
