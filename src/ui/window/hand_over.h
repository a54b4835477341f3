// "Open with" while a window is already open: the second start hands its file to that window over
// wx's own IPC, on a UNIX socket in the runtime folder named after the plain title, as the lock is,
// so only a window of the same version is reached.
#pragma once
#include <string>

// Sends `file` to the open window; false when no window listens. Needs no display.
bool HandOverFile(const std::string& file);

// Listens for files handed over; each reaches `take` on the main thread. False when the socket
// cannot be made (no runtime folder): the window then works as before, without hand-over.
using HandedOverFileTake = void (*)(const std::string& file);
bool StartHandOverServer(HandedOverFileTake take);
void StopHandOverServer();
