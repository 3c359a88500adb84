/*
 * Builds a complete Ogg byte stream in memory from an optional Theora video description and an
 * optional Vorbis audio description. The video picture is filled pixel by pixel from the spec's
 * pixel callback, and the audio from its sample callback. WriteOgg writes each stream's
 * identification page first, then the remaining header pages. After that it writes every video
 * page and then every audio page, so data pages of the two streams are not interleaved. Each
 * encoder keeps its own ogg_stream_state with a fixed serial number that differs from the other
 * stream's. Each encoder holds a reference to its spec, so the spec must outlive it.
 */
#include "tools/OggWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace oggwriter {
namespace {

// Audio frames handed to the Vorbis encoder per call; the final call may take fewer. For example,
// 2500 frames go in as 1024, 1024 and 452.
constexpr int kAudioBlockFrames = 1024;

void AppendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// Forces every queued packet out as pages, even short ones, so that a page ends exactly at the
// packets queued so far.
void Flush(std::string& out, ogg_stream_state& stream) {
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0) AppendPage(out, page);
}

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

class VideoEncoder {
public:
    explicit VideoEncoder(const VideoSpec& spec) : Spec(spec) {
        th_info info;
        th_info_init(&info);
        info.pic_width = static_cast<ogg_uint32_t>(spec.width);
        info.pic_height = static_cast<ogg_uint32_t>(spec.height);
        info.pic_x = static_cast<ogg_uint32_t>(spec.offsetX);
        info.pic_y = static_cast<ogg_uint32_t>(spec.offsetY);
        // Theora needs the coded frame to be a multiple of 16 and to contain the offset picture.
        // For example, offsetX 2 and width 40 give (42 + 15) & ~15 = 48.
        info.frame_width = static_cast<ogg_uint32_t>((spec.offsetX + spec.width + 15) & ~15);
        info.frame_height = static_cast<ogg_uint32_t>((spec.offsetY + spec.height + 15) & ~15);
        info.fps_numerator = static_cast<ogg_uint32_t>(spec.fpsNumerator);
        info.fps_denominator = static_cast<ogg_uint32_t>(spec.fpsDenominator);
        info.aspect_numerator = 1;
        info.aspect_denominator = 1;
        info.colorspace = TH_CS_UNSPECIFIED;
        info.pixel_fmt = static_cast<th_pixel_fmt>(spec.pixelFormat);
        info.quality = spec.quality;
        info.target_bitrate = 0;
        // Reserves 6 bits of each granule position for the count of frames since the last
        // keyframe.
        info.keyframe_granule_shift = 6;
        FrameWidth = static_cast<int>(info.frame_width);
        FrameHeight = static_cast<int>(info.frame_height);
        Encoder = th_encode_alloc(&info);
        th_info_clear(&info);
        Require(Encoder != nullptr, "theora encoder");
        // Forcing a keyframe frequency of 1 makes every frame a keyframe.
        if (spec.allKeyframes) {
            ogg_uint32_t one = 1;
            th_encode_ctl(Encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &one, sizeof one);
        }
        ogg_stream_init(&Stream, 0x7E01);
    }
    ~VideoEncoder() {
        th_encode_free(Encoder);
        ogg_stream_clear(&Stream);
    }

    // The first header goes on a page of its own; the others follow.
    void WriteFirstHeader(std::string& out) {
        th_comment comment;
        th_comment_init(&comment);
        ogg_packet packet;
        // The first packet is the identification header. Flushing it alone makes it a page of its
        // own. The other headers stay queued until WriteOtherHeaders, after the audio stream's
        // first page.
        Require(th_encode_flushheader(Encoder, &comment, &packet) > 0, "theora header");
        ogg_stream_packetin(&Stream, &packet);
        Flush(out, Stream);
        while (th_encode_flushheader(Encoder, &comment, &packet) > 0) ogg_stream_packetin(&Stream, &packet);
        th_comment_clear(&comment);
    }
    void WriteOtherHeaders(std::string& out) { Flush(out, Stream); }

