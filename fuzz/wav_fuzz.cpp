// WAVE files as sound assets are read.
#include "FuzzInput.h"
#include "platform/audio/Wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  sg::LoadWav(sg::fuzz::AsFile(data, size, "sound.wav"), "fuzz", &error);
  return 0;
}
