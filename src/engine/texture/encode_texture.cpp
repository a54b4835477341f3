// The whole texture in one buffer the size of the file. The top level is never held whole: strips
// of the picture's rows are copied out, encoded and averaged into the level below, whose rows then
// go into the picture's own memory, over rows already copied out. Once that level is encoded and
// the next one made, the picture is released; each lower level is then made, encoded and dropped
// in turn. At most the picture, the level two below the top and the file are held at once.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/texture/texture.h"

namespace {

constexpr int kStripRows = 32;  // a multiple of the 4 rows of a block and of the 2 of a box
// Smaller levels are done by the calling thread alone: starting a thread would cost more than it saves.
constexpr size_t kThreadedPixels = 128 * 128;

struct LevelPass {
    FIBITMAP* picture = nullptr;  // the top level: its rows are copied out strip by strip
    LevelRows level;              // a lower level, whole
    TextureFormat format = TextureFormat::DXT1;
    uint8_t* out = nullptr;    // where the level's bytes go in the file
    uint8_t* below = nullptr;  // the next level's pixels; null at the last level, and for the top
                               // level, whose next level goes into the picture
};

// Where the row below the top level made from top row 2 * row is kept: over that top row, in the
// picture. A 24- or 32-bit row has room for half as many 4-byte pixels.
uint8_t* RowInPicture(FIBITMAP* picture, int row) {
    const int height = static_cast<int>(FreeImage_GetHeight(picture));
    return FreeImage_GetScanLine(picture, height - 1 - std::min(2 * row, height - 1));
}

// One strip: its rows' bands and the rows of the level below that they make. The last strip takes
// the leftover rows, so an odd side's last box never spans two strips. A strip of the top level
// reads only its own rows of the picture, so the rows it makes can go over them.
void PassStrip(const LevelPass& pass, int strip, int strips, uint8_t* buffer) {
    const int width = pass.picture ? static_cast<int>(FreeImage_GetWidth(pass.picture)) : pass.level.width;
    const int height = pass.picture ? static_cast<int>(FreeImage_GetHeight(pass.picture)) : pass.level.height;
    const bool last = strip == strips - 1;
    const int firstRow = strip * kStripRows, rowCount = last ? height - firstRow : kStripRows;
    LevelRows rows = pass.level;
    if (pass.picture) {
        CopyTopRows(pass.picture, firstRow, rowCount, buffer);
        rows = {buffer, width, height, firstRow, rowCount};
    } else {
        rows.rgba = RowAt(pass.level, firstRow);
        rows.firstRow = firstRow;
        rows.rowCount = rowCount;
    }
    const int perBand = RowsPerBand(pass.format);
    const int firstBand = firstRow / perBand;
    const int endBand = last ? (height + perBand - 1) / perBand : (firstRow + rowCount) / perBand;
    EncodeBands(rows, firstBand, endBand - firstBand, pass.format,
                pass.out + static_cast<size_t>(firstBand) * BandBytes(width, pass.format));
    if (!pass.below && !pass.picture) return;
    if (width == 1 && height == 1) return;
    const int belowWidth = BelowSide(width), belowHeight = BelowSide(height);
    const int firstBelow = firstRow / 2, endBelow = last ? belowHeight : (firstRow + rowCount) / 2;
    const size_t rowBytes = static_cast<size_t>(belowWidth) * 4;
    if (!pass.picture) {
        AverageDownRows(rows, firstBelow, endBelow - firstBelow, pass.below + firstBelow * rowBytes);
        return;
    }
    uint8_t* made = buffer + static_cast<size_t>(rowCount) * width * 4;
    AverageDownRows(rows, firstBelow, endBelow - firstBelow, made);
    for (int row = firstBelow; row < endBelow; ++row)
        std::memcpy(RowInPicture(pass.picture, row), made + (row - firstBelow) * rowBytes, rowBytes);
}

void RunPass(const LevelPass& pass, int width, int height, int threads,
             std::vector<std::unique_ptr<uint8_t[]>>& buffers) {
    const int strips = std::max(1, height / kStripRows);
    if (static_cast<size_t>(width) * height < kThreadedPixels) threads = 1;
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

        // For each thread a strip of the top level (the last is under twice as tall) and the rows
        // it makes below.
        std::vector<std::unique_ptr<uint8_t[]>> buffers(static_cast<size_t>(threads));
        const size_t stripBytes = (static_cast<size_t>(width) * 2 + BelowSide(width)) * kStripRows * 4;
        for (auto& buffer : buffers) buffer.reset(new uint8_t[stripBytes]);
        RunPass({image, {}, format, out, nullptr}, width, height, threads, buffers);
        out += LevelBytes(width, height, format);
        buffers.clear();

        // The level below the top, in the picture's memory: its row r over the picture's top row 2r.
        const int levels = LevelCount(width, height);
        LevelRows inPicture{RowInPicture(image, 0), BelowSide(width), BelowSide(height), 0, BelowSide(height),
                            -2 * static_cast<ptrdiff_t>(FreeImage_GetPitch(image))};
        LevelPixels current, below;
        for (int level = 1; level < levels; ++level) {
            const LevelRows rows = level == 1 ? inPicture : WholeLevel(current);
            if (level + 1 < levels) {
                below = AllocateLevel(BelowSide(rows.width), BelowSide(rows.height));
                if (!below.rgba) throw std::bad_alloc();
            }
            RunPass({nullptr, rows, format, out, below.rgba.get()}, rows.width, rows.height, threads, buffers);
            out += LevelBytes(rows.width, rows.height, format);
            if (level == 1) {
                FreeImage_Unload(image);
                image = nullptr;
            }
            current = std::move(below);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (image) FreeImage_Unload(image);
    if (!ok) std::string().swap(*file);
    return ok;
}
