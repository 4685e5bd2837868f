#include "midi/backends/midi_device_list.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return "";
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

// The card's long name from the cards list: " 1 [UMONE    ]: USB-Audio - UM-ONE".
std::string CardName(const std::string& proc_directory, int card) {
  std::ifstream in(proc_directory + "/cards");
  std::string line;
  while (std::getline(in, line)) {
    int number = -1;
    if (std::sscanf(line.c_str(), " %d [", &number) != 1 || number != card) continue;
    size_t dash = line.find(" - ");
    if (dash != std::string::npos) return line.substr(dash + 3);
    size_t colon = line.find("]: ");
    if (colon != std::string::npos) return line.substr(colon + 3);
  }
  return "";
}

}  // namespace

std::vector<RawMidiDevice> FindRawMidiDevices(const std::string& device_directory,
                                              const std::string& proc_directory) {
  std::vector<RawMidiDevice> found;
  DIR* dir = opendir(device_directory.c_str());
  if (dir == nullptr) return found;
  while (dirent* entry = readdir(dir)) {
    int card = -1, device = -1;
    char tail = 0;
    if (std::sscanf(entry->d_name, "midiC%dD%d%c", &card, &device, &tail) != 2) continue;
    if (card < 0 || device < 0) continue;
    RawMidiDevice d;
    d.card = card;
    d.device = device;
    d.path = device_directory + "/" + entry->d_name;
    std::string base = proc_directory + "/card" + std::to_string(card);
    d.name = FirstLine(base + "/midi" + std::to_string(device));
    std::string card_name = CardName(proc_directory, card);
    if (!card_name.empty() && card_name != d.name)
      d.name += (d.name.empty() ? "" : " ") + std::string("(card ") + std::to_string(card) +
                ": " + card_name + ")";
    found.push_back(d);
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), [](const RawMidiDevice& a, const RawMidiDevice& b) {
    return a.card != b.card ? a.card < b.card : a.device < b.device;
  });
  return found;
}

void PrintRawMidiDevices(std::ostream& out, const std::vector<RawMidiDevice>& devices) {
  if (devices.empty()) {
    out << "no raw MIDI devices found\n";
    return;
  }
  for (const RawMidiDevice& d : devices) {
    out << "hw:" << d.card << "," << d.device << "  " << d.path;
    if (!d.name.empty()) out << "  " << d.name;
    out << "\n";
  }
}
