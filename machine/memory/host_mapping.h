// Thin wrappers around the host's virtual-memory calls that the memory model is built
// from: shared memory objects, reserved address ranges, views mapped at fixed places and
// page protection. Host pages must be 4 KB, the granularity of the PC's windows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vpc {

inline constexpr size_t kHostPageSize = 0x1000;

enum class Protection : uint8_t { none, read, read_write };
// Whether a new mapping has its page tables filled at once (no first-touch faults later).
enum class Populate { no, yes };

// Checks that the host's page size is the 4 KB this model maps windows with.
void RequireFourKilobytePages();

// A shared memory object (zero-filled), closed on destruction.
class SharedMemory {
 public:
  SharedMemory(const char* name, size_t size_bytes);
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  int descriptor() const { return descriptor_; }
  size_t size() const { return size_; }

 private:
  int descriptor_ = -1;
  size_t size_ = 0;
};

// A view of a whole shared memory object wherever the host puts it, unmapped on
// destruction.
class SharedMapping {
 public:
  SharedMapping(int descriptor, size_t size_bytes, Protection protection);
  ~SharedMapping();
  SharedMapping(const SharedMapping&) = delete;
  SharedMapping& operator=(const SharedMapping&) = delete;

  uint8_t* begin() const { return start_; }
  size_t size() const { return size_; }

 private:
  uint8_t* start_ = nullptr;
  size_t size_ = 0;
};

// Replaces the pages at `address` with a view of `descriptor` from `offset`, or with
// inaccessible pages. Throws on failure.
void MapSharedAt(uint8_t* address, size_t size_bytes, int descriptor, uint64_t offset,
                 Protection protection, Populate populate);
void MapInaccessibleAt(uint8_t* address, size_t size_bytes);

// Changes the protection of mapped pages. Returns false when the host refuses; callers
// that cannot throw (the fault handler) decide what to do then.
bool Protect(uint8_t* address, size_t size_bytes, Protection protection);
// For paths that cannot recover or throw: prints `what` with the host's reason and aborts.
[[noreturn]] void AbortWithHostError(const char* what);

// A range of host address space, reserved inaccessible so that nothing else is placed
// there; the owner maps views into it. Released on destruction.
class HostReservation {
 public:
  HostReservation() = default;
  explicit HostReservation(size_t size_bytes);
  ~HostReservation();
  HostReservation(HostReservation&& other) noexcept;
  HostReservation& operator=(HostReservation&& other) noexcept;
  HostReservation(const HostReservation&) = delete;
  HostReservation& operator=(const HostReservation&) = delete;

  uint8_t* begin() const { return start_; }
  size_t size() const { return size_; }

 private:
  void release();
  uint8_t* start_ = nullptr;
  size_t size_ = 0;
};

// True when `address` lies in [begin, begin + size_bytes).
inline bool InRange(const void* address, const uint8_t* begin, size_t size_bytes) {
  const auto value = reinterpret_cast<uintptr_t>(address);
  const auto start = reinterpret_cast<uintptr_t>(begin);
  return begin != nullptr && value >= start && value - start < size_bytes;
}

}  // namespace vpc
