#pragma once
// Data-entry forms: fields at fixed places in the active window, each with a picture, an
// optional numeric conversion, a validator and a help category, edited with the form keys.
#include <string>
#include <string_view>
#include <vector>

#include "system/text_fields.h"
#include "ui/attributes.h"
#include "ui/kit.h"

namespace ui {

// Gives 0 to accept the field's text, 1 to keep the cursor in the field.
using FieldValidator = int (*)(const char* text);
// Reads the form's next key and sets the end flag when that key is to end the form.
using FormKeyFunction = int (*)(int& end_flag);

// Conversions: none, or a number whose digits are kept right-aligned in the field.
constexpr int kConversionNone = 0;
constexpr int kConversionNumeric = 57;
// How a field opens: all blanks, or with the buffer's text padded with blanks to the picture.
constexpr int kOpenBlank = 0;
constexpr int kOpenWithText = 1;

// Picture characters (system/text_fields.h): 'X' takes a letter, a digit or a blank; '%' a digit
// or a blank; any other picture character takes every printable character.
using sys::kPictureAlphanumeric;
using sys::kPictureDigit;
using sys::PictureTakes;

class Form {
 public:
  // Fields are shown in `field_attribute`, the one being edited in `current_attribute`.
  void Begin(int field_attribute, int current_attribute);
  // `buffer` holds the picture's length plus a NUL; the form edits it in place.
  void AddField(int row, int column, char* buffer, std::string_view picture, int conversion,
                int mode, FieldValidator validator, int help_category);
  // Every key of the form then comes from `reader`; a key it flags ends the form once the
  // current field is accepted, and is stored in `ending_key`.
  void SetKeyReader(FormKeyFunction reader, int& ending_key);
  // Edits from the first field: 0 when accepted (ending key stored), 1 on an allowed Esc
  // (every buffer back as it was when the form was read).
  int Read();

 private:
  struct Field {
    int row, column;
    char* buffer;
    std::string picture;
    int conversion;
    FieldValidator validator;
    int help_category;
    std::string on_entry;  // the text when the cursor came in, for restoring
  };
  int Length(const Field& f) const { return static_cast<int>(f.picture.size()); }
  void Draw(int index, int attribute) const;
  void DrawAll() const;
  void PlaceCursor() const;
  void Enter(int index);
  bool Check();
  void MoveTo(int index, int position_kind);
  int EndPosition() const;
  void DeleteRange(int from, int to);
  // `replace`: a digit replaces the whole number.
  void Type(char ch, bool replace);
  bool Edit(int code);

  int field_attribute_ = kAttrFieldValue, current_attribute_ = kAttrCurrentField;
  std::vector<Field> fields_;
  FormKeyFunction reader_ = nullptr;
  int* ending_key_ = nullptr;
  int current_ = 0;
  int position_ = 0;
  // A number field just entered at its start, or after Home: a digit typed now replaces the
  // whole number, as in a spreadsheet cell; any other key ends this.
  bool replace_number_ = false;
};

// Insert (true) or overwrite (false, the start-up mode); Ins toggles it in every form, and the
// cursor is a block while inserting.
bool FormInsertMode();
void SetFormInsertMode(bool insert);

}  // namespace ui
