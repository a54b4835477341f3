// libFuzzer target for the module stamp check, which reads files the user may have replaced by
// anything. Built and run by scripts/fuzz-module-check; not part of the test build.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/module_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One file in memory, rewritten for each input and opened by its name as the program would.
    static const int fd = memfd_create("module", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0) abort();
    for (size_t done = 0; done < size;) {
        ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) abort();
        done += static_cast<size_t>(n);
    }
    const std::string problem = CheckModuleFile(path, "window", "kestrix window module fuzz");
    // Every file gets an answer from the known ones.
    if (problem != "" && problem != "is truncated" && problem != "is not a window module of this program" &&
        problem != "belongs to another build of this program")
        abort();
    return 0;
}
