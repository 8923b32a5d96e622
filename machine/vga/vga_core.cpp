/*
 * Answers the VGA ports and keeps the register files, the DAC and the state derived from them. An
 * access goes to the card if the card owns the port, then past the 3C3h gate; indexed data is
 * offered to the card again before the standard files are used. Writes that may affect the display
 * mark the frame timing stale, and it is recomputed when next asked for. Changes to the memory
 * mapping rebuild the window map and hand it to the address space at once. Code that stores into
 * the register arrays directly must do both itself, as loadStandardMode does.
 */
#include "machine/vga/vga_core.h"

#include "machine/vga/character_generator.h"
#include "machine/vga/hidden_dac.h"
#include "machine/vga/standard_modes.h"
#include "machine/vga/vga_registers.h"

namespace vpc {

namespace {

constexpr uint16_t kMonoCrtcIndex = 0x3B4;
constexpr uint16_t kMonoCrtcData = 0x3B5;
constexpr uint16_t kMonoStatus1 = 0x3BA;
constexpr uint16_t kAttributeIndexData = 0x3C0;
constexpr uint16_t kAttributeRead = 0x3C1;
constexpr uint16_t kMiscWriteStatus0 = 0x3C2;
constexpr uint16_t kSubsystemEnable = 0x3C3;
constexpr uint16_t kSequencerIndex = 0x3C4;
constexpr uint16_t kSequencerData = 0x3C5;
constexpr uint16_t kDacMask = 0x3C6;
constexpr uint16_t kDacReadIndexState = 0x3C7;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kFeatureControlRead = 0x3CA;
constexpr uint16_t kMiscRead = 0x3CC;
constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kGraphicsData = 0x3CF;
constexpr uint16_t kColourCrtcIndex = 0x3D4;
constexpr uint16_t kColourCrtcData = 0x3D5;
constexpr uint16_t kColourStatus1 = 0x3DA;

// Both CRTC blocks are claimed for good, because the address select can change at run time;
// decodesCrtcBlock sorts out the inactive one at the access.
constexpr std::array<uint16_t, 20> kCorePorts = {
    kMonoCrtcIndex,     kMonoCrtcData,    kMonoStatus1,     kAttributeIndexData, kAttributeRead,
    kMiscWriteStatus0,  kSubsystemEnable, kSequencerIndex,  kSequencerData,      kDacMask,
    kDacReadIndexState, kDacWriteIndex,   kDacData,         kFeatureControlRead, kMiscRead,
    kGraphicsIndex,     kGraphicsData,    kColourCrtcIndex, kColourCrtcData,     kColourStatus1};

// This count, not the size of the 256-byte arrays, is the limit for a standard register index. It
// is also the length of the unit's write mask table.
int RegisterCount(VgaUnit unit) {
  switch (unit) {
    case VgaUnit::sequencer: return vga::kSequencerCount;
    case VgaUnit::graphics: return vga::kGraphicsCount;
    case VgaUnit::crtc: return vga::kCrtcCount;
    case VgaUnit::attribute: return vga::kAttributeCount;
  }
  return 0;
}

// The index is not checked here: callers compare it with RegisterCount first, or the lookup would
// run past the table.
uint8_t WriteMask(VgaUnit unit, uint8_t index) {
  switch (unit) {
    case VgaUnit::sequencer: return vga::kSequencerWriteMask[index];
    case VgaUnit::graphics: return vga::kGraphicsWriteMask[index];
    case VgaUnit::crtc: return vga::kCrtcWriteMask[index];
    case VgaUnit::attribute: return vga::kAttributeWriteMask[index];
  }
  return 0;
}

}  // namespace

VgaCore::VgaCore(Card& card, AddressSpace& memory, const Clock& clock)
    : card_(card), memory_(memory), clock_(clock) {
  // One flag per port lets readPort and writePort tell the card's ports without searching its
  // list.
  for (uint16_t port : card_.ownedPorts()) card_ports_.set(port);
  // The card is attached before reset(), which calls into the card for its own reset and its
  // windows.
  card_.attach(*this);
  reset();
}

void VgaCore::attach(PortBus& bus) {
  for (uint16_t port : kCorePorts) bus.attach(port, this);
  // A port that is also in kCorePorts still leads to this object, and card_ports_ then gives it to
  // the card.
  for (uint16_t port : card_.ownedPorts()) bus.attach(port, this);
}

void VgaCore::reset() {
  sequencer_ = {};
  graphics_ = {};
  crtc_ = {};
  attribute_ = {};
  misc_output_ = 0;
  sequencer_index_ = 0;
  graphics_index_ = 0;
  crtc_index_ = 0;
  attribute_index_ = 0;
  attribute_flip_flop_data_ = false;
  feature_control_ = 0;
  // The gate starts open, so the ports answer before anything has written 3C3h.
  subsystem_enable_ = 1;
  dac_.reset();
  card_.reset();
  timing_stale_ = true;
  // Comes after the card's reset, because the rebuild asks the card for its windows and must see
  // its reset state.
  windowMapChanged();
}

// True when the port's block and the selected block agree. With colour selected, 3D4h gives true
// == true and is decoded, while 3BAh gives false == true and is not. The test is meaningful only
// for 3Bxh and 3Dxh ports.
bool VgaCore::decodesCrtcBlock(uint16_t port) const {
  // 3Bxh belongs to the monochrome address, 3Dxh to the colour one.
  return ((port & 0x00F0) == 0x00D0) == colourAddressing();
}

uint8_t VgaCore::readPort(uint16_t port) {
  // Tested before the 3C3h gate, so the card's own ports keep working while the VGA is disabled.
  if (card_ports_[port]) return card_.readPort(port);
  // 3C3h itself stays readable and writable when the gate is closed; otherwise nothing could open
  // it again.
  if (!(subsystem_enable_ & 0x01) && port != kSubsystemEnable) return 0xFF;
  switch (port) {
    case kMonoCrtcIndex:
    case kColourCrtcIndex: return decodesCrtcBlock(port) ? crtc_index_ : 0xFF;
    case kMonoCrtcData:
    case kColourCrtcData:
      return decodesCrtcBlock(port) ? readIndexed(VgaUnit::crtc, crtc_index_) : 0xFF;
    case kMonoStatus1:
    // Reading status 1 also resets the attribute flip-flop, but only at the decoded address: with
    // colour selected, a read of 3BAh leaves the flip-flop alone.
    case kColourStatus1: return decodesCrtcBlock(port) ? readInputStatus1() : 0xFF;
    case kAttributeIndexData: return attribute_index_;
    case kAttributeRead: return readAttributePort();
    case kMiscWriteStatus0: return vga::kSwitchSense;  // bit 7: no vertical interrupt pending
    case kSubsystemEnable: return subsystem_enable_;
    case kSequencerIndex: return sequencer_index_;
    case kSequencerData: return readIndexed(VgaUnit::sequencer, sequencer_index_);
    case kDacMask: {
      uint8_t hidden = 0;
      // The call is needed even when the mask is returned, because it counts the reads: the first
      // four in a row give the mask, the fifth the hidden register.
      if (HiddenDacRegister* command = card_.hiddenDac(); command && command->readMaskPort(hidden))
        return hidden;
      return dac_.readMask();
    }
    // The hidden sequence is broken off before the DAC answers; the same holds for the other DAC
    // ports below, on reads and writes.
    case kDacReadIndexState: otherDacAccess(); return dac_.readState();
    case kDacWriteIndex: otherDacAccess(); return dac_.readWriteIndex();
    case kDacData: otherDacAccess(); return dac_.readData();
    case kFeatureControlRead: return feature_control_;
    case kMiscRead: return misc_output_;
    case kGraphicsIndex: return graphics_index_;
    case kGraphicsData: return readIndexed(VgaUnit::graphics, graphics_index_);
    default: return 0xFF;
  }
}

void VgaCore::writePort(uint16_t port, uint8_t value) {
  if (card_ports_[port]) {
    card_.writePort(port, value);
    timing_stale_ = true;  // the card's own registers may widen the display counts
    return;
  }
  if (!(subsystem_enable_ & 0x01) && port != kSubsystemEnable) return;
  switch (port) {
    case kMonoCrtcIndex:
    case kColourCrtcIndex:
      if (decodesCrtcBlock(port)) crtc_index_ = value & card_.indexMask(VgaUnit::crtc);
      return;
    case kMonoCrtcData:
    case kColourCrtcData:
      if (decodesCrtcBlock(port)) writeIndexed(VgaUnit::crtc, crtc_index_, value);
      return;
    case kMonoStatus1:
    case kColourStatus1:
      // The address that reads as status 1 writes feature control, and the write does not touch
      // the attribute flip-flop.
      if (decodesCrtcBlock(port)) feature_control_ = value & vga::kFeatureControlMask;
      return;
    case kAttributeIndexData: writeAttributePort(value); return;
    case kMiscWriteStatus0: setMiscOutput(value); return;
    case kSubsystemEnable:
      subsystem_enable_ = value & 0x01;
      // The gate covers memory as well as ports, so the windows are rebuilt in both directions.
      windowMapChanged();
      return;
    case kSequencerIndex: sequencer_index_ = value & card_.indexMask(VgaUnit::sequencer); return;
    case kSequencerData: writeIndexed(VgaUnit::sequencer, sequencer_index_, value); return;
    case kDacMask:
      // Called for every mask write that gets here, since even one that ends up in the pixel mask
      // restarts the read count.
      if (HiddenDacRegister* command = card_.hiddenDac();
          command && command->writeMaskPort(value)) {
        timing_stale_ = true;  // the chip's colour mode changes what the display shows
        return;
      }
      dac_.writeMask(value);
      return;
    case kDacReadIndexState:
      otherDacAccess();
      dac_.writeReadIndex(value);
      return;
    case kDacWriteIndex:
      otherDacAccess();
      dac_.writeWriteIndex(value);
      return;
    case kDacData:
      otherDacAccess();
      dac_.writeData(value);
      return;
    case kGraphicsIndex: graphics_index_ = value & card_.indexMask(VgaUnit::graphics); return;
    case kGraphicsData: writeIndexed(VgaUnit::graphics, graphics_index_, value); return;
    default: return;  // 3C1h, 3CAh and 3CCh are read-only on the VGA
  }
}

uint8_t VgaCore::readIndexed(VgaUnit unit, uint8_t index) {
  uint8_t value = 0;
  // The card's answer wins; `value` counts only when the call returns true.
  if (card_.readIndexed(unit, index, value)) return value;
  return reg(unit, index);
}

void VgaCore::writeIndexed(VgaUnit unit, uint8_t index, uint8_t value) {
  if (!card_.writeIndexed(unit, index, value)) storeStandard(unit, index, value);
  // Runs even if the card took the write or storeStandard dropped it, since the card may have
  // changed something the timing or windows depend on.
  afterIndexedWrite(unit, index);
}

void VgaCore::otherDacAccess() {
  if (HiddenDacRegister* command = card_.hiddenDac()) command->otherDacAccess();
}

// Stores a program's write to a standard register. The index check must come first because
// WriteMask relies on it; the protection comes after masking, so the merged CR07 keeps its old
// bits. CR11 lies outside the protected range, so a program can still clear the lock.
void VgaCore::storeStandard(VgaUnit unit, uint8_t index, uint8_t value) {
  if (index >= RegisterCount(unit)) return;
  value &= card_.standardWriteMask(unit, index, WriteMask(unit, index));
  if (unit == VgaUnit::crtc && index <= vga::kLastProtectedCrtc &&
      (crtc_[vga::kCrVerticalRetraceEnd] & vga::kProtectTiming)) {
    // With the lock set, CR00-CR06 ignore the write and CR07 takes only bit 4: old 1Fh written
    // with 00h becomes 0Fh.
    if (index != vga::kCrOverflow) return;
    // Line compare bit 8 is outside the protection.
    value = (crtc_[index] & ~vga::kLineCompareBit8) | (value & vga::kLineCompareBit8);
  }
  switch (unit) {
    case VgaUnit::sequencer: sequencer_[index] = value; break;
    case VgaUnit::graphics: graphics_[index] = value; break;
    case VgaUnit::crtc: crtc_[index] = value; break;
    case VgaUnit::attribute: attribute_[index] = value; break;
  }
}

void VgaCore::afterIndexedWrite(VgaUnit unit, uint8_t index) {
  if (unit == VgaUnit::crtc || unit == VgaUnit::sequencer) timing_stale_ = true;
  // The memory map, and the plane selection that points the window at plane 2 (which
  // chain-4 overrides, so the 256-colour modes' map mask writes stay cheap).
  const bool plane_select =
      !(sequencer_[vga::kSrMemoryMode] & vga::kChain4) &&
      ((unit == VgaUnit::graphics && (index == vga::kGrMode || index == vga::kGrReadMapSelect)) ||
       (unit == VgaUnit::sequencer && index == vga::kSrMapMask));
  // An SR04 write rebuilds the map whatever its new value. Leaving chain-4 therefore picks up map
  // mask and read map changes that were stored meanwhile without a rebuild.
  if (plane_select || (unit == VgaUnit::graphics && index == vga::kGrMiscellaneous) ||
      (unit == VgaUnit::sequencer && index == vga::kSrMemoryMode))
    windowMapChanged();
}

uint8_t VgaCore::readInputStatus1() {
  // The next 3C0h write is then an index, which gives programs a known starting point.
  attribute_flip_flop_data_ = false;
  return RetraceStatusBits(timing(), retrace_irregularity_, clock_.nanoseconds());
}

void VgaCore::setRetraceIrregularity(const RetraceIrregularity& irregularity) {
  retrace_irregularity_ = irregularity;
}

const RetraceIrregularity& VgaCore::retraceIrregularity() const { return retrace_irregularity_; }

uint8_t VgaCore::readAttributePort() const {
  // Bit 5 is not part of the register number: index byte 30h reads AR10h. The read leaves the
  // flip-flop where it is.
  const uint8_t index = attribute_index_ & ~vga::kPaletteAddressSource;
  uint8_t value = 0;
  if (card_.readIndexed(VgaUnit::attribute, index, value)) return value;
  return reg(VgaUnit::attribute, index);
}

// 3C0h takes index and data in turn, and each write flips the state. After a status read, 30h then
// 0Ch selects register 10h with the palette on and stores 0Ch there. The index does not advance by
// itself.
void VgaCore::writeAttributePort(uint8_t value) {
  if (!attribute_flip_flop_data_) {
    attribute_index_ = value & (card_.indexMask(VgaUnit::attribute) | vga::kPaletteAddressSource);
  } else {
    writeIndexed(VgaUnit::attribute, attribute_index_ & ~vga::kPaletteAddressSource, value);
  }
  attribute_flip_flop_data_ = !attribute_flip_flop_data_;
}

uint8_t VgaCore::miscOutput() const { return misc_output_; }

// Used for 3C2h writes and by internal callers alike, so both refresh the timing and the windows.
void VgaCore::setMiscOutput(uint8_t value) {
  misc_output_ = value & vga::kMiscWriteMask;
  timing_stale_ = true;
  windowMapChanged();
}

bool VgaCore::colourAddressing() const { return misc_output_ & vga::kColourAddressing; }

uint16_t VgaCore::crtcIndexPort() const {
  return colourAddressing() ? kColourCrtcIndex : kMonoCrtcIndex;
}

uint8_t VgaCore::reg(VgaUnit unit, uint8_t index) const {
  // An index without a register reads as 0 here too. The card is not consulted, so this shows the
  // stored standard value even where a port read would get the card's answer.
  if (index >= RegisterCount(unit)) return 0x00;
  switch (unit) {
    case VgaUnit::sequencer: return sequencer_[index];
    case VgaUnit::graphics: return graphics_[index];
    case VgaUnit::crtc: return crtc_[index];
    case VgaUnit::attribute: return attribute_[index];
  }
  return 0x00;
}

void VgaCore::setReg(VgaUnit unit, uint8_t index, uint8_t value) {
  // Returning here also skips afterIndexedWrite, so an index without a register leaves timing and
  // windows untouched.
  if (index >= RegisterCount(unit)) return;
  value &= card_.standardWriteMask(unit, index, WriteMask(unit, index));
  switch (unit) {
    case VgaUnit::sequencer: sequencer_[index] = value; break;
    case VgaUnit::graphics: graphics_[index] = value; break;
    case VgaUnit::crtc: crtc_[index] = value; break;
    case VgaUnit::attribute: attribute_[index] = value; break;
  }
  afterIndexedWrite(unit, index);
}

Dac& VgaCore::dac() { return dac_; }
const Dac& VgaCore::dac() const { return dac_; }

bool VgaCore::loadStandardMode(uint8_t mode) {
  const vga::StandardModeRegisters* table = vga::FindStandardMode(mode);
  // An unknown mode returns before anything is changed.
  if (!table) return false;
  // The arrays are filled directly, so a lock left in CR11 cannot block CR00-CR07 and the card's
  // indexed hooks are not called. Only the plain VGA masks apply, not the card's
  // standardWriteMask.
  misc_output_ = table->misc_output & vga::kMiscWriteMask;
  for (int i = 0; i < vga::kSequencerCount; ++i)
    sequencer_[i] = table->sequencer[i] & vga::kSequencerWriteMask[i];
  for (int i = 0; i < vga::kCrtcCount; ++i) crtc_[i] = table->crtc[i] & vga::kCrtcWriteMask[i];
  for (int i = 0; i < vga::kGraphicsCount; ++i)
    graphics_[i] = table->graphics[i] & vga::kGraphicsWriteMask[i];
  for (int i = 0; i < vga::kAttributeCount; ++i)
    attribute_[i] = table->attribute[i] & vga::kAttributeWriteMask[i];
  attribute_index_ = vga::kPaletteAddressSource;
  attribute_flip_flop_data_ = false;
  timing_stale_ = true;
  // One rebuild after the last register, so the card never sees a half-loaded mode.
  windowMapChanged();
  return true;
}

void VgaCore::windowMapChanged() {
  timing_stale_ = true;
  // Starts from a fresh map so that nothing of the previous mapping survives. With the gate closed
  // it goes to the address space unfilled.
  WindowMap map;
  if (subsystem_enable_ & 0x01) {
    card_.windowMap(*this, map);
    // Must follow the card's call: it redirects pages the card has mapped, and the card's mapping
    // would otherwise overwrite the plane 2 view.
    SelectPlane2Window(*this, map);
  }
  memory_.setWindowMap(map);
}

// Several register writes in a row cost one computation, at the next call. The cache is mutable so
// that const readers such as snapshots can fill it.
FrameTiming VgaCore::timing() const {
  if (timing_stale_) {
    // The card's extensions are read only here, so a change to them shows up only once
    // timing_stale_ has been set.
    timing_ = ComputeFrameTiming(misc_output_, sequencer_, crtc_, card_.displayExtensions());
    timing_stale_ = false;
  }
  return timing_;
}

Card& VgaCore::card() { return card_; }
const Card& VgaCore::card() const { return card_; }
AddressSpace& VgaCore::memory() { return memory_; }
uint32_t VgaCore::videoMemorySize() const { return memory_.videoMemory().size(); }

}  // namespace vpc
