"""Draws the scan user interface's own pictures: ui_art.py <output folder>.

Standard-layout pictures: the digits 535-544 (0-9) and the minus sign 531 of
the digit display (13 by 24), its colour marks 532-534 (red, green, blue),
the progress bar's text face 2070 and progress face 2071 (24-bit, 174 by 14),
the message dialog's background 524 (8-bit, 3-3-2 colours), and the
settings panel's step buttons 545-548 (up by 1 to 1000) and 549-552 (down),
an arrow with one to four marks (20 by 8).

Scan dialog pictures: the six toolbar buttons 558-582 (normal, pressed,
highlighted, disabled; 24 by 24), the dialog's icon 109 and the menus'
check mark 516.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, '..', '..', 'resources', 'common', 'art'))
import dibart  # noqa: E402

PANEL = (24, 32, 40)
LIT = (120, 255, 120)
UNLIT = (36, 56, 40)


def digit(value):
    canvas = dibart.Canvas(13, 24, PANEL)
    canvas.digit(value, 2, 2, 11, 22, LIT, UNLIT)
    return canvas


def colour_mark(colour):
    canvas = dibart.Canvas(13, 24, PANEL)
    canvas.fill_rect(2, 8, 11, 17, colour)
    canvas.frame(2, 8, 11, 17, (255, 255, 255))
    return canvas


def bar_face(face, groove):
    canvas = dibart.Canvas(174, 14, face)
    canvas.frame(0, 0, 174, 14, dibart.shade(face, -0.4))
    if groove:
        canvas.fill_rect(3, 8, 171, 13, dibart.shade(face, -0.25))
    return canvas


def message_background():
    w, h = 200, 80
    canvas = dibart.Canvas(w, h, (0, 36, 85))
    for y in range(h):
        canvas.fill_rect(0, y, w, y + 1, dibart.shade((0, 73, 170), -0.5 * y / h))
    return canvas


def step_button(up, marks):
    canvas = dibart.Canvas(20, 8, (192, 192, 192))
    tip, base = (1, 6) if up else (6, 1)
    canvas.fill_polygon([(1, base), (5, tip), (9, base)], (0, 0, 0))
    for mark in range(marks):
        canvas.fill_rect(11 + 2 * mark, 2, 12 + 2 * mark, 6, (0, 0, 0))
    return canvas


# Toolbar button: its four pictures (normal, down, highlight, disabled) and its mark.
TOOLBAR = (
    ((564, 563, 565, 562), 'frame'),   # area tool
    ((576, 575, 577, 574), 'ring'),    # zoom tool
    ((581, 580, 582, 579), 'square'),  # transfer quality
    ((572, 571, 573, 570), 'info'),    # paper size
    ((560, 559, 561, 569), 'plus'),    # new area
    ((568, 567, 558, 566), 'cross'),   # delete area
)
TOOL_FACES = ((200, 208, 220), (150, 160, 176), (232, 240, 255), (200, 200, 200))
TOOL_MARKS = ((0, 36, 85), (0, 0, 0), (0, 73, 170), (140, 140, 140))


def tool_button(state, mark):
    canvas = dibart.Canvas(24, 24, TOOL_FACES[state])
    canvas.frame(0, 0, 24, 24, dibart.shade(TOOL_FACES[state], -0.4))
    canvas.glyph(mark, TOOL_MARKS[state])
    return canvas


def dialog_icon():
    canvas = dibart.Canvas(32, 32, (0, 36, 85))
    canvas.fill_rect(4, 8, 28, 24, (200, 208, 220))
    canvas.fill_rect(6, 14, 26, 16, (120, 255, 120))
    return canvas


def check_mark():
    canvas = dibart.Canvas(16, 16, (255, 0, 255))
    canvas.fill_polygon([(3, 8), (6, 12), (13, 3), (6, 10)], (255, 255, 255))
    return canvas


def main(out_dir):
    script = dibart.PictureScript(out_dir)
    for value in range(10):
        script.bitmap8(535 + value, digit(value))
    script.bitmap8(531, digit(10))
    for ident, colour in ((532, (255, 0, 0)), (533, (0, 255, 0)), (534, (0, 0, 255))):
        script.bitmap8(ident, colour_mark(colour))
    script.bitmap24(2070, bar_face((200, 208, 220), False))
    script.bitmap24(2071, bar_face((232, 236, 240), True))
    script.bitmap8(524, message_background())
    for marks in range(1, 5):
        script.bitmap8(544 + marks, step_button(True, marks))
        script.bitmap8(548 + marks, step_button(False, marks))
    for pictures, mark in TOOLBAR:
        for state, ident in enumerate(pictures):
            script.bitmap24(ident, tool_button(state, mark))
    script.icon(109, dialog_icon())
    script.icon(516, check_mark(), transparent=(255, 0, 255))
    script.finish()


if __name__ == '__main__':
    main(sys.argv[1])
