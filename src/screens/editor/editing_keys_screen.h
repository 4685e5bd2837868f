#pragma once
// F2 in the parameter form: the page of form editing keys, until a key is pressed.
void EditingKeysScreen();
