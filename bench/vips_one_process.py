#!/usr/bin/python3
"""Grey, watermark, copy or convert many JPEG files with libvips in ONE process.

Debian bookworm packages no pyvips, so this calls libvips through ctypes.
  vips_one_process.py grayscale OUTDIR FILE...
  vips_one_process.py watermark OUTDIR TEXT FONT FILE...
  vips_one_process.py copy OUTDIR FILE...
  vips_one_process.py png OUTDIR FILE...
Writes OUTDIR/<name> as JPEG quality 90 for every FILE; png writes
OUTDIR/<name>.png at compression 9 with all filters.
"""
import ctypes
import os
import sys

vips = ctypes.CDLL("libvips.so.42")
gobject = ctypes.CDLL("libgobject-2.0.so.0")
vips.vips_image_new_from_file.restype = ctypes.c_void_p
vips.vips_image_get_width.restype = ctypes.c_int
vips.vips_image_get_height.restype = ctypes.c_int
vips.vips_error_buffer.restype = ctypes.c_char_p
INTERPRETATION_B_W = 1
INTERPRETATION_SRGB = 22
BLEND_MODE_OVER = 2


def check(status, what):
    if status != 0:
        sys.exit("vips_one_process: %s: %s" % (what, vips.vips_error_buffer().decode(errors="replace")))


def unref(*images):
    for image in images:
        gobject.g_object_unref(image)


def load(path):
    image = vips.vips_image_new_from_file(path.encode(), None)
    if not image:
        check(1, path)
    return ctypes.c_void_p(image)


def save(image, path):
    # 4:2:0 chroma like Zephrane's JPEGs; libvips turns it off at Q >= 90 by default.
    check(vips.vips_image_write_to_file(image, path.encode(), b"Q", ctypes.c_int(90),
                                        b"subsample_mode", ctypes.c_int(1), None), path)


PNG_FILTER_ALL = 0xF8


def save_png(image, path):
    check(vips.vips_image_write_to_file(image, path.encode(), b"compression", ctypes.c_int(9),
                                        b"filter", ctypes.c_int(PNG_FILTER_ALL), None), path)


def make_overlay(text, font):
    """White text with the glyph coverage as alpha, as an sRGB image."""
    mask, joined, overlay = ctypes.c_void_p(), ctypes.c_void_p(), ctypes.c_void_p()
    check(vips.vips_text(ctypes.byref(mask), text.encode(), b"font", font.encode(), None), "text")
    check(vips.vips_bandjoin_const1(mask, ctypes.byref(joined), ctypes.c_double(255), None), "bandjoin")
    # bands are (coverage, 255): grey + alpha, with the coverage moved into alpha below
    bands = (ctypes.c_void_p * 4)()
    white = ctypes.c_void_p()
    check(vips.vips_extract_band(joined, ctypes.byref(white), ctypes.c_int(1), None), "extract_band")
    bands[0] = bands[1] = bands[2] = white
    bands[3] = mask
    rgba = ctypes.c_void_p()
    check(vips.vips_bandjoin(bands, ctypes.byref(rgba), ctypes.c_int(4), None), "bandjoin")
    check(vips.vips_copy(rgba, ctypes.byref(overlay), b"interpretation", ctypes.c_int(INTERPRETATION_SRGB), None),
          "copy")
    unref(mask, joined, white, rgba)
    return overlay


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("grayscale", "watermark", "copy", "png"):
        sys.exit(__doc__)
    check(vips.vips_init(b"vips_one_process"), "init")
    mode, outdir = sys.argv[1], sys.argv[2]
    files = sys.argv[3:]
    overlay = None
    if mode == "watermark":
        overlay = make_overlay(files[0], files[1])
        files = files[2:]
        ow, oh = vips.vips_image_get_width(overlay), vips.vips_image_get_height(overlay)
    for path in files:
        image = load(path)
        out = ctypes.c_void_p()
        if mode in ("copy", "png"):
            name = os.path.basename(path)
            if mode == "copy":
                save(image, os.path.join(outdir, name))
            else:
                save_png(image, os.path.join(outdir, name + ".png"))
            unref(image)
            continue
        if mode == "grayscale":
            check(vips.vips_colourspace(image, ctypes.byref(out), ctypes.c_int(INTERPRETATION_B_W), None), path)
        else:
            x = vips.vips_image_get_width(image) - ow
            y = vips.vips_image_get_height(image) - oh
            check(vips.vips_composite2(image, overlay, ctypes.byref(out), ctypes.c_int(BLEND_MODE_OVER), b"x",
                                       ctypes.c_int(x), b"y", ctypes.c_int(y), None), path)
        save(out, os.path.join(outdir, os.path.basename(path)))
        unref(image, out)
    if overlay:
        unref(overlay)
    vips.vips_shutdown()


main()
