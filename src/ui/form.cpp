// Data-entry forms of the kit: field layout, the editing keys, pictures, the numeric conversion
// and validation before the cursor leaves a field.
#include "ui/form.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "ui/key_codes.h"
#include "system/text_fields.h"

namespace ui {

namespace {

bool insert_mode = false;

bool Blank(char ch) { return ch == ' '; }

// A number is edited from the field's left edge and kept right-aligned everywhere else.
void LeftAlign(char* text, int length) {
  int start = 0;
  while (start < length && Blank(text[start])) ++start;
  // A field without leading blanks needs no move, and an all-blank one has nothing to move.
  // Otherwise "  42 " becomes "42   ".
  if (start == 0 || start == length) return;
  std::memmove(text, text + start, static_cast<size_t>(length - start));
  std::memset(text + length - start, ' ', static_cast<size_t>(start));
}

// Blanks between the digits are dropped as well: "1 2  " becomes "   12".
void RightAlignDigits(char* text, int length) {
  char packed[256];
  int count = 0;
  for (int i = 0; i < length && count < static_cast<int>(sizeof packed); ++i)
    if (!Blank(text[i])) packed[count++] = text[i];
  int pad = length - count;
  std::memset(text, ' ', static_cast<size_t>(pad));
  std::memcpy(text + pad, packed, static_cast<size_t>(count));
}

// Field positions chosen on entering a field.
constexpr int kAtStart = 0, kAtEnd = 1;

}  // namespace

bool PictureTakes(char picture, char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  // Blanks pass here and for digits because unfilled positions hold blanks, and Check tests every
  // position of the field.
  if (picture == kPictureAlphanumeric) return std::isalnum(c) || ch == ' ';
  if (picture == kPictureDigit) return std::isdigit(c) || ch == ' ';
  return c >= 0x20 && c < 0x7F;
}

bool FormInsertMode() { return insert_mode; }
void SetFormInsertMode(bool insert) { insert_mode = insert; }

// Drops any key reader too, so SetKeyReader has to be called after this.
void Form::Begin(int field_attribute, int current_attribute) {
  field_attribute_ = field_attribute;
  current_attribute_ = current_attribute;
  fields_.clear();
  reader_ = nullptr;
  ending_key_ = nullptr;
  current_ = position_ = 0;
}

// The form keeps the buffer's address, not a copy, so the buffer must outlive the form's use of
// it. The field is drawn at once in the active window.
void Form::AddField(int row, int column, char* buffer, std::string_view picture, int conversion,
                    int mode, FieldValidator validator, int help_category) {
  Field f{row, column, buffer, std::string(picture), conversion, validator, help_category, {}};
  int length = Length(f);
  if (mode == kOpenWithText) {
    sys::PadWithBlanks(buffer, buffer, length);
  } else {
    std::memset(buffer, ' ', static_cast<size_t>(length));
  }
  // The editing keys work strictly within the picture's length, so this NUL stays in place and
  // validators receive a terminated string.
  buffer[length] = '\0';
  fields_.push_back(std::move(f));
  Draw(static_cast<int>(fields_.size()) - 1, field_attribute_);
}

void Form::SetKeyReader(FormKeyFunction reader, int& ending_key) {
  reader_ = reader;
  ending_key_ = &ending_key;
}

void Form::Draw(int index, int attribute) const {
  const Field& f = fields_[index];
  PrintAt(f.row, f.column, attribute, std::string_view(f.buffer, static_cast<size_t>(Length(f))));
}

void Form::DrawAll() const {
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
    Draw(i, i == current_ ? current_attribute_ : field_attribute_);
}

void Form::PlaceCursor() const {
  const Field& f = fields_[current_];
  MoveCursor(f.row, f.column + position_);
  MutableScreen().cursor_shape = insert_mode ? CursorShape::kBlock : CursorShape::kUnderline;
}

// Does not check the field being left; MoveTo does that first. A number is left-aligned before
// on_entry is taken, so Ctrl-R brings back the text in its editing form.
void Form::Enter(int index) {
  current_ = index;
  Field& f = fields_[index];
  if (f.conversion == kConversionNumeric) LeftAlign(f.buffer, Length(f));
  f.on_entry.assign(f.buffer, static_cast<size_t>(Length(f)));
  position_ = 0;
  replace_number_ = f.conversion == kConversionNumeric;
  SetHelpCategory(f.help_category);
  Draw(index, current_attribute_);
}

// The current field against its picture and then its validator; on a refusal the cursor stays
// in the field (on the offending character, or on the first one after the validator).
bool Form::Check() {
  Field& f = fields_[current_];
  int length = Length(f);
  for (int i = 0; i < length; ++i) {
    // Type tests only the character typed, but insertions and deletions shift others under
    // different picture characters. With picture "%X" and text "1a", deleting the "1" puts the "a"
    // under "%", which is caught here.
    if (!PictureTakes(f.picture[i], f.buffer[i])) {
      Beep();
      position_ = i;
      return false;
    }
  }
  if (f.conversion == kConversionNumeric) {
    RightAlignDigits(f.buffer, length);
    Draw(current_, current_attribute_);
  }
  PlaceCursor();
  // The validator sees a number right-aligned, as the caller will receive it. On a refusal it goes
  // back to the left edge for further editing.
  if (f.validator != nullptr && f.validator(f.buffer) != 0) {
    if (f.conversion == kConversionNumeric) LeftAlign(f.buffer, length);
    Draw(current_, current_attribute_);
    position_ = 0;
    return false;
  }
  return true;
}

void Form::MoveTo(int index, int position_kind) {
  // A refusal leaves the current field and its cursor in charge; nothing of the target field has
  // been touched yet.
  if (!Check()) return;
  Draw(current_, field_attribute_);
  Enter(index);
  if (position_kind == kAtEnd) {
    position_ = EndPosition();
    // Enter has just armed replacement for a number field. With the cursor at the end, a typed
    // digit is to be added to the number instead.
    replace_number_ = false;
  }
}

// Just after the last non-blank character, or the last position of a full field.
int Form::EndPosition() const {
  const Field& f = fields_[current_];
  int end = Length(f);
  while (end > 0 && Blank(f.buffer[end - 1])) --end;
  // In a field of 5, "ab" gives 2, a blank field gives 0 and "abcde" gives 4, since the cursor may
  // not stand beyond the last position.
  return end < Length(f) ? end : Length(f) - 1;
}

// Closes the gap and fills the end with blanks: removing 1 to 3 from "abcdef" leaves "adef  ". An
// empty range, as from Ctrl-Backspace at the left edge, changes nothing.
void Form::DeleteRange(int from, int to) {
  Field& f = fields_[current_];
  int length = Length(f);
  if (to <= from) return;
  std::memmove(f.buffer + from, f.buffer + to, static_cast<size_t>(length - to));
  std::memset(f.buffer + length - (to - from), ' ', static_cast<size_t>(to - from));
}

void Form::Type(char ch, bool replace) {
  Field& f = fields_[current_];
  int length = Length(f);
  if (!PictureTakes(f.picture[position_], ch)) {
    Beep();
    return;
  }
  // Only a digit clears the old number; any other accepted character is entered into the existing
  // text.
  if (replace && std::isdigit(static_cast<unsigned char>(ch))) {
    std::memset(f.buffer, ' ', static_cast<size_t>(length));
    position_ = 0;
  }
  if (insert_mode) {
    // Shifting would push the last character out of the field, so it has to be blank.
    if (!Blank(f.buffer[length - 1])) {
      Beep();  // the field is full
      return;
    }
    std::memmove(f.buffer + position_ + 1, f.buffer + position_,
                 static_cast<size_t>(length - 1 - position_));
  }
  f.buffer[position_] = ch;
  // The cursor stops on the last position, so further typing in overwrite mode replaces the last
  // character.
  if (position_ < length - 1) ++position_;
}

// One editing key; true when the form is to end (Enter in the last field, Ctrl-Enter).
bool Form::Edit(int code) {
  Field& f = fields_[current_];
  // Only the first key after entering the field (or after Home) can replace its number.
  const bool replace = replace_number_;
  replace_number_ = false;
  const int length = Length(f);
  const int last = static_cast<int>(fields_.size()) - 1;
  char* text = f.buffer;
  // Skips blanks and then the word before them: in "ab cd ", position 5 leads to 3, and 3 leads to
  // 0.
  auto word_left = [&](int p) {
    while (p > 0 && Blank(text[p - 1])) --p;
    while (p > 0 && !Blank(text[p - 1])) --p;
    return p;
  };
  // Gives the start of the following word, or the field's length when there is none: in "ab cd", 0
  // leads to 3 and 3 leads to 5.
  auto next_word = [&](int p) {
    while (p < length && !Blank(text[p])) ++p;
    while (p < length && Blank(text[p])) ++p;
    return p;
  };
  switch (code) {
    case key::kLeft:
      if (position_ > 0) --position_;
      return false;
    case key::kRight:
      if (position_ < length - 1) ++position_;
      return false;
    case key::kCtrlLeft:
      position_ = word_left(position_);
      return false;
    case key::kCtrlRight: {
      // Past the last word: the end of the text, but never back to the left.
      int p = next_word(position_);
      // In "ab cd   " position 3 has no word after it and goes to 5, while position 6 stays where
      // it is.
      position_ = p < length ? p : std::max(position_, EndPosition());
      return false;
    }
    case key::kHome:
      position_ = 0;
      replace_number_ = f.conversion == kConversionNumeric;
      return false;
    case key::kEnd:
      position_ = EndPosition();
      return false;
    case key::kCtrlHome:
      // Within the first field this is a plain cursor move without a check; coming from another
      // field, that field must be accepted first. Ctrl-End works the same way for the last field.
      if (current_ == 0) position_ = 0;
      else MoveTo(0, kAtStart);
      return false;
    case key::kCtrlEnd:
      if (current_ == last) position_ = EndPosition();
      else MoveTo(last, kAtEnd);
      return false;
    case key::kTab:
    case key::kDown:
      // Tab and the arrows wrap round the form, whereas Enter in the last field ends it.
      MoveTo(current_ == last ? 0 : current_ + 1, kAtStart);
      return false;
    case key::kShiftTab:
    case key::kUp:
      MoveTo(current_ == 0 ? last : current_ - 1, kAtStart);
      return false;
    case key::kEnter:
      if (current_ == last) return Check();
      MoveTo(current_ + 1, kAtStart);
      return false;
    case key::kCtrlEnter:
      return Check();
    case key::kIns:
      insert_mode = !insert_mode;
      return false;
    case key::kDel:
      DeleteRange(position_, position_ + 1);
      break;
    case key::kBackspace:
      // Keys that change no text return directly, since Read places the cursor before each key;
      // those that may change it break out to the redraw at the end.
      if (position_ == 0) return false;
      --position_;
      DeleteRange(position_, position_ + 1);
      break;
    case key::kCtrlBackspace: {
      int start = word_left(position_);
      DeleteRange(start, position_);
      position_ = start;
      break;
    }
    case key::kCtrlT:
      DeleteRange(position_, next_word(position_));
      break;
    case key::kCtrlU:
      std::memset(text + position_, ' ', static_cast<size_t>(length - position_));
      break;
    case key::kCtrlY:
      std::memset(text + position_, ' ', static_cast<size_t>(length - position_));
      // The later fields are blanked without a check and drawn in the ordinary attribute, as the
      // cursor stays in this one.
      for (int i = current_ + 1; i <= last; ++i) {
        std::memset(fields_[i].buffer, ' ', static_cast<size_t>(Length(fields_[i])));
        Draw(i, field_attribute_);
      }
      break;
    case key::kCtrlR:
      std::memcpy(text, f.on_entry.data(), static_cast<size_t>(length));
      position_ = 0;
      break;
    default:
      if (key::IsPrintable(code)) Type(static_cast<char>(key::CharacterOf(code)), replace);
      else return false;
      break;
  }
  Draw(current_, current_attribute_);
  return false;
}

int Form::Read() {
  // Returns as accepted without storing an ending key.
  if (fields_.empty()) return 0;
  const int outer_help = HelpCategory();
  std::vector<std::string> originals;
  // Taken before Enter(0) left-aligns a number, so Esc restores the buffers exactly as they were.
  for (const Field& f : fields_) originals.emplace_back(f.buffer, static_cast<size_t>(Length(f)));
  auto finish = [&] {
    Draw(current_, field_attribute_);
    MutableScreen().cursor_shape = CursorShape::kUnderline;
    SetHelpCategory(outer_help);
  };

  DrawAll();
  Enter(0);
  for (;;) {
    PlaceCursor();
    // Cleared for each key, so the reader needs to set it only for a key that ends the form.
    int end_flag = 0;
    int code = reader_ != nullptr ? reader_(end_flag) : ReadKey();
    if (end_flag != 0) {
      // A flagged key is never edited into the field, and it is tested before Esc, so a flagged
      // Esc accepts the form. If the field is refused, editing goes on.
      if (!Check()) continue;
      if (ending_key_ != nullptr) *ending_key_ = code;
      finish();
      return 0;
    }
    if (code == key::kEsc) {
      // An Esc that is not allowed is ignored without a beep.
      if (!EscapeAllowed()) continue;
      for (size_t i = 0; i < fields_.size(); ++i)
        std::memcpy(fields_[i].buffer, originals[i].data(), originals[i].size());
      DrawAll();
      finish();
      return 1;
    }
    if (Edit(code)) {
      if (ending_key_ != nullptr) *ending_key_ = code;
      finish();
      return 0;
    }
  }
}

}  // namespace ui
