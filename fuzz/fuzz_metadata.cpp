// libFuzzer target: EXIF, IPTC and XMP read through Exiv2 from any container
// it recognises (JPEG, PNG, TIFF seeds), then the EXIF fields the program uses.
#include "FuzzSupport.h"
#include "engine/MetadataIO.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Metadata metadata = readMetadataFromFile(fuzzFile(data, size, "img"));
    exifOrientation(metadata.exif);
    exifValue(metadata.exif, "Exif.Image.Model");
    exifValue(metadata.exif, "Exif.GPSInfo.GPSLatitude");
    exifThumbnail(metadata.exif);
    return 0;
}
