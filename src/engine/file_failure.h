// Why a file failed, recorded where it happens so a starter can say it; the engine never prints.
#pragma once
#include <string>

// Records the file and the reason in ConversionRun. The first reason of a run stands: what
// follows it is mostly the clean-up of that failure.
void NoteFileFailure(const std::string& file, const std::string& reason);
// The same with the system's text for the current errno; call it right after the failed call.
void NoteSystemFailure(const std::string& file);
// Why a file that holds `start` (its first bytes) is no picture the BMP intake takes.
std::string BmpProblem(const std::string& start);
// The file fails because a step's result would be larger than a picture may be; `result` says
// which ("rotated", "resized").
void NoteTooLarge(const char* result);
