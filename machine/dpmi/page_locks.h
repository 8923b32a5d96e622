// Page locks of DPMI 0600h/0601h, counted per 4 KB page as DPMI hosts do: a page stays
// locked until every lock on it has been undone.
//
// Nothing here is ever paged out, so a lock only has to be counted; the budget lets tests
// make a lock fail the way a host short of physical memory would.
#pragma once

#include <cstdint>
#include <limits>
#include <unordered_map>

namespace vpc {

class PageLocks {
 public:
  static constexpr uint32_t kPageSize = 4096;

  enum class Result { done, over_budget, not_locked };

  // Locks the pages of [linear, linear + size). Pages that become locked count against
  // the budget; over it, nothing is locked.
  Result lock(uint32_t linear, uint32_t size);
  // Undoes one lock on each page; when one of them is not locked nothing changes.
  Result unlock(uint32_t linear, uint32_t size);

  // How many more pages may become locked (unlimited by default).
  void setBudgetPages(uint64_t pages) { budget_pages_ = pages; }
  uint64_t lockedPages() const { return counts_.size(); }
  bool isLocked(uint32_t linear) const { return counts_.count(linear / kPageSize) != 0; }

 private:
  struct PageRange {
    uint64_t first;
    uint64_t end;
  };
  static PageRange pagesOf(uint32_t linear, uint32_t size);

  std::unordered_map<uint64_t, uint32_t> counts_;
  uint64_t budget_pages_ = std::numeric_limits<uint64_t>::max();
};

}  // namespace vpc
