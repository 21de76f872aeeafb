#include "GameComponents.h"
#include "platform/app/Application.h"
#include "platform/app/ReplayReport.h"
#include "replay/ReplayReport.h"

int main(int argc, char** argv) {
  KX::RegisterGameComponents();
  bs::SetReplayReporter(&KX::AddReplayReport);
  return bs::RunApplication(argc, argv);
}
