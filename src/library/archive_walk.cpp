#include "library/archive_walk.h"

#include <archive.h>
#include <archive_entry.h>

#include <locale.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "interchange/bank_format.h"

namespace library {

namespace {

bool EndsWith(const std::string& name, const char* suffix) {
  std::string tail(suffix);
  if (name.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - tail.size() + i])) != tail[i])
      return false;
  return true;
}

using ArchiveHandle = std::unique_ptr<archive, decltype(&archive_read_free)>;

// libarchive gives names in the charset of the thread's locale, and a name marked UTF-8 (as
// Python, 7-Zip, Java and macOS mark a name beyond ASCII) has no form in the C locale: it would
// come back as none. While an archive is walked, this thread's character type is UTF-8.
class Utf8Names {
 public:
  Utf8Names() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
    if (utf8_ != static_cast<locale_t>(nullptr)) previous_ = uselocale(utf8_);
  }
  ~Utf8Names() {
    if (utf8_ == static_cast<locale_t>(nullptr)) return;
    uselocale(previous_);
    freelocale(utf8_);
  }
  Utf8Names(const Utf8Names&) = delete;
  Utf8Names& operator=(const Utf8Names&) = delete;

 private:
  locale_t utf8_;
  locale_t previous_ = static_cast<locale_t>(nullptr);
};

ArchiveHandle NewReader() {
  ArchiveHandle reader(archive_read_new(), &archive_read_free);
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_zip(reader.get());
  archive_read_support_format_tar(reader.get());
  archive_read_support_format_gnutar(reader.get());
  return reader;
}

// A gzip stream inflated here rather than by libarchive, which gives up on the whole stream when
// it is cut short: the tar inside is handed on as far as it could be inflated, so the members
// before the cut are read and the one it falls in is named.
class GzipSource {
 public:
  explicit GzipSource(FILE* file) : file_(file) {
    ok_ = inflateInit2(&stream_, 15 + 32) == Z_OK;  // gzip, with its header
  }
  ~GzipSource() {
    if (ok_) inflateEnd(&stream_);
    std::fclose(file_);
  }
  GzipSource(const GzipSource&) = delete;
  GzipSource& operator=(const GzipSource&) = delete;

  bool ok() const { return ok_; }

  static la_ssize_t Read(archive*, void* self, const void** block) {
    return static_cast<GzipSource*>(self)->Next(block);
  }

 private:
  la_ssize_t Next(const void** block) {
    *block = out_;
    stream_.next_out = out_;
    stream_.avail_out = sizeof out_;
    while (!ended_ && stream_.avail_out == sizeof out_) {
      if (stream_.avail_in == 0) {
        size_t got = std::fread(in_, 1, sizeof in_, file_);
        if (got == 0) break;  // cut short, or read to its end: what was inflated is all there is
        stream_.next_in = in_;
        stream_.avail_in = static_cast<uInt>(got);
      }
      int code = inflate(&stream_, Z_NO_FLUSH);
      if (code == Z_STREAM_END) {
        // Members of a gzip file one after another, as gzip allows.
        if (inflateReset(&stream_) != Z_OK) ended_ = true;
      } else if (code != Z_OK) {
        ended_ = true;  // damaged: the tar reader names the member it falls in
      }
    }
    return static_cast<la_ssize_t>(sizeof out_ - stream_.avail_out);
  }

  FILE* file_;
  z_stream stream_{};
  bool ok_ = false, ended_ = false;
  Bytef in_[65536];
  Bytef out_[65536];
};

std::string Reason(archive* reader) {
  const char* text = archive_error_string(reader);
  std::string reason = text != nullptr ? text : "not a readable archive";
  // Some of libarchive's reasons end in a line feed.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return reason;
}

std::string Walk(archive* reader, const std::string& prefix, int depth, const MemberVisit& visit,
                 const MemberRefusal& refuse);

std::string WalkBytesAt(std::span<const uint8_t> bytes, int depth, const MemberVisit& visit,
                        const MemberRefusal& refuse);

std::string WalkOpened(ArchiveHandle reader, int opened, const std::string& prefix, int depth,
                       const MemberVisit& visit, const MemberRefusal& refuse) {
  if (opened != ARCHIVE_OK) return Reason(reader.get());
  return Walk(reader.get(), prefix, depth, visit, refuse);
}

