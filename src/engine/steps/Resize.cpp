#include "engine/steps/Resize.h"

#include "engine/resample/Resampler.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
// A stored value times a factor can leave int: it keeps its sign and stays
// far beyond any size the engine accepts.
int saturated(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max()));
}

// short * edge / long, to the nearest pixel (halves up), at least 1.
qint64 scaledSide(qint64 shortSide, qint64 edge, qint64 longSide)
{
    return std::max<qint64>(1, (2 * shortSide * edge + longSide) / (2 * longSide));
}
}  // namespace

std::optional<QSize> resizeTarget(const ResizeSettings &s, QSize fileSize)
{
    switch (s.resizeType) {
    case 1:
        return QSize(saturated(qint64(fileSize.width()) * s.percent / 100),
                     saturated(qint64(fileSize.height()) * s.percent / 100));
    case 2:
        return QSize(s.widthPixels, s.heightPixels);
    case 3: {
        const int perUnit = s.inInches ? 96 : 38;
        return QSize(saturated(qint64(s.widthInches) * perUnit), saturated(qint64(s.heightInches) * perUnit));
    }
    case 4: {
        // The longer side becomes LongEdge; the other follows the aspect ratio.
        const qint64 w = fileSize.width(), h = fileSize.height(), edge = s.longEdge;
        if (w <= 0 || h <= 0 || edge <= 0)
            return std::nullopt;
        return w >= h ? QSize(int(edge), int(scaledSide(h, edge, w)))
                      : QSize(int(scaledSide(w, edge, h)), int(edge));
    }
    default:
        return std::nullopt;
    }
}

QSize resizedSize(QSize target, QSize current, QSize fileSize, bool proportions)
{
    const auto requested = [](qint64 asked, qint64 now) { return asked == 0 ? now : std::llabs(asked); };
    const qint64 w = current.width(), h = current.height();
    const qint64 tw = requested(target.width(), w);
    const qint64 th = requested(target.height(), h);
    qint64 nw = tw, nh = th;
    if (proportions && w > 0 && h > 0) {
        if (fileSize.width() >= fileSize.height()) {
            nw = tw;
            nh = h * tw / w;
        } else {
            nh = th;
            nw = w * th / h;
        }
    }
    const auto fit = [](qint64 v) { return int(std::clamp<qint64>(v, 1, std::numeric_limits<int>::max())); };
    return {fit(nw), fit(nh)};
}

std::optional<QSize> resizeResult(const ResizeSettings &settings, QSize current, QSize fileSize)
{
    if (fileSize.width() <= 0 || fileSize.height() <= 0)
        fileSize = current;
    const std::optional<QSize> target = resizeTarget(settings, fileSize);
    if (!target)
        return std::nullopt;
    // The long edge's target already follows the proportions, rounded to the
    // nearest pixel; scaling it again would round the short side down.
    const QSize size = settings.resizeType == 4
                           ? *target
                           : resizedSize(*target, current, fileSize, settings.keepProportions);
    if (size == current)
        return std::nullopt;
    if (settings.shrinkOnly && (size.width() > current.width() || size.height() > current.height()))
        return std::nullopt;
    return size;
}

void resizeStep(Raster &image, const ResizeSettings &settings, QSize fileSize)
{
    if (image.isEmpty())
        return;
    const std::optional<QSize> size = resizeResult(settings, QSize(image.width, image.height), fileSize);
    if (!size)
        return;
    image = resample(image, size->width(), size->height(), settings.filter);
}
