// SPDX-License-Identifier: MIT
#include "vorbis_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace data {

// Compresses a stereo buffer into an Ogg Vorbis stream in memory. Samples go to the encoder in
// chunks, come back as blocks, become packets, and are gathered into pages that writePage appends
// to `out`. Earlier content of `out` is kept, so the caller has to pass it empty to get a plain
// file. If the encoder cannot be set up, the result is false and `out` is untouched.
bool encodeVorbis(const Stereo& sound, Bytes& out) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, sampleRate, 0.45f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Vumo! theme");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x56756D6F); // a fixed serial keeps the file the same on every run

    auto writePage = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing puts the headers on finished pages, since Vorbis audio has to begin on a fresh one.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    const std::size_t chunk = 4096;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t count = std::min(chunk, sound.frames() - done);
        if (count == 0) {
            // Zero samples tells the encoder that the input is over, so it can mark the last
            // packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            std::copy_n(&sound.left[done], count, buffer[0]);
            std::copy_n(&sound.right[done], count, buffer[1]);
            vorbis_analysis_wrote(&dsp, int(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // With no end page seen, the loop would come round with a zero count again, so what is
        // left is flushed and the loop stopped.
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return !out.empty();
}

} // namespace data
