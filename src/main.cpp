#include "GameComponents.h"
#include "platform/app/Application.h"

int main(int argc, char** argv) {
  KX::RegisterGameComponents();
  return bs::RunApplication(argc, argv);
}
