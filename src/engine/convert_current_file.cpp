// One BMP file through the whole chain: load, transforms, output depth, the texture and the DDS
// file under its final name.
#include <FreeImage.h>

#include <algorithm>
#include <string>
#include <thread>

#include "app/job.h"
#include "app/settings.h"
#include "engine/colour.h"
#include "engine/frame_watermark.h"
#include "engine/naming.h"
#include "engine/pipeline.h"
#include "engine/texture/texture.h"
#include "engine/transforms.h"

namespace {

void ReadSize(FIBITMAP* image, int* width, int* height) {
    *width = image ? static_cast<int>(FreeImage_GetWidth(image)) : 0;
    *height = image ? static_cast<int>(FreeImage_GetHeight(image)) : 0;
}

// The steps between loading and the output depth; each is a no-op while its setting is off.
FIBITMAP* TransformImage(FIBITMAP* image, int* width, int* height) {
    image = RotateImage(image);
    ReadSize(image, width, height);
    if (!image) return nullptr;
    image = ResizeImage(image, *width, *height);
    ReadSize(image, width, height);
    if (!image) return nullptr;
    FlipImage(image);
    image = AdjustColours(image);
    if (image) image = ConvertToGreyscale(image);
    if (image) image = ApplyThreshold(image);
    if (image) image = ApplyDither(image);
    if (image) image = DrawFrame(image, *width, *height);
    if (image) image = DrawWatermark(image, *width, *height);
    return image;
}

bool WriteTexture(FIBITMAP* image, int width, int height) {
    std::string texture;
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool ok = EncodeTexture(image, Settings.Output.DDSCompression, threads, &texture);
    if (ok) {
        Job.OutputWidth = width;
        Job.OutputHeight = height;
        Job.OutputPath = BuildOutputPath();
        // No output path (a name that leaves the output folder): the file fails before anything is written.
        ok = !Job.OutputPath.empty();
        if (ok) {
            Job.TemporaryPath = BuildTemporaryPath();
            ok = WriteDdsFile(texture, Job.TemporaryPath, Job.OutputPath, Job.InputPath);
        }
    }
    return ok;
}

}  // namespace

bool ConvertCurrentFile() {
    FIBITMAP* image = LoadBmpImage(Job.InputPath);
    int width = 0, height = 0;
    ReadSize(image, &width, &height);
    Job.SourceBitDepth = image ? static_cast<int>(FreeImage_GetBPP(image)) : 0;
    if (width == 0 || height == 0) {
        if (image) FreeImage_Unload(image);
        return false;
    }
    image = TransformImage(image, &width, &height);
    // The texture's own copy widens 24-bit rows to 32 bits as it reads them, so the full-size
    // conversion is left out.
    ChooseOutputDepth();
    const bool widenedByCopy = image && Job.OutputBitDepth == 32 && FreeImage_GetImageType(image) == FIT_BITMAP &&
                               FreeImage_GetBPP(image) == 24;
    if (image && !widenedByCopy) image = ConvertToOutputDepth(image);
    int finalWidth = 0, finalHeight = 0;
    ReadSize(image, &finalWidth, &finalHeight);
    if (finalWidth == 0 || finalHeight == 0) {
        if (image) FreeImage_Unload(image);
        return false;
    }
    // WriteTexture takes the image over and releases it.
    return WriteTexture(image, finalWidth, finalHeight);
}
