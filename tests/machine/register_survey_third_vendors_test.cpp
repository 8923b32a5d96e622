// The register survey of the ATI, Genoa, Tseng, Video Seven, Everex, UMC, HMC, Weitek, XGA
// and XBE cards, card by card (see register_survey.h); a change to a model shows up here as
// a changed row. Registers behind the vendors' own ports (the ATI file at 1CEh, the Tseng
// segment select at 3CDh, the XGA registers at 2100h) are outside the survey.
#include <gtest/gtest.h>

#include <cstdint>

#include "machine/cards/ati.h"
#include "machine/cards/genoa.h"
#include "machine/cards/tseng.h"
#include "register_survey.h"

namespace vpc::testing {
namespace {

// 03h at the Hercules compatibility port, then A0h at the display mode control port.
void UnlockTseng(CardRig& rig) {
  rig.out(0x3BF, 0x03);
  rig.out(0x3D8, 0xA0);
}

TEST(RegisterSurvey, Ati) {
  // No key; the extended registers sit behind 1CEh/1CFh, so the VESA modes change nothing
  // here. The Mach64 decodes GR50/GR51, where its probe points the extended registers.
  ExpectSurvey(
      AtiCards(), nullptr,
      {
          {{"ati-mach64"}, {"GR50 00:FF 00:FF", "GR51 00:FF 00:FF", "index SR07 GRFF CR3F AR3F"}},
          {{"ati-18800", "ati-18800-1", "ati-28800-2", "ati-28800-4", "ati-28800-5", "ati-28800-6",
            "ati-28800-rev7", "ati-mach32", "ati-mach32-6", "ati-mach32-ax", "ati-mach32-lx"},
           {"index SR07 GR0F CR3F AR3F"}},
      },
      {
          {{"*"}, {"03h", "13h", "61h", "62h", "63h"}},
          {{"ati-28800-4", "ati-28800-5", "ati-28800-6", "ati-28800-rev7", "ati-mach32",
            "ati-mach32-6", "ati-mach32-ax", "ati-mach32-lx", "ati-mach64"},
           {"64h"}},
      });
}

TEST(RegisterSurvey, Genoa) {
  // No key; SR06 is the bank register.
  ExpectSurvey(GenoaCards(), nullptr,
               {
                   {{"*"},
                    {"SR06 00:7F 00:7F", "SR07 00:FF 00:FF", "SR08 00:FF 00:FF", "SR10 00:FF 00:FF",
                     "index SR1F GR0F CR1F AR3F"}},
               },
               {
                   {{"*"}, {"03h", "13h", "7Eh SR06=40 SR07=01"}},
                   {{"genoa-6200", "genoa-6400"}, {"5Ch SR06=40 SR07=01", "5Eh SR06=40 SR07=07"}},
               });
}

TEST(RegisterSurvey, Tseng) {
  ExpectSurvey(
      TsengCards(), UnlockTseng,
      {
          {{"*"}, {"SR06 00:FF 00:FF", "index SR07 GR0F CR3F AR3F"}},
          {{"tseng-et4000", "tseng-et4000w32", "tseng-et4000w32i", "tseng-et4000w32p",
            "tseng-w32-unknown", "genoa-7900"},
           {"CR33 00:00 00:0F", "CR34 00:00 00:FF", "CR35 00:00 00:FF", "CR36 00:00 00:FF",
            "CR37 03:00 03:FC", "CR3F 00:00 00:FF", "SR07 00:00 00:FF"}},
          {{"tseng-et4000", "tseng-et4000w32", "tseng-et4000w32i", "tseng-w32-unknown",
            "genoa-7900"},
           {"CR32 00:00 00:7F"}},
          {{"tseng-et3000", "genoa-5300"},
           {"CR1B 00:FF 00:FF", "CR1C 00:FF 00:FF", "CR1D 00:FF 00:FF", "CR1E 00:FF 00:FF",
            "CR1F 00:FF 00:FF", "CR20 00:FF 00:FF", "CR21 00:FF 00:FF", "CR22 00:FF 00:FF",
            "CR23 00:FF 00:FF", "CR24 00:FF 00:FF", "CR25 00:FF 00:FF", "SR07 00:EF 00:EF"}},
          {{"tseng-et4000w32p"}, {"CR32 80:00 80:7F"}},
      },
      {
          {{"*"}, {"03h", "13h", "2Eh SR07=02", "2Fh SR07=02"}},
          {{"tseng-et4000", "tseng-et4000w32", "tseng-et4000w32i", "tseng-et4000w32p",
            "tseng-w32-unknown", "genoa-7900"},
           {"30h CR34=02 SR07=02", "38h SR07=02"}},
          {{"tseng-et3000", "genoa-5300"}, {"30h CR24=02 SR07=02"}},
      });
}

}  // namespace
}  // namespace vpc::testing
