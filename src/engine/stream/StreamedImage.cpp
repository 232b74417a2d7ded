#include "engine/stream/StreamedImage.h"

#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/Pipeline.h"
#include "engine/SrgbConversion.h"
#include "engine/TextTokens.h"
#include "engine/Watermark.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/AvifCodec.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/CodecRegistry.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/codecs/PngCodec.h"
#include "engine/codecs/TiffRowReader.h"
#include "engine/codecs/TiffRowWriter.h"
#include "engine/codecs/WebpCodec.h"
#include "engine/steps/Adjustment.h"
#include "engine/steps/Colorize.h"
#include "engine/steps/Grayscale.h"
#include "engine/steps/MetadataSteps.h"
#include "engine/steps/Sepia.h"
#include "engine/stream/HandOffSink.h"
#include "engine/stream/JpegRowSource.h"
#include "engine/stream/RowStages.h"
#include "engine/stream/StreamingSwitch.h"
#include "model/TaskCatalogue.h"

#include <QFileInfo>

#include <cstring>

namespace {
using K = TaskKind;

// Task kinds a streamed image can carry out; any other ticked kind keeps the
// whole picture in hand.
bool streams(TaskKind kind)
{
    switch (kind) {
    case K::Convert:
    case K::Rename:
    case K::RemoveInfo:
    case K::RemoveExif:
    case K::RemoveGps:
    case K::Grayscale:
    case K::Sepia:
    case K::FlipHorizontal:
    case K::Contrast:
    case K::Colorize:
    case K::Adjustment:
    case K::Crop:
    case K::Filter:
    case K::Round:
    case K::Watermark:
        return true;
    default:
        return false;
    }
}

bool isCodec(const QString &extension, const char *name)
{
    const Codec *codec = CodecRegistry::instance().byExtension(extension);
    return codec && codec->name() == QLatin1String(name);
}

template <class Target> class RowsOf : public Target {
public:
    explicit RowsOf(RowSink &sink) : m_sink(sink) {}
    void start(int width, int height, bool hasAlpha, PixelLayout layout) override
    {
        m_row.resize(size_t(width) * 4);
        m_sink.start({width, height, hasAlpha, layout});
    }
    void row(const uint8_t *rgba) override
    {
        std::memcpy(m_row.data(), rgba, m_row.size());
        m_sink.row(m_row.data());
    }

private:
    RowSink &m_sink;
    std::vector<uint8_t> m_row;
};
using PngSource = RowsOf<PngRowTarget>;
using TiffSource = RowsOf<TiffRowTarget>;

// An encoder taking rows, whatever its format.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void writeRow(const uint8_t *rgba) = 0;
    virtual QByteArray finish() = 0;
};

template <class Encoder> class WriterOf : public RowWriter {
public:
    template <class... Args> explicit WriterOf(Args &&...args) : m_encoder(std::forward<Args>(args)...) {}
    void writeRow(const uint8_t *rgba) override { m_encoder.writeRow(rgba); }
    QByteArray finish() override { return m_encoder.finish(); }

private:
    Encoder m_encoder;
};

std::unique_ptr<RowWriter> openWriter(StreamedImage::Output output, const RowFormat &format,
                                      const ImageParams &params, bool colour)
{
    // Grey samples only when every row is: the rows are watched, and a
    // coloured one makes the run encode again in colour.
    if (output == StreamedImage::Output::Tiff)
        return std::make_unique<WriterOf<TiffRowEncoder>>(format.width, format.height, format.layout,
                                                          format.hasAlpha, !colour, true, params);
    if (output == StreamedImage::Output::Png) {
        // Grey rows stay grey through the steps that keep the layout.
        const bool grey = format.layout == PixelLayout::Grey || format.layout == PixelLayout::OneBit;
        return std::make_unique<WriterOf<PngRowEncoder>>(format.width, format.height, format.hasAlpha, grey,
                                                         params);
    }
    if (output == StreamedImage::Output::Webp)
        return std::make_unique<WriterOf<WebpRowEncoder>>(format.width, format.height, format.hasAlpha,
                                                          params);
    if (output == StreamedImage::Output::Avif)
        return std::make_unique<WriterOf<AvifRowEncoder>>(format.width, format.height, format.hasAlpha,
                                                          params);
    return std::make_unique<WriterOf<JpegRowEncoder>>(format.width, format.height, params);
}

// The encoder at the end; its failure is kept, not thrown, as the
// whole-raster way keeps an encoder's failure apart from a decoder's.
class EncoderSink : public RowSink {
public:
    EncoderSink(StreamedImage::Output output, const ImageParams &params, bool colour = false)
        : m_output(output), m_params(params), m_colour(colour)
    {
    }
    void start(const RowFormat &format) override
    {
        m_size = QSize(format.width, format.height);
        attempt([&] { m_writer = openWriter(m_output, format, m_params, m_colour); });
    }
    void row(uint8_t *rgba) override
    {
        if (m_writer)
            attempt([&] { m_writer->writeRow(rgba); });
    }
    void finish() override
    {
        if (m_writer)
            attempt([&] { m_file = m_writer->finish(); });
        m_writer.reset();
    }
    QSize size() const { return m_size; }
    QByteArray file() const { return m_file; }
    QString error() const { return m_error; }
    bool notGrey() const { return m_notGrey; }

private:
    template <class F> void attempt(F f)
    {
        try {
            f();
        } catch (const TiffRowsNotGrey &) {
            m_notGrey = true;
            m_writer.reset();
        } catch (const std::exception &e) {
            m_error = QString::fromStdString(e.what());
            m_writer.reset();
        }
    }

