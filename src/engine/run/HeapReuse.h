#pragma once

// libjpeg-turbo takes its buffers (for a progressive file, every
// coefficient of the image: tens of megabytes) from malloc, which by default
// maps them fresh and hands them back for every image, so each image pays
// for faulting its pages in again. While a run lasts, freed memory stays
// with the process for the next image; afterwards it is given back.
void keepFreedMemoryDuringRun();
void giveBackFreedMemory();
