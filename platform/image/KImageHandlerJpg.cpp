/*
 * Decodes and encodes JPEG in memory through libjpeg. A source manager hands the library the
 * caller's bytes, and a destination manager collects its output in one preallocated buffer. The
 * error handler turns each library error into a longjmp back to the setjmp in DecodeJpeg or
 * EncodeJpeg. Every allocation sits in a record in the public method's frame, so its destructor
 * frees it whichever way the work ends. Decoding gives opaque RGBA from greyscale or RGB data;
 * encoding writes RGB.
 */
#include "platform/image/KImageHandlerJpg.h"

#include "platform/resource/KPlatformLog.h"

#include <csetjmp>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <memory>
#include <new>

namespace {

// The library's working memory for one decode.
constexpr long kMaxDecoderMemory = 16L * 1024 * 1024;

// libjpeg's error record with a return point: errors jump back to the codec
// instead of ending the process.
struct ErrorManager {
    // pub must stay first: the library holds only a pointer to it, and ErrorExit casts that
    // pointer back to the whole record.
    jpeg_error_mgr pub;
    jmp_buf returnPoint;
};

// Installed as error_exit, which libjpeg expects never to return; setjmp then yields 1 in the
// function that set returnPoint.
void ErrorExit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->returnPoint, 1);
}

struct MemorySource {
    // First for the same reason as in ErrorManager: cinfo->src is cast back to MemorySource.
    jpeg_source_mgr pub;
    const JOCTET* data;
    int32_t size;
    JOCTET endMarker[2];
};

void InitSource(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    source->pub.next_input_byte = source->data;
    source->pub.bytes_in_buffer = static_cast<size_t>(source->size);
}

// Called only when the decoder wants more than the file holds: an inserted
// end-of-image marker lets a cut-off file decode up to where it ends.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    std::fputs("jmem_src: fill_input_buffer: should not be called.\n", stderr);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->endMarker[0] = 0xFF;
    source->endMarker[1] = JPEG_EOI;
    source->pub.next_input_byte = source->endMarker;
    source->pub.bytes_in_buffer = 2;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = cinfo->src;
    // Skipping past the end feeds the inserted marker round by round: with 10 bytes left and a
    // skip of 13, count drops to 3, then to 1 against the 2-byte marker, and the pointer moves one
    // byte in.
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void UseMemorySource(j_decompress_ptr cinfo, const JOCTET* data, int32_t size) {
    // Allocated once from the permanent pool, so jpeg_destroy_decompress frees it and a second
    // call reuses it.
    if (!cinfo->src) {
        cinfo->src = static_cast<jpeg_source_mgr*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemorySource)));
    }
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;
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

void InitDestination(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    // ERREXIT leaves through error_exit, so the lines below run only with a buffer.
    if (!destination->buffer) {
        std::fputs("jmem_dest: init_destination: buffer not allocated\n", stderr);
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    destination->pub.next_output_byte = destination->buffer;
    destination->pub.free_in_buffer = static_cast<size_t>(destination->size);
}

// The buffer is sized for any image of its size; running out is an error.
boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    std::fputs("jmem_dest: empty_output_buffer: buffer should not ever be full\n", stderr);
    ERREXIT(cinfo, JERR_BUFFER_SIZE);
    return FALSE;
}

void TermDestination(j_compress_ptr) {}

void UseMemoryDestination(j_compress_ptr cinfo, JOCTET* buffer, int32_t size) {
    if (!buffer) {
        std::fputs("jpeg_memory_dest: memory buffer needs to be allocated\n", stderr);
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    if (!cinfo->dest) {
        cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemoryDestination)));
    }
    auto* destination = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    destination->pub.init_destination = InitDestination;
    destination->pub.empty_output_buffer = EmptyOutputBuffer;
    destination->pub.term_destination = TermDestination;
    destination->buffer = buffer;
    destination->size = size;
}

// What one decode may leave behind when the library jumps out of it; freed
// by its destructor, whichever way the decode ends. The library record starts
// zeroed, so destroying it is safe even before it was created.
struct DecodeRecord {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};
    std::unique_ptr<uint32_t[]> pixels;
    std::unique_ptr<JSAMPLE[]> row;

    ~DecodeRecord() { jpeg_destroy_decompress(&cinfo); }
};

// The same for one encode.
struct EncodeRecord {
    jpeg_compress_struct cinfo{};
    ErrorManager error{};
    std::unique_ptr<uint8_t[]> buffer;
    size_t written = 0;
    std::unique_ptr<JSAMPLE[]> row;

    ~EncodeRecord() { jpeg_destroy_compress(&cinfo); }
};

