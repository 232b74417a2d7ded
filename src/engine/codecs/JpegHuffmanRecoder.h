#pragma once

#include <QByteArray>

// Optimised Huffman tables without holding the image: libjpeg can only build
// them from every coefficient of the image kept in memory (two bytes a
// sample). Instead the encoder streams with the standard tables, and this
// pass reads the symbols back from the compressed scan, builds the tables
// for them by the JPEG standard's procedure (Annex K.2 and K.3) and codes the
// same symbols again. The result is the file libjpeg writes with
// optimize_coding set.
//
// Takes a baseline or extended sequential Huffman JPEG with one scan and no
// restart markers, as the encoder writes it; throws ImageError for anything
// else. The scan is unpacked inside the given buffer: pass it moved.
//
// The second pass codes the scan in `bands` parts at once, each on a thread
// of its own (the first pass finds where each starts), at most 16; the file
// is the same whatever their number.
QByteArray recodeWithOptimalHuffmanTables(QByteArray jpeg, int bands = 1);
