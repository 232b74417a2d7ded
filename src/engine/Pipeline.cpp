#include "engine/Pipeline.h"

#include "engine/steps/Adjustment.h"
#include "engine/steps/Colorize.h"
#include "engine/steps/Contrast.h"
#include "engine/steps/Crop.h"
#include "engine/steps/Filter3x3.h"
#include "engine/steps/Flip.h"
#include "engine/steps/Grayscale.h"
#include "engine/steps/MetadataSteps.h"
#include "engine/steps/Resize.h"
#include "engine/steps/Rotate.h"
#include "engine/steps/RoundCorners.h"
#include "engine/steps/Sepia.h"
#include "engine/steps/SoftShadow.h"

namespace {
void applyStep(const QString &keyword, WorkingView &view, const PipelineInput &in)
{
    const TEffects &e = in.settings.effects;
    Raster &image = view.image();
    ImageParams &params = view.params();
    if (keyword == QLatin1String("removeexif"))
        removeExifStep(params);
    else if (keyword == QLatin1String("removeinfo"))
        removeInfoStep(params);
    else if (keyword == QLatin1String("removegps"))
        removeGpsStep(params);
    else if (keyword == QLatin1String("resize"))
        resizeStep(image, in.settings.resize, QSize(params.width, params.height));
    else if (keyword == QLatin1String("grayscale"))
        grayscaleStep(image);
    else if (keyword == QLatin1String("sepia"))
        sepiaStep(image);
    else if (keyword == QLatin1String("flipvertical"))
        flipVerticalStep(image);
    else if (keyword == QLatin1String("fliphorizontal"))
        flipHorizontalStep(image);
    else if (keyword == QLatin1String("rotate"))
        rotateStep(image, e.Rotate);
    else if (keyword == QLatin1String("contrast"))
        contrastStep(image, e.Contrast2);
    else if (keyword == QLatin1String("colorize"))
        colorizeStep(image, e.Hue, e.Saturation, e.Luminosity);
    else if (keyword == QLatin1String("adjustment"))
        adjustmentStep(image, e.Brightness, e.Contrast, e.Saturation2);
    else if (keyword == QLatin1String("crop"))
        cropStep(image, e.CropX1, e.CropY1, e.CropX2, e.CropY2);
    else if (keyword == QLatin1String("filter"))
        filterStep(image, e.Filter);
    else if (keyword == QLatin1String("round"))
        roundCornersStep(image, e.RoundWidth, e.RoundHeight);
    else if (keyword == QLatin1String("shadow"))
        softShadowStep(image);
    else if (keyword == QLatin1String("watermark")) {
        TWatermark watermark = in.settings.watermark;
        watermark.Text = expandTextTokens(watermark.Text, view.textTokens(), false);
        applyWatermark(view, watermark, in.settings.watermarkFont, in.fileNameText, in.background,
                       in.loadPicture);
    }
}

void runSteps(const QStringList &order, WorkingView &view, const PipelineInput &in)
{
    if (!in.isTicked)
        return;
    for (const QString &keyword : order)
        if (in.isTicked(keyword))
            applyStep(keyword, view, in);
}
}  // namespace

const QStringList &pipelineOrder()
{
    static const QStringList order = {
        QStringLiteral("removeexif"),   QStringLiteral("removeinfo"),     QStringLiteral("removegps"),
        QStringLiteral("resize"),       QStringLiteral("grayscale"),      QStringLiteral("sepia"),
        QStringLiteral("flipvertical"), QStringLiteral("fliphorizontal"), QStringLiteral("rotate"),
        QStringLiteral("contrast"),     QStringLiteral("colorize"),       QStringLiteral("adjustment"),
        QStringLiteral("crop"),         QStringLiteral("filter"),         QStringLiteral("round"),
        QStringLiteral("shadow"),       QStringLiteral("watermark"),
    };
    return order;
}

const QStringList &previewOrder()
{
    static const QStringList order = [] {
        QStringList o = pipelineOrder();
        o.removeAll(QStringLiteral("removeexif"));
        o.removeAll(QStringLiteral("removeinfo"));
        o.removeAll(QStringLiteral("removegps"));
        return o;
    }();
    return order;
}

void runPipeline(WorkingView &view, const PipelineInput &input)
{
    runSteps(pipelineOrder(), view, input);
}

void runPreviewPipeline(WorkingView &view, const PipelineInput &input)
{
    runSteps(previewOrder(), view, input);
}
