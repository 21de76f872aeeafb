#pragma once

#include "platform/app/CommandLine.h"

namespace bs {

// Runs the game as the command line asks; returns the process exit status.
int RunApplication(int argc, const char* const* argv);

// Headless: no window, no audio device, a fixed frame time.
int RunHeadless(const CommandLine& cl);

// A resizable window; the mouse acts as the finger. F11 toggles full screen.
int RunWindowed(const CommandLine& cl);

}  // namespace bs
