#include "platform/app/Application.h"

int main(int argc, char** argv) { return bs::RunApplication(argc, argv); }
