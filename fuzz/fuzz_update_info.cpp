// libFuzzer target: the body of the update server's reply.
#include "FuzzSupport.h"
#include "update/UpdateCheck.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    newerVersion(fuzzBytes(data, size));
    return 0;
}
