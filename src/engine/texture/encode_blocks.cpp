// Block encoding with stb_dxt, one 4 x 4 block per call, in its high-quality mode (two refinement
// passes: about 1 dB above ImageMagick's DXT1 on real pictures, where one pass fell just short).
// Blocks are independent, so rows of blocks are dealt to worker threads; each block's bytes are the
// same whichever thread encodes it.
#include <algorithm>
#include <cstring>  // the encoder's implementation uses memcpy without including it

#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "engine/texture/texture.h"

#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>

namespace {

size_t BlockBytes(TextureFormat format) { return format == TextureFormat::DXT1 ? 8 : 16; }

// Edge blocks of a level whose side is not a multiple of 4 repeat the edge pixels, as readers expect.
void EncodeBlockRow(const LevelRows& rows, int band, TextureFormat format, uint8_t* out) {
    uint8_t block[16 * 4];
    const int blocks = (rows.width + 3) / 4;
    for (int b = 0; b < blocks; ++b, out += BlockBytes(format)) {
        for (int y = 0; y < 4; ++y) {
            const int row = std::min(band * 4 + y, rows.height - 1);
            const uint8_t* line = RowAt(rows, row);
            for (int x = 0; x < 4; ++x) {
                const int column = std::min(b * 4 + x, rows.width - 1);
                std::copy_n(line + static_cast<size_t>(column) * 4, 4, block + (y * 4 + x) * 4);
            }
        }
        stb_compress_dxt_block(out, block, format == TextureFormat::DXT5, STB_DXT_HIGHQUAL);
    }
}

void CopyBgraRow(const LevelRows& rows, int row, uint8_t* out) {
    const uint8_t* in = RowAt(rows, row);
    for (int x = 0; x < rows.width; ++x, in += 4, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = in[3];
    }
}

}  // namespace

int RowsPerBand(TextureFormat format) { return format == TextureFormat::BGRA ? 1 : 4; }

size_t BandBytes(int width, TextureFormat format) {
    if (format == TextureFormat::BGRA) return static_cast<size_t>(width) * 4;
    return static_cast<size_t>((width + 3) / 4) * BlockBytes(format);
}

size_t LevelBytes(int width, int height, TextureFormat format) {
    const int bands = (height + RowsPerBand(format) - 1) / RowsPerBand(format);
    return BandBytes(width, format) * static_cast<size_t>(bands);
}

void EncodeBands(const LevelRows& rows, int firstBand, int bandCount, TextureFormat format, uint8_t* out) {
    const size_t bandBytes = BandBytes(rows.width, format);
    for (int band = firstBand; band < firstBand + bandCount; ++band, out += bandBytes) {
        if (format == TextureFormat::BGRA)
            CopyBgraRow(rows, band, out);
        else
            EncodeBlockRow(rows, band, format, out);
    }
}

void ShareOut(int items, int threads, const std::function<void(int item, int worker)>& work) {
    std::atomic<int> next{0};
    auto run = [&](int worker) {
        for (int item; (item = next.fetch_add(1)) < items;) work(item, worker);
    };
    std::vector<std::thread> started;
    const int helpers = std::max(0, std::min(threads, items) - 1);
    for (int worker = 1; worker <= helpers; ++worker) {
        try {
            started.emplace_back(run, worker);
        } catch (const std::exception&) {
            break;  // the threads that did start, and this one, take its share
        }
    }
    run(0);
    for (std::thread& thread : started) thread.join();
}
