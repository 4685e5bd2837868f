#include "interchange/json_format.h"

#include <stdexcept>

#include "bank/field_conversion.h"
#include "interchange/parameter_keys.h"
#include "system/text_fields.h"

namespace interchange {

namespace {

constexpr int kJsonFormatVersion = 1;
constexpr int kDeepestNesting = 16;
constexpr const char* kVersionKey = "tulvex_bank";
constexpr const char* kPatchesKey = "patches";
constexpr const char* kNumberKey = "number";
constexpr const char* kNameKey = "name";
constexpr const char* kParametersKey = "parameters";
constexpr const char* kRecordBytesKey = "record_bytes";

void AppendUtf8(std::string& text, unsigned code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The reason a value is not a whole number from 0 to `maximum`, or "".
std::string RangeProblem(const Json& value, uint64_t maximum) {
  bool whole =
      value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0);
  if (whole && value.get<uint64_t>() <= maximum) return "";
  return value.dump(-1, ' ', true) + " is not a whole number from 0 to " + std::to_string(maximum);
}

// A key as JSON writes it, quoted and escaped, so that an error stays one printable line.
std::string QuotedKey(const std::string& key) { return Json(key).dump(-1, ' ', true); }

class PatchReader {
 public:
  PatchReader(PatchBankData& bank, ReadReport& report) : bank_(bank), report_(report) {}

  // False, with the report's error set, at the first bad key or value.
  bool Read(const Json& patch, size_t position) {
    where_ = "patches[" + std::to_string(position) + "]";
    if (!patch.is_object()) return Fail("is not an object");
    const Json* number = Member(patch, kNumberKey);
    if (number == nullptr) return Fail("has no \"number\"");
    std::string problem = RangeProblem(*number, kPatchCount - 1);
    if (!problem.empty()) return Fail("number " + problem);
    n_ = number->get<int>();
    where_ = "patch " + std::to_string(n_);
    if (report_.held[n_]) return Fail("is listed twice");
    for (const auto& [key, value] : patch.items()) {
      (void)value;
      if (key != kNumberKey && key != kNameKey && key != kParametersKey && key != kRecordBytesKey)
        return Fail("unknown key " + QuotedKey(key));
    }
    PatchName name{};
    if (const Json* text = Member(patch, kNameKey); text != nullptr && !ReadName(*text, name))
      return false;
    const Json* parameters = Member(patch, kParametersKey);
    if (parameters == nullptr || !parameters->is_object())
      return Fail("has no \"parameters\" object");
    ParameterSet values{};
    if (!ReadParameters(*parameters, values)) return false;
    PatchRecord record = PackRecord(values);
    if (const Json* extra = Member(patch, kRecordBytesKey);
        extra != nullptr && !ReadRecordBytes(*extra, record))
      return false;
    bank_.names[n_] = name;
    bank_.records[n_] = record;
    report_.held.set(n_);
    return true;
  }

 private:
  static const Json* Member(const Json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
  }

  bool Fail(const std::string& why) {
    report_.error = where_ + ": " + why;
    return false;
  }

  bool ReadName(const Json& text, PatchName& name) {
    if (!text.is_string()) return Fail("name is not a string");
    const std::string& utf8 = text.get_ref<const std::string&>();
    int length = 0;
    for (size_t i = 0; i < utf8.size();) {
      unsigned char lead = static_cast<unsigned char>(utf8[i]);
      unsigned code = lead;
      if (lead >= 0x80) {  // the parser has checked the UTF-8; only U+0080 to U+00FF are bytes
        if ((lead & 0xE0) != 0xC0 || lead > 0xC3)
          return Fail("name holds a character above \\u00ff, which is no single byte");
        code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
        i += 2;
      } else {
        ++i;
      }
      if (length == kNameLength) return Fail("name is longer than 10 characters");
      name[length++] = static_cast<char>(code);
    }
    return true;
  }

  bool ReadParameters(const Json& parameters, ParameterSet& values) {
    std::array<bool, kParameterCount> seen{};
    for (const auto& [key, value] : parameters.items()) {
      int index = ParameterIndexOfKey(key);
      if (index < 0) return Fail("unknown parameter " + QuotedKey(key));
      std::string problem = RangeProblem(value, ParameterTable[index].maximum);
      if (!problem.empty()) return Fail(key + ": " + problem);
      values[index] = value.get<uint8_t>();
      seen[index] = true;
    }
    for (int k = 0; k < kParameterCount; ++k)
      if (!seen[k]) return Fail(ParameterKeys()[k] + " is missing");
    return true;
  }

