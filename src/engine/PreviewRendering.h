#pragma once

#include "engine/Raster.h"
#include "model/TaskKindSet.h"
#include "model/TaskSettings.h"

#include <QColor>
#include <QSize>
#include <QString>

// What the preview shows of one image.
struct PreviewImage {
    Raster before;      // the source as the tasks get it: upright, in sRGB
    Raster after;       // with the ticked tasks applied
    qint64 bytes = -1;  // the encoded output's size; -1: not known
};

// One image with the ticked tasks applied, as the preview shows it: the run's
// steps that change pixels, in the run's order (grayscale, sepia and contrast
// included, so the preview shows what a run writes); the watermark's file
// name text is the source's own name. The source is first turned upright
// (with autoOrient) and converted to sRGB as a run would. With an output
// extension that has an in-memory encoder, the result is encoded as a run
// encodes it, for its size. Throws ImageError.
PreviewImage renderPreview(const QString &path, const TaskSettings &settings, const TaskKindSet &ticked,
                           const QColor &background, bool autoOrient = true,
                           const QString &outputExtension = {});

// With "Fit image in preview mode" on: scale down exactly when the image is
// larger than the view in either direction.
bool previewFitsView(QSize view, QSize image);
