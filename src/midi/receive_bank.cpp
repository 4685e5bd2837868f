#include "midi/receive_bank.h"

void ReceiveBank() {}
