#include "platform/image/KImageHandlerJpg.h"

#include "platform/resource/KPlatformLog.h"

#include <csetjmp>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <new>

namespace {

// libjpeg's error record with a return point: errors jump back to the codec
// instead of ending the process.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf returnPoint;
};

void errorExit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->returnPoint, 1);
}

struct MemorySource {
    jpeg_source_mgr pub;
    const JOCTET* data;
    int32_t size;
    JOCTET endMarker[2];
};

void initSource(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    source->pub.next_input_byte = source->data;
    source->pub.bytes_in_buffer = static_cast<size_t>(source->size);
}

// Called only when the decoder wants more than the file holds: an inserted
// end-of-image marker lets a cut-off file decode up to where it ends.
boolean fillInputBuffer(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    std::fputs("jmem_src: fill_input_buffer: should not be called.\n", stderr);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->endMarker[0] = 0xFF;
    source->endMarker[1] = JPEG_EOI;
    source->pub.next_input_byte = source->endMarker;
    source->pub.bytes_in_buffer = 2;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = cinfo->src;
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

void jpeg_memory_src(j_decompress_ptr cinfo, const JOCTET* data, int32_t size) {
    if (!cinfo->src) {
        cinfo->src = static_cast<jpeg_source_mgr*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemorySource)));
    }
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    source->pub.init_source = initSource;
    source->pub.fill_input_buffer = fillInputBuffer;
    source->pub.skip_input_data = skipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = termSource;
    source->pub.next_input_byte = nullptr;
    source->pub.bytes_in_buffer = 0;
    source->data = data;
    source->size = size;
}

struct MemoryDestination {
    jpeg_destination_mgr pub;
    JOCTET* buffer;
    int32_t size;
};

void initDestination(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    if (!destination->buffer) {
        std::fputs("jmem_dest: init_destination: buffer not allocated\n", stderr);
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    destination->pub.next_output_byte = destination->buffer;
    destination->pub.free_in_buffer = static_cast<size_t>(destination->size);
}

// The buffer is sized for any image of its size; running out is an error.
boolean emptyOutputBuffer(j_compress_ptr cinfo) {
    std::fputs("jmem_dest: empty_output_buffer: buffer should not ever be full\n", stderr);
    ERREXIT(cinfo, JERR_BUFFER_SIZE);
    return FALSE;
}

void termDestination(j_compress_ptr) {}

void jpeg_memory_dest(j_compress_ptr cinfo, JOCTET* buffer, int32_t size) {
    if (!buffer) {
        std::fputs("jpeg_memory_dest: memory buffer needs to be allocated\n", stderr);
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    if (!cinfo->dest) {
        cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemoryDestination)));
    }
    auto* destination = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    destination->pub.init_destination = initDestination;
    destination->pub.empty_output_buffer = emptyOutputBuffer;
    destination->pub.term_destination = termDestination;
    destination->buffer = buffer;
    destination->size = size;
}

}  // namespace

bool KImageHandlerJpg::decode(const uint8_t* data, uint32_t size, KImage* out) {
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    // Blocks of this call; volatile because the error return comes by longjmp.
    uint32_t* volatile pixels = nullptr;
    JSAMPLE* volatile row = nullptr;

    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = errorExit;
    if (setjmp(error.returnPoint)) {
        delete[] pixels;
        delete[] row;
        jpeg_destroy_decompress(&cinfo);
        platformLog("Jpeg: JPEG code has signaled an error");
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = 16777216;
    jpeg_memory_src(&cinfo, data, static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX)));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);

    const int components = cinfo.output_components;
    if (components != 1 && components != 3) {
        platformLog("Jpeg: unsupported number of color components (%d)", components);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const JDIMENSION width = cinfo.output_width, height = cinfo.output_height;
    pixels = KImage::allocatePixels(width, height);
    if (!pixels) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
    row = new (std::nothrow) JSAMPLE[size_t(width) * components];
    if (!row) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);

    while (cinfo.output_scanline < height) {
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) ERREXIT(&cinfo, JERR_INPUT_EMPTY);
        uint8_t* target = reinterpret_cast<uint8_t*>(pixels + size_t(cinfo.output_scanline - 1) * width);
        const JSAMPLE* source = row;
        for (JDIMENSION x = 0; x < width; ++x, target += 4, source += components) {
            target[0] = source[0];
            target[1] = source[components == 3 ? 1 : 0];
            target[2] = source[components == 3 ? 2 : 0];
            target[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    delete[] row;
    jpeg_destroy_decompress(&cinfo);
    fill(out, static_cast<int32_t>(width), static_cast<int32_t>(height), false, pixels);
    return true;
}

bool KImageHandlerJpg::encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t quality) {
    if (!encodable(image)) return false;
    jpeg_compress_struct cinfo;
    ErrorManager error;
    uint8_t* volatile buffer = nullptr;
    JSAMPLE* volatile row = nullptr;

    // An encoding error gives false: the caller is saving a picture and
    // should not lose the whole program over it.
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = [](j_common_ptr common) {
        (*common->err->output_message)(common);
        errorExit(common);
    };
    if (setjmp(error.returnPoint)) {
        delete[] buffer;
        delete[] row;
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    const size_t width = size_t(image->width), height = size_t(image->height);
    const size_t capacity = std::min<size_t>(width * height * 6 + 4096, INT32_MAX);
    buffer = new (std::nothrow) uint8_t[capacity];
    if (!buffer) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
    jpeg_memory_dest(&cinfo, buffer, static_cast<int32_t>(capacity));

    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    row = new (std::nothrow) JSAMPLE[width * 3];
    if (!row) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* source = reinterpret_cast<const uint8_t*>(image->pixels + cinfo.next_scanline * width);
        JSAMPLE* target = row;
        for (size_t x = 0; x < width; ++x, source += 4, target += 3) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    const size_t written = capacity - cinfo.dest->free_in_buffer;
    delete[] row;
    jpeg_destroy_compress(&cinfo);
    *outBuffer = buffer;
    *outSize = static_cast<int32_t>(written);
    return true;
}
