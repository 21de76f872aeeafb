#pragma once

#include "platform/app/CommandLine.h"

namespace bs {

// The window game in a browser page: claims the data folder, loads the first
// scene and hands the frames to the page's frame callback, then returns while
// the game goes on (main has returned by the time the first frame runs). The
// exit status is that of the start-up: 1 when the game cannot start, 2 for an
// unknown scene. With `keepReport` the page can ask for the headless runner's
// report of the run so far (bankshot_report).
int RunInBrowser(const CommandLine& commandLine, bool keepReport);

}  // namespace bs
