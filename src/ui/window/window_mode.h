#pragma once

#include <string>

// Window mode from the single-instance lock to shutdown; returns the exit status. `file`, when not
// empty, is taken as input once the window is up, as a dropped file is; when a window of this
// version is already open, it is handed to that window instead.
int RunWindowMode(int argc, char** argv, const std::string& file);
