// The end picture's JPEG file, through libjpeg: baseline, 4:4:4, the exact integer
// DCT, so that the same picture gives the same bytes on every run and machine.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "tools/datagen/pic_canvas.h"

namespace pic {
namespace {

// libjpeg's own error handler ends the process; this one returns to WriteJpeg.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf back;
};

[[noreturn]] void Fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
}

// The compression alone, with nothing but C objects and memcpy after the setjmp,
// so that an error's jump back skips nothing that needed cleaning up.
bool Compress(const Image& img, int quality, JSAMPLE* row, unsigned char** bytes,
              unsigned long* size) {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = Fail;
    if (setjmp(errors.back) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, bytes, size);
    info.image_width = static_cast<JDIMENSION>(img.width);
    info.image_height = static_cast<JDIMENSION>(img.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.dct_method = JDCT_ISLOW;
    info.optimize_coding = TRUE;  // tables fitted to the picture; still baseline
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        std::memcpy(row, img.At(0, static_cast<int>(info.next_scanline)),
                    static_cast<size_t>(img.width) * 3);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool WriteJpeg(const std::string& path, const Image& img, int quality) {
    if (img.width <= 0 || img.height <= 0 || !MakeParent(path)) return false;
    std::vector<JSAMPLE> row(static_cast<size_t>(img.width) * 3);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    const bool compressed = Compress(img, quality, row.data(), &bytes, &size);
    bool written = false;
    if (compressed) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        written = static_cast<bool>(f);
    }
    std::free(bytes);  // libjpeg's buffer, also after a failure part way
    return written;
}

}  // namespace pic
