/*
 * Accepts a destination choice and ignores it.
 */
#include "print/printer_destination.h"

void ConfigurePrinter(const std::string& /*destination*/) {}
