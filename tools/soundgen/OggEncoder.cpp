/*
 * Encodes PCM in one pass and collects the whole Ogg stream in memory. Samples go to the Vorbis
 * analysis in chunks, which yields blocks, then packets, then pages, and each finished page is
 * appended to the result. The loop runs until the page marked as the end of the stream has come
 * out, not merely until the input is used up.
 */
#include "tools/soundgen/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <ctime>

namespace soundgen {

namespace {
// Copies the page at once, because its pointers refer to memory of the stream that later calls
// reuse.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels, float quality) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels), static_cast<long>(rate), quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number: the same input always gives the same file.
    ogg_stream_init(&stream, 0x4E5556);

    ogg_packet header, headerComment, headerCode;
    // Vorbis requires these three packets first and in this order. Flushing them afterwards makes
    // the audio start on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    const size_t frames = pcm.size() / channels;
    const size_t chunk = 4096;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // 10000 frames go in as 4096, 4096 and 1808; the next round finds none left and ends the
        // input.
        size_t n = frames - done < chunk ? frames - done : chunk;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (uint32_t c = 0; c < channels; ++c) buffer[c][i] = pcm[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            // Writing zero samples marks the end of input, without which no end page would appear
            // and the loop would not stop. Empty input comes here straight away.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // Gives a page only once enough data has gathered, or when the last packet is in.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    // The block and the analysis state refer to the info, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace soundgen
