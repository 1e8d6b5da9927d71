// SPDX-License-Identifier: MIT
// Encodes PCM into an OGG Vorbis file image with libvorbisenc, so the sound suites make their own music.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace sound_support {

// `samples` interleaved, `channels` per frame, full scale 32767.
inline std::string encodeOgg(const std::vector<int16_t>& samples, int channels, long rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Quality mode rather than a target bitrate. The analysis state below is built from `info`, so
    // this setup has to succeed first.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) return "";
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string image;
    ogg_page page;
    // A page only points into the stream's own buffers, which later calls on the stream may reuse,
    // so its bytes are copied out at once.
    auto writePage = [&image](const ogg_page& p) {
        image.append(reinterpret_cast<const char*>(p.header), p.header_len);
        image.append(reinterpret_cast<const char*>(p.body), p.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    // Vorbis requires these three headers first and in this order. They are flushed, not left to
    // fill a page, so that audio starts on a fresh one.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page)) writePage(page);

    // Whole frames only: 2001 stereo samples give 1000 frames and the odd one is dropped.
    const std::size_t frames = samples.size() / channels;
    std::size_t done = 0;
    bool ended = false, allWritten = false;
    while (!ended) {
        // 2500 frames go in as 1024, 1024 and 452, then a count of 0 marks the end.
        const std::size_t count = std::min<std::size_t>(1024, frames - done);
        if (count == 0) {
            // Writing zero frames, done once, tells the encoder that input is over. Without it no
            // packet would carry the end-of-stream flag that stops the loop.
            if (!allWritten) vorbis_analysis_wrote(&dsp, 0);
            allWritten = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            // Splits the interleaved input into one array per channel: in stereo, frame 3 is
            // samples 6 and 7. Dividing by 32768 maps -32768 to -1.0 and keeps 32767 just below 1.
            for (std::size_t i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        // The encoder buffers input, so one chunk may yield no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    writePage(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    // `info` goes last because the analysis state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return image;
}

} // namespace sound_support
