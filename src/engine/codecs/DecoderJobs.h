#pragma once

// The jobs of the decoder helper (zephrane-decoder), by name: the libraries
// that must not run in the program's own process. Inputs and replies:
//   dicom-load, dicom-probe   the file's path -> a DICOM frame (DicomFrameStream.h)
//   wmf-size                  the file -> "W H\n" (withSize, MetafileHeader.h)
//   wmf-svg, emf-svg          withSize(size, file) -> withSize(drawn size, SVG text)
inline constexpr char kDicomLoadJob[] = "dicom-load";
inline constexpr char kDicomProbeJob[] = "dicom-probe";
inline constexpr char kWmfSizeJob[] = "wmf-size";
inline constexpr char kWmfSvgJob[] = "wmf-svg";
inline constexpr char kEmfSvgJob[] = "emf-svg";
