#include "model/TaskCaptions.h"

namespace {
QString num(int value)
{
    return QString::number(value);
}

// The entry at `index`, or empty when the index is outside the list.
QString entry(const QStringList &list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}
}  // namespace

const QStringList &resizeFilterNames()
{
    static const QStringList names{
        QStringLiteral("None"),     QStringLiteral("Linear"),    QStringLiteral("FastLinear"),
        QStringLiteral("Triangle"), QStringLiteral("Hermite"),   QStringLiteral("Bell"),
        QStringLiteral("BSpline"),  QStringLiteral("Lanczos3"),  QStringLiteral("Mitchell"),
        QStringLiteral("Nearest"),  QStringLiteral("Bilinear "), QStringLiteral("Bicubic"),
    };
    return names;
}

const QStringList &effectsFilterNames()
{
    static const QStringList names{
        QStringLiteral("None"),      QStringLiteral("Blur"),      QStringLiteral("Edge"),
        QStringLiteral("Emboss"),    QStringLiteral("HighPass1"), QStringLiteral("HighPass2"),
        QStringLiteral("HighPass3"), QStringLiteral("LowPass1"),  QStringLiteral("LowPass2"),
    };
    return names;
}

const QStringList &rotateChoiceNames()
{
    static const QStringList names{QStringLiteral("90 degrees"), QStringLiteral("180 degrees"),
                                   QStringLiteral("270 degrees")};
    return names;
}

const QStringList &convertFormatNames()
{
    static const QStringList names{QStringLiteral("JPEG"), QStringLiteral("PNG"),  QStringLiteral("BMP"),
                                   QStringLiteral("GIF"),  QStringLiteral("TIFF"), QStringLiteral("WebP"),
                                   QStringLiteral("AVIF")};
    return names;
}

QString resizeCaption(const TResize &r)
{
    QString size;
    switch (r.ResizeType) {
    case 2:
        size = QStringLiteral("%1x%2").arg(num(r.WidthPixels), num(r.HeightPixels));
        break;
    case 3:
        size = QStringLiteral("%1x%2 %3")
                   .arg(num(r.WidthInches), num(r.HeightInches),
                        r.IsInInches ? QStringLiteral("inches") : QStringLiteral("cm"));
        break;
    case 4:
        size = QStringLiteral("long edge %1").arg(num(r.LongEdge));
        break;
    default:
        size = QStringLiteral("%1%").arg(num(r.Percent));
        break;
    }
    return QStringLiteral("Resize (%1%2)")
        .arg(size, r.ShrinkOnly ? QStringLiteral(", shrink only") : QString());
}

std::optional<QString> watermarkCaption(const TWatermark &w)
{
    const bool image = !w.ImagePath.isEmpty();
    const bool text = !w.Text.isEmpty();
    if (image && text)
        return QStringLiteral("Watermark (Image, Text)");
    if (image)
        return QStringLiteral("Watermark (Image)");
    if (text || w.AsFilename)
        return QStringLiteral("Watermark (Text)");
    return std::nullopt;
}

QString convertCaption(int format)
{
    const QString name = entry(convertFormatNames(), format);
    return name.isEmpty() ? QString() : QStringLiteral("Convert (%1)").arg(name);
}

QString renameCaption(const TRename &r)
{
    const QString head = r.Prefix ? QStringLiteral("Rename (prefix+") : QStringLiteral("Rename (");
    return head + QLatin1Char('"') + r.Name + QLatin1Char('"') + QLatin1Char(')');
}

QString effectsCaption(TaskKind kind, const TEffects &e)
{
    // Rotate stores 0 for "90 degrees", 1 for "180 degrees" and 2 for anything else.
    const int rotate = e.Rotate == 0 || e.Rotate == 1 ? e.Rotate : 2;
    switch (kind) {
    case TaskKind::Rotate:
        return QStringLiteral("Effects: Rotate (%1)").arg(rotateChoiceNames().at(rotate));
    case TaskKind::Colorize:
        return QStringLiteral("Effects: Colorize (H:%1, S:%2, L:%3)")
            .arg(num(e.Hue), num(e.Saturation), num(e.Luminosity));
    case TaskKind::Adjustment:
        return QStringLiteral("Effects: Adjustment (B:%1, C:%2, S:%3)")
            .arg(num(e.Brightness), num(e.Contrast), num(e.Saturation2));
    case TaskKind::Crop:
        return QStringLiteral("Effects: Crop (%1, %2, %3, %4)")
            .arg(num(e.CropX1), num(e.CropY1), num(e.CropX2), num(e.CropY2));
    case TaskKind::Filter:
        return QStringLiteral("Effects: Filter (%1)").arg(entry(effectsFilterNames(), e.Filter));
    case TaskKind::Round:
        return QStringLiteral("Effects: Round (%1, %2)").arg(num(e.RoundWidth), num(e.RoundHeight));
    case TaskKind::Contrast:
        return QStringLiteral("Effects: Contrast (%1)").arg(num(e.Contrast2));
    default:
        return QString();
    }
}
