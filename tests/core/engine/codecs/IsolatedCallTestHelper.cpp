// A helper program with jobs that behave the ways a decoder child can: for
// the tests of the parent side of runIsolated.
#include "engine/ImageError.h"
#include "engine/codecs/IsolatedChild.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

const IsolatedJobEntry kJobs[] = {
    {"echo", [](const QByteArray &input) { return input; }},
    {"fail", [](const QByteArray &input) -> QByteArray { throw ImageError(QString::fromUtf8(input)); }},
    {"abort", [](const QByteArray &) -> QByteArray { std::abort(); }},
    {"hang",
     [](const QByteArray &) -> QByteArray {
         for (;;)
             ::pause();
     }},
    // Works without end.
    {"spin",
     [](const QByteArray &) -> QByteArray {
         volatile unsigned long n = 0;
         for (;;)
             n = n + 1;
     }},
    // Waits a second and a half, using no CPU, then answers.
    {"nap",
     [](const QByteArray &input) {
         ::usleep(1500 * 1000);
         return input;
     }},
    // Takes as many MiB as the input says, and touches them.
    {"grow",
     [](const QByteArray &input) {
         std::vector<char> block(size_t(input.toLongLong()) << 20, 'a');
         return QByteArray(block.data(), 4);
     }},
};

}  // namespace

int main(int argc, char **argv)
{
    serveIsolatedJob(argc, argv, kJobs);
}
