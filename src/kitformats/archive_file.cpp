// Archive files on disk, the expansion of compressed members and the
// file-access thread that can run it in the background.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "kitformats/file_layer_internal.h"
#include "kitformats/lz.h"

UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
  if (this != &o) {
    // The old descriptor is closed before taking the other's, and the other is set to -1 so its
    // destructor closes nothing; self-assignment is skipped so a descriptor is never closed under
    // its own holder.
    if (fd >= 0) close(fd);
    fd = o.fd;
    o.fd = -1;
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd >= 0) close(fd);
}

bool ReadFileAt(int fd, uint64_t offset, void* buffer, size_t n) {
  uint8_t* p = static_cast<uint8_t*>(buffer);
  // pread may return fewer bytes than asked, so pointer, count and offset advance until n is done;
  // EINTR retries, while an error or 0 (end of file before n bytes) fails.
  while (n > 0) {
    const ssize_t got = pread(fd, p, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

std::unique_ptr<LayerArchive> OpenArchiveFile(const std::string& path, const ArchiveKeyString& keyString,
                                              std::string* error) {
  auto fail = [&](const char* why) {
    *error = "archive " + path + ": " + why;
    return nullptr;
  };
  UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd < 0) return fail("cannot be opened");
  struct stat st;
  if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("not a regular file");
  const uint64_t size = static_cast<uint64_t>(st.st_size);

  uint8_t raw[32];
  if (size < kDxaMagicBytes || !ReadFileAt(file.fd, 0, raw, kDxaMagicBytes)) return fail("shorter than its header");
  // The derived key first, then the fallback key.
  const ArchiveKey keys[2] = {DeriveArchiveKey(keyString), FallbackArchiveKey()};
  const ArchiveKey* key = nullptr;
  // Each key decrypts its own copy of the magic bytes; the first whose result parses is kept, so
  // the derived key wins when both would parse.
  for (const ArchiveKey& k : keys) {
    uint8_t probe[kDxaMagicBytes];
    std::copy(raw, raw + kDxaMagicBytes, probe);
    XorWithArchiveKey(k, 0, probe, kDxaMagicBytes);
    DxaHeader h;
    if (ParseDxaMagic(probe, kDxaMagicBytes, &h)) {
      key = &k;
      break;
    }
  }
  if (!key) return fail("not an archive of this key");

  auto archive = std::unique_ptr<LayerArchive>(new (std::nothrow) LayerArchive);
  if (!archive) return fail("out of memory");
  archive->key = *key;
  DxaHeader magic;
  uint8_t head[32];
  // The magic is decrypted again with the chosen key; it already parsed with that key, so this
  // parse is not checked.
  std::copy(raw, raw + kDxaMagicBytes, head);
  XorWithArchiveKey(*key, 0, head, kDxaMagicBytes);
  ParseDxaMagic(head, kDxaMagicBytes, &magic);
  if (magic.version > kDxaMaxVersion) return fail("archive version above 4");
  const size_t headerSize = DxaHeaderSize(magic.version);
  // The full header, whose size depends on the version, is reread from offset 0 and decrypted at
  // offset 0, as the magic was.
  if (size < headerSize || !ReadFileAt(file.fd, 0, head, headerSize)) return fail("shorter than its header");
  XorWithArchiveKey(*key, 0, head, headerSize);
  DxaIndex& index = archive->index;
  if (!ParseDxaHeader(head, headerSize, &index.header)) return fail("bad header");
  // The sum is taken in 64 bits so the table's end cannot wrap past the file size.
  if (uint64_t{index.header.tableOffset} + index.header.tableSize > size) {
    return fail("table block beyond the end of the archive");
  }
  // The block lies inside the file, so its size is bounded by the file's.
  index.tables.resize(index.header.tableSize);
  if (!ReadFileAt(file.fd, index.header.tableOffset, index.tables.data(), index.tables.size())) {
    return fail("table block cannot be read");
  }
  XorWithArchiveKey(*key, index.header.tableOffset, index.tables.data(), index.tables.size());
  const std::string problem = ValidateDxaIndex(index, size);
  if (!problem.empty()) return fail(problem.c_str());
  archive->path = path;
  archive->size = size;
  // The descriptor moves into the archive only here; on every earlier return UniqueFd's destructor
  // closes it.
  archive->file = std::move(file);
  return archive;
}

void RunMemberExpansion(MemberExpansion* job) {
  // ok starts false, so every early return reports failure with error set.
  job->ok = false;
  if (job->compressedSize < kLzHeaderSize) {
    job->error = "compressed member shorter than its LZ header";
    return;
  }
  std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[job->compressedSize]);
  if (!packed) {
    job->error = "out of memory for a compressed member";
    return;
  }
  if (!ReadFileAt(job->fd, job->offset, packed.get(), job->compressedSize)) {
    job->error = "compressed member cannot be read";
    return;
  }
  XorWithArchiveKey(job->key, job->offset, packed.get(), job->compressedSize);
  LzHeader h;
  if (!ReadLzHeader(packed.get(), job->compressedSize, &h) || h.encodedSize != job->compressedSize ||
      h.decodedSize != job->size) {
    job->error = "compressed member's sizes disagree with its LZ header";
    return;
  }
  // Rejects a decoded size that the body's bytes could not produce at kLzMaxExpansion each, before
  // that size is allocated.
  if (uint64_t{h.decodedSize} > (uint64_t{h.encodedSize} - kLzHeaderSize) * kLzMaxExpansion) {
    job->error = "compressed member's decoded size is out of reach of its body";
    return;
  }
  // A zero-size member gets a one-byte buffer, so a null result here means only out of memory.
  job->out.reset(new (std::nothrow) uint8_t[job->size > 0 ? job->size : 1]);
  if (!job->out) {
    job->error = "out of memory for a member";
    return;
  }
  const LzResult r = LzDecode(packed.get(), job->compressedSize, job->out.get(), job->size);
  if (!r.ok) {
    // A failed decode releases out, so a failed job holds no partial data.
    job->out.reset();
    job->error = r.error;
    return;
  }
  job->ok = true;
}

FileAccessThread::FileAccessThread() {
  // The worker holds the mutex except while expanding; done is set under it and finished is
  // notified, which is how Wait sees completion.
  thread = std::thread([this] {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || !queue.empty(); });
      if (queue.empty()) return;  // stopping with nothing left
      std::shared_ptr<MemberExpansion> job = queue.front();
      queue.pop_front();
      lock.unlock();
      RunMemberExpansion(job.get());
      lock.lock();
      job->done = true;
      finished.notify_all();
    }
  });
}

// stop is set under the lock so the worker cannot miss it between its test and its wait; because
// the wait predicate also wakes on a non-empty queue, queued jobs are drained before join returns.
FileAccessThread::~FileAccessThread() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
  }
  wake.notify_all();
  thread.join();
}

void FileAccessThread::Submit(std::shared_ptr<MemberExpansion> job) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back(std::move(job));
  }
  wake.notify_one();
}

// The predicate covers jobs finished before the call and spurious wakeups.
void FileAccessThread::Wait(const MemberExpansion& job) {
  std::unique_lock<std::mutex> lock(mutex);
  finished.wait(lock, [&] { return job.done; });
}

bool FileAccessThread::IsDone(const MemberExpansion& job) {
  std::lock_guard<std::mutex> lock(mutex);
  // done is read under the same mutex the worker writes it under.
  return job.done;
}
