/*
 * Finds regular files by relative name under a root folder, then in a list of search folders, and
 * reads their contents, stamps or PNG dimensions. stamp and readFile both go through resolve,
 * which applies isSafeName before touching the disk; pngSize takes a ready path and skips that
 * check. Failures come back as nullopt without a reason. resolve keeps no results, so a changed
 * root or folder list takes effect at the next lookup.
 */
#include "hop/files.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace hop {

FileLookup::FileLookup(std::string root) : root_(std::move(root)) {}

// Search folders are kept; relative ones are joined to the root only during lookup, so they follow
// the new root.
void FileLookup::setRoot(std::string root) {
  root_ = std::move(root);
  missed_.clear();  // another pack: its missing files are reported afresh
}

void FileLookup::addSearchPath(std::string folder) { searchPaths_.push_back(std::move(folder)); }

bool FileLookup::isSafeName(std::string_view name) {
  // A NUL would end the path early at c_str(), and a different file from the one named would be
  // opened.
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
  // Walk the components: any ".." could leave the root.
  std::size_t start = 0;
  // The <= also visits the empty component after a trailing slash. Only a whole ".." counts:
  // "a/../b" is refused, "a/..b" is accepted.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

namespace {

// folder/name as a path joins them (name is relative).
std::string joined(std::string_view folder, std::string_view name) {
  std::string out;
  out.reserve(folder.size() + 1 + name.size());
  out += folder;
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links; a directory of the same name does not match, so the search goes
  // on.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::optional<std::string> FileLookup::resolve(std::string_view name) const {
  if (!isSafeName(name)) return std::nullopt;
  const std::string_view root = root_.empty() ? std::string_view(".") : std::string_view(root_);
  if (std::string full = joined(root, name); isRegularFile(full)) return full;
  for (const std::string& folder : searchPaths_) {
    // With root "pack", folder "hd" and name "a.png" this tries "pack/hd/a.png"; an absolute
    // folder ignores the root. The earliest folder added wins.
    std::string full = joined(!folder.empty() && folder.front() == '/' ? folder : joined(root, folder), name);
    if (isRegularFile(full)) return full;
  }
  return std::nullopt;
}

std::optional<FileStamp> FileLookup::stamp(std::string_view name) const {
  std::optional<std::string> path = resolve(name);
  if (!path) return std::nullopt;
  // With an error code these calls report failure instead of throwing, so a file that vanishes
  // after resolve gives nullopt.
  std::error_code ec;
  FileStamp s;
  s.size = std::filesystem::file_size(*path, ec);
  if (ec) return std::nullopt;
  s.modified = std::filesystem::last_write_time(*path, ec);
  if (ec) return std::nullopt;
  s.path = std::move(*path);
  return s;
}

std::optional<std::string> FileLookup::readFile(std::string_view name) const {
  const auto path = resolve(name);
  if (!path) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path->c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  // Read in one go at the size the file has now, then on to the end in case it grew meanwhile.
  std::string data;
  struct stat st {};
  if (::fstat(::fileno(file.get()), &st) == 0 && st.st_size > 0) data.resize(static_cast<std::size_t>(st.st_size));
  std::size_t used = std::fread(data.data(), 1, data.size(), file.get());
  // Filling the buffer exactly does not set end-of-file: a 10-byte file needs a second read, which
  // returns 0 and ends the loop.
  while (used == data.size() && !std::feof(file.get()) && !std::ferror(file.get())) {
    data.resize(data.size() + 4096);
    used += std::fread(data.data() + used, 1, data.size() - used, file.get());
  }
  if (std::ferror(file.get())) return std::nullopt;
  data.resize(used);
  return data;
}

std::optional<Size> FileLookup::pngSize(const std::string& path) {
  // 8-byte signature, then the first chunk: length 13, type "IHDR", width, height (big-endian).
  static constexpr std::array<unsigned char, 16> head = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                         0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  std::array<unsigned char, 24> buf{};
  // 16 header bytes plus two 4-byte sides; a shorter file is refused.
  if (std::fread(buf.data(), 1, buf.size(), file.get()) != buf.size()) return std::nullopt;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (buf[i] != head[i]) return std::nullopt;
  }
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t{buf[at]} << 24) | (std::uint32_t{buf[at + 1]} << 16) | (std::uint32_t{buf[at + 2]} << 8) |
           std::uint32_t{buf[at + 3]};
  };
  const std::uint32_t w = be32(16), h = be32(20);
  // PNG limits both sides to 1 .. 2^31-1.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  // Floats hold integers exactly up to 2^24; larger sides may be rounded.
  return Size(static_cast<float>(w), static_cast<float>(h));
}

}  // namespace hop
