// Writing the DDS file so that the user never loses a file: the old output stays until the new
// one is complete on disk, a folder is never touched, and the input can never be overwritten.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/conversion_run.h"
#include "engine/file_failure.h"
#include "engine/pipeline.h"
#include "platform/platform.h"

namespace {

bool IsSameFile(const std::string& first, const std::string& second) {
    if (first == second) return true;
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

// A DDS file is on disk under its temporary name only while this is held.
std::mutex diskWrite;
std::atomic<bool> abandoned{false};

}  // namespace

bool WriteDdsFile(const std::string& bytes, const std::string& temporaryPath, const std::string& outputPath,
                  const std::string& inputPath) {
    if (temporaryPath.empty() || outputPath.empty()) return false;
    if (IsSameFile(outputPath, inputPath)) return NoteFileFailure(outputPath, "The output would replace the input file"), false;
    int64_t existing = FileSize(outputPath);
    if (existing == kFileIsFolder || existing == kFileIsOther)
        return NoteFileFailure(outputPath, ReadProblem(outputPath)), false;

    std::lock_guard<std::mutex> hold(diskWrite);
    if (abandoned) return false;
    // Complete and flushed before it replaces anything; a failed or abandoned write removes itself.
    if (!WriteNewFile(temporaryPath, bytes, &abandoned)) return NoteSystemFailure(outputPath), false;
    // The file appears under its name only past the pause gate: while the window asks whether to
    // break the run, no file finishes. (Only the window closes the gate; an abandoning console
    // signal never waits on it.)
    PassPauseGate();
    if (!abandoned && ReplaceFile(temporaryPath, outputPath)) return true;
    NoteSystemFailure(outputPath);
    DeleteFile(temporaryPath);
    return false;
}

void AbandonOutputWrites() {
    abandoned = true;
    // Waits for a write under way to notice and remove its file.
    std::lock_guard<std::mutex> hold(diskWrite);
}
