#pragma once

#include "platform/app/CommandLine.h"

namespace bs {

// A headless replay: plays the actions of --input on the --scene for
// --seconds (or --frames; by default until its last touch), then writes the
// --report. Without --data-dir it plays on empty saves in a folder of its
// own (the caller makes it, see DataFolder), so that the player's saves are
// never touched and equal runs give equal reports.
//
// Exit status: 0; 1 when the game cannot start, or the report or a
// screenshot cannot be written; 2 for a bad input file or an unknown scene.
int RunReplay(const CommandLine& commandLine);

}  // namespace bs
