/*
 * Offers each SIGSEGV to the registered handlers, held in a fixed table of atomic pointers. The
 * first registration installs one signal handler and keeps the action it replaced; a fault goes to
 * the non-null entries in table order until one claims it, and otherwise to the kept action. The
 * signal handler reads the table without a lock, so entries change only by compare-and-swap.
 */
#include "machine/memory/fault_dispatch.h"

#include <signal.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace vpc {

namespace {

// More address spaces than any test or program keeps alive at once.
constexpr size_t kMaxHandlers = 64;

struct FaultDispatch {
  std::array<std::atomic<FaultHandler*>, kMaxHandlers> handlers{};
  struct sigaction previous {};
  std::once_flag installed;
};

// Built on the first call, which comes before the signal handler is installed, so a fault never
// has to construct it.
FaultDispatch& Dispatch() {
  static FaultDispatch dispatch;
  return dispatch;
}

void PassOn(int signal_number, siginfo_t* info, void* context) {
  const struct sigaction& previous = Dispatch().previous;
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signal_number, info, context);
    return;
  }
  if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN) {
    // Returning re-executes the access, which faults again and now ends the process as
    // it would have without us.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal_number, &fallback, nullptr);
    return;
  }
  previous.sa_handler(signal_number);
}

void OnSegmentationFault(int signal_number, siginfo_t* info, void* context) {
  // The interrupted code may not have looked at its errno yet, and a handler's host calls can
  // change it.
  const int saved_errno = errno;
  for (auto& entry : Dispatch().handlers) {
    FaultHandler* handler = entry.load(std::memory_order_acquire);
    if (handler != nullptr && handler->handleFault(info->si_addr)) {
      errno = saved_errno;
      return;
    }
  }
  errno = saved_errno;
  PassOn(signal_number, info, context);
}

void Install() {
  struct sigaction action {};
  action.sa_sigaction = OnSegmentationFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGSEGV, &action, &Dispatch().previous) != 0)
    throw std::system_error(errno, std::generic_category(), "installing the SIGSEGV handler");
}

}  // namespace

void RegisterFaultHandler(FaultHandler* handler) {
  FaultDispatch& dispatch = Dispatch();
  // If Install throws, the flag stays unset and the next registration tries again.
  std::call_once(dispatch.installed, Install);
  for (auto& entry : dispatch.handlers) {
    // A failed exchange stores the value it found here, so null must be set afresh for each entry.
    FaultHandler* empty = nullptr;
    if (entry.compare_exchange_strong(empty, handler, std::memory_order_acq_rel)) return;
  }
  throw std::runtime_error("too many address spaces alive at once");
}

void UnregisterFaultHandler(FaultHandler* handler) {
  for (auto& entry : Dispatch().handlers) {
    FaultHandler* expected = handler;
    if (entry.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel)) return;
  }
}

}  // namespace vpc
