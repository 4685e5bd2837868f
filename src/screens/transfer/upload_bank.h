#pragma once
// The main menu's Upload entry: the whole bank into the instrument.
void UploadBank();
