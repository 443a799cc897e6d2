"""Draws the OEM library's pictures: zqoem_art.py <output folder>.

129 the splash picture (311 by 199); 137, 139 and 138 the About button's
states 0 (highlighted), 1 (down) and 2 (normal), 62 by 46; all 24-bit. Icon
130 is the scan dialog's program icon.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, '..', '..', 'common', 'art'))
import dibart  # noqa: E402

BRAND = (40, 96, 168)
LID = (220, 224, 232)
GLASS = (96, 200, 240)


def scanner(canvas, left, top, width, height):
    """A flatbed seen from the front: body, lid and the light of the lamp."""
    canvas.fill_rect(left, top + height // 3, left + width, top + height, LID)
    canvas.frame(left, top + height // 3, left + width, top + height, (48, 48, 64))
    canvas.fill_rect(left + 2, top, left + width - 2, top + height // 3, dibart.shade(LID, -0.15))
    canvas.frame(left + 2, top, left + width - 2, top + height // 3 + 1, (48, 48, 64))
    canvas.fill_rect(left + width // 8, top + height // 2, left + width - width // 8, top + height // 2 + max(2, height // 10),
                     GLASS)


def splash():
    w, h = 311, 199
    canvas = dibart.Canvas(w, h, BRAND)
    for y in range(h):
        canvas.fill_rect(0, y, w, y + 1, dibart.shade(BRAND, 0.5 * y / h))
    canvas.frame(0, 0, w, h, (16, 32, 64))
    scanner(canvas, 80, 50, 150, 90)
    return canvas


def about(state):
    w, h = 62, 46
    canvas = dibart.Canvas(w, h, (36, 73, 85))
    face = {0: (146, 182, 255), 1: (73, 109, 170), 2: (109, 146, 170)}[state]
    canvas.button(list(dibart.polygon_pixels([(4, 3), (4, 41), (58, 41), (58, 3)], w, h)), face, pressed=state == 1)
    canvas.glyph('info', (255, 255, 255) if state == 1 else (0, 36, 85))
    return canvas


def icon():
    canvas = dibart.Canvas(32, 32, (255, 0, 255))
    scanner(canvas, 2, 6, 28, 20)
    return canvas


def main():
    script = dibart.PictureScript(sys.argv[1])
    script.bitmap24(129, splash())
    for state, resource in enumerate((137, 139, 138)):
        script.bitmap24(resource, about(state))
    script.icon(130, icon(), transparent=(255, 0, 255))
    script.finish()


if __name__ == '__main__':
    main()
