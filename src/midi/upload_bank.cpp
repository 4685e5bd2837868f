#include "midi/upload_bank.h"

void UploadBank() {}
