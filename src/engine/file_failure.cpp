/*
 * Keeps the first failure of a conversion run in ConversionRun, under its lock, and builds the
 * reason texts for system errors, BMP files and oversized results.
 */
#include "engine/file_failure.h"

#include <cerrno>
#include <mutex>

#include "app/job.h"
#include "engine/conversion_run.h"
#include "engine/pipeline.h"
#include "platform/platform.h"

void NoteFileFailure(const std::string& file, const std::string& reason) {
    std::lock_guard<std::mutex> guard(ConversionRun.Lock);
    // A recorded empty reason counts as none, so the next call overwrites it.
    if (!ConversionRun.FailureReason.empty()) return;
    ConversionRun.FailedFile = file;
    ConversionRun.FailureReason = reason;
}

void NoteSystemFailure(const std::string& file) {
    const int error = errno;  // before anything below can change it
    NoteFileFailure(file, error != 0 ? SystemText(error) : "Unknown error");
}

std::string BmpProblem(const std::string& start) {
    // A start shorter than two bytes, or empty, compares unequal and reads as not a BMP.
    return start.compare(0, 2, "BM") == 0 ? "A damaged or unsupported BMP image" : "Not a BMP image";
}

void NoteTooLarge(const char* result) {
    NoteFileFailure(Job.InputPath, std::string("The ") + result + " picture would exceed " +
                                       std::to_string(kMaxPictureSide) + " pixels a side");
}