    // Encodes one frame; writes the pages that are complete.
    void WriteFrame(std::string& out, int frame) {
        // The planes cover the whole padded frame. Luma starts at 16 and chroma at 128, so any
        // area outside the picture is black in video-range YCbCr.
        std::vector<unsigned char> planes[3];
        th_ycbcr_buffer buffer;
        // 4:4:4 keeps full chroma, 4:2:2 halves it horizontally and 4:2:0 halves it both ways. For
        // example, a 48x32 frame in 4:2:0 has 24x16 chroma planes.
        bool xdec = Spec.pixelFormat != TH_PF_444;
        bool ydec = Spec.pixelFormat == TH_PF_420;
        for (int p = 0; p < 3; ++p) {
            int w = p == 0 || !xdec ? FrameWidth : FrameWidth / 2;
            int h = p == 0 || !ydec ? FrameHeight : FrameHeight / 2;
            planes[p].assign(static_cast<size_t>(w * h), p == 0 ? 16 : 128);
            buffer[p].width = w;
            buffer[p].height = h;
            buffer[p].stride = w;
            buffer[p].data = planes[p].data();
        }
        for (int y = 0; y < Spec.height; ++y) {
            for (int x = 0; x < Spec.width; ++x) {
                YCbCr c = Spec.pixel(frame, x, y);
                int fx = Spec.offsetX + x, fy = Spec.offsetY + y;
                planes[0][static_cast<size_t>(fy * FrameWidth + fx)] = c.y;
                // With decimation, several luma pixels map to one chroma sample, and the one
                // written last in scan order wins.
                int cx = xdec ? fx / 2 : fx, cy = ydec ? fy / 2 : fy;
                size_t ci = static_cast<size_t>(cy * buffer[1].stride + cx);
                planes[1][ci] = c.cb;
                planes[2][ci] = c.cr;
            }
        }
        Require(th_encode_ycbcr_in(Encoder, buffer) == 0, "theora frame");
        ogg_packet packet;
        // Passing 1 on the last frame lets the encoder mark its final packet as end of stream.
        bool last = frame == Spec.frames - 1;
        while (th_encode_packetout(Encoder, last ? 1 : 0, &packet) > 0) ogg_stream_packetin(&Stream, &packet);
        ogg_page page;
        // When framesPerPage is positive, a page break is forced after every framesPerPage frames
        // and after the last frame. For example, with 3 the flushes come after frames 2, 5 and so
        // on. Otherwise libogg decides when a page is full, and any remainder is flushed after the
        // last frame.
        bool flush = Spec.framesPerPage > 0 && ((frame + 1) % Spec.framesPerPage == 0 || last);
        if (flush) {
            while (ogg_stream_flush(&Stream, &page) > 0) WritePage(out, page);
        } else {
            while (ogg_stream_pageout(&Stream, &page) > 0) WritePage(out, page);
            if (last) {
                while (ogg_stream_flush(&Stream, &page) > 0) WritePage(out, page);
            }
        }
    }

private:
    void WritePage(std::string& out, const ogg_page& page) {
        // Pads with zero bytes so each video data page starts at a multiple of pageAlign. For
        // example, a size of 1000 with an alignment of 512 gets 24 bytes, reaching 1024. Header
        // pages are written through Flush and are not aligned.
        if (Spec.pageAlign > 0 && out.size() % static_cast<size_t>(Spec.pageAlign) != 0) {
            out.append(static_cast<size_t>(Spec.pageAlign) - out.size() % static_cast<size_t>(Spec.pageAlign), '\0');
        }
        AppendPage(out, page);
    }

    // Borrowed; the spec must stay alive as long as the encoder.
    const VideoSpec& Spec;
    th_enc_ctx* Encoder = nullptr;
    ogg_stream_state Stream;
    int FrameWidth = 0;
    int FrameHeight = 0;
};

