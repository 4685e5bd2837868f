#pragma once
// Printed pages appended to a file, or written to a printer device node such as /dev/usb/lp0.
#include <string>

#include "print/destinations/printer_destination.h"

// The file the pages go to when no --printer is given and lp is not installed.
inline constexpr const char* kDefaultPrinterFile = "TULVEX.PRN";

class FilePrinter : public PrinterDestination {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Opens for appending, creating a missing file; what the file held stays before the new pages.
  int Open(const sys::WriteLimits& limits) override;
  int Write(std::span<const unsigned char> bytes) override;
  int Close() override;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  sys::WriteLimits limits_;
};