    StreamedImage::Output m_output;
    const ImageParams &m_params;
    std::unique_ptr<RowWriter> m_writer;
    QSize m_size;
    QByteArray m_file;
    QString m_error;
    bool m_colour;
    bool m_notGrey = false;
};
}  // namespace

StreamedImage::~StreamedImage() = default;

std::unique_ptr<StreamedImage> StreamedImage::plan(const QString &path, const RunJob &job,
                                                   const TaskKindSet &ticked, const QString &outputName)
{
    if (!streamingEnabled())
        return nullptr;
    for (const TaskKindInfo &kind : taskCatalogue()) {
        if (ticked.contains(kind.kind) && !streams(kind.kind))
            return nullptr;
    }
    const bool convertTicked = ticked.contains(K::Convert);
    // A target size encodes again and again: that needs the picture.
    if (convertTicked && job.settings.convert.targetKilobytes > 0)
        return nullptr;
    const QString outputExtension = QFileInfo(outputName).suffix();
    Output output;
    if (isCodec(outputExtension, "JPEG"))
        output = Output::Jpeg;
    else if (isCodec(outputExtension, "PNG"))
        output = Output::Png;
    else if (isCodec(outputExtension, "TIFF"))
        output = Output::Tiff;
    else if (isCodec(outputExtension, "WebP"))
        output = Output::Webp;
    else if (isCodec(outputExtension, "AVIF"))
        output = Output::Avif;
    else
        return nullptr;
    const QString sourceExtension = QFileInfo(path).suffix();
    const bool jpeg = isCodec(sourceExtension, "JPEG");
    const bool tiff = isCodec(sourceExtension, "TIFF");
    if (!jpeg && !tiff && !isCodec(sourceExtension, "PNG"))
        return nullptr;
    const WatermarkSettings &mark = job.settings.watermark;

    std::unique_ptr<StreamedImage> image(new StreamedImage);
    try {
        // Content of another format is loaded whole, by what it is.
        const Codec *codec = CodecRegistry::instance().byExtension(sourceExtension);
        if (!codec->sniff(readFileHead(path, 64)))
            return nullptr;
        image->m_path = path;
        image->m_source = jpeg ? Source::Jpeg : tiff ? Source::Tiff : Source::Png;
        // A JPEG is read from its file as it decodes; PNG and TIFF are kept in memory.
        std::optional<ImageParams> params;
        if (jpeg) {
            params = codec->probe(path);
        } else if (tiff) {
            image->m_data = readWholeFile(path);
            auto rows = probeTiffRows(path, image->m_data);
            if (!rows)
                return nullptr;
            params = std::move(rows->params);
            image->m_sourceBufferBytes = rows->bufferBytes;
        } else {
            image->m_data = readWholeFile(path);
            params = probePngRows(path, image->m_data);
        }
        if (!params)
            return nullptr;
        image->m_params = std::move(*params);
    } catch (const std::exception &) {
        return nullptr;  // the whole-raster way reports it
    }
    ImageParams &params = image->m_params;
    // Turning upright and a colour conversion work on the whole picture.
    if (job.autoOrient && params.exifOrientation >= 2 && params.exifOrientation <= 8)
        return nullptr;
    if (convertTicked && job.settings.convert.toSrgb && needsSrgbConversion(params.metadata.icc))
        return nullptr;

    // The tokens are the source's, taken before any step.
    const TextTokens tokens = textTokensFor(path, params);
    params.encoder = encoderOptionsFrom(job.settings.convert, params.encoder);
    // Interlaced PNG writes every row in seven passes.
    if (output == Output::Png && params.encoder.pngInterlaced)
        return nullptr;
    image->m_output = output;
    const EffectsSettings &e = job.settings.effects;
    auto add = [&](std::unique_ptr<RowStage> stage) { image->m_stages.push_back(std::move(stage)); };
    for (const TaskKind kind : pipelineOrder()) {
        if (!ticked.contains(kind))
            continue;
        switch (kind) {
        case K::RemoveExif:
            removeExifStep(params);
            break;
        case K::RemoveInfo:
            removeInfoStep(params);
            break;
        case K::RemoveGps:
            removeGpsStep(params);
            break;
        case K::Grayscale:
            add(std::make_unique<PointStage>(PixelRowMap(grayscaleRow)));
            break;
        case K::Sepia:
            add(std::make_unique<PointStage>(sepiaRowMap()));
            break;
        case K::FlipHorizontal:
            add(std::make_unique<FlipHorizontalStage>());
            break;
        case K::Contrast:
            add(std::make_unique<ContrastStage>(e.contrastAmount));
            break;
        case K::Colorize:
            add(std::make_unique<PointStage>(
                colorizeRowMap(e.colorizeHue, e.colorizeSaturation, e.colorizeLuminosity)));
            break;
        case K::Adjustment:
            add(std::make_unique<PointStage>(
                adjustmentRowMap(e.adjustBrightness, e.adjustContrast, e.adjustSaturation)));
            break;
        case K::Crop:
            add(std::make_unique<CropStage>(e.cropX1, e.cropY1, e.cropX2, e.cropY2));
            break;
        case K::Filter:
            add(std::make_unique<FilterStage>(e.filter));
            break;
        case K::Round:
            add(std::make_unique<RoundCornersStage>(e.cornerWidth, e.cornerHeight));
            break;
        case K::Watermark: {
            const QString text =
                mark.textIsFileName ? outputName : expandTextTokens(mark.text, tokens, false);
            if (watermarkPictureExists(mark)) {
                // Read when the image starts, after the budget has room for it.
                const auto picture = readImageParameters(mark.imagePath);
                if (!picture)
                    return nullptr;  // the whole-raster way reports it
                image->m_watermarkPictureBytes = qint64(picture->width) * picture->height * 4;
                add(std::make_unique<WatermarkPictureStage>(mark, text, job.settings.watermarkFont,
                                                            job.background));
                break;
            }
            if (!mark.imagePath.isEmpty())
                image->m_notes.append(missingWatermarkPictureNote(mark));
            if (!text.isEmpty())
                add(std::make_unique<WatermarkTextStage>(text, job.settings.watermarkFont, mark));
            break;
        }
        default:
            return nullptr;  // a step this way does not know
        }
    }
    return image;
}

