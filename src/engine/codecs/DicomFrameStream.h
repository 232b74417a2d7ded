#pragma once

#include "engine/codecs/DicomDecoderApi.h"

// A DICOM frame as a flat stream, to cross from the decoder helper back to
// the program. Reading throws ImageError when the stream is incomplete.
QByteArray serialiseDicomFrame(const DicomFrame &frame);
DicomFrame deserialiseDicomFrame(const QByteArray &bytes);
