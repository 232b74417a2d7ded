#pragma once

#include "engine/Raster.h"
#include "engine/TextTokens.h"
#include "engine/WorkingView.h"
#include "model/TaskSettings.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

// Reads the picture of a picture watermark; throws ImageError when it cannot.
using PictureLoader = std::function<Raster(const QString &path)>;
// The engine's loader (format detected from the file).
Raster loadWatermarkPicture(const QString &path);

// The top left corner of a thing of `size` at one of the nine positions
// (0 top left .. 8 bottom right) in a reference area, with the margins measured
// from the edges the position names; on the centred axes the margin moves it
// left or up. Margins are taken as 16-bit signed values; with sixteenBit the
// whole sum is done in 16-bit signed arithmetic (wrapping), as the text's
// placement is. Nothing for other positions.
std::optional<QPoint> watermarkPlacement(int position, QSize reference, QSize size, int marginX, int marginY,
                                         bool sixteenBit);

// Width of the longest line and height of all lines of the text in the font,
// unrotated. The text is measured as drawn: an ampersand is an ampersand.
QSize measureWatermarkText(const QString &text, const QFont &font);

// Draws the text block with its top left corner at `at`, turned about that
// corner by `degrees` counter-clockwise, antialiased, in `colour`, onto the
// raster; what falls outside is cut off.
void drawWatermarkText(Raster &target, const QString &text, const WatermarkFont &font, QPoint at,
                       int degrees);

// Whether the settings name a picture file that is there to be read.
bool watermarkPictureExists(const WatermarkSettings &settings);
// The log's note for a picture that is named but not there.
QString missingWatermarkPictureNote(const WatermarkSettings &settings);
// The picture as the watermark's layer over an image of `imageSize`: with
// its opacity, at its place (the image's top left corner for an unknown
// position).
Layer watermarkPictureLayer(Raster picture, const WatermarkSettings &settings, QSize imageSize);
// Where the picture lies over an image of `imageSize`, in the image's
// coordinates (at its top left corner for an unknown position).
QRect watermarkPictureRect(const WatermarkSettings &settings, QSize imageSize, QSize pictureSize);
// The size of an image once a picture of `pictureSize` has been merged
// with it: the canvas takes in the picture wherever it lies. An invalid
// pictureSize (no picture) leaves the size.
QSize watermarkedSize(const WatermarkSettings &settings, QSize imageSize, QSize pictureSize);
// The text the watermark writes: the file name text when AsFilename is set,
// else the settings' text with the source's tokens filled in.
QString watermarkText(const WatermarkSettings &settings, const TextTokens &tokens,
                      const QString &fileNameText);
// The top left corner of the text block of `blockSize` on an image of
// `imageSize`; the margins alone for an unknown position.
QPoint watermarkTextPlacement(const WatermarkSettings &settings, QSize imageSize, QSize blockSize);

// The watermark step on the working view: picture (as a layer with the
// picture's opacity), then text, then flattening onto `background` when a
// picture made more than one layer. `outputName` is the text when AsFilename
// is set. A picture file that exists but cannot be read raises the loader's
// ImageError, so the image is reported instead of silently saved without its
// watermark.
//
// With a picture and a text together the text is placed against the image
// (layer 0), not against the picture, and drawn above the picture, cut only
// at the image's edges: a user expects the text on the image wherever the
// picture lies.
void applyWatermark(WorkingView &view, const WatermarkSettings &settings, const WatermarkFont &font,
                    const QString &outputName, const QColor &background, const PictureLoader &loader = {});