qint64 StreamedImage::memoryBytes() const
{
    const qint64 pixels = qint64(m_params.width) * m_params.height;
    // A progressive file makes libjpeg keep every coefficient: two bytes a
    // sample, 1.5 samples a pixel at 4:2:0. Optimised tables of a sequential
    // file cost a second copy of the compressed file instead.
    const EncoderOptions &o = m_params.encoder;
    const bool jpeg = m_output == Output::Jpeg;
    const qint64 coefficients = jpeg && o.jpegProgressive ? pixels * 3 : 0;
    const qint64 recoded = jpeg && o.jpegOptimizeHuffman && !o.jpegProgressive ? pixels / 4 : 0;
    const qint64 readBuffer = 256 << 10;
    qint64 encoder = 0;
    if (m_output == Output::Tiff)
        encoder = tiffEncoderBytes(m_params.width, m_params.height, o);
    else if (m_output == Output::Webp)
        encoder = WebpRowEncoder::memoryBytes(m_params.width, m_params.height, o);
    else if (m_output == Output::Avif)
        encoder = AvifRowEncoder::memoryBytes(m_params.width, m_params.height, o);
    return m_data.size() + readBuffer + pixels / 4 + coefficients + recoded +
           qint64(m_params.width) * 4 * 64 + m_watermarkPictureBytes + m_sourceBufferBytes + encoder;
}

StreamedResult StreamedImage::run(bool encodeAside)
{
    StreamedResult result;
    result.sizeIn = sourceSize();
    result.notes = m_notes;
    // The first `count` stages, ending in sink.
    auto chain = [this](size_t count, RowSink &sink) {
        RowSink *first = &sink;
        for (size_t i = count; i-- > 0;) {
            m_stages[i]->connect(first);
            first = m_stages[i].get();
        }
        return first;
    };
    auto decodeInto = [this](RowSink &first) {
        if (m_source == Source::Jpeg) {
            JpegRowSource source(first, m_params.bitsPerPixel == 8);
            decodeJpegFileRows(m_path, source);
        } else if (m_source == Source::Tiff) {
            TiffSource source(first);
            decodeTiffRows(m_path, m_data, source);
        } else {
            PngSource source(first);
            decodePngRows(m_data, source);
        }
        first.finish();
    };
    // A step that needs the means of what reaches it: a pass up to it first.
    for (size_t i = 0; i < m_stages.size(); ++i) {
        if (auto *contrast = dynamic_cast<ContrastStage *>(m_stages[i].get())) {
            ChannelMeansSink means;
            decodeInto(*chain(i, means));
            contrast->setMeans(means.means());
        }
    }
    auto take = [&](const EncoderSink &sink) {
        result.file = sink.file();
        result.encodeError = sink.error();
        result.sizeOut = sink.size();
    };
    auto encodeInto = [&](EncoderSink &sink) {
        if (encodeAside) {
            HandOffSink handOff(sink);
            decodeInto(*chain(m_stages.size(), handOff));
        } else {
            decodeInto(*chain(m_stages.size(), sink));
        }
    };
    EncoderSink sink(m_output, m_params);
    encodeInto(sink);
    if (sink.notGrey()) {
        EncoderSink colour(m_output, m_params, true);
        encodeInto(colour);
        take(colour);
    } else {
        take(sink);
    }
    m_data.clear();
    return result;
}
