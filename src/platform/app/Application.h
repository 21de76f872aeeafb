#pragma once

namespace bs {

// Runs the game as the command line asks; returns the process exit status.
int RunApplication(int argc, const char* const* argv);

}  // namespace bs
