// The DDS texture: the picture's top level, a mip chain averaged in linear light, DXT1/DXT5 blocks
// (or plain BGRA) and the file's container, each a plain function over plain pixel rows.
#pragma once
#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class TextureFormat { DXT1, DXT5, BGRA };

// Rows [firstRow, firstRow + rowCount) of a level `height` rows tall, RGBA top-down, 4 bytes a
// pixel; rgba is the first of them.
struct LevelRows {
    const uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    int firstRow = 0;
    int rowCount = 0;
    ptrdiff_t stride = 0;  // bytes from a row to the next, when not width * 4 (it may be negative)
};
inline const uint8_t* RowAt(const LevelRows& rows, int row) {
    const ptrdiff_t stride = rows.stride ? rows.stride : static_cast<ptrdiff_t>(rows.width) * 4;
    return rows.rgba + (row - rows.firstRow) * stride;
}

// A whole level's pixels; rgba is null when the allocation failed.
struct LevelPixels {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> rgba;
};
LevelPixels AllocateLevel(int width, int height);
LevelRows WholeLevel(const LevelPixels& level);

// --- the top level, straight from the FreeImage picture ---

// The picture as a 24- or 32-bit bitmap whose rows the copy reads directly; other depths and
// types are converted (the argument is then released). nullptr when a conversion fails.
FIBITMAP* ToDirectRows(FIBITMAP* image);
// Whether any pixel of a ToDirectRows picture has alpha below 255.
bool HasTranslucentPixel(FIBITMAP* image);
// Rows [firstRow, firstRow + rowCount), counted from the top, as RGBA into `rgba`.
void CopyTopRows(FIBITMAP* image, int firstRow, int rowCount, uint8_t* rgba);

// --- the mip chain ---

// Size of the level below a side: half, at least 1.
inline int BelowSide(int side) { return side > 1 ? side / 2 : 1; }
// Rows [firstRow, firstRow + rowCount) of the level below `above`, which must hold every row of
// the above level that they are made of; written to `below`, which starts at firstRow.
void AverageDownRows(const LevelRows& above, int firstRow, int rowCount, uint8_t* below);
// The first and last row above that row `row` of the level below is made of.
void SourceRows(int row, int aboveHeight, int* first, int* last);

// --- block encoding ---

// Bytes of one level in the format, and the bytes of one row of blocks (or of pixels for BGRA).
size_t LevelBytes(int width, int height, TextureFormat format);
size_t BandBytes(int width, TextureFormat format);
int RowsPerBand(TextureFormat format);
// Bands [firstBand, firstBand + bandCount) of the level (a band is 4 rows for blocks, 1 for BGRA);
// `rows` must hold them; `out` receives them, starting at firstBand.
void EncodeBands(const LevelRows& rows, int firstBand, int bandCount, TextureFormat format, uint8_t* out);
// Runs work(item, worker) for every item in [0, items) on up to `threads` threads, the calling one
// included; a thread that cannot be started leaves its share to the others. `worker` is below `threads`.
void ShareOut(int items, int threads, const std::function<void(int item, int worker)>& work);

// --- the container ---

int LevelCount(int width, int height);
constexpr size_t kDdsHeaderBytes = 128;  // magic and header
size_t DdsFileBytes(int width, int height, TextureFormat format);
void WriteDdsHeader(int width, int height, TextureFormat format, uint8_t* out);

// --- the whole texture ---

// 0 Automatic, 1 DXT1, 2 DXT5, 3 None; anything else is Automatic.
TextureFormat ChooseTextureFormat(int compression, bool translucent);
// The picture (taken over and released, also on failure) as the bytes of a DDS file with its
// full chain, encoded on up to `threads` threads. False when memory runs out or the picture is empty.
bool EncodeTexture(FIBITMAP* image, int compression, int threads, std::string* file);
