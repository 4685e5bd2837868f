/*
 * Owns the one printer destination of the program. ConfigurePrinter picks an lp or file
 * destination and installs it through SetPrinterDestination; printing code borrows it through
 * ActivePrinterDestination, which gives nullptr until something is installed.
 */
#include "print/destinations/printer_destination.h"

#include "print/destinations/file_printer.h"
#include "print/destinations/spooler_printer.h"

namespace {

std::unique_ptr<PrinterDestination>& Destination() {
  static std::unique_ptr<PrinterDestination> destination;
  return destination;
}

}  // namespace

void ConfigurePrinter(const std::string& destination) {
  if (destination == "lp" || (destination.empty() && SpoolerOnPath())) {
    SetPrinterDestination(std::make_unique<SpoolerPrinter>());
  } else {
    SetPrinterDestination(
        std::make_unique<FilePrinter>(destination.empty() ? kDefaultPrinterFile : destination));
  }
}

void SetPrinterDestination(std::unique_ptr<PrinterDestination> destination) {
  // The move destroys the previous destination, so pointers borrowed earlier become invalid.
  Destination() = std::move(destination);
}

PrinterDestination* ActivePrinterDestination() { return Destination().get(); }
