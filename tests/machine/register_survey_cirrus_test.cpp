// The register survey of the Cirrus Logic families, card by card: each block lists the
// rows the cards it names share ("*": every card of the family); register_survey.h says
// how a row reads. A change to a model shows up here as a changed row.
#include <gtest/gtest.h>

#include <cstdint>

#include "machine/cards/cirrus_54xx.h"
#include "machine/cards/cirrus_64xx.h"
#include "machine/cards/cirrus_early.h"
#include "register_survey.h"

namespace vpc::testing {
namespace {

// Pins the register read-backs and mode-set changes of three Cirrus families; each test hands
// ExpectSurvey a card table, an unlocking write and two block lists. A card's expected rows are
// gathered from each block naming it plus "*", so a new card must join every block that fits. In
// "SR0F 30:67" unlocked, bit 4 stays set and bits 0-2, 5 and 6 follow the write: 00h reads 10h,
// FFh reads 77h. SR06 needs the bracket form because it holds 12h once open, yet reads 0Fh after
// each of the four test values. CR27 differs on every card named here.
TEST(RegisterSurvey, Cirrus54) {
  // SR06 = 12h opens every extension register.
  ExpectSurvey(
      Cirrus54Cards(), [](CardRig& rig) { rig.write(kSequencer, 0x06, 0x12); },
      {
          {{"*"}, {"CR19 00:00 00:FF",         "CR1A 00:00 00:FF",
                   "CR26 20:00 20:00",         "GR05 10:7F 10:7F",
                   "GR0C FF:00 FF:FF",         "GR0D 00:00 00:FF",
                   "GR0E 00:00 00:3F",         "SR06 0F:00 12:[0F 0F 0F 0F]",
                   "SR07 00:00 00:FF",         "SR08 00:00 00:FF",
                   "SR09 00:00 00:FF",         "SR0B 4A:00 4A:7F",
                   "SR0C 5B:00 5B:7F",         "SR0D 45:00 45:7F",
                   "SR0E 7E:00 7E:7F",         "SR10 00:00 00:FF",
                   "SR11 00:00 00:FF",         "SR12 00:00 00:FF",
                   "SR13 00:00 00:3F",         "SR1B 2B:00 2B:3F",
                   "SR1C 2F:00 2F:3F",         "SR1D 30:00 30:3F",
                   "SR1E 33:00 33:3F",         "SR1F 1C:00 1C:3F",
                   "index SR1F GR3F CR3F AR3F"}},
          {{"cirrus-avga2", "cirrus-gd5402", "cirrus-gd5402-r1", "cirrus-gd6205", "cirrus-gd6215",
            "cirrus-gd6225", "cirrus-gd6235"},
           {"SR0F 20:00 20:67"}},
          {{"cirrus-avga2", "cirrus-gd6205", "cirrus-gd6215", "cirrus-gd6225", "cirrus-gd6235"},
           {"GR09 00:00 00:7F"}},
          {{"cirrus-avga2", "cirrus-gd5402", "cirrus-gd5402-r1"}, {"CR1B 00:00 00:33"}},
          {{"cirrus-avga2"}, {"CR27 18:00 18:00", "GR0B 00:00 00:0E", "SR0A 01:00 01:FF"}},
          {{"cirrus-gd5402", "cirrus-gd5402-r1", "cirrus-gd5420", "cirrus-gd5420-r1",
            "cirrus-gd5422", "cirrus-gd5424", "cirrus-gd5426", "cirrus-gd5428", "cirrus-gd5429",
            "cirrus-gd5430", "cirrus-gd5434", "cirrus-gd545x", "cirrus-gd5436"},
           {"GR09 00:00 00:FF", "GR0A 00:00 00:FF"}},
          {{"cirrus-gd5402", "cirrus-gd5402-r1", "cirrus-gd5420", "cirrus-gd5420-r1",
            "cirrus-gd5422", "cirrus-gd5424", "cirrus-gd6205", "cirrus-gd6215", "cirrus-gd6225",
            "cirrus-gd6235"},
           {"GR0B 00:00 00:0F"}},
          {{"cirrus-gd5402", "cirrus-gd5402-r1", "cirrus-gd6205", "cirrus-gd6215", "cirrus-gd6225",
            "cirrus-gd6235"},
           {"SR0A 08:00 08:FF"}},
          {{"cirrus-gd5402"}, {"CR27 88:00 88:00"}},
          {{"cirrus-gd5402-r1"}, {"CR27 89:00 89:00"}},
          {{"cirrus-gd5420", "cirrus-gd5420-r1", "cirrus-gd5422", "cirrus-gd5424", "cirrus-gd5426",
            "cirrus-gd5428", "cirrus-gd5429", "cirrus-gd5430", "cirrus-gd545x"},
           {"SR0A 10:00 10:FF", "SR0F 30:00 30:67"}},
          {{"cirrus-gd5420", "cirrus-gd5420-r1", "cirrus-gd5422", "cirrus-gd5424"},
           {"CR1B 00:00 00:37"}},
          {{"cirrus-gd5420"}, {"CR27 8A:00 8A:00"}},
          {{"cirrus-gd5420-r1"}, {"CR27 8B:00 8B:00"}},
          {{"cirrus-gd5422"}, {"CR27 8C:00 8C:00"}},
          {{"cirrus-gd5424"}, {"CR27 94:00 94:00"}},
          {{"cirrus-gd5426", "cirrus-gd5428", "cirrus-gd5429", "cirrus-gd5430", "cirrus-gd5434",
            "cirrus-gd545x", "cirrus-gd5436", "cirrus-gd6205", "cirrus-gd6215", "cirrus-gd6225",
            "cirrus-gd6235"},
           {"CR1B 00:00 00:3F"}},
          {{"cirrus-gd5426", "cirrus-gd5428", "cirrus-gd5429", "cirrus-gd5430", "cirrus-gd5434",
            "cirrus-gd545x", "cirrus-gd5436"},
           {"GR0B 00:00 00:2F", "GR10 00:00 00:FF", "GR11 00:00 00:FF", "GR20 00:00 00:FF",
            "GR22 00:00 00:FF", "GR24 00:00 00:FF", "GR26 00:00 00:FF", "GR28 00:00 00:FF",
            "GR29 00:00 00:FF", "GR2C 00:00 00:FF", "GR2D 00:00 00:FF", "GR30 00:00 00:FF",
            "GR32 00:00 00:FF", "SR14 00:00 00:FF", "SR15 00:00 00:FF", "SR16 00:00 00:FF",
            "SR17 38:00 38:C7", "SR18 00:00 00:FF"}},
          {{"cirrus-gd5426", "cirrus-gd5428", "cirrus-gd5429", "cirrus-gd5430", "cirrus-gd5434",
            "cirrus-gd545x"},
           {"GR31 00:00 00:04"}},
          {{"cirrus-gd5426", "cirrus-gd5428", "cirrus-gd5429", "cirrus-gd5430"},
           {"GR21 00:00 00:07", "GR23 00:00 00:03", "GR25 00:00 00:0F", "GR27 00:00 00:0F",
            "GR2A 00:00 00:1F", "GR2E 00:00 00:1F"}},
          {{"cirrus-gd5426"}, {"CR27 90:00 90:00"}},
          {{"cirrus-gd5428"}, {"CR27 98:00 98:00"}},
          {{"cirrus-gd5429"}, {"CR27 9C:00 9C:00"}},
          {{"cirrus-gd5430", "cirrus-gd5434", "cirrus-gd545x", "cirrus-gd5436", "cirrus-gd6205",
            "cirrus-gd6215", "cirrus-gd6225", "cirrus-gd6235"},
           {"CR1D 00:00 00:80"}},
          {{"cirrus-gd5430"}, {"CR27 A0:00 A0:00"}},
          {{"cirrus-gd5434", "cirrus-gd545x", "cirrus-gd5436"},
           {"GR21 00:00 00:1F", "GR23 00:00 00:07", "GR25 00:00 00:1F", "GR27 00:00 00:1F",
            "GR2A 00:00 00:3F", "GR2E 00:00 00:3F"}},
          {{"cirrus-gd5434", "cirrus-gd5436"}, {"SR0A 18:00 18:FF", "SR0F 38:00 38:67"}},
          {{"cirrus-gd5434"}, {"CR27 A8:00 A8:00"}},
          {{"cirrus-gd545x"}, {"CR27 B0:00 B0:00"}},
          {{"cirrus-gd5436"},
           {"CR27 AC:00 AC:00", "GR12 00:00 00:FF", "GR13 00:00 00:FF", "GR14 00:00 00:FF",
            "GR15 00:00 00:FF", "GR2F 00:00 00:7F", "GR31 00:00 00:84", "GR33 00:00 00:FF",
            "GR34 00:00 00:FF", "GR35 00:00 00:FF", "GR36 00:00 00:FF", "GR37 00:00 00:FF",
            "GR38 00:00 00:FF", "GR39 00:00 00:FF"}},
          {{"cirrus-gd6205", "cirrus-gd6215", "cirrus-gd6225", "cirrus-gd6235"},
           {"GR0A 00:00 00:7F", "SR19 00:00 00:FF", "SR1A 00:00 00:FF"}},
          {{"cirrus-gd6205"}, {"CR27 02:00 02:00"}},
          {{"cirrus-gd6215"}, {"CR27 82:00 82:00"}},
          {{"cirrus-gd6225"}, {"CR27 C2:00 C2:00"}},
          {{"cirrus-gd6235"}, {"CR27 42:00 42:00"}},
      },
      {
          {{"cirrus-avga2", "cirrus-gd5402", "cirrus-gd5402-r1", "cirrus-gd5420",
            "cirrus-gd5420-r1", "cirrus-gd5422", "cirrus-gd5424", "cirrus-gd6205", "cirrus-gd6215",
            "cirrus-gd6225", "cirrus-gd6235"},
           {"5Ch CR1B=22 SR07=01 SR0E=5F SR1E=23", "5Eh CR1B=22 SR07=01 SR0E=6D SR1E=3F",
            "5Fh CR1B=22 SR07=01 SR0E=6D SR1E=3F"}},
          {{"cirrus-avga2", "cirrus-gd5402", "cirrus-gd5402-r1", "cirrus-gd6205", "cirrus-gd6215",
            "cirrus-gd6225", "cirrus-gd6235"},
           {"03h SR0E=5F SR1E=23", "13h SR0E=5F SR1E=23"}},
          {{"cirrus-gd5420", "cirrus-gd5420-r1", "cirrus-gd5422", "cirrus-gd5424", "cirrus-gd5426",
            "cirrus-gd5428", "cirrus-gd5429", "cirrus-gd5430", "cirrus-gd5434", "cirrus-gd545x",
            "cirrus-gd5436"},
           {"03h SR0E=3B SR1E=1A", "13h SR0E=3B SR1E=1A"}},
          {{"cirrus-gd5420", "cirrus-gd5420-r1", "cirrus-gd5422", "cirrus-gd5424"},
           {"60h CR1B=22 SR07=01 SR0E=3B SR1E=1A"}},
          {{"cirrus-gd5426", "cirrus-gd5428", "cirrus-gd5429", "cirrus-gd5430", "cirrus-gd5434",
            "cirrus-gd545x", "cirrus-gd5436"},
           {"5Ch CR1B=22 GR0B=20 SR07=01 SR0E=5F SR1E=23",
            "5Eh CR1B=22 GR0B=20 SR07=01 SR0E=6D SR1E=3F",
            "5Fh CR1B=22 GR0B=20 SR07=01 SR0E=6D SR1E=3F",
            "60h CR1B=22 GR0B=20 SR07=01 SR0E=3B SR1E=1A"}},
      });
}

// The key is not echoed: after ECh, GR0A reads 01h, and each of the four test values brings it
// back to 00h, hence the bracketed list. GRAA tells the five cards apart and reads the same locked
// or unlocked, while GR9A is left out of "*" because the gd6440 shows 02h where the others show
// 01h. A bare "03h" is still an expected row: the mode was set and changed no extension register.
// The gd6410 expects just 03h and 13h, and 60h appears for the gd6440 alone. The gd5410 is
// surveyed here, not with the other 54xx names.
TEST(RegisterSurvey, Cirrus64) {
  // GR0A = ECh opens the extensions.
  ExpectSurvey(Cirrus64Cards(), [](CardRig& rig) { rig.write(kGraphics, 0x0A, 0xEC); },
               {
                   {{"*"},
                    {"GR0A 00:00 01:[00 00 00 00]", "GR0B 00:00 00:FF", "GR0C 00:00 00:FF",
                     "GR0D 00:00 00:07", "GR0E 00:00 00:FF", "GR0F 00:00 00:FF", "GR7C 00:00 00:FF",
                     "index SR07 GRFF CR3F AR3F"}},
                   {{"cirrus-gd6410", "cirrus-gd6412", "cirrus-gd5410", "cirrus-gd6420"},
                    {"GR9A 01:00 01:00"}},
                   {{"cirrus-gd6410"}, {"GRAA 80:00 80:00"}},
                   {{"cirrus-gd6412"}, {"GRAA 50:00 50:00"}},
                   {{"cirrus-gd5410"}, {"GRAA 60:00 60:00"}},
                   {{"cirrus-gd6420"}, {"GRAA 70:00 70:00"}},
                   {{"cirrus-gd6440"}, {"GR9A 02:00 02:00", "GRAA 40:00 40:00"}},
               },
               {
                   {{"*"}, {"03h", "13h"}},
                   {{"cirrus-gd6412", "cirrus-gd5410", "cirrus-gd6420", "cirrus-gd6440"},
                    {"5Ch GR0B=21 GR0D=01", "5Eh GR0B=01 GR0D=01", "5Fh GR0B=01 GR0D=01"}},
                   {{"cirrus-gd6440"}, {"60h GR0B=31 GR0D=01"}},
               });
}

// Each card here has its own key, so unlike the two tests above no constant would open the whole
// family: the CR1F rows show ECh, CAh and EAh. Those rows have the same value in both cells, so
// the ID can be read while the extensions are still locked, which the unlock step depends on. SR06
// reads 00h locked and 01h open rather than the key, and none of the four test values is a key for
// these cards, so each leaves it at 00h. Setting 03h or 13h is expected to change no extension
// register.
TEST(RegisterSurvey, CirrusEarly) {
  // SR06 takes the chip ID, which CR1F shows exclusive-or CR0C.
  ExpectSurvey(CirrusEarlyCards(),
               [](CardRig& rig) {
                 // Exclusive-or with the same CR0C value a second time cancels it and leaves the
                 // bare ID, so the key comes out right whatever start address CR0C holds. On the
                 // gd520 with CR0C = 00h, CR1F reads ECh and ECh is written; with CR0C = 12h it
                 // would read FEh, and FEh ^ 12h is ECh again. Both reads finish before the write,
                 // since they form its argument, but C++ does not fix which of the two comes
                 // first, so CR0C must hold still between them. The cast narrows the int that ^
                 // yields back to a register byte.
                 rig.write(kSequencer, 0x06,
                           uint8_t(rig.read(kCrtc, 0x1F) ^ rig.read(kCrtc, 0x0C)));
               },
               {
                   {{"*"}, {"SR06 00:00 01:[00 00 00 00]", "index SR07 GR0F CR3F AR3F"}},
                   {{"cirrus-gd520"}, {"CR1F EC:00 EC:00"}},
                   {{"cirrus-gd620"}, {"CR1F CA:00 CA:00"}},
                   {{"cirrus-v7oem"}, {"CR1F EA:00 EA:00"}},
               },
               {
                   {{"*"}, {"03h", "13h"}},
               });
}

}  // namespace
}  // namespace vpc::testing
