#pragma once

#include "engine/ImageParams.h"
#include "engine/Pipeline.h"
#include "engine/run/ImagePlan.h"
#include "engine/run/RunJob.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class RowSink;

// What a streamed image leaves: the output file, or why it could not be encoded.
struct StreamedResult {
    QByteArray file;
    QString encodeError;  // encoding failed: an error only if written
    QSize sizeIn, sizeOut;
    QStringList notes;
};

// An image of a run taken from its file to its output file row by row: the
// decoder hands out rows, the row-local steps change them, the encoder takes
// them, and the whole picture is never in memory. The bytes are those the
// whole-raster way writes.
class StreamedImage {
public:
    enum class Output { Jpeg, Png, Tiff, Webp, Avif };
    enum class Source { Jpeg, Png, Tiff };

    // Opens an image planned to stream. Nothing when the plan says otherwise
    // or its source's decoder or a step needs the whole picture after all;
    // then the image goes the whole-raster way.
    static std::unique_ptr<StreamedImage> open(const RunJob &job, const RunFacts &facts,
                                               const ImagePlan &plan);
    ~StreamedImage();

    // What the image holds at most while it runs, for the run's memory budget.
    qint64 memoryBytes() const;
    QSize sourceSize() const { return QSize(m_params.width, m_params.height); }
    // Whether a watermark picture is merged in: the budget then takes it as the
    // whole-raster way does, so both ways refuse the same images.
    bool hasWatermarkPicture() const { return m_watermarkPictureBytes > 0; }
    // Decodes, processes and encodes. Throws ImageError when the source
    // cannot be read; an encoder's failure goes into the result.
    // With encodeAside the encoder works on a thread of its own: for a core
    // the run leaves idle. The bytes are the same either way.
    StreamedResult run(bool encodeAside = false);
    // Cores the encoder may use where it can use more than one (AVIF).
    void setEncoderThreads(int threads) { m_params.encoder.encoderThreads = threads; }

private:
    StreamedImage() = default;

    QByteArray m_data;     // the source file, when its decoder reads from memory
    ImageParams m_params;  // the header's, with the metadata steps applied
    QStringList m_notes;
    Output m_output = Output::Jpeg;
    Source m_source = Source::Jpeg;
    // The source's path: read from by the JPEG decoder, named in the TIFF decoder's messages.
    QString m_path;
    // What the source's decoder holds besides the file.
    qint64 m_sourceBufferBytes = 0;
    std::vector<RowPlan::Stage> m_stages;  // in the order applied
    qint64 m_watermarkPictureBytes = 0;    // held while the image runs
    QSize m_outputSize;
};
