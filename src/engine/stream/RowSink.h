#pragma once

#include "engine/Raster.h"

#include <cstdint>

// What a stream of rows holds: the size and the flags a whole raster of the
// same picture would carry.
struct RowFormat {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    PixelLayout layout = PixelLayout::Rgb;
};

// Takes a picture row by row, top to bottom: start, then height rows of
// width RGBA pixels, then finish. A row may be changed in place.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void start(const RowFormat &format) = 0;
    virtual void row(uint8_t *rgba) = 0;
    virtual void finish() = 0;
};

// A step between a source and a sink: passes its rows on to the next sink.
class RowStage : public RowSink {
public:
    void connect(RowSink *next) { m_next = next; }
    // Takes every row of a first pass, for a stage whose step needs one
    // (the step table says which); the stage is ready once it has finished.
    virtual RowSink *firstPassSink() { return nullptr; }

protected:
    RowSink &next() { return *m_next; }

private:
    RowSink *m_next = nullptr;
};
