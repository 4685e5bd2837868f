// The device backend on a pseudo-terminal, opening failures, hw:C,D and the device list.
#include "midi/backends/device_backend.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "midi/bank_transfer.h"
#include "midi/backends/open_backend.h"
#include "midi/midi_interface.h"
#include "midi/backends/midi_device_list.h"
#include "midi/midi_port.h"
#include "midi/sysex_messages.h"

namespace {

// A pseudo-terminal pair stands in for the hardware: the backend opens the slave by its path, and
// the test plays the instrument on the master. The port functions work through the backend set in
// SetUp, so a test covers the way from SendByte and ReceiveByte down to the device and back.
class PtyDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    path = name;
    std::string reason;
    device = DeviceBackend::Open(path, reason);
    ASSERT_TRUE(device) << reason;
    SetMidiBackend(device.get());
    // No pause between bytes, so the tests run quickly.
    SetPacingDelay(0);
  }
  void TearDown() override {
    // Unset before the device is destroyed, as the port would otherwise be left with a pointer to
    // a dead object.
    SetMidiBackend(nullptr);
    device.reset();
    // A test that hangs up closes the master itself and sets it to -1. Closing the old number
    // again could hit a descriptor opened since.
    if (master >= 0) close(master);
    close(slave);
  }
  // Collects what the program has sent. The short sleep gives the bytes time to arrive; then it
  // reads until nothing is left. Without O_NONBLOCK the last read would wait forever.
  std::string FromProgram() {
    std::string bytes;
    char buffer[256];
    ssize_t n;
    fcntl(master, F_SETFL, O_NONBLOCK);
    usleep(20'000);
    while ((n = read(master, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
  }
  int master = -1, slave = -1;
  std::string path;
  std::unique_ptr<DeviceBackend> device;
};

TEST_F(PtyDeviceTest, RawModeBothWaysEveryByteValue) {
  struct termios t {};
  ASSERT_EQ(tcgetattr(slave, &t), 0);
  // Each of these flags would spoil a binary stream: ICANON holds bytes back until a line ends,
  // ECHO sends them back, ISIG turns 0x03 into a signal, IXON swallows 0x11 and 0x13, ICRNL turns
  // 0x0D into 0x0A and OPOST may add to 0x0A on the way out.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | ICRNL), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);

  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  ASSERT_EQ(write(master, all.data(), all.size()), 256);
  // Every byte arrives as it was sent, but the real-time ones (0xF8 to 0xFF), which the port drops.
  std::string got;
  for (int b = 0; b < kFirstRealTimeByte; ++b) {
    int byte = ReceiveByte();
    ASSERT_GE(byte, 0) << b;
    got.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(got, all.substr(0, kFirstRealTimeByte));
  // Of the 256 bytes sent, the last eight are real-time ones and are dropped, so after 248 nothing
  // is waiting.
  EXPECT_EQ(ReceiveByte(), -1);
  // The bytes a terminal in its normal mode would change or act on. 0xFF is among them because
  // real-time bytes are dropped on the way in, not on the way out.
  for (int b : {0xF0, 0x0D, 0x0A, 0x11, 0x13, 0x03, 0xFF}) EXPECT_EQ(SendByte(b), b);
  EXPECT_EQ(FromProgram(), std::string("\xF0\x0D\x0A\x11\x13\x03\xFF"));
}

TEST_F(PtyDeviceTest, CommandsAreAnsweredByThePort) {
  EXPECT_EQ(SendCommand(kCommandUartMode), kAcknowledge);
  ASSERT_EQ(write(master, "\x01\x02", 2), 2);
  // The two bytes must have arrived before the reset, or it would have nothing to throw away and
  // they could turn up after it.
  usleep(20'000);
  EXPECT_EQ(SendCommand(kCommandReset), kAcknowledge);
  EXPECT_EQ(ReceiveByte(), -1);  // the reset threw away what had come
  EXPECT_EQ(FromProgram(), "");  // nothing of either command reached the device
}

TEST_F(PtyDeviceTest, DeviceThatGoesAwayIsNeverReadyAgain) {
  // Shows that the device worked first, so the failures below come from the hang-up.
  EXPECT_EQ(SendByte(0xF0), 0xF0);
  close(master);  // the hang-up
  // Tells TearDown that the master is already closed.
  master = -1;
  EXPECT_EQ(ReceiveByte(), -1);
  EXPECT_TRUE(device->Gone());
  EXPECT_EQ(SendByte(0xF0), -1);
  EXPECT_EQ(SendCommand(kCommandUartMode), -1);
  // No result to check: the point is that draining a device that has gone returns at all.
  DrainInput();
}

TEST_F(PtyDeviceTest, RealTimeBytesNeverReachTheExchanges) {
  // A clock and active sensing inside a dump, a reset byte before its end.
  std::string dump = "\xF0\x01\x02\x05";
  // The real-time bytes go in after values 3 and 20, so both a single one and a run of three fall
  // among the data.
  for (int i = 0; i < 32; ++i) {
    dump.push_back(static_cast<char>(i % 16));
    if (i == 3) dump += "\xF8";
    if (i == 20) dump += "\xFE\xF8\xFA";
  }
  dump += "\xFF\xF7";
  ASSERT_EQ(write(master, dump.data(), dump.size()), static_cast<ssize_t>(dump.size()));
  std::array<uint8_t, 32> record{};
  // The dump names program 5, so the check of the program number is turned off. 0 means a complete
  // dump: the five real-time bytes must not count towards the 32 values.
  ASSERT_EQ(ProgramDump(record, DumpCheck::kIgnoreProgram), 0);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(record[i], i % 16) << i;
  // Active sensing between exchanges is never a byte waiting, so a drain-less read sees nothing.
  ASSERT_EQ(write(master, "\xFE", 1), 1);
  // Gives the byte time to arrive, so that -1 means it was dropped and not that it was still on
  // its way.
  usleep(5'000);
  EXPECT_EQ(ReceiveByte(), -1);
  // The port's own acknowledge (0xFE) is not affected.
  EXPECT_EQ(SendCommand(kCommandUartMode), kAcknowledge);
}

TEST_F(PtyDeviceTest, HangUpIsNotedAsTheDeviceGone) {
  // The last error is kept outside the device, so one noted earlier could otherwise pass for this
  // one.
  ClearDeviceError();
  close(master);
  master = -1;
  EXPECT_EQ(ReceiveByte(), -1);
  EXPECT_EQ(LastDeviceError().fault, DeviceFault::kGone);
  // rfind with position 0 tests the beginning of the text, which leaves the rest of the wording
  // free.
  EXPECT_EQ(DeviceErrorText(LastDeviceError()).rfind("the device has gone", 0), 0u);
}

TEST(DeviceErrors, AnyWriteErrorIsAByteNotTakenAndIsNamed) {
  std::string reason;
  // /dev/full can be opened, but each write to it fails with ENOSPC, which gives a real write
  // error without special hardware.
  auto full = DeviceBackend::Open("/dev/full", reason);
  ASSERT_TRUE(full) << reason;
  SetMidiBackend(full.get());
  SetPacingDelay(0);
  PatchBankData bank{};
  TransferResult result = UploadPrograms(bank, AllPrograms(), nullptr);
  EXPECT_EQ(result.failure, TransferFailure::kNotTaken);
  // The very first byte fails, so the upload stops at program 0. The result carries the device's
  // own error too, from which the full message is put together.
  EXPECT_EQ(result.program, 0);
  EXPECT_EQ(result.device.fault, DeviceFault::kWriteError);
  EXPECT_EQ(result.device.error_number, ENOSPC);
  EXPECT_EQ(DeviceErrorText(result.device), std::string("write error: ") + std::strerror(ENOSPC));
  EXPECT_EQ(DescribeTransferFailure(result),
            std::string("program 0: the MIDI interface did not take a byte; write error: ") +
                std::strerror(ENOSPC));
  // Needed before full goes out of scope, as the port still points at it.
  SetMidiBackend(nullptr);
}

TEST(DeviceErrors, OnlyCharacterDevicesFifosAndTerminalsAreMidiDevices) {
  std::string fifo = testing::TempDir() + "tulvex_midi_fifo";
  // mkfifo fails when the name exists, so one left by an earlier run is removed first.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string reason;
  // Nothing holds the other end, so a blocking open for reading alone or writing alone would hang
  // here.
  EXPECT_TRUE(DeviceBackend::Open(fifo, reason)) << reason;
  EXPECT_TRUE(DeviceBackend::Open("/dev/null", reason)) << reason;
  std::remove(fifo.c_str());
}

// The fixture already holds the terminal, and the hold also works against a second open from the
// same process.
TEST_F(PtyDeviceTest, SecondOpenOfTheSameTerminalIsBusy) {
  std::string reason;
  EXPECT_FALSE(DeviceBackend::Open(path, reason));
  EXPECT_EQ(reason, "busy (held by another program)");
}

TEST(MidiConnection, DeviceThatCannotBeOpenedGivesOneReason) {
  // The programs put their own name in front ("tulvex: ", "tulvex-bank: "); tests/e2e shows it.
  struct Case {
    std::string device, reason;
  };
  // An hw: name is turned into its path first, and the message gives both. A plain path appears
  // once.
  const Case cases[] = {
      {"/nonexistent/midi", "cannot open MIDI device /nonexistent/midi: not found"},
      {"hw:9,7", "cannot open MIDI device hw:9,7 (/dev/snd/midiC9D7): not found"},
      {"/", "cannot open MIDI device /: is a directory, not a MIDI device"},
  };
  std::string file = testing::TempDir() + "tulvex_midi_plain_file";
  { std::ofstream(file) << "not a device\n"; }
  // ConnectMidiInterface returns the reason as text, and an empty string means it connected.
  for (const Case& c : cases) EXPECT_EQ(ConnectMidiInterface(c.device), c.reason);
  // A regular file is refused and left as it was.
  EXPECT_EQ(ConnectMidiInterface(file),
            "cannot open MIDI device " + file + ": a regular file, not a MIDI device");
  // Read back because an open that truncates would have emptied the file before it was refused.
  std::ifstream kept(file);
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, "not a device");
  std::remove(file.c_str());
  EXPECT_EQ(ConnectMidiInterface("none"), "");
  EXPECT_EQ(ConnectMidiInterface("sim"), "");
  // Shows that "sim" really put an instrument in place: the command is answered.
  EXPECT_EQ(SendCommand(kCommandUartMode), kAcknowledge);
  // Takes the simulated instrument away again, so that later tests do not find it connected.
  ConnectMidiInterface("none");
}

// Works on an ordinary file with all permissions removed. The owning group differs from machine to
// machine, so the test looks its name up instead of fixing it.
TEST(MidiConnection, PermissionFailureNamesTheOwningGroup) {
  std::string file = testing::TempDir() + "tulvex_midi_locked";
  { std::ofstream(file) << ""; }
  chmod(file.c_str(), 0);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  const group* owner = getgrgid(info.st_gid);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(PermissionHint(file), std::string(" (the device belongs to group \"") + owner->gr_name +
                                      "\": add your user to it with 'sudo usermod -aG " +
                                      owner->gr_name + " $USER' and log in again)");
  // A path that does not exist has no owner to name, so there is no hint.
  EXPECT_EQ(PermissionHint("/nonexistent/midi"), "");
  // Permission bits do not stop root, so the refusal below cannot be provoked. The hint itself has
  // been checked by then.
  if (geteuid() == 0) GTEST_SKIP() << "root opens any file";
  std::string reason = ConnectMidiInterface(file);
  EXPECT_NE(reason.find(": permission denied (the device belongs to group \""), std::string::npos)
      << reason;
  std::remove(file.c_str());
}

TEST(MidiDevicePaths, HardwareNamesAndPaths) {
  EXPECT_EQ(MidiDevicePath("hw:1,0"), "/dev/snd/midiC1D0");
  EXPECT_EQ(MidiDevicePath("hw:12,3"), "/dev/snd/midiC12D3");
  // Without a device number, 0 is taken. A name that does not fit the pattern, such as hw:x,1,
  // comes back unchanged and is treated as a path.
  EXPECT_EQ(MidiDevicePath("hw:2"), "/dev/snd/midiC2D0");
  EXPECT_EQ(MidiDevicePath("hw:x,1"), "hw:x,1");
  EXPECT_EQ(MidiDevicePath("/dev/midi1"), "/dev/midi1");
}

TEST(MidiDeviceList, FoundInOrderWithTheSystemsNames) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(testing::TempDir()) / "tulvex_midi_list";
  fs::remove_all(root);
  fs::create_directories(root / "snd");
  fs::create_directories(root / "asound" / "card1");
  fs::create_directories(root / "asound" / "card0");
  // Three of these are raw MIDI devices; the others check that the whole name must match, as
  // midiC0D1x has one letter too many. They are made out of order to show the sorting.
  for (const char* f : {"midiC1D0", "midiC0D1", "midiC10D0", "pcmC0D0p", "controlC0", "midiC0D1x"})
    std::ofstream(root / "snd" / f) << "";
  // The first line is the port's name; what follows is not shown.
  std::ofstream(root / "asound" / "card1" / "midi0") << "UM-ONE MIDI 1\n\nOutput 0\n";
  std::ofstream(root / "asound" / "card0" / "midi1") << "Synth Port\n";
  // The card's name is what follows " - " on its first line, and the indented second line is
  // ignored. Card 10 is missing, so its device is listed without a name.
  std::ofstream(root / "asound" / "cards")
      << " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      HDA Intel PCH at 0xf\n"
         " 1 [UMONE          ]: USB-Audio - UM-ONE\n                      Roland UM-ONE at usb\n";
  // Both folders are passed in, so the test works on a made-up tree and not on the machine's own
  // devices.
  auto devices = FindRawMidiDevices((root / "snd").string(), (root / "asound").string());
  std::ostringstream out;
  PrintRawMidiDevices(out, devices);
  std::string snd = (root / "snd").string();
  // Ordered by number: as text midiC10D0 would come before midiC1D0, since 0 sorts before D.
  EXPECT_EQ(out.str(), "hw:0,1  " + snd + "/midiC0D1  Synth Port (card 0: HDA Intel PCH)\n" +
                           "hw:1,0  " + snd + "/midiC1D0  UM-ONE MIDI 1 (card 1: UM-ONE)\n" +
                           "hw:10,0  " + snd + "/midiC10D0\n");
  std::ostringstream none;
  // A folder that does not exist gives an empty list, not an error.
  PrintRawMidiDevices(none, FindRawMidiDevices((root / "nothing").string(), ""));
  EXPECT_EQ(none.str(), "no raw MIDI devices found\n");
  fs::remove_all(root);
}

TEST_F(PtyDeviceTest, DefaultChoiceIsTheFirstDeviceThatOpens) {
  // The fixture holds the terminal, so a second open of it fails as busy; a plain file never opens.
  std::string file = testing::TempDir() + "tulvex_midi_not_a_device";
  { std::ofstream(file) << ""; }
  RawMidiDevice held{1, 0, path, ""}, plain{2, 0, file, ""};
  std::ostringstream out;
  // The choice is made by trying to open each device in turn. Here the first is busy and the
  // second is a plain file, so none is left.
  PrintDefaultChoice(out, {held, plain});
  EXPECT_EQ(out.str(), "default (without --midi): none, as no device above could be opened\n");
  // With the fixture's hold gone, the same terminal can be opened by the next call.
  device.reset();  // let go of the terminal
  SetMidiBackend(nullptr);
  std::ostringstream chosen;
  // The plain file now comes first and is passed over, so the answer is hw:1,0 from second place.
  PrintDefaultChoice(chosen, {plain, held});
  EXPECT_EQ(chosen.str(), "default (without --midi): hw:1,0  " + path + "\n");
  std::ostringstream nothing;
  PrintDefaultChoice(nothing, {});
  EXPECT_EQ(nothing.str().rfind("default (without --midi): none; ", 0), 0u);
  std::remove(file.c_str());
}

}  // namespace
