#include "svga/banking/bank_tracking.h"

namespace svga {
namespace {

bool Redirected() { return (gs.lib_flags & kLibDrawToImage) != 0; }

// One physical window: the card has a single bank register for reads and writes alike.
bool SingleWindow() { return gs.writeBankPtr == gs.readBankPtr; }

// Shifts and sums wrap as 32-bit values: a bank stepped below 0 gives a negative start
// (which the unsigned window tests never accept) rather than undefined behaviour.
int32_t WindowStart(int32_t bank) {
  return static_cast<int32_t>(static_cast<uint32_t>(bank) << gs.pow_adr_to_bank);
}
int32_t WindowEnd(int32_t start) {
  return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(gs.bank_size));
}

void PlaceWrite(int32_t bank) {
  gs.w_bank = bank;
  gs.w_win_start = WindowStart(bank);
  gs.w_win_end = WindowEnd(gs.w_win_start);
}

void PlaceRead(int32_t bank) {
  gs.r_bank = bank;
  gs.r_win_start = WindowStart(bank);
  gs.r_win_end = WindowEnd(gs.r_win_start);
}

void CopyWriteToRead() {
  gs.r_bank = gs.w_bank;
  gs.r_win_start = gs.w_win_start;
  gs.r_win_end = gs.w_win_end;
}

void CopyReadToWrite() {
  gs.w_bank = gs.r_bank;
  gs.w_win_start = gs.r_win_start;
  gs.w_win_end = gs.r_win_end;
}

// Before a mode is set the routines are null; a bank change then only keeps the books.
void Switch(BankRoutine routine, int32_t bank) {
  if (routine != nullptr) routine(bank);
}

// The shared body of every write-bank move (the caller has tested the redirection).
void MoveWrite(int32_t bank) {
  PlaceWrite(bank);
  if (SingleWindow()) CopyWriteToRead();
  Switch(gs.writeBankPtr, bank);
}

void MoveRead(int32_t bank) {
  PlaceRead(bank);
  if (SingleWindow()) CopyReadToWrite();
  Switch(gs.readBankPtr, bank);
}

// Both banks by `step` granules: together they stay together (one call of bothBankPtr);
// apart, each window moves by the same step.
void StepBoth(int32_t step) {
  const int32_t old_read = gs.r_bank;
  const int32_t new_read = old_read + step;
  PlaceRead(new_read);
  if (old_read == gs.w_bank) {
    CopyReadToWrite();
    Switch(gs.bothBankPtr, new_read);
    return;
  }
  PlaceWrite(gs.w_bank + step);
  Switch(gs.writeBankPtr, gs.w_bank);
  Switch(gs.readBankPtr, gs.r_bank);
}

}  // namespace

int32_t setWriteBank(int32_t bank) {
  if (!Redirected()) MoveWrite(bank);
  return bank;
}

int32_t setReadBank(int32_t bank) {
  if (!Redirected()) MoveRead(bank);
  return bank;
}

int32_t setBothBanks(int32_t bank) {
  if (Redirected()) return bank;
  PlaceWrite(bank);
  CopyWriteToRead();
  Switch(gs.bothBankPtr, bank);
  return bank;
}

void nextWriteBank() {
  if (!Redirected()) MoveWrite(gs.w_bank + 1);
}
void prevWriteBank() {
  if (!Redirected()) MoveWrite(gs.w_bank - 1);
}
void nextReadBank() {
  if (!Redirected()) MoveRead(gs.r_bank + 1);
}
void prevReadBank() {
  if (!Redirected()) MoveRead(gs.r_bank - 1);
}
void nextBothBanks() {
  if (!Redirected()) StepBoth(1);
}
void prevBothBanks() {
  if (!Redirected()) StepBoth(-1);
}

void nextWriteWindow() {
  if (!Redirected()) MoveWrite(gs.w_bank + gs.banks_per_window);
}
void prevWriteWindow() {
  if (!Redirected()) MoveWrite(gs.w_bank - gs.banks_per_window);
}
void nextReadWindow() {
  if (!Redirected()) MoveRead(gs.r_bank + gs.banks_per_window);
}
void prevReadWindow() {
  if (!Redirected()) MoveRead(gs.r_bank - gs.banks_per_window);
}
void nextBothWindows() {
  if (!Redirected()) StepBoth(gs.banks_per_window);
}
void prevBothWindows() {
  if (!Redirected()) StepBoth(-gs.banks_per_window);
}

int32_t mapWriteAddr(int32_t offset) {
  if (Redirected()) return offset;
  if (gs.w_win_start <= offset && offset < gs.w_win_end && gs.w_win_start >= 0) return offset;
  MoveWrite(BankOfOffset(offset));
  return offset;
}

int32_t mapReadAddr(int32_t offset) {
  if (Redirected()) return offset;
  if (gs.r_win_start <= offset && offset < gs.r_win_end && gs.r_win_start >= 0) return offset;
  MoveRead(BankOfOffset(offset));
  return offset;
}

int32_t mapBothAddr(int32_t offset) {
  if (Redirected()) return offset;
  if (offset < gs.r_win_start || offset >= gs.r_win_end) {
    PlaceRead(BankOfOffset(offset));
    // With one window the write step below switches the hardware; calling here too
    // would switch it twice.
    if (!SingleWindow()) Switch(gs.readBankPtr, gs.r_bank);
  }
  if (gs.w_bank == gs.r_bank) return offset;
  CopyReadToWrite();
  Switch(gs.writeBankPtr, gs.w_bank);
  return offset;
}

}  // namespace svga
