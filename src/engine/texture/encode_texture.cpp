// The whole texture in one buffer the size of the file. The top level is never held whole: strips
// of the picture's rows are copied, encoded and averaged into the level below while the picture is
// still loaded, then the picture is released and each lower level is made, encoded and dropped in
// turn. At most the picture, one level below it and the file are held at once.
#include <algorithm>
#include <new>
#include <vector>

#include "engine/texture/texture.h"

namespace {

constexpr int kStripRows = 32;  // a multiple of the 4 rows of a block and of the 2 of a box
// Smaller levels are done by the calling thread alone: starting a thread would cost more than it saves.
constexpr size_t kThreadedPixels = 128 * 128;

struct LevelPass {
    FIBITMAP* picture = nullptr;    // the top level: its rows are copied out strip by strip
    const uint8_t* rgba = nullptr;  // a lower level, whole
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::DXT1;
    uint8_t* out = nullptr;    // where the level's bytes go in the file
    uint8_t* below = nullptr;  // the next level's pixels; null at the last level
};

// One strip: its rows' bands and the rows of the level below that they make. The last strip takes
// the leftover rows, so an odd side's last box never spans two strips.
void PassStrip(const LevelPass& pass, int strip, int strips, uint8_t* buffer) {
    const bool last = strip == strips - 1;
    const int firstRow = strip * kStripRows, rowCount = last ? pass.height - firstRow : kStripRows;
    LevelRows rows{pass.rgba, pass.width, pass.height, firstRow, rowCount};
    if (pass.picture) {
        CopyTopRows(pass.picture, firstRow, rowCount, buffer);
        rows.rgba = buffer;
    } else {
        rows.rgba = pass.rgba + static_cast<size_t>(firstRow) * pass.width * 4;
    }
    const int perBand = RowsPerBand(pass.format);
    const int firstBand = firstRow / perBand;
    const int endBand = last ? (pass.height + perBand - 1) / perBand : (firstRow + rowCount) / perBand;
    EncodeBands(rows, firstBand, endBand - firstBand, pass.format,
                pass.out + static_cast<size_t>(firstBand) * BandBytes(pass.width, pass.format));
    if (!pass.below) return;
    const int belowHeight = BelowSide(pass.height);
    const int firstBelow = firstRow / 2, endBelow = last ? belowHeight : (firstRow + rowCount) / 2;
    AverageDownRows(rows, firstBelow, endBelow - firstBelow,
                    pass.below + static_cast<size_t>(firstBelow) * BelowSide(pass.width) * 4);
}

void RunPass(const LevelPass& pass, int threads, std::vector<std::unique_ptr<uint8_t[]>>& buffers) {
    const int strips = std::max(1, pass.height / kStripRows);
    if (static_cast<size_t>(pass.width) * pass.height < kThreadedPixels) threads = 1;
    if (pass.picture) threads = std::min(threads, static_cast<int>(buffers.size()));
    ShareOut(strips, threads, [&](int strip, int worker) {
        PassStrip(pass, strip, strips, pass.picture ? buffers[static_cast<size_t>(worker)].get() : nullptr);
    });
}

}  // namespace

TextureFormat ChooseTextureFormat(int compression, bool translucent) {
    switch (compression) {
        case 1: return TextureFormat::DXT1;
        case 2: return TextureFormat::DXT5;
        case 3: return TextureFormat::BGRA;
        default: return translucent ? TextureFormat::DXT5 : TextureFormat::DXT1;
    }
}

bool EncodeTexture(FIBITMAP* image, int compression, int threads, std::string* file) {
    image = ToDirectRows(image);
    if (!image) return false;
    const int width = static_cast<int>(FreeImage_GetWidth(image)), height = static_cast<int>(FreeImage_GetHeight(image));
    if (width == 0 || height == 0) {
        FreeImage_Unload(image);
        return false;
    }
    bool ok = true;
    try {
        threads = std::max(1, threads);
        const bool automatic = compression < 1 || compression > 3;
        const TextureFormat format = ChooseTextureFormat(compression, automatic && HasTranslucentPixel(image));
        file->clear();
        file->resize(DdsFileBytes(width, height, format));
        uint8_t* out = reinterpret_cast<uint8_t*>(file->data());
        WriteDdsHeader(width, height, format, out);
        out += kDdsHeaderBytes;

        // A strip of the top level for each thread; the last strip is under twice as tall.
        std::vector<std::unique_ptr<uint8_t[]>> buffers(static_cast<size_t>(threads));
        for (auto& buffer : buffers) buffer.reset(new uint8_t[static_cast<size_t>(width) * 2 * kStripRows * 4]);

        const int levels = LevelCount(width, height);
        LevelPixels below;
        if (levels > 1) below = AllocateLevel(BelowSide(width), BelowSide(height));
        if (levels > 1 && !below.rgba) throw std::bad_alloc();
        RunPass({image, nullptr, width, height, format, out, below.rgba.get()}, threads, buffers);
        out += LevelBytes(width, height, format);
        FreeImage_Unload(image);
        image = nullptr;
        buffers.clear();

        for (int level = 1; level < levels; ++level) {
            LevelPixels current = std::move(below);
            if (level + 1 < levels) {
                below = AllocateLevel(BelowSide(current.width), BelowSide(current.height));
                if (!below.rgba) throw std::bad_alloc();
            }
            RunPass({nullptr, current.rgba.get(), current.width, current.height, format, out, below.rgba.get()},
                    threads, buffers);
            out += LevelBytes(current.width, current.height, format);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (image) FreeImage_Unload(image);
    if (!ok) std::string().swap(*file);
    return ok;
}
