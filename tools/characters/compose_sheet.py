"""Lays the review pictures out in one PNG grid (run inside Blender, which brings numpy):

  blender -b --factory-startup -P compose_sheet.py -- OUT.png COLUMNS CELL_W CELL_H PNG..."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import preview  # noqa: E402

argv = sys.argv[sys.argv.index("--") + 1:]
out, columns, cell_w, cell_h = argv[0], int(argv[1]), int(argv[2]), int(argv[3])
preview.contact_sheet(argv[4:], out, columns, (cell_w, cell_h))
print("contact sheet: %d pictures into %s" % (len(argv) - 4, out))
