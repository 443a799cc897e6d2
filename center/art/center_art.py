"""The control center's own pictures: the program icon, the tray icons for
polling on and off, and the status-bar pictures of the polling state."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'resources', 'common', 'art'))
import dibart  # noqa: E402

CLEAR = (255, 0, 255)


def round_icon(colour, glyph):
    canvas = dibart.Canvas(32, 32, CLEAR)
    canvas.fill_polygon(dibart.circle(16, 16, 14), colour)
    if glyph:
        canvas.glyph(glyph, (255, 255, 255))
    return canvas


def state_picture(colour):
    canvas = dibart.Canvas(24, 16, (0, 0, 0))
    canvas.fill_rect(4, 2, 20, 14, colour)
    return canvas


def key_marker(colour):
    """The debug dialog's marker above a key field: a downward arrow."""
    canvas = dibart.Canvas(16, 10, (192, 192, 192))
    canvas.fill_polygon([(2, 1), (14, 1), (8, 9)], colour)
    return canvas


def main():
    script = dibart.PictureScript(sys.argv[1])
    script.icon(128, round_icon((0, 85, 170), 'dot'), transparent=CLEAR)
    script.icon(174, round_icon((128, 128, 128), None), transparent=CLEAR)
    script.icon(175, round_icon((0, 170, 0), 'dot'), transparent=CLEAR)
    script.bitmap24(172, state_picture((0, 255, 0)))
    script.bitmap24(173, state_picture((255, 0, 0)))
    script.bitmap24(177, key_marker((128, 128, 128)))
    script.bitmap24(178, key_marker((255, 0, 0)))
    script.finish()


if __name__ == '__main__':
    main()
