#include "engine/steps/MetadataSteps.h"

void removeExifStep(ImageParams &params)
{
    params.metadata.clearExif();
    params.exifOrientation = 1;  // no EXIF left to carry an orientation
}

void removeInfoStep(ImageParams &params)
{
    params.metadata.clearAll();
    params.exifOrientation = 1;
}
