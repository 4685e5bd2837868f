#pragma once
// The main menu's Receive entry: the whole bank from the instrument.
void ReceiveBank();
