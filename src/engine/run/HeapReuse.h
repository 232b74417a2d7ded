#pragma once

// libjpeg-turbo takes its buffers (for a progressive file, every
// coefficient of the image: tens of megabytes) from malloc, which by default
// maps them fresh and hands them back for every image, so each image pays
// for faulting its pages in again. While a HeapReuse lasts, freed memory
// stays with the process for the next image; when the last one ends, it is
// given back and malloc's own thresholds hold again for the rest of the
// process (the window stays open after a run).
class HeapReuse {
public:
    HeapReuse();
    ~HeapReuse();
    HeapReuse(const HeapReuse &) = delete;
    HeapReuse &operator=(const HeapReuse &) = delete;
};
