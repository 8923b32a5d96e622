#include "machine/cards/catalogue.h"

#include <array>
#include <vector>

#include "machine/cards/chips_technologies.h"
#include "machine/cards/cirrus_54xx.h"
#include "machine/cards/cirrus_64xx.h"
#include "machine/cards/cirrus_early.h"
#include "machine/cards/compaq.h"
#include "machine/cards/generic_vesa_card.h"
#include "machine/cards/vga_card.h"
#include "machine/cards/western_digital.h"
// Families that contribute their rows as a list of their own.
#include "machine/cards/ahead.h"
#include "machine/cards/everex.h"
#include "machine/cards/hmc.h"
#include "machine/cards/iit.h"
#include "machine/cards/mxic.h"
#include "machine/cards/ncr.h"
#include "machine/cards/oak.h"
#include "machine/cards/primus.h"
#include "machine/cards/realtek_avance.h"
#include "machine/cards/s3.h"
#include "machine/cards/trident.h"
#include "machine/cards/umc.h"
#include "machine/cards/weitek.h"
#include "machine/cards/xbe.h"
#include "machine/cards/xga.h"

namespace vpc {

namespace {

constexpr std::array<uint32_t, 1> kVgaSizesKb = {256};

// The video memory the SVGA chips below can be fitted with.
constexpr std::array<uint32_t, 1> kKb256 = {256};
constexpr std::array<uint32_t, 1> kKb512 = {512};
constexpr std::array<uint32_t, 1> kKb1024 = {1024};
constexpr std::array<uint32_t, 2> kKb256To512 = {256, 512};
constexpr std::array<uint32_t, 3> kKb256To1024 = {256, 512, 1024};
constexpr std::array<uint32_t, 2> kKb512To1024 = {512, 1024};
constexpr std::array<uint32_t, 3> kKb512To2048 = {512, 1024, 2048};
constexpr std::array<uint32_t, 2> kKb1024To2048 = {1024, 2048};
constexpr std::array<uint32_t, 3> kKb1024To4096 = {1024, 2048, 4096};
constexpr std::array<uint32_t, 4> kKb512To4096 = {512, 1024, 2048, 4096};

// One row per card; chips that the detection tells apart get one row per variant.
const CardEntry kCatalogue[] = {
    {"vga", "plain VGA (no SVGA extensions, no VESA BIOS)", 256, kVgaSizesKb, CreateVgaCard},

    // A VESA BIOS on a chip no probe knows, and variants whose BIOS describes its windows
    // differently. 4 MB by default, so that a 4 MB framebuffer mapping fits the card.
    {"vesa", "VESA BIOS 2.0 on an unknown SVGA chip: linear framebuffer, protected-mode interface",
     4096, kKb512To4096, CreateGenericVesa<GenericVesaModel::vesa>},
    {"vesa-1window-4k", "VESA BIOS 1.2, one window in 4 KB steps", 1024, kKb512To4096,
     CreateGenericVesa<GenericVesaModel::one_window_4k>},
    {"vesa-1window-16k", "VESA BIOS 2.0 without framebuffer, one window in 16 KB steps", 1024,
     kKb512To4096, CreateGenericVesa<GenericVesaModel::one_window_16k>},
    {"vesa-2windows", "VESA BIOS 2.0, two read/write windows at A000h and B000h", 1024,
     kKb512To4096, CreateGenericVesa<GenericVesaModel::two_windows>},
    {"vesa-separate-rw", "VESA BIOS 1.2, window A writes and window B reads, both at A000h", 1024,
     kKb512To4096, CreateGenericVesa<GenericVesaModel::separate_rw>},
    {"vesa-reversed-rw", "VESA BIOS 2.0, window A reads and window B writes, both at A000h", 1024,
     kKb512To4096, CreateGenericVesa<GenericVesaModel::reversed_rw>},
    {"vesa-a-rw-b-ro", "VESA BIOS 1.2, window A reads and writes, window B only reads, 4 KB steps",
     1024, kKb512To4096, CreateGenericVesa<GenericVesaModel::a_rw_b_read_only>},
    {"vesa-inconsistent", "VESA BIOS 1.2 with a window B that can be neither read nor written",
     1024, kKb512To4096, CreateGenericVesa<GenericVesaModel::inconsistent>},

    {"cirrus-avga2", "Cirrus Logic AVGA2 (7-bit offset register, no second bank)", 512, kKb256To512,
     CreateCirrus54<Cirrus54Chip::avga2>},
    {"cirrus-gd5402", "Cirrus Logic GD-5402", 512, kKb256To512,
     CreateCirrus54<Cirrus54Chip::gd5402>},
    {"cirrus-gd5402-r1", "Cirrus Logic GD-5402, revision 1", 512, kKb256To512,
     CreateCirrus54<Cirrus54Chip::gd5402_r1>},
    {"cirrus-gd5420", "Cirrus Logic GD-5420", 1024, kKb512To1024,
     CreateCirrus54<Cirrus54Chip::gd5420>},
    {"cirrus-gd5420-r1", "Cirrus Logic GD-5420, revision 1", 1024, kKb512To1024,
     CreateCirrus54<Cirrus54Chip::gd5420_r1>},
    {"cirrus-gd5422", "Cirrus Logic GD-5422", 1024, kKb512To1024,
     CreateCirrus54<Cirrus54Chip::gd5422>},
    {"cirrus-gd5424", "Cirrus Logic GD-5424", 1024, kKb512To1024,
     CreateCirrus54<Cirrus54Chip::gd5424>},
    {"cirrus-gd5426", "Cirrus Logic GD-5426", 1024, kKb512To2048,
     CreateCirrus54<Cirrus54Chip::gd5426>},
    {"cirrus-gd5428", "Cirrus Logic GD-5428", 1024, kKb512To2048,
     CreateCirrus54<Cirrus54Chip::gd5428>},
    {"cirrus-gd5429", "Cirrus Logic GD-5429", 1024, kKb512To2048,
     CreateCirrus54<Cirrus54Chip::gd5429>},
    {"cirrus-gd5430", "Cirrus Logic GD-5430", 1024, kKb512To2048,
     CreateCirrus54<Cirrus54Chip::gd5430>},
    {"cirrus-gd5434", "Cirrus Logic GD-5434", 2048, kKb1024To4096,
     CreateCirrus54<Cirrus54Chip::gd5434>},
    {"cirrus-gd545x", "Cirrus Logic GD-545x (ID B0h)", 1024, kKb1024To2048,
     CreateCirrus54<Cirrus54Chip::gd545x>},
    {"cirrus-gd5436", "Cirrus Logic GD-5436 (an ID the detection does not name)", 2048,
     kKb1024To4096, CreateCirrus54<Cirrus54Chip::gd5436>},
    {"cirrus-gd6205", "Cirrus Logic GD-6205 flat-panel controller", 512, kKb512,
     CreateCirrus54<Cirrus54Chip::gd6205>},
    {"cirrus-gd6215", "Cirrus Logic GD-6215 flat-panel controller", 512, kKb512,
     CreateCirrus54<Cirrus54Chip::gd6215>},
    {"cirrus-gd6225", "Cirrus Logic GD-6225 flat-panel controller", 512, kKb512,
     CreateCirrus54<Cirrus54Chip::gd6225>},
    {"cirrus-gd6235", "Cirrus Logic GD-6235 (a 62x5 whose ID has no name)", 512, kKb512,
     CreateCirrus54<Cirrus54Chip::gd6235>},
    {"cirrus-gd6410", "Cirrus Logic GD-6410 (recognised, then rejected)", 512, kKb256To512,
     CreateCirrus64<Cirrus64Chip::gd6410>},
    {"cirrus-gd6412", "Cirrus Logic GD-6412", 512, kKb256To512,
     CreateCirrus64<Cirrus64Chip::gd6412>},
    {"cirrus-gd5410", "Cirrus Logic GD-5410", 512, kKb512To1024,
     CreateCirrus64<Cirrus64Chip::gd5410>},
    {"cirrus-gd6420", "Cirrus Logic GD-6420", 512, kKb512To1024,
     CreateCirrus64<Cirrus64Chip::gd6420>},
    {"cirrus-gd6440", "Cirrus Logic GD-6440", 1024, kKb512To1024,
     CreateCirrus64<Cirrus64Chip::gd6440>},
    {"cirrus-gd520", "Cirrus Logic GD-510/520", 256, kKb256,
     CreateCirrusEarly<CirrusEarlyChip::gd520>},
    {"cirrus-gd620", "Cirrus Logic GD-610/620", 256, kKb256,
     CreateCirrusEarly<CirrusEarlyChip::gd620>},
    {"cirrus-v7oem", "Cirrus Logic chip made for Video Seven", 256, kKb256,
     CreateCirrusEarly<CirrusEarlyChip::v7_oem>},

    {"wd-pvga1a", "Western Digital (Paradise) PVGA1A", 512, kKb256To512, CreateWd<WdChip::pvga1a>},
    {"wd-90c00", "Western Digital WD90C00", 512, kKb256To512, CreateWd<WdChip::wd90c00>},
    {"wd-90c11", "Western Digital WD90C11", 512, kKb256To512, CreateWd<WdChip::wd90c11>},
    {"wd-90c20", "Western Digital WD90C20 flat-panel controller", 512, kKb256To512,
     CreateWd<WdChip::wd90c20>},
    {"wd-90c20a", "Western Digital WD90C20A flat-panel controller", 512, kKb256To512,
     CreateWd<WdChip::wd90c20a>},
    {"wd-90c22", "Western Digital WD90C22 flat-panel controller", 512, kKb256To512,
     CreateWd<WdChip::wd90c22>},
    {"wd-90c24", "Western Digital WD90C24 flat-panel controller", 1024, kKb512To1024,
     CreateWd<WdChip::wd90c24>},
    {"wd-90c26", "Western Digital WD90C26 flat-panel controller", 1024, kKb512To1024,
     CreateWd<WdChip::wd90c26>},
    {"wd-90c27", "Western Digital WD90C27 flat-panel controller", 1024, kKb512To1024,
     CreateWd<WdChip::wd90c27>},
    {"wd-90c30", "Western Digital WD90C30", 1024, kKb512To1024, CreateWd<WdChip::wd90c30>},
    {"wd-90c31", "Western Digital WD90C31", 1024, kKb512To1024, CreateWd<WdChip::wd90c31>},
    {"wd-90c33", "Western Digital WD90C33", 1024, kKb1024To2048, CreateWd<WdChip::wd90c33>},
    {"wd-90c35", "Western Digital WD90C35", 2048, kKb1024To2048, CreateWd<WdChip::wd90c35>},

    {"ct-82c450", "Chips & Technologies 82C450", 256, kKb256, CreateChips<ChipsChip::ct82c450>},
    {"ct-82c451", "Chips & Technologies 82C451", 256, kKb256, CreateChips<ChipsChip::ct82c451>},
    {"ct-82c452", "Chips & Technologies 82C452", 512, kKb256To1024,
     CreateChips<ChipsChip::ct82c452>},
    {"ct-82c453", "Chips & Technologies 82C453", 1024, kKb512To1024,
     CreateChips<ChipsChip::ct82c453>},
    {"ct-82c455", "Chips & Technologies 82C455", 256, kKb256, CreateChips<ChipsChip::ct82c455>},
    {"ct-82c456", "Chips & Technologies 82C456", 256, kKb256, CreateChips<ChipsChip::ct82c456>},
    {"ct-82c457", "Chips & Technologies 82C457", 512, kKb256To512,
     CreateChips<ChipsChip::ct82c457>},
    {"ct-65510", "Chips & Technologies 65510", 512, kKb256To512, CreateChips<ChipsChip::ct65510>},
    {"ct-65520", "Chips & Technologies 65520", 512, kKb512To1024, CreateChips<ChipsChip::ct65520>},
    {"ct-65530", "Chips & Technologies 65530", 1024, kKb512To1024, CreateChips<ChipsChip::ct65530>},
    {"ct-65540", "Chips & Technologies 65540", 1024, kKb512To1024, CreateChips<ChipsChip::ct65540>},
    {"ct-65545", "Chips & Technologies 65545", 1024, kKb512To1024, CreateChips<ChipsChip::ct65545>},
    {"ct-65548", "Chips & Technologies 65548 (a version the detection does not know)", 1024,
     kKb1024, CreateChips<ChipsChip::ct65548>},

    {"compaq-ivgs", "Compaq IVGS (recognised, then rejected)", 256, kKb256,
     CreateCompaq<CompaqChip::ivgs>},
    {"compaq-avga", "Compaq AVGA", 512, kKb512, CreateCompaq<CompaqChip::avga>},
    {"compaq-avport", "Compaq AV Port", 512, kKb512, CreateCompaq<CompaqChip::avport>},
    {"compaq-qv1024", "Compaq QVision 1024", 1024, kKb512To1024, CreateCompaq<CompaqChip::qv1024>},
    {"compaq-qv1280", "Compaq QVision 1280", 2048, kKb1024To2048, CreateCompaq<CompaqChip::qv1280>},
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The families' own lists, after the rows above, in the order detection meets them.
constexpr std::span<const CardEntry> (*kFamilyLists[])() = {
    AvanceLogicCards, AheadCards,  MxicCards,    NcrCards, OakCards,    PrimusCards,
    RealTekCards,     S3Cards,     TridentCards, IitCards, EverexCards, UmcCards,
    HmcCards,         WeitekCards, XgaCards,     XbeCards,
};

std::vector<CardEntry> AllCards() {
  std::vector<CardEntry> cards(std::begin(kCatalogue), std::end(kCatalogue));
  for (const auto family : kFamilyLists) {
    const std::span<const CardEntry> rows = family();
    cards.insert(cards.end(), rows.begin(), rows.end());
  }
  return cards;
}

}  // namespace

std::span<const CardEntry> CardCatalogue() {
  static const std::vector<CardEntry> cards = AllCards();
  return cards;
}

const CardEntry* FindCard(std::string_view name) {
  for (const CardEntry& entry : CardCatalogue()) {
    if (SameName(entry.name, name)) return &entry;
  }
  return nullptr;
}

// The card a PC is built with unless told otherwise: a common 1990s SVGA card.
std::string_view DefaultCardName() { return "cirrus-gd5434"; }

}  // namespace vpc
