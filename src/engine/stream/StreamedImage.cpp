/*
 * Takes one image from its source file to the bytes of its output file by pushing decoded rows
 * through a chain of stages into an encoder. open chooses source and output kinds, reads the
 * header and plans the stages; it returns null as soon as something cannot be done by rows. run
 * then links the stages, decodes once for each stage that needs a first pass, and decodes again to
 * encode. A fault of the source leaves run as an exception, while a fault of the encoder is stored
 * in the sink and copied to the result.
 */
#include "engine/stream/StreamedImage.h"

#include "engine/OutputNaming.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/AvifCodec.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/CodecRegistry.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/codecs/PngCodec.h"
#include "engine/codecs/TiffRowReader.h"
#include "engine/codecs/TiffRowWriter.h"
#include "engine/codecs/WebpCodec.h"
#include "engine/stream/HandOffSink.h"
#include "engine/stream/JpegRowSource.h"
#include "engine/stream/RowStages.h"

#include <QFileInfo>

#include <cstring>
#include <type_traits>

namespace {
// Compares codecs, not extensions, so all extensions the registry gives to one codec count alike.
// An extension without a codec matches nothing.
bool isCodec(const QString &extension, const char *name)
{
    const Codec *codec = CodecRegistry::instance().byExtension(extension);
    return codec && codec->name() == QLatin1String(name);
}

// Turns the callbacks of a row decoder into calls on a sink. Each row is copied first, because the
// decoder's row is const and a sink may write into what it gets. finish is not called from here;
// the run does that once the decoder has returned.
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
    // False when the row breaks the encoder's promise of grey samples.
    virtual bool writeRow(const uint8_t *rgba) = 0;
    virtual QByteArray finish() = 0;
};

template <class Encoder> class WriterOf : public RowWriter {
public:
    template <class... Args> explicit WriterOf(Args &&...args) : m_encoder(std::forward<Args>(args)...) {}
    bool writeRow(const uint8_t *rgba) override
    {
        // Some encoders return whether they could take the row and others return nothing. For the
        // latter each row counts as accepted.
        if constexpr (std::is_same_v<decltype(m_encoder.writeRow(rgba)), bool>) {
            return m_encoder.writeRow(rgba);
        } else {
            m_encoder.writeRow(rgba);
            return true;
        }
    }
    QByteArray finish() override { return m_encoder.finish(); }

private:
    Encoder m_encoder;
};

// Makes the encoder for the output kind, with JPEG for whatever the tests above it leave over. The
// colour flag matters to TIFF alone: PNG takes its grey choice from the layout the last stage
// announced.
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
        // Without a writer, after a failure or a coloured row, rows are dropped quietly. The
        // decoder still runs to its end, so a source broken further down is reported even when
        // encoding failed first.
        if (m_writer)
            attempt([&] {
                // The half-written file is of no use once a coloured row turns up, so the writer
                // goes and finish leaves the file empty.
                if (!m_writer->writeRow(rgba)) {
                    m_notGrey = true;
                    m_writer.reset();
                }
            });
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
    // Each call on the encoder goes through here. The first exception stores its message and drops
    // the writer, which turns the later calls into no-ops, so the message is not overwritten.
    template <class F> void attempt(F f)
    {
        try {
            f();
        } catch (const std::exception &e) {
            m_error = QString::fromStdString(e.what());
            m_writer.reset();
        }
    }

    StreamedImage::Output m_output;
    // Held by reference, so the parameters must outlive the sink; in run they belong to the image
    // itself.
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

