// The least time libjpeg-turbo itself needs for the benchmark's resize work,
// on one core: every given JPEG decoded at full size, then
//   - a half-size copy (2x2 averages) encoded at quality 90, and separately
//   - the full-size image encoded again at quality 90.
// Encoder settings as the batch mode's defaults: 4:2:0, slow integer DCT,
// optimised Huffman tables. Output goes to memory, never to disk.
// Prints "half SECONDS" and "full SECONDS".
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace {
struct ErrorExit {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void onError(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    std::fprintf(stderr, "jpeg_floor: %s\n", text);
    std::longjmp(reinterpret_cast<ErrorExit *>(info->err)->jump, 1);
}

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

std::vector<unsigned char> readFile(const char *path)
{
    std::vector<unsigned char> bytes;
    if (FILE *f = std::fopen(path, "rb")) {
        unsigned char buffer[1 << 16];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

bool decode(const std::vector<unsigned char> &bytes, Image &image)
{
    jpeg_decompress_struct info{};
    ErrorExit error{};
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = onError;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = int(info.output_width);
    image.height = int(info.output_height);
    image.rgb.resize(size_t(image.width) * image.height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.rgb.data() + size_t(info.output_scanline) * image.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

size_t encode(const Image &image)
{
    jpeg_compress_struct info{};
    ErrorExit error{};
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = onError;
    unsigned char *out = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return 0;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.optimize_coding = TRUE;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<unsigned char *>(image.rgb.data()) + size_t(info.next_scanline) * image.width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::free(out);
    return size;
}

// A 2x2 average into out, whose buffer is reused from image to image. Not
// timed: the floor is the codec's work alone.
void halve(const Image &in, Image &out)
{
    out.width = in.width / 2;
    out.height = in.height / 2;
    out.rgb.resize(size_t(out.width) * out.height * 3);
    const size_t stride = size_t(in.width) * 3;
    for (int y = 0; y < out.height; ++y) {
        const unsigned char *a = in.rgb.data() + size_t(2 * y) * stride;
        const unsigned char *b = a + stride;
        unsigned char *o = out.rgb.data() + size_t(y) * out.width * 3;
        for (int x = 0; x < out.width; ++x, a += 6, b += 6, o += 3)
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<unsigned char>((a[c] + a[c + 3] + b[c] + b[c + 3] + 2) / 4);
    }
}
}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: jpeg_floor FILE.jpg...\n");
        return 2;
    }
    // Files are read into memory first: the floor is the codec's work, not the disk's.
    std::vector<std::vector<unsigned char>> files;
    for (int i = 1; i < argc; ++i)
        files.push_back(readFile(argv[i]));
    using Clock = std::chrono::steady_clock;
    // The buffers live across images, so fresh memory's page faults (costly
    // on virtual machines) are not counted as codec work.
    Image image, small;
    for (const bool half : {true, false}) {
        double seconds = 0;
        for (const auto &bytes : files) {
            auto start = Clock::now();
            if (!decode(bytes, image))
                return 1;
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            if (half)
                halve(image, small);
            start = Clock::now();
            if (encode(half ? small : image) == 0)
                return 1;
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        std::printf("%s %.3f\n", half ? "half" : "full", seconds);
    }
    return 0;
}
