#include "ui/JpegImage.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace tallimo {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to the setjmp in DecodeInto. Everything between the two is C code and trivial objects, so
// the jump skips no destructor.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

extern "C" void ExitOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

extern "C" void CountWarning(j_common_ptr cinfo, int level) {
    // Level -1 is a warning about damaged data; the higher levels are trace messages.
    if (level < 0)
        ++cinfo->err->num_warnings;
}

// Hands out the rows of the target picture once its size is known; nullptr refuses it.
using RowAllocator = unsigned char* (*)(void* target, int width, int height, long* stride);

bool DecodeInto(const unsigned char* data, unsigned long size, RowAllocator allocate, void* target) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ExitOnError;
    errors.manager.emit_message = CountWarning;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    long stride = 0;
    unsigned char* rows = nullptr;
    if (cinfo.output_width <= static_cast<JDIMENSION>(kMaxJpegSide) &&
        cinfo.output_height <= static_cast<JDIMENSION>(kMaxJpegSide) && cinfo.output_components == 3)
        rows = allocate(target, static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                        &stride);
    if (rows == nullptr) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rows + static_cast<long>(cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    const bool clean = errors.manager.num_warnings == 0;
    jpeg_destroy_decompress(&cinfo);
    return clean;
}

unsigned char* AllocateImage(void* target, int width, int height, long* stride) {
    auto* image = static_cast<QImage*>(target);
    *image = QImage(width, height, QImage::Format_RGB888);
    if (image->isNull())
        return nullptr;
    *stride = static_cast<long>(image->bytesPerLine());
    return image->bits();
}

} // namespace

QImage DecodeJpeg(QByteArrayView bytes) {
    QImage image;
    if (bytes.isEmpty() || !DecodeInto(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<unsigned long>(bytes.size()), AllocateImage, &image))
        return QImage();
    return image;
}

} // namespace tallimo
