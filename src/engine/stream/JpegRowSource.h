#pragma once

#include "engine/codecs/JpegCodec.h"
#include "engine/stream/RowSink.h"

#include <cstring>
#include <vector>

// Hands the JPEG decoder's rows, at full size, to a row sink. The decoder's
// row is copied, since a sink may change its row in place.
class JpegRowSource : public JpegRowTarget {
public:
    JpegRowSource(RowSink &sink, bool grey) : m_sink(sink), m_grey(grey) {}
    int chooseScale(const ImageParams &) override { return 8; }
    void start(int width, int height) override
    {
        m_row.resize(size_t(width) * 4);
        m_sink.start({width, height, false, m_grey ? PixelLayout::Grey : PixelLayout::Rgb});
    }
    void row(const uint8_t *rgba) override
    {
        std::memcpy(m_row.data(), rgba, m_row.size());
        m_sink.row(m_row.data());
    }

private:
    RowSink &m_sink;
    bool m_grey;
    std::vector<uint8_t> m_row;
};
