#pragma once

#include "model/TaskCatalogue.h"
#include "model/TaskSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// Row captions of the dialog kinds, built from the values a dialog stores, so
// a caption always names what a run will do.

// "Resize (50%)", "Resize (1280x1024)", "Resize (6x4 inches)",
// "Resize (6x4 cm)" or "Resize (long edge 1600)", by ResizeType (2 pixels,
// 3 inches/cm, 4 long edge, anything else the percentage); with ShrinkOnly
// ", shrink only" follows the size: "Resize (long edge 1600, shrink only)".
QString resizeCaption(const ResizeSettings &resize);

// "Watermark (Image, Text)", "Watermark (Image)" or "Watermark (Text)";
// nothing when there is neither an image path, nor a text, nor the file name
// as text.
std::optional<QString> watermarkCaption(const WatermarkSettings &watermark);

// "Convert (JPEG)" .. "Convert (AVIF)" for formats 0 to 6; empty otherwise.
QString convertCaption(int format);

// Rename ("Image_") or Rename (prefix+"Image_").
QString renameCaption(const RenameSettings &rename);

// The caption of an effect with a tab in the effects dialog ("Effects:
// Colorize (H:0, S:0, L:1)" ...); empty for any other kind.
QString effectsCaption(TaskKind kind, const EffectsSettings &effects);

// List entries shared by the dialogs and the captions, in index order.
QStringList resizeFilterNames();   // "None" .. "Bicubic" (index 10 keeps its trailing blank)
QStringList effectsFilterNames();  // "None" .. "LowPass2"
QStringList rotateChoiceNames();   // "90 degrees", "180 degrees", "270 degrees"