// Each null return sends the image the whole-raster way, so nothing is reported from here. The
// plan's header must hold parameters once its route is Streamed, as they are read without a test.
std::unique_ptr<StreamedImage> StreamedImage::open(const RunJob &job, const RunFacts &facts,
                                                   const ImagePlan &plan)
{
    if (plan.route != ImagePlan::Route::Streamed)
        return nullptr;
    const QString outputExtension = QFileInfo(plan.output.name).suffix();
    std::unique_ptr<StreamedImage> image(new StreamedImage);
    image->m_output = isCodec(outputExtension, "PNG")    ? Output::Png
                      : isCodec(outputExtension, "TIFF") ? Output::Tiff
                      : isCodec(outputExtension, "WebP") ? Output::Webp
                      : isCodec(outputExtension, "AVIF") ? Output::Avif
                                                         : Output::Jpeg;
    const QString &format = plan.header.params->format;
    image->m_source = format == QLatin1String("TIFF")  ? Source::Tiff
                      : format == QLatin1String("PNG") ? Source::Png
                                                       : Source::Jpeg;
    image->m_path = plan.source;
    try {
        // A JPEG is read from its file as it decodes, with the plan's
        // header; PNG and TIFF are kept in memory and read from there.
        std::optional<ImageParams> params;
        if (image->m_source == Source::Jpeg) {
            params = plan.header.params;
        } else if (image->m_source == Source::Tiff) {
            image->m_data = readWholeFile(image->m_path);
            auto rows = probeTiffRows(image->m_path, image->m_data);
            if (!rows)
                return nullptr;
            params = std::move(rows->params);
            // The decoder's own buffers are not part of m_data, so they are noted for memoryBytes.
            image->m_sourceBufferBytes = rows->bufferBytes;
        } else {
            image->m_data = readWholeFile(image->m_path);
            params = probePngRows(image->m_path, image->m_data);
        }
        if (!params)
            return nullptr;
        image->m_params = std::move(*params);
    } catch (const std::exception &) {
        return nullptr;  // the whole-raster way reports it
    }
    ImageParams &params = image->m_params;
    params.encoder = encoderOptionsFrom(job.settings.convert, params.encoder);
    RowPlan rows(params);
    // Fails when a ticked step cannot work by rows. The half-built image is then simply destroyed.
    if (!planRowStages(rows, job.ticked, stepInputFor(job, facts, plan)))
        return nullptr;
    image->m_stages = std::move(rows.stages);
    image->m_notes = std::move(rows.notes);
    image->m_watermarkPictureBytes = rows.heldBytes;
    image->m_outputSize = plan.sizeOut;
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
    // The two JPEG costs exclude each other. At 4000 x 3000, 12,000,000 pixels, a progressive file
    // is charged 36,000,000 bytes and an optimised sequential one 3,000,000.
    const qint64 coefficients = jpeg && o.jpegProgressive ? pixels * 3 : 0;
    const qint64 recoded = jpeg && o.jpegOptimizeHuffman && !o.jpegProgressive ? pixels / 4 : 0;
    const qint64 readBuffer = 256 << 10;
    // The file being written: TIFF and PNG build theirs in memory.
    const int outW = m_outputSize.width(), outH = m_outputSize.height();
    // WebP and AVIF hold their planes and their encoder's state.
    const qint64 output = m_output == Output::Tiff   ? tiffEncoderBytes(outW, outH, o)
                          : m_output == Output::Png  ? pngRowEncoderBytes(outW, outH)
                          : m_output == Output::Webp ? WebpRowEncoder::memoryBytes(outW, outH, o)
                          : m_output == Output::Avif ? AvifRowEncoder::memoryBytes(outW, outH, o)
                                                     : qint64(outW) * outH / 4;
    // m_data is empty for a JPEG source, which is read from disk. The width term allows for 64
    // RGBA rows: 1,024,000 bytes at a width of 4000.
    return m_data.size() + readBuffer + coefficients + recoded + qint64(m_params.width) * 4 * 64 +
           m_watermarkPictureBytes + m_sourceBufferBytes + output;
}

StreamedResult StreamedImage::run(bool encodeAside)
{
    StreamedResult result;
    result.sizeIn = sourceSize();
    result.notes = m_notes;
    // The first `count` stages, ending in sink.
    auto chain = [this](size_t count, RowSink &sink) {
        RowSink *first = &sink;
        // Links from the last stage back to the first, so each one is connected to what follows
        // it; with count 0 the sink itself is returned. Every pass has to link again, because the
        // stages still point at the sink of the pass before, which may be gone.
        for (size_t i = count; i-- > 0;) {
            m_stages[i].stage->connect(first);
            first = m_stages[i].stage.get();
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
        // Reached only if the decoder did not throw, so a broken source never lets the stages or
        // the encoder finish as if the picture were whole.
        first.finish();
    };
    // A step that must see the rows that reach it first: a pass up to it.
    for (size_t i = 0; i < m_stages.size(); ++i) {
        // Rows pass through stages 0 to i - 1 on their way to the first-pass sink, so going
        // upwards means those stages are ready by then. With a crop followed by contrast, the
        // means are those of the cropped picture. Each such stage costs one more decode of the
        // source.
        if (m_stages[i].firstPass)
            decodeInto(*chain(i, *m_stages[i].stage->firstPassSink()));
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
        // Decodes the source once more into a fresh encoder that is told not to expect grey. The
        // first passes are not repeated, as the stages keep what they learned.
        EncoderSink colour(m_output, m_params, true);
        encodeInto(colour);
        take(colour);
    } else {
        take(sink);
    }
    // Must come after the last decode, since PNG and TIFF are read from this buffer. It also means
    // that such an image can be run only once.
    m_data.clear();
    return result;
}
