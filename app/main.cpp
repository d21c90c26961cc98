/*
 * Turns the command line into options and runs the game with them; bad options exit with 2, a help
 * request with 0.
 */
#include <cstdio>

#include "app/App.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
  sg::app::AppOptions options;
  std::string error;
  if (!sg::app::ParseOptions(argc, argv, options, &error)) {
    std::fprintf(stderr, "stargrip: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(sg::app::Usage(), stdout);
    return 0;
  }
  return sg::app::App(std::move(options)).Run();
}
