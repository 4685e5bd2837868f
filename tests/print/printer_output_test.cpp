// The printer operations: the exact bytes they send, and how a run opens and closes its destination.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "print/printer_output.h"
#include "support/captured_printer.h"

namespace {

// The bytes one run of `print` gives.
std::string BytesOf(const std::function<void()>& print) {
  auto owned = std::make_unique<CapturedPrinter>();
  // The pointer is taken before the move, since owned is empty afterwards.
  CapturedPrinter* captured = owned.get();
  SetPrinterDestination(std::move(owned));
  {
    // The inner scope finishes the run before the bytes are read.
    printer::PrintingRun run;
    print();
    EXPECT_EQ(run.End(), 0);
  }
  // Copied while the printer is still installed; captured must not be used after the destination
  // is replaced.
  std::string bytes = captured->bytes();
  SetPrinterDestination(nullptr);
  return bytes;
}

TEST(PrinterOutput, BytesOfEachOperation) {
  struct Case {
    const char* what;
    std::function<void()> print;
    std::string bytes;
  };
  // Two cases need counting. PrintCount of "ab\0cd" with 5 gives the 2 letters before the NUL and
  // 3 blanks, never "cd". The formatted text is 300 letters and a line feed, 301 characters; the
  // cut at 255 drops the line feed too, so no "\r\n" is expected.
  const Case cases[] = {
      {"a character", [] { printer::PrintCharacter('x'); }, "x"},
      {"a line feed gets its carriage return", [] { printer::PrintCharacter('\n'); }, "\r\n"},
      {"a form feed alone", [] { printer::PrintCharacter('\f'); }, "\f"},
      {"a carriage return alone", [] { printer::PrintCharacter('\r'); }, "\r"},
      {"a string", [] { printer::PrintString("ab\ncd\n"); }, "ab\r\ncd\r\n"},
      {"n characters: NUL and after as blanks", [] { printer::PrintCount("ab\0cd", 5); },
       std::string("ab   ")},
      {"n characters of a full text", [] { printer::PrintCount("abcdefghij", 10); }, "abcdefghij"},
      {"n characters with no line-end rule", [] { printer::PrintCount("a\nb", 3); }, "a\nb"},
      {"zero characters", [] { printer::PrintCount("abc", 0); }, ""},
      {"formatted", [] { printer::PrintFormatted("|%3d|%3d|\n", 7, 127); }, "|  7|127|\r\n"},
      {"formatted text is cut at 255 characters",
       [] { printer::PrintFormatted("%s\n", std::string(300, 'z').c_str()); },
       std::string(255, 'z')},
  };
  for (const Case& c : cases) EXPECT_EQ(BytesOf(c.print), c.bytes) << c.what;
}

// Opening is put off until there is something to print, and a run closes its destination once
// however often it is ended.
TEST(PrinterOutput, ARunOpensOnItsFirstByteAndClosesOnce) {
  auto owned = std::make_unique<CapturedPrinter>();
  CapturedPrinter* captured = owned.get();
  SetPrinterDestination(std::move(owned));
  {
    printer::PrintingRun empty;  // nothing printed: the destination is not touched
  }
  EXPECT_EQ(captured->opens(), 0);
  {
    printer::PrintingRun run;
    for (int i = 0; i < 1000; ++i) printer::PrintString("line\n");
    printer::PrintCharacter('\f');
    EXPECT_EQ(run.End(), 0);
    // A second End repeats the result without closing again; the count of closes below relies on
    // it.
    EXPECT_EQ(run.End(), 0);
  }
  EXPECT_EQ(captured->opens(), 1);
  EXPECT_EQ(captured->closes(), 1);
  ASSERT_EQ(captured->runs().size(), 1u);
  // Each "line\n" goes out as 6 bytes with its carriage return: 1000 * 6 + 1 for the form feed =
  // 6001.
  EXPECT_EQ(captured->runs()[0].size(), 6001u);
  {
    // No End here: leaving the scope must deliver the byte and finish the run.
    printer::PrintingRun run;
    printer::PrintCharacter('x');  // held back until the run ends
  }
  EXPECT_EQ(captured->runs().size(), 2u);
  EXPECT_EQ(captured->runs()[1], "x");
  SetPrinterDestination(nullptr);
}

// Faults at opening, writing and closing all come back as -1 from End, but the first two already
// show while printing.
TEST(PrinterOutput, AFailureStopsTheRunAndIsReportedAtItsEnd) {
  struct Case {
    const char* what;
    CapturedPrinter::Faults faults;
    size_t delivered;
  };
  // The last number is the count of bytes that arrive: none without an open, 10 up to the write
  // limit, and 21 + 6 = 27 when only the close fails.
  const Case cases[] = {
      {"cannot be opened", {.open = true}, 0},
      {"refuses bytes after 10", {.write_after = 10}, 10},
      {"refuses the job at the end", {.close = true}, 27},
  };
  for (const Case& c : cases) {
    auto owned = std::make_unique<CapturedPrinter>(c.faults);
    CapturedPrinter* captured = owned.get();
    SetPrinterDestination(std::move(owned));
    printer::PrintingRun run;
    printer::PrintString("0123456789abcdefghi\n");  // 21 bytes with the carriage return
    // By the second string an open or write fault must be known, so a long print can stop early. A
    // close fault cannot be known yet, and both strings succeed.
    bool failed_at_once = printer::PrintString("more\n") != 0;
    EXPECT_EQ(failed_at_once, !c.faults.close) << c.what;
    EXPECT_EQ(run.ok(), !failed_at_once) << c.what;
    EXPECT_EQ(run.End(), -1) << c.what;
    EXPECT_EQ(captured->bytes().size(), c.delivered) << c.what;
    // One close is expected even where the open failed.
    EXPECT_EQ(captured->closes(), 1) << c.what;
  }
  {
    // With no destination at all, printing must fail the run rather than crash or pass unnoticed.
    SetPrinterDestination(nullptr);
    printer::PrintingRun nowhere;
    printer::PrintCharacter('\n');
    EXPECT_EQ(nowhere.End(), -1);
  }
  // The next run starts afresh.
  EXPECT_EQ(BytesOf([] { printer::PrintString("ok\n"); }), "ok\r\n");
}

}  // namespace
