"""Draws the control center's key pictures, banners and icons:
nimbo_art.py <output folder>.

Each key has four 24-bit pictures of 55 by 105 pixels (normal, pressed, and
the plain face behind an application icon, normal and pressed) and a 32x32
icon; the banners of the skinned layout are 200 by 57.
"""
import os
import sys
from math import cos, radians, sin

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, '..', '..', 'common', 'art'))
import dibart  # noqa: E402

KEY_SIZE = (55, 105)
BANNER_SIZE = (200, 57)

# Per key: pictures (normal, pressed, face, face pressed), icon, colour, glyph.
KEYS = [
    ('preview', (143, 151, 162, 161), 133, (64, 128, 208), 'frame'),
    ('scan', (142, 152, 164, 153), 129, (48, 160, 96), 'tri_right'),
    ('ocr', (139, 150, 160, 159), 132, (176, 112, 48), 'info'),
    ('copy', (136, 147, 154, 163), 135, (128, 96, 176), 'square'),
    ('fax', (138, 149, 158, 157), 131, (160, 64, 80), 'tri_up'),
    ('email', (137, 148, 156, 155), 130, (48, 144, 160), 'ring'),
]
BANNERS = {145: (48, 160, 96), 146: (128, 128, 128), 144: (64, 96, 176)}  # polling on, off, settings
SPARE_PICTURE = 141
SPARE_ICON = 134


def rounded(width, height, radius):
    points = []
    for cx, cy, start in ((width - radius, radius, -90), (width - radius, height - radius, 0),
                          (radius, height - radius, 90), (radius, radius, 180)):
        for step in range(7):
            angle = radians(start + step * 15)
            points.append((cx + radius * cos(angle), cy + radius * sin(angle)))
    return points


def key_picture(colour, glyph, pressed):
    w, h = KEY_SIZE
    canvas = dibart.Canvas(w, h, (255, 255, 255))
    mask = list(dibart.polygon_pixels(rounded(w - 2, h - 2, 8), w - 1, h - 1))
    canvas.button(mask, dibart.shade(colour, -0.25) if pressed else colour, pressed=pressed, outline=(32, 32, 48))
    if glyph:
        canvas.glyph(glyph, (255, 255, 255))
    return canvas


def banner(colour):
    w, h = BANNER_SIZE
    canvas = dibart.Canvas(w, h, (255, 255, 255))
    canvas.button(dibart.whole(w, h), colour, outline=(32, 32, 48))
    for k in range(4):
        canvas.fill_rect(12 + k * 10, 12, 18 + k * 10, h - 12, dibart.shade(colour, 0.5))
    return canvas


def icon(colour, glyph):
    canvas = dibart.Canvas(32, 32, (255, 0, 255))
    canvas.fill_polygon(rounded(30, 30, 6), colour)
    if glyph:
        canvas.glyph(glyph, (255, 255, 255))
    return canvas


def main():
    script = dibart.PictureScript(sys.argv[1])
    for _, pictures, icon_id, colour, glyph in KEYS:
        for k, resource in enumerate(pictures):
            script.bitmap24(resource, key_picture(colour, glyph if k < 2 else None, pressed=k % 2 == 1))
        script.icon(icon_id, icon(colour, glyph), transparent=(255, 0, 255))
    for resource, colour in BANNERS.items():
        script.bitmap24(resource, banner(colour))
    script.bitmap24(SPARE_PICTURE, key_picture((128, 128, 128), None, pressed=False))
    script.icon(SPARE_ICON, icon((128, 128, 128), 'dot'), transparent=(255, 0, 255))
    script.finish()


if __name__ == '__main__':
    main()
