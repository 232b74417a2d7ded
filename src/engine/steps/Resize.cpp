#include "engine/steps/Resize.h"

#include "engine/resample/Resampler.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

std::optional<QSize> resizeTarget(const TResize &s, QSize fileSize)
{
    switch (s.ResizeType) {
    case 1:
        return QSize(int(qint64(fileSize.width()) * s.Percent / 100),
                     int(qint64(fileSize.height()) * s.Percent / 100));
    case 2:
        return QSize(s.WidthPixels, s.HeightPixels);
    case 3: {
        const int perUnit = s.IsInInches ? 96 : 38;
        return QSize(int(qint64(s.WidthInches) * perUnit), int(qint64(s.HeightInches) * perUnit));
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

void resizeStep(Raster &image, const TResize &settings, QSize fileSize)
{
    if (image.isEmpty())
        return;
    if (fileSize.width() <= 0 || fileSize.height() <= 0)
        fileSize = QSize(image.width, image.height);
    const std::optional<QSize> target = resizeTarget(settings, fileSize);
    if (!target)
        return;
    const QSize size = resizedSize(*target, QSize(image.width, image.height), fileSize, settings.Proportions);
    if (size == QSize(image.width, image.height))
        return;
    image = resample(image, size.width(), size.height(), settings.Filter);
}
