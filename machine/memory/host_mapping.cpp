/*
 * Wraps the host's memory calls in owning types and free functions. A SharedMemory supplies the
 * descriptor that SharedMapping and MapSharedAt map, so views of the same offset show the same
 * bytes. A HostReservation keeps an address range in which the functions for fixed addresses can
 * then replace pages. Failed calls throw with the reason from errno, except that Protect returns
 * false and leaves the choice to its caller.
 */
#include "machine/memory/host_mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace vpc {

namespace {

int ProtectionFlags(Protection protection) {
  switch (protection) {
    case Protection::none: return PROT_NONE;
    case Protection::read: return PROT_READ;
    case Protection::read_write: return PROT_READ | PROT_WRITE;
  }
  return PROT_NONE;
}

// Reads errno, so nothing that could change it may run between the failing call and this one.
[[noreturn]] void ThrowHostError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

void RequireFourKilobytePages() {
  const long page = sysconf(_SC_PAGESIZE);
  if (page != static_cast<long>(kHostPageSize)) {
    throw std::runtime_error("the PC memory model needs 4 KB host pages; this host has " +
                             std::to_string(page) + "-byte pages");
  }
}

SharedMemory::SharedMemory(const char* name, size_t size_bytes) {
  descriptor_ = memfd_create(name, MFD_CLOEXEC);
  if (descriptor_ < 0) ThrowHostError("memfd_create");
  if (ftruncate(descriptor_, static_cast<off_t>(size_bytes)) != 0) {
    // The destructor does not run for an object whose constructor throws, so the descriptor is
    // closed here. close may overwrite errno, hence the copy kept across it.
    const int error = errno;
    close(descriptor_);
    errno = error;
    ThrowHostError("ftruncate of a shared memory object");
  }
  size_ = size_bytes;
}

SharedMemory::~SharedMemory() { close(descriptor_); }

SharedMapping::SharedMapping(int descriptor, size_t size_bytes, Protection protection) {
  void* address = mmap(nullptr, size_bytes, ProtectionFlags(protection), MAP_SHARED, descriptor, 0);
  if (address == MAP_FAILED) ThrowHostError("mmap of a shared memory object");
  start_ = static_cast<uint8_t*>(address);
  size_ = size_bytes;
}

SharedMapping::~SharedMapping() { munmap(start_, size_); }

void MapSharedAt(uint8_t* address, size_t size_bytes, int descriptor, uint64_t offset,
                 Protection protection, Populate populate) {
  // MAP_FIXED silently replaces whatever the range held, so the caller must own all of it. Address
  // and offset must be multiples of the page size.
  int flags = MAP_SHARED | MAP_FIXED;
  // Inaccessible pages are not filled in advance, even when the caller asks for it.
  if (populate == Populate::yes && protection != Protection::none) flags |= MAP_POPULATE;
  void* result = mmap(address, size_bytes, ProtectionFlags(protection), flags, descriptor,
                      static_cast<off_t>(offset));
  if (result == MAP_FAILED) ThrowHostError("mmap of a view at a fixed address");
}

void MapInaccessibleAt(uint8_t* address, size_t size_bytes) {
  // A fresh anonymous mapping, rather than a protection change, also drops the view that was
  // there.
  void* result = mmap(address, size_bytes, PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1, 0);
  if (result == MAP_FAILED) ThrowHostError("mmap of inaccessible pages");
}

bool Protect(uint8_t* address, size_t size_bytes, Protection protection) {
  return mprotect(address, size_bytes, ProtectionFlags(protection)) == 0;
}

void AbortWithHostError(const char* what) {
  // Only async-signal-safe calls: this runs inside the fault handler too.
  char number[12];
  int length = 0;
  // Digits are stored lowest first and written from the end: errno 13 is stored as '3', '1' and
  // printed as 13. The length test lets zero produce one digit.
  for (unsigned value = static_cast<unsigned>(errno); length == 0 || value != 0; value /= 10)
    number[length++] = char('0' + value % 10);
  const char prefix[] = "vpc memory: ";
  const char middle[] = " failed, errno ";
  (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
  (void)!write(STDERR_FILENO, what, strlen(what));
  (void)!write(STDERR_FILENO, middle, sizeof middle - 1);
  while (length > 0) (void)!write(STDERR_FILENO, &number[--length], 1);
  (void)!write(STDERR_FILENO, "\n", 1);
  std::abort();
}

HostReservation::HostReservation(size_t size_bytes) {
  void* address =
      mmap(nullptr, size_bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (address == MAP_FAILED) ThrowHostError("reserving host address space");
  start_ = static_cast<uint8_t*>(address);
  size_ = size_bytes;
}

HostReservation::~HostReservation() { release(); }

HostReservation::HostReservation(HostReservation&& other) noexcept
    : start_(std::exchange(other.start_, nullptr)), size_(std::exchange(other.size_, 0)) {}

HostReservation& HostReservation::operator=(HostReservation&& other) noexcept {
  if (this != &other) {
    // The old range must go before its address is overwritten, or nothing could unmap it later.
    release();
    start_ = std::exchange(other.start_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void HostReservation::release() {
  // Unmapping the range also removes the views mapped into it. A default-built or moved-from
  // object has a null start and is skipped.
  if (start_ != nullptr) munmap(start_, size_);
  start_ = nullptr;
  size_ = 0;
}

}  // namespace vpc