  // Whole record bytes for the bits 4 to 7 that no parameter owns; their low four bits must be
  // the ones the parameters give.
  bool ReadRecordBytes(const Json& extra, PatchRecord& record) {
    if (!extra.is_object()) return Fail("record_bytes is not an object");
    for (const auto& [key, value] : extra.items()) {
      int index = sys::ParseIndex(key, kRecordSize);
      if (index < 0)
        return Fail("record_bytes: " + QuotedKey(key) + " is no byte number from 0 to 31");
      std::string problem = RangeProblem(value, 255);
      if (!problem.empty()) return Fail("record_bytes." + key + ": " + problem);
      uint8_t byte = value.get<uint8_t>();
      if ((byte & 0x0F) != record[index])
        return Fail("record_bytes." + key + ": " + std::to_string(byte) +
                    " disagrees with the parameters in bits 0 to 3 (they give " +
                    std::to_string(record[index]) + ")");
      record[index] = byte;
    }
    return true;
  }

  PatchBankData& bank_;
  ReadReport& report_;
  std::string where_;
  int n_ = 0;
};

}  // namespace

std::string NameToJsonText(const PatchName& name) {
  int length = kNameLength;
  while (length > 0 && name[length - 1] == '\0') --length;
  std::string text;
  for (int i = 0; i < length; ++i) AppendUtf8(text, static_cast<unsigned char>(name[i]));
  return text;
}

Json PatchToJson(const PatchBankData& bank, int n) {
  Json patch;
  patch[kNumberKey] = n;
  patch[kNameKey] = NameToJsonText(bank.names[n]);
  ParameterSet values = UnpackRecord(bank.records[n]);
  Json parameters = Json::object();
  for (int k = 0; k < kParameterCount; ++k) parameters[ParameterKeys()[k]] = values[k];
  patch[kParametersKey] = std::move(parameters);
  Json extra = Json::object();
  for (int i = 0; i < kRecordSize; ++i)
    if (bank.records[n][i] & 0xF0) extra[std::to_string(i)] = bank.records[n][i];
  if (!extra.empty()) patch[kRecordBytesKey] = std::move(extra);
  return patch;
}

std::string DumpJson(const Json& value) {
  std::string text = value.dump(2, ' ', true);
  // DEL is ASCII and the library leaves it as it is; only a name can hold it, inside a string.
  std::string escaped;
  for (char ch : text) {
    if (ch == '\x7F')
      escaped += "\\u007f";
    else
      escaped += ch;
  }
  return escaped + "\n";
}

std::string WriteJson(const PatchBankData& bank) {
  Json document;
  document[kVersionKey] = kJsonFormatVersion;
  Json patches = Json::array();
  for (int n = 0; n < kPatchCount; ++n)
    if (PatchHoldsData(bank, n)) patches.push_back(PatchToJson(bank, n));
  document[kPatchesKey] = std::move(patches);
  return DumpJson(document);
}

ReadReport ReadJson(std::span<const uint8_t> bytes, PatchBankData& bank) {
  ReadReport report;
  Json document;
  try {
    Json::parser_callback_t nesting = [](int depth, Json::parse_event_t, Json&) {
      if (depth > kDeepestNesting) throw std::length_error("nested too deeply");
      return true;
    };
    document = Json::parse(bytes.begin(), bytes.end(), nesting);
  } catch (const Json::exception& e) {  // a syntax error, or a number too large for a double
    std::string what = e.what();
    size_t end_of_tag = what.find("] ");
    report.error =
        "not valid JSON: " + (end_of_tag == std::string::npos ? what : what.substr(end_of_tag + 2));
    return report;
  } catch (const std::length_error&) {
    report.error =
        "not a bank: values nested more than " + std::to_string(kDeepestNesting) + " deep";
    return report;
  }
  if (!document.is_object()) {
    report.error = "not a bank: the file is not a JSON object";
    return report;
  }
  for (const auto& [key, value] : document.items()) {
    if (key == kVersionKey) {
      if (value != kJsonFormatVersion) {
        report.error = std::string(kVersionKey) + " is " + value.dump(-1, ' ', true) + ", not " +
                       std::to_string(kJsonFormatVersion);
        return report;
      }
    } else if (key != kPatchesKey) {
      report.error = "unknown key " + QuotedKey(key);
      return report;
    }
  }
  auto patches = document.find(kPatchesKey);
  if (patches == document.end() || !patches->is_array()) {
    report.error = "not a bank: no \"patches\" array";
    return report;
  }
  PatchBankData read = bank;
  PatchReader reader(read, report);
  for (size_t i = 0; i < patches->size(); ++i)
    if (!reader.Read((*patches)[i], i)) {
      report.held.reset();
      return report;
    }
  bank = read;
  // Every patch the file leaves out is an empty one: the file speaks for the whole bank.
  report.held = AllPatches();
  return report;
}

}  // namespace interchange
