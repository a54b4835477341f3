/*
 * Runs one batch: ResetConversionRun clears the shared ConversionRun record, marks it running and
 * opens the pause gate; RunConversion then takes InputList entries in order. For each entry it
 * sets the Job paths, publishes progress, calls ConvertCurrentFile and, after a success, advances
 * the naming values and stamps the output's time. The progress fields are shared under
 * ConversionRun.Lock, while Running and Ended are written outside it. Clearing Running stops the
 * loop before the next file, and Ended marks the end.
 */
#include "app/job.h"
#include "app/settings.h"
#include "engine/conversion_run.h"
#include "engine/pipeline.h"
#include "engine/signatures.h"
#include "platform/platform.h"

ConversionRunRecord ConversionRun;

namespace {
// Lower bound in milliseconds for the published duration of a converted file: one that took 300 ms
// is reported as 1000.
constexpr int64_t kShortestDuration = 1000;

void ApplyFileTimestamp() {
    int64_t when = 0;
    // 1 copies the input's modified time, 2 uses the custom timestamp, and any other value leaves
    // the output's time as the write left it.
    switch (Settings.Advanced.FileTimestamp) {
        case 1:
            // Copied as system time: a detour through local time would shift it by an hour
            // when it falls in the repeated hour at the end of summer time.
            if (!FileModifiedTime(Job.InputPath, &when)) return;
            break;
        case 2:
            when = LocalDateToSystemTime(Settings.Advanced.CustomTimestamp);
            break;
        default:
            return;
    }
    SetFileModifiedTime(Job.OutputPath, when);  // failures stay silent
}
}  // namespace

// Must come before RunConversion: with Running still false the loop would stop at its first check.
void ResetConversionRun() {
    {
        std::lock_guard<std::mutex> guard(ConversionRun.Lock);
        ConversionRun.CurrentIndex = 0;
        ConversionRun.CurrentFile.clear();
        ConversionRun.PreviousDuration = 0;
        ConversionRun.ConvertedCount = 0;
        ConversionRun.FailedFile.clear();
        ConversionRun.FailureReason.clear();
    }
    ConversionRun.Ended = false;
    ConversionRun.Running = true;
    OpenPauseGate();
}

int RunConversion() {
    const bool printing = Job.ConsoleMode && Job.RunModeText == "DEBUG";
    int32_t index = 0;
    int32_t converted = 0;
    int64_t previousDuration = 0;
    for (auto entry = InputList.begin();; ++entry) {
        PassPauseGate();
        // Tested after the gate, so a stop asked for during a pause takes effect before another
        // file starts.
        if (!ConversionRun.Running || entry == InputList.end()) break;
        Job.InputPath = entry->first;
        Job.RelativeSubfolder = entry->second;
        {
            std::lock_guard<std::mutex> guard(ConversionRun.Lock);
            // Counts from 1 and counts failed files too: the third entry shows as 3 whatever
            // happened to the first two.
            ConversionRun.CurrentIndex = ++index;
            ConversionRun.CurrentFile = Job.InputPath;
            ConversionRun.PreviousDuration = previousDuration;
        }
        if (printing) {
            ConsoleLine("Processing: " + Job.InputPath);
            ConsoleLine("File Format: " + DetectFileType(Job.InputPath));
        }
        const int64_t started = MillisecondsSinceStart();
        const bool succeeded = ConvertCurrentFile();
        // Measured before the gate: time spent on a break question is not conversion time.
        const int64_t elapsed = MillisecondsSinceStart() - started;
        PassPauseGate();
        if (!succeeded) {
            // A failure publishes 0 as the duration before the next file.
            previousDuration = 0;
            if (printing) ConsoleLine("[ERROR] Unable to convert the file!");
            continue;
        }
        if (printing) ConsoleLine("[OK] Saving As: " + Job.OutputPath);
        previousDuration = elapsed >= kShortestDuration ? elapsed : kShortestDuration;
        // Advanced only after a success, so a failed file uses up no counter value.
        Job.RandomNumber = RandomInt(1, 99999);
        ++Job.NameCounter;
        ApplyFileTimestamp();
        ++converted;
    }
    {
        std::lock_guard<std::mutex> guard(ConversionRun.Lock);
        ConversionRun.ConvertedCount = converted;
    }
    ConversionRun.Ended = true;
    return 0;
}
