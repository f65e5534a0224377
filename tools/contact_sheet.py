#!/usr/bin/env python3
"""Draws SVG pictures onto one PNG for looking at, with the same rasteriser
the game uses (SDL_image), so what the sheet shows is what the run shows.

    tools/contact_sheet.py OUT.png ROW [ROW ...]
    ROW is  [@#rrggbb:][!]PATTERN[,PATTERN...]  with PATTERN a glob under assets/art
    (no .svg), e.g. "@#241a2e:enemies/butler_*"; a leading "!" draws the row as
    solid black silhouettes at half size, the test every figure must pass.

Pictures are drawn at 72 px per world unit of their own canvas (the canvas
pixels as they are), so sizes compare across rows.
"""
import ctypes
import glob
import os
import re
import sys

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")


class Surface(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int), ("h", ctypes.c_int),
                ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]


class Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("w", ctypes.c_int), ("h", ctypes.c_int)]


sdl = ctypes.CDLL("libSDL2-2.0.so.0")
img = ctypes.CDLL("libSDL2_image-2.0.so.0")
sdl.SDL_RWFromConstMem.restype = ctypes.c_void_p
sdl.SDL_RWFromConstMem.argtypes = [ctypes.c_char_p, ctypes.c_int]
img.IMG_LoadSizedSVG_RW.restype = ctypes.POINTER(Surface)
img.IMG_LoadSizedSVG_RW.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
sdl.SDL_CreateRGBSurfaceWithFormat.restype = ctypes.POINTER(Surface)
sdl.SDL_CreateRGBSurfaceWithFormat.argtypes = [ctypes.c_uint32, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_uint32]
sdl.SDL_UpperBlit.argtypes = [ctypes.POINTER(Surface), ctypes.c_void_p, ctypes.POINTER(Surface), ctypes.POINTER(Rect)]
sdl.SDL_FillRect.argtypes = [ctypes.POINTER(Surface), ctypes.POINTER(Rect), ctypes.c_uint32]
sdl.SDL_SetSurfaceBlendMode.argtypes = [ctypes.POINTER(Surface), ctypes.c_int]
sdl.SDL_FreeSurface.argtypes = [ctypes.POINTER(Surface)]
img.IMG_SavePNG.argtypes = [ctypes.POINTER(Surface), ctypes.c_char_p]
ARGB8888 = 0x16362004


def svg_size(text):
    m = re.search(r'<svg[^>]*width="([\d.]+)"[^>]*height="([\d.]+)"', text)
    return float(m.group(1)), float(m.group(2))


def silhouette(text):
    text = re.sub(r'(fill|stroke)="#[0-9a-fA-F]{6}"', r'\1="#000000"', text)
    return re.sub(r'\s(opacity|fill-opacity|stroke-opacity)="[\d.]+"', "", text)


def raster(text, scale):
    w, h = svg_size(text)
    data = text.encode()
    rw = sdl.SDL_RWFromConstMem(data, len(data))
    s = img.IMG_LoadSizedSVG_RW(rw, max(1, int(w * scale)), max(1, int(h * scale)))
    if not s:
        raise SystemExit("cannot rasterise")
    return s


def main(argv):
    if len(argv) < 2 or argv[0] in ("-h", "--help"):
        sys.stderr.write("usage: tools/contact_sheet.py OUT.png ROW [ROW ...]\n"
                         "  ROW is [@#rrggbb:][!]PATTERN[,PATTERN...], PATTERN a glob under assets/art without .svg\n")
        raise SystemExit(0 if argv[:1] in (["-h"], ["--help"]) else 2)
    out, rows = argv[0], argv[1:]
    pad = 8
    laid = []
    for row in rows:
        bg = 0x3a3a44
        if row.startswith("@"):
            colour, row = row[1:].split(":", 1)
            bg = int(colour.lstrip("#"), 16)
        black = row.startswith("!")
        names = []
        for pattern in row.lstrip("!").split(","):
            names += sorted(glob.glob(os.path.join(ART, pattern + ".svg")))
        cells = []
        for n in names:
            with open(n) as f:
                text = f.read()
            cells.append(raster(silhouette(text) if black else text, 0.5 if black else 1.0))
        laid.append((0xe8e4d8 if black else bg, cells))
    width = max(sum(c.contents.w + pad for c in cells) + pad for _, cells in laid)
    height = sum(max([c.contents.h for c in cells] + [0]) + pad for _, cells in laid) + pad
    sheet = sdl.SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, ARGB8888)
    y = pad
    for bg, cells in laid:
        h = max([c.contents.h for c in cells] + [0])
        sdl.SDL_FillRect(sheet, ctypes.byref(Rect(0, y - pad // 2, width, h + pad)), 0xff000000 | bg)
        x = pad
        for c in cells:
            sdl.SDL_SetSurfaceBlendMode(c, 1)
            sdl.SDL_UpperBlit(c, None, sheet, ctypes.byref(Rect(x, y + h - c.contents.h, 0, 0)))
            x += c.contents.w + pad
            sdl.SDL_FreeSurface(c)
        y += h + pad
    if img.IMG_SavePNG(sheet, out.encode()) != 0:
        raise SystemExit("cannot write " + out)
    print(f"{out}: {width} x {height}")


if __name__ == "__main__":
    main(sys.argv[1:])
