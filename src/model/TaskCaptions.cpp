#include "model/TaskCaptions.h"

#include "model/OutputFormat.h"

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

QString resizeCaption(const ResizeSettings &r)
{
    QString size;
    switch (r.resizeType) {
    case 2:
        size = QStringLiteral("%1x%2").arg(num(r.widthPixels), num(r.heightPixels));
        break;
    case 3:
        size = QStringLiteral("%1x%2 %3")
                   .arg(num(r.widthInches), num(r.heightInches),
                        r.inInches ? QStringLiteral("inches") : QStringLiteral("cm"));
        break;
    case 4:
        size = QStringLiteral("long edge %1").arg(num(r.longEdge));
        break;
    default:
        size = QStringLiteral("%1%").arg(num(r.percent));
        break;
    }
    return QStringLiteral("Resize (%1%2)")
        .arg(size, r.shrinkOnly ? QStringLiteral(", shrink only") : QString());
}

std::optional<QString> watermarkCaption(const WatermarkSettings &w)
{
    const bool image = !w.imagePath.isEmpty();
    const bool text = !w.text.isEmpty();
    if (image && text)
        return QStringLiteral("Watermark (Image, Text)");
    if (image)
        return QStringLiteral("Watermark (Image)");
    if (text || w.textIsFileName)
        return QStringLiteral("Watermark (Text)");
    return std::nullopt;
}

QString convertCaption(int format)
{
    const OutputFormatInfo *f = outputFormatForIni(format);
    return f ? QStringLiteral("Convert (%1)").arg(QLatin1String(f->caption)) : QString();
}

QString renameCaption(const RenameSettings &r)
{
    const QString head = r.asPrefix ? QStringLiteral("Rename (prefix+") : QStringLiteral("Rename (");
    return head + QLatin1Char('"') + r.pattern + QLatin1Char('"') + QLatin1Char(')');
}

QString effectsCaption(TaskKind kind, const EffectsSettings &e)
{
    // Rotate stores 0 for "90 degrees", 1 for "180 degrees" and 2 for anything else.
    const int rotate = e.rotation == 0 || e.rotation == 1 ? e.rotation : 2;
    switch (kind) {
    case TaskKind::Rotate:
        return QStringLiteral("Effects: Rotate (%1)").arg(rotateChoiceNames().at(rotate));
    case TaskKind::Colorize:
        return QStringLiteral("Effects: Colorize (H:%1, S:%2, L:%3)")
            .arg(num(e.colorizeHue), num(e.colorizeSaturation), num(e.colorizeLuminosity));
    case TaskKind::Adjustment:
        return QStringLiteral("Effects: Adjustment (B:%1, C:%2, S:%3)")
            .arg(num(e.adjustBrightness), num(e.adjustContrast), num(e.adjustSaturation));
    case TaskKind::Crop:
        return QStringLiteral("Effects: Crop (%1, %2, %3, %4)")
            .arg(num(e.cropX1), num(e.cropY1), num(e.cropX2), num(e.cropY2));
    case TaskKind::Filter:
        return QStringLiteral("Effects: Filter (%1)").arg(entry(effectsFilterNames(), e.filter));
    case TaskKind::Round:
        return QStringLiteral("Effects: Round (%1, %2)").arg(num(e.cornerWidth), num(e.cornerHeight));
    case TaskKind::Contrast:
        return QStringLiteral("Effects: Contrast (%1)").arg(num(e.contrastAmount));
    default:
        return QString();
    }
}
