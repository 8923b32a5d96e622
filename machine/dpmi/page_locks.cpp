/*
 * Turns a byte range into page numbers and keeps a lock count per page, where a missing entry
 * means unlocked. Locking and unlocking each walk the range twice, first checking and then
 * updating, so a refused call changes neither counts nor budget.
 */
#include "machine/dpmi/page_locks.h"

namespace vpc {

PageLocks::PageRange PageLocks::pagesOf(uint32_t linear, uint32_t size) {
  if (size == 0) return {0, 0};
  const uint64_t first = linear / kPageSize;
  // The sum needs 64 bits: FFFFF000h with size 2000h ends on page 100000h instead of wrapping to
  // page 0.
  const uint64_t last = (uint64_t{linear} + size - 1) / kPageSize;
  return {first, last + 1};
}

PageLocks::Result PageLocks::lock(uint32_t linear, uint32_t size) {
  const PageRange pages = pagesOf(linear, size);
  uint64_t newly_locked = 0;
  for (uint64_t page = pages.first; page < pages.end; ++page)
    newly_locked += counts_.count(page) == 0;
  if (newly_locked > budget_pages_) return Result::over_budget;
  budget_pages_ -= newly_locked;
  for (uint64_t page = pages.first; page < pages.end; ++page) ++counts_[page];
  return Result::done;
}

PageLocks::Result PageLocks::unlock(uint32_t linear, uint32_t size) {
  const PageRange pages = pagesOf(linear, size);
  for (uint64_t page = pages.first; page < pages.end; ++page) {
    if (counts_.count(page) == 0) return Result::not_locked;
  }
  for (uint64_t page = pages.first; page < pages.end; ++page) {
    auto entry = counts_.find(page);
    if (--entry->second == 0) {
      counts_.erase(entry);
      // At the maximum, one more would wrap the budget to 0.
      if (budget_pages_ != std::numeric_limits<uint64_t>::max()) ++budget_pages_;
    }
  }
  return Result::done;
}

}  // namespace vpc
