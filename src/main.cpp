#include <string_view>

#include "GameComponents.h"
#include "platform/app/Application.h"
#include "platform/app/ReplayReport.h"
#include "replay/ReplayReport.h"
#include "solver/Solve.h"

int main(int argc, char** argv) {
  KX::RegisterGameComponents();
  bs::SetReplayReporter(&KX::AddReplayReport);
  // The solver is a tool of its own, with its own command line.
  if (argc > 1 && std::string_view(argv[1]) == "solve") return KX::RunSolve(argc - 1, argv + 1);
  return bs::RunApplication(argc, argv);
}
