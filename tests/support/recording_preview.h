#pragma once
// The browser's model as a test double: it records what it is asked to play and stop, and
// refuses with a given reason when one is set.
#include <string>
#include <vector>

#include "screens/library/sound_preview.h"

class RecordingPreview : public SoundPreview {
 public:
  std::string Play(const PatchRecord& record) override {
    if (refusal.empty()) played.push_back(record);
    return refusal;
  }
  void Stop() override { ++stops; }

  std::vector<PatchRecord> played;
  int stops = 0;
  std::string refusal;  // "" plays
};