std::string Walk(archive* reader, const std::string& prefix, int depth, const MemberVisit& visit,
                 const MemberRefusal& refuse) {
  archive_entry* entry = nullptr;
  int members = 0;
  std::vector<uint8_t> bytes;
  for (;;) {
    int code = archive_read_next_header(reader, &entry);
    if (code == ARCHIVE_EOF) return "";
    if (code != ARCHIVE_OK && code != ARCHIVE_WARN) return Reason(reader);
    if (++members > kMostArchiveMembers) return TooManyMembers();
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    const char* raw_name = archive_entry_pathname(entry);
    if (raw_name == nullptr) raw_name = archive_entry_pathname_utf8(entry);
    if (raw_name == nullptr) {
      refuse(prefix + "member " + std::to_string(members), "its name cannot be read; not read");
      continue;
    }
    std::string name = prefix + raw_name;
    bool bank = interchange::IsBankFileName(name), inner = IsArchiveName(name);
    if (!bank && !inner) continue;
    if (inner && depth >= kDeepestArchive) {
      refuse(name, "an archive nested too deep; not read");
      continue;
    }
    if (archive_entry_size_is_set(entry) &&
        archive_entry_size(entry) > static_cast<la_int64_t>(kLargestMember)) {
      refuse(name, "larger than " + std::to_string(kLargestMember >> 20) + " MiB; not read");
      continue;
    }
    bytes.clear();
    bool too_large = false;
    std::string failure;
    uint8_t block[65536];
    for (;;) {
      la_ssize_t got = archive_read_data(reader, block, sizeof block);
      if (got == 0) break;
      if (got < 0) {
        failure = Reason(reader);
        break;
      }
      if (bytes.size() + static_cast<size_t>(got) > kLargestMember) {
        too_large = true;
        break;
      }
      bytes.insert(bytes.end(), block, block + got);
    }
    if (too_large) {
      refuse(name, "larger than " + std::to_string(kLargestMember >> 20) + " MiB; not read");
      continue;
    }
    if (!failure.empty()) {
      // A damaged member is named and the walk goes on to the next whole one; where the
      // archive itself cannot go on, the next header says so and ends the walk.
      refuse(name, failure);
      continue;
    }
    if (inner) {
      std::string inner_failure = WalkBytesAt(
          bytes, depth + 1,
          [&](const std::string& member, std::span<const uint8_t> data) {
            visit(name + ":" + member, data);
          },
          [&](const std::string& member, const std::string& reason) {
            refuse(name + ":" + member, reason);
          });
      if (!inner_failure.empty()) refuse(name, inner_failure);
      continue;
    }
    visit(name, bytes);
  }
}

std::string WalkBytesAt(std::span<const uint8_t> bytes, int depth, const MemberVisit& visit,
                        const MemberRefusal& refuse) {
  ArchiveHandle reader = NewReader();
  int opened = archive_read_open_memory(reader.get(), bytes.data(), bytes.size());
  return WalkOpened(std::move(reader), opened, "", depth, visit, refuse);
}

}  // namespace

std::string TooManyMembers() {
  return "more than " + std::to_string(kMostArchiveMembers) + " members: refused";
}

bool IsArchiveName(const std::string& name) {
  return EndsWith(name, ".zip") || EndsWith(name, ".tar") || EndsWith(name, ".tar.gz") ||
         EndsWith(name, ".tgz");
}

std::string WalkArchiveFile(const std::string& path, const MemberVisit& visit,
                            const MemberRefusal& refuse) {
  Utf8Names names;
  if (EndsWith(path, ".tar.gz") || EndsWith(path, ".tgz")) {
    FILE* file = std::fopen(path.c_str(), "rbe");
    if (file == nullptr) return "cannot be opened";
    auto source = std::make_unique<GzipSource>(file);
    if (!source->ok()) return "out of memory";
    ArchiveHandle reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_gnutar(reader.get());
    int opened = archive_read_open(reader.get(), source.get(), nullptr, &GzipSource::Read, nullptr);
    return WalkOpened(std::move(reader), opened, "", 1, visit, refuse);
  }
  ArchiveHandle reader = NewReader();
  int opened = archive_read_open_filename(reader.get(), path.c_str(), 65536);
  return WalkOpened(std::move(reader), opened, "", 1, visit, refuse);
}

std::string WalkArchiveBytes(std::span<const uint8_t> bytes, const MemberVisit& visit,
                             const MemberRefusal& refuse) {
  Utf8Names names;
  return WalkBytesAt(bytes, 1, visit, refuse);
}

}  // namespace library
