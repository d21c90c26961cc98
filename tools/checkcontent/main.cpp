// checkcontent [CONTENT]: one line per fault on stdout; exit 2 when there is any.
#include <cstdio>

#include "tools/checkcontent/ContentCheck.h"

int main(int argc, char** argv) {
  std::filesystem::path content = argc > 1 ? argv[1] : std::filesystem::path(SG_SOURCE_DIR) / "content";
  std::vector<sg::check::Fault> faults = sg::check::CheckContent(content);
  for (const sg::check::Fault& f : faults) std::printf("%s\n", sg::check::FaultLine(f).c_str());
  return faults.empty() ? 0 : 2;
}
