// libjpeg-turbo decoding and encoding. libjpeg reports fatal errors through an error-exit
// function that must not return; ours jumps back to the guard below, which returns false.
// Between the guard and the library calls it protects there are no C++ objects with destructors:
// all buffers live in the caller's frame and are allocated between guarded steps.
#include "image/codecs/jpeg_codec.h"

#include <csetjmp>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>

namespace kivrano {

namespace {

// pub must stay the first member: libjpeg hands back only a pointer to it, and that pointer is
// cast back to the whole manager.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool sawPrematureEnd;
};

// This replaces libjpeg's default exit, which would end the process; the jump lands at the setjmp
// in Guarded.
[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(manager->jump, 1);
}

// Warnings are not printed. A premature end of the data is remembered: libjpeg pads such a file
// with grey, and a picture cut short is a failed load, not a photo.
void EmitMessage(j_common_ptr cinfo, int level)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    // Negative levels are warnings. Zero and higher are trace messages, which are dropped.
    if (level < 0) {
        if (cinfo->err->msg_code == JWRN_JPEG_EOF)
            manager->sawPrematureEnd = true;
        // Warnings are counted as libjpeg's own handler counts them, so num_warnings stays
        // meaningful.
        ++cinfo->err->num_warnings;
    }
}

// This silences any text libjpeg would otherwise print.
void OutputMessage(j_common_ptr)
{
}

void InstallErrorManager(ErrorManager& manager)
{
    jpeg_std_error(&manager.pub);
    manager.pub.error_exit = ErrorExit;
    manager.pub.emit_message = EmitMessage;
    manager.pub.output_message = OutputMessage;
    manager.sawPrematureEnd = false;
}

// Runs one step of libjpeg work; false when libjpeg raised a fatal error during it.
template <class Step>
bool Guarded(ErrorManager& manager, Step&& step)
{
    // setjmp runs in this frame, which stays live while step runs, so a longjmp from ErrorExit
    // comes back here and returns false.
    if (setjmp(manager.jump) != 0)
        return false;
    step();
    return true;
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    // cinfo.err must point at the manager before jpeg_create_decompress. The destructor frees
    // libjpeg's state on every return path, including after a caught error.
    Decompressor()
    {
        InstallErrorManager(errors);
        cinfo.err = &errors.pub;
        jpeg_create_decompress(&cinfo);
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

// Picks the strongest of the 1/8, 1/4 and 1/2 reductions whose rounded-up long side still reaches
// minLongSide. For 4000 x 3000 with 600, 1/8 gives 500, which is too small, and 1/4 gives 1000, so
// the result is 4.
int ReductionFor(int width, int height, int minLongSide)
{
    if (minLongSide <= 0)
        return 1;
    const int longSide = width > height ? width : height;
    for (int denominator : {8, 4, 2})
        if ((longSide + denominator - 1) / denominator >= minLongSide)
            return denominator;
    return 1;
}

// Adobe writes CMYK inverted (0 means full ink); other writers store it plain.
void CmykRowToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // After the flip 255 means no ink, and k scales every channel. For example, plain c = 0
        // and k = 0 both become 255, so red is 255*255/255 = 255.
        bgr[0] = static_cast<std::uint8_t>(y * k / 255);
        bgr[1] = static_cast<std::uint8_t>(m * k / 255);
        bgr[2] = static_cast<std::uint8_t>(c * k / 255);
    }
}

}  // namespace

bool ReadJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height)
{
    width = height = 0;
    if (data == nullptr || size < 4)
        return false;
    Decompressor d;
    if (!Guarded(d.errors, [&] {
            jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
            // Only the header is parsed; no pixel data is decoded.
            jpeg_read_header(&d.cinfo, TRUE);
        }))
        return false;
    width = static_cast<int>(d.cinfo.image_width);
    height = static_cast<int>(d.cinfo.image_height);
    return width > 0 && height > 0;
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, PixelStore& out,
                const JpegDecodeOptions& options, JpegDecodeResult* result)
{
    out.Release();
    if (data == nullptr || size < 4)
        return false;
    Decompressor d;
    jpeg_decompress_struct& cinfo = d.cinfo;
    bool cmyk = false;
    if (!Guarded(d.errors, [&] {
            jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
            jpeg_read_header(&cinfo, TRUE);
        }))
        return false;
    // The cap is checked against the file's full size before any reduction, so it applies to what
    // the file declares.
    const std::int64_t fullPixels =
        static_cast<std::int64_t>(cinfo.image_width) * cinfo.image_height;
    if (fullPixels <= 0 || fullPixels > options.maxPixels)
        return false;
    if (result != nullptr) {
        result->fullWidth = static_cast<int>(cinfo.image_width);
        result->fullHeight = static_cast<int>(cinfo.image_height);
    }
    // CMYK and YCCK come out as raw CMYK and are converted row by row below; libjpeg converts
    // every other space straight to the store's BGR order.
    cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(ReductionFor(static_cast<int>(cinfo.image_width),
                                                           static_cast<int>(cinfo.image_height),
                                                           options.minLongSide));
    if (!Guarded(d.errors, [&] { jpeg_start_decompress(&cinfo); }))
        return false;
    // The component count is checked so that each scanline fits the row it is read into.
    if (cinfo.output_components != (cmyk ? 4 : 3) ||
        !out.Allocate(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height)))
        return false;
    std::vector<std::uint8_t> cmykRow(cmyk ? static_cast<std::size_t>(cinfo.output_width) * 4 : 0);
    // An Adobe marker means the CMYK values are stored inverted.
    const bool inverted = cinfo.saw_Adobe_marker != 0;
    PixelStore& store = out;
    const bool decoded = Guarded(d.errors, [&] {
        while (cinfo.output_scanline < cinfo.output_height) {
            const int y = static_cast<int>(cinfo.output_scanline);
            JSAMPROW row = cmyk ? cmykRow.data() : store.Row(y);
            // A read that yields no line stops the loop; finish still runs, and the scanline check
            // below catches the shortfall.
            if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
                break;
            if (cmyk)
                CmykRowToBgr(cmykRow.data(), store.Row(y), store.width, inverted);
        }
        jpeg_finish_decompress(&cinfo);
    });
    // A truncated file reaches finish without a fatal error, so the premature-end flag and the
    // scanline count decide the outcome.
    if (!decoded || d.errors.sawPrematureEnd || cinfo.output_scanline < cinfo.output_height) {
        out.Release();
        return false;
    }
    return true;
}

bool EncodeJpeg(const PixelStore& store, std::FILE* file)
{
    if (store.IsEmpty() || file == nullptr)
        return false;
    jpeg_compress_struct cinfo{};
    ErrorManager errors{};
    InstallErrorManager(errors);
    cinfo.err = &errors.pub;
    jpeg_create_compress(&cinfo);
    const bool written = Guarded(errors, [&] {
        jpeg_stdio_dest(&cinfo, file);
        cinfo.image_width = static_cast<JDIMENSION>(store.width);
        cinfo.image_height = static_cast<JDIMENSION>(store.height);
        cinfo.input_components = 3;
        // in_color_space must be set before jpeg_set_defaults, which chooses its defaults from it.
        cinfo.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&cinfo);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row =
                const_cast<std::uint8_t*>(store.Row(static_cast<int>(cinfo.next_scanline)));
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
    });
    // The compressor is destroyed after the guard in both outcomes, so a failed write still frees
    // libjpeg's state.
    jpeg_destroy_compress(&cinfo);
    return written;
}

}  // namespace kivrano