class AudioEncoder {
public:
    explicit AudioEncoder(const AudioSpec& spec) : Spec(spec) {
        vorbis_info_init(&Info);
        // Sets up VBR mode from the quality value. The analysis and block states below depend on
        // this Info, so the order matters.
        Require(vorbis_encode_init_vbr(&Info, spec.channels, spec.rate, spec.quality) == 0, "vorbis encoder");
        vorbis_comment_init(&Comment);
        vorbis_analysis_init(&Dsp, &Info);
        vorbis_block_init(&Dsp, &Block);
        ogg_stream_init(&Stream, 0x7E02);
    }
    // Releases the state in the reverse order of setup.
    ~AudioEncoder() {
        ogg_stream_clear(&Stream);
        vorbis_block_clear(&Block);
        vorbis_dsp_clear(&Dsp);
        vorbis_comment_clear(&Comment);
        vorbis_info_clear(&Info);
    }

    void WriteFirstHeader(std::string& out) {
        ogg_packet id, comment, code;
        // Yields the identification, comment and codebook packets. Only the identification packet
        // is flushed here; the other two wait for WriteOtherHeaders.
        vorbis_analysis_headerout(&Dsp, &Comment, &id, &comment, &code);
        ogg_stream_packetin(&Stream, &id);
        Flush(out, Stream);
        ogg_stream_packetin(&Stream, &comment);
        ogg_stream_packetin(&Stream, &code);
    }
    void WriteOtherHeaders(std::string& out) { Flush(out, Stream); }

    // Every frame the description asks for, then the end of the stream.
    void WriteSamples(std::string& out) {
        for (int64_t done = 0; done < Spec.frames;) {
            int n = static_cast<int>(std::min<int64_t>(kAudioBlockFrames, Spec.frames - done));
            float** buffer = vorbis_analysis_buffer(&Dsp, n);
            for (int c = 0; c < Spec.channels; ++c) {
                // The analysis buffer is one float array per channel, not interleaved.
                for (int i = 0; i < n; ++i) buffer[c][i] = Spec.sample(done + i, c);
            }
            vorbis_analysis_wrote(&Dsp, n);
            done += n;
            Drain(out);
        }
        // Writing 0 frames tells the encoder the input has ended, so it emits its final packets.
        vorbis_analysis_wrote(&Dsp, 0);
        Drain(out);
        // Writes out the last, partly filled page that Drain leaves queued.
        Flush(out, Stream);
    }

private:
    // Pulls every block the encoder has ready and runs it through analysis and the bitrate manager
    // into the stream. It then writes only full pages.
    void Drain(std::string& out) {
        while (vorbis_analysis_blockout(&Dsp, &Block) == 1) {
            vorbis_analysis(&Block, nullptr);
            vorbis_bitrate_addblock(&Block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&Dsp, &packet)) ogg_stream_packetin(&Stream, &packet);
        }
        ogg_page page;
        while (ogg_stream_pageout(&Stream, &page) > 0) AppendPage(out, page);
    }

    const AudioSpec& Spec;
    vorbis_info Info;
    vorbis_comment Comment;
    vorbis_dsp_state Dsp;
    vorbis_block Block;
    ogg_stream_state Stream;
};

}  // namespace

// Either spec may be null; if both are null, the result is an empty string.
std::string WriteOgg(const VideoSpec* videoSpec, const AudioSpec* audioSpec) {
    std::string out;
    std::unique_ptr<VideoEncoder> video;
    std::unique_ptr<AudioEncoder> audio;
    if (videoSpec) video = std::make_unique<VideoEncoder>(*videoSpec);
    if (audioSpec) audio = std::make_unique<AudioEncoder>(*audioSpec);
    // Every stream's first page comes before any other page.
    if (video) video->WriteFirstHeader(out);
    if (audio) audio->WriteFirstHeader(out);
    if (video) video->WriteOtherHeaders(out);
    if (audio) audio->WriteOtherHeaders(out);
    if (video) {
        for (int i = 0; i < videoSpec->frames; ++i) video->WriteFrame(out, i);
    }
    if (audio) audio->WriteSamples(out);
    return out;
}

}  // namespace oggwriter
