#pragma once
// What the browser hears a sound on when it is not the instrument: a model of the instrument's
// voice that plays on while the browser goes on (tulvex-library gives the software voice).
#include <string>

#include "bank/patch_bank.h"

class SoundPreview {
 public:
  virtual ~SoundPreview() = default;
  // Starts the record's sound, replacing any other, and returns at once: "", or why it cannot
  // be heard, as one line.
  virtual std::string Play(const PatchRecord& record) = 0;
  // Ends the sound, if one plays, and returns at once.
  virtual void Stop() = 0;
};

// Where Enter hears a sound: on the instrument (when one is connected) or on the model.
struct BrowserSound {
  SoundPreview* model = nullptr;  // none: only the instrument
  bool instrument = true;         // an instrument is connected (not --midi none)
};
