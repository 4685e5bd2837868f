/*
 * Edits one patch in a loop of passes over a form. A pass unpacks the bank slot into the working
 * values and texts, draws the form and lets the user change the texts. On any ending but Esc the
 * texts become values again and are checked before the ending key decides what follows. The bank
 * is the memory between passes: whatever was not packed is replaced by the next unpacking.
 */
#include "screens/editor/parameter_form.h"

#include "screens/common/screen_frame.h"
#include "bank/field_conversion.h"
#include "screens/editor/form_key_reader.h"
#include "bank/parameter_table.h"
#include "bank/patch_bank.h"
#include "screens/editor/editing_keys_screen.h"
#include "screens/editor/envelope_graph.h"
#include "screens/editor/prophet_box.h"
#include "screens/editor/range_validators.h"
#include "screens/editor/patch_audition.h"
#include "ui/attributes.h"
#include "ui/form.h"
#include "ui/key_codes.h"

namespace {

// The parameters use help categories 1 to 38, so the name field takes the next number.
constexpr int kNameHelpCategory = 39;
constexpr int kKeyboardFull = 29, kKeyboardHalf = 30;  // parameter numbers

struct FixedText {
  int row, column, attribute;
  const char* text;
};

constexpr FixedText kFixedTexts[] = {
    {2, 9, ui::kAttrEntry, "Patch Name"},
    {3, 9, ui::kAttrNameRuler, "~~~~~~~~~~"},
    {4, 8, ui::kAttrEntry, "[          ]"},
    {6, 3, ui::kAttrEntry, "      <Poly Mod>      "},
    {13, 3, ui::kAttrEntry, "        <LFO>         "},
    {1, 28, ui::kAttrEntry, "    <Oscillator A>    "},
    {13, 28, ui::kAttrEntry, "    <Oscillator B>    "},
    {20, 28, ui::kAttrText,
     "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"},
    {2, 53, ui::kAttrEntry, "  <VCF> Information   "},
    {9, 53, ui::kAttrEntry, "    <VCF> Envelope    "},
    {15, 53, ui::kAttrEntry, "    <VCA> Envelope    "},
};

void DrawFixedTexts() {
  for (const FixedText& t : kFixedTexts) ui::PrintAt(t.row, t.column, t.attribute, t.text);
  DrawProphetBox();
  for (const Parameter& p : ParameterTable)
    ui::PrintAt(p.label_row, p.label_column, ui::kAttrText, p.form_label);
}

// Steps of one pass up to the end of editing; gives the form's result (0 accepted, 1 Esc).
int EditOnePass(int& ending_key) {
  ui::AllowEscape(true);
  ui::ShowCursor();
  // This fills the values and the name text; the parameter texts are made from those values, so
  // the loop must come after it.
  UnpackPatch(CurrentPatch);
  for (int p = 0; p < kParameterCount; ++p)
    ValueToText(ParameterValues[p], EditFields.parameters[p].data());
  // The name list's entry set the text attribute to ui::kAttrEntry; the form is written on the
  // window's ui::kAttrText.
  ui::SetTextAttribute(ui::kAttrText);
  ui::ClearWindow(ui::kAttrText);
  ui::TitleWindow("<<< Prophet 600 Patch Parameter Screen >>>", ui::kTitleCentre, ui::kAttrTitle);
  ui::PrintOnBorder(
      "[ F1-Help ] [ F2-Keys ] [ F5-Graph ] [ F9-Hear ] [ F10-Save ] [ Esc-Exit ]",
      ui::kBorderBottom, 3, ui::kAttrTitle);
  ui::Form form;
  form.Begin(ui::kAttrFieldValue, ui::kAttrCurrentField);
  DrawFixedTexts();
  // The form's results arrive in the EditFields texts, which ParameterForm reads once Read has
  // returned.
  form.AddField(4, 9, EditFields.name.data(), "XXXXXXXXXX", ui::kConversionNone, ui::kOpenWithText,
                nullptr, kNameHelpCategory);
  for (int p = 0; p < kParameterCount; ++p) {
    const Parameter& parameter = ParameterTable[p];
    form.AddField(parameter.field_row, parameter.field_column, EditFields.parameters[p].data(),
                  "%%%", ui::kConversionNumeric, ui::kOpenWithText,
                  RangeValidator(parameter.maximum), p + 1);
  }
  form.SetKeyReader(FormKeyReader, ending_key);
  return form.Read();
}

}  // namespace

void ParameterForm(std::unique_ptr<ui::SavedScreen> saved) {
  int ending_key = 0;
  for (;;) {
    // Esc skips the packing: changes of this pass are dropped, while those packed by earlier
    // passes stay in the bank.
    if (EditOnePass(ending_key) == 1) {
      ui::DiscardPendingKeys();
      LeaveScreen(std::move(saved), 0);
      return;
    }
    for (int p = 0; p < kParameterCount; ++p)
      ParameterValues[p] = TextToValue(EditFields.parameters[p].data());
    // The check stands before the switch, so a patch with both fields set is neither packed, drawn
    // nor played. Parameters 29 and 30 are entries 28 and 29; values 1 and 1 bring up the box, 1
    // and 0 go on.
    if (ParameterValues[kKeyboardFull - 1] != 0 && ParameterValues[kKeyboardHalf - 1] != 0) {
      ui::ShowErrorBox("One Filter Keyboard Field Must Be 0!");
      continue;
    }
    switch (ending_key) {
      case key::kF2:
        EditingKeysScreen();
        break;
      case key::kF5:
        PackPatch(CurrentPatch);
        EnvelopeGraph();
        break;
      case key::kF9:
        // The audition takes its data from the bank record, so the patch must be packed first for
        // the latest changes to be heard.
        PackPatch(CurrentPatch);
        AuditionPatch(CurrentPatch);
        break;
      default:  // F10, Enter in the last field, Ctrl-Enter
        PackPatch(CurrentPatch);
        break;
    }
  }
}
