/*
 * Holds the patch being edited and copies it to and from the bank; converting between values and
 * parameter texts is left to the caller.
 */
#include "screens/editor/working_patch.h"

#include "bank/field_conversion.h"
#include "bank/patch_bank.h"

ParameterSet ParameterValues{};
EditFieldTexts EditFields;
int CurrentPatch = 0;

void UnpackPatch(int n) {
  ParameterValues = UnpackRecord(PatchBank.records[n]);
  EditFields.name = PatchBank.names[n];
}

void PackPatch(int n) {
  PatchBank.records[n] = PackRecord(ParameterValues);
  PatchBank.names[n] = EditFields.name;
}
