/*
 * Strips metadata from the image parameters, either whole blocks or just the location.
 */
#include "engine/steps/MetadataSteps.h"

#include "engine/MetadataIO.h"

void removeExifStep(ImageParams &params)
{
    params.metadata.clearExif();
    params.exifOrientation = 1;  // no EXIF left to carry an orientation
}

void removeInfoStep(ImageParams &params)
{
    params.metadata.clearAll();
    // clearAll takes the EXIF too, so the orientation resets here as well.
    params.exifOrientation = 1;
}

void removeGpsStep(ImageParams &params)
{
    Metadata &md = params.metadata;
    md.exif = exifWithoutGps(md.exif);
    md.xmp = xmpWithoutLocation(md.xmp);
}
