// Time of the task preview on one image with grayscale, in one of two ways
// (one way per process, so /usr/bin/time -v gives each way's peak memory):
//   preview_bench FILE.jpg whole   renderPreview: decode whole, step, done
//   preview_bench FILE.jpg rows    the decoder's rows through the row stage
//                                  into the result raster
// The preview shows the whole result, so either way ends holding it.
#include "engine/PreviewRendering.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/steps/Grayscale.h"
#include "engine/stream/JpegRowSource.h"
#include "engine/stream/RowStages.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {
class RasterSink : public RowSink {
public:
    void start(const RowFormat &format) override
    {
        m_raster = Raster(format.width, format.height, format.hasAlpha);
        m_raster.layout = format.layout;
        m_y = 0;
    }
    void row(uint8_t *rgba) override { std::memcpy(m_raster.row(m_y++), rgba, m_raster.stride()); }
    void finish() override {}
    Raster &raster() { return m_raster; }

private:
    Raster m_raster;
    int m_y = 0;
};

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview_bench FILE.jpg whole|rows\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bool rows = std::strcmp(argv[2], "rows") == 0;
    QElapsedTimer timer;
    timer.start();
    Raster result;
    if (rows) {
        RasterSink sink;
        PointStage grey{PixelRowMap(grayscaleRow)};
        grey.connect(&sink);
        JpegRowSource source(grey, false);
        decodeJpegRows(readWholeFile(path), source);
        grey.finish();
        result = std::move(sink.raster());
    } else {
        TaskKindSet ticked;
        ticked.insert(TaskKind::Grayscale);
        result = renderPreview(path, TaskSettings(), ticked, Qt::white, true).after;
    }
    std::printf("%s %dx%d %lld ms\n", rows ? "rows " : "whole", result.width, result.height,
                qlonglong(timer.elapsed()));
    return 0;
}
