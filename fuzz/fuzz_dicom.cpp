// libFuzzer target: DICOM, through a file (GDCM reads paths).
#include "FuzzSupport.h"
#include "engine/codecs/DicomCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzFile(data, size, "dcm");
    expectResultOrImageError([&] { loadDicom(path); });
    probeDicom(path);
    return 0;
}