// Everything the library may jump out of. The record lives in the caller's
// frame, so nothing here is left for the jump to skip.
bool DecodeJpeg(DecodeRecord& record, const uint8_t* data, uint32_t size) {
    jpeg_decompress_struct& cinfo = record.cinfo;
    cinfo.err = jpeg_std_error(&record.error.pub);
    record.error.pub.error_exit = ErrorExit;
    // Returns 0 when set; a library error anywhere below comes back here with 1, and the record's
    // destructor then frees what was allocated.
    if (setjmp(record.error.returnPoint)) {
        platformLog("Jpeg: JPEG code has signaled an error");
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Caps the library's own working memory for this decode at 16 MiB.
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    // The manager's size is 32-bit, so larger inputs are read only up to INT32_MAX bytes.
    UseMemorySource(&cinfo, data, static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX)));
    // TRUE asks for an image, so a tables-only stream is an error.
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);

    // Only greyscale and RGB output are handled; a four-component CMYK image is refused.
    const int components = cinfo.output_components;
    if (components != 1 && components != 3) {
        platformLog("Jpeg: unsupported number of color components (%d)", components);
        return false;
    }
    const JDIMENSION width = cinfo.output_width, height = cinfo.output_height;
    record.pixels.reset(KImage::allocatePixels(width, height));
    // ERREXIT jumps to the setjmp above, so a failed allocation gives false with nothing leaked.
    if (!record.pixels) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
    record.row.reset(new (std::nothrow) JSAMPLE[size_t(width) * components]);
    if (!record.row) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);

    while (cinfo.output_scanline < height) {
        JSAMPROW rows[1] = {record.row.get()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) ERREXIT(&cinfo, JERR_INPUT_EMPTY);
        // jpeg_read_scanlines has already advanced output_scanline, hence the minus one for the
        // row just read.
        uint8_t* target = reinterpret_cast<uint8_t*>(record.pixels.get() + size_t(cinfo.output_scanline - 1) * width);
        const JSAMPLE* source = record.row.get();
        // Bytes go out R, G, B, A; a grey sample fills all three colour bytes, so grey 128 becomes
        // 128, 128, 128, 255.
        for (JDIMENSION x = 0; x < width; ++x, target += 4, source += components) {
            target[0] = source[0];
            target[1] = source[components == 3 ? 1 : 0];
            target[2] = source[components == 3 ? 2 : 0];
            target[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

bool EncodeJpeg(EncodeRecord& record, const KImage* image, int32_t quality) {
    jpeg_compress_struct& cinfo = record.cinfo;
    // An encoding error gives false: the caller is saving a picture and
    // should not lose the whole program over it.
    cinfo.err = jpeg_std_error(&record.error.pub);
    // A lambda without captures converts to the plain function pointer the library wants; it
    // prints the library's message before jumping.
    record.error.pub.error_exit = [](j_common_ptr common) {
        (*common->err->output_message)(common);
        ErrorExit(common);
    };
    if (setjmp(record.error.returnPoint)) return false;
    jpeg_create_compress(&cinfo);
    const size_t width = size_t(image->width), height = size_t(image->height);
    // Six bytes per pixel plus 4096 of headroom, so 100 by 100 gives 64096; clamped because the
    // destination's size is 32-bit.
    const size_t capacity = std::min<size_t>(width * height * 6 + 4096, INT32_MAX);
    record.buffer.reset(new (std::nothrow) uint8_t[capacity]);
    if (!record.buffer) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
    UseMemoryDestination(&cinfo, record.buffer.get(), static_cast<int32_t>(capacity));

    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    // With three RGB components only the first three bytes of each pixel are read, and alpha is
    // dropped.
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE keeps quantization values within baseline limits.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    record.row.reset(new (std::nothrow) JSAMPLE[width * 3]);
    if (!record.row) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are width pixels apart, so a row starts at next_scanline times width.
        const uint8_t* source = reinterpret_cast<const uint8_t*>(image->pixels + cinfo.next_scanline * width);
        JSAMPLE* target = record.row.get();
        for (size_t x = 0; x < width; ++x, source += 4, target += 3) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
        }
        JSAMPROW rows[1] = {record.row.get()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The part of the buffer the library used is the size of the file.
    record.written = capacity - cinfo.dest->free_in_buffer;
    return true;
}

}  // namespace

bool KImageHandlerJpg::decode(const uint8_t* data, uint32_t size, KImage* out) {
    DecodeRecord record;
    if (!DecodeJpeg(record, data, size)) return false;
    fill(out, static_cast<int32_t>(record.cinfo.output_width), static_cast<int32_t>(record.cinfo.output_height), false,
         record.pixels.release());
    return true;
}

bool KImageHandlerJpg::encode(uint8_t** outBuffer, int32_t* outSize, const KImage* image, int32_t quality) {
    if (!encodable(image)) return false;
    EncodeRecord record;
    // On success the new[] buffer passes to the caller with its size; on failure neither output is
    // written.
    if (!EncodeJpeg(record, image, quality)) return false;
    *outBuffer = record.buffer.release();
    *outSize = static_cast<int32_t>(record.written);
    return true;
}
