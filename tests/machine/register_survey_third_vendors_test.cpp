// The register survey of the ATI, Genoa, Tseng, Video Seven, Everex, UMC, HMC, Weitek, XGA
// and XBE cards, card by card (see register_survey.h); a change to a model shows up here as
// a changed row. Registers behind the vendors' own ports (the ATI file at 1CEh, the Tseng
// segment select at 3CDh, the XGA registers at 2100h) are outside the survey.
#include <gtest/gtest.h>

#include <cstdint>

#include "machine/cards/ati.h"
#include "machine/cards/everex.h"
#include "machine/cards/genoa.h"
#include "machine/cards/hmc.h"
#include "machine/cards/tseng.h"
#include "machine/cards/umc.h"
#include "machine/cards/video7.h"
#include "machine/cards/weitek.h"
#include "machine/cards/xbe.h"
#include "machine/cards/xga.h"
#include "register_survey.h"

namespace vpc::testing {
namespace {

// 03h at the Hercules compatibility port, then A0h at the display mode control port.
void UnlockTseng(CardRig& rig) {
  rig.out(0x3BF, 0x03);
  rig.out(0x3D8, 0xA0);
}

// SR11 bit 5 moves on the third SR11 write in a row: the value read twice, then the new one.
void UnlockWeitek(CardRig& rig) {
  const uint8_t value = rig.read(kSequencer, 0x11);
  rig.write(kSequencer, 0x11, value);
  rig.write(kSequencer, 0x11, value);
  rig.write(kSequencer, 0x11, uint8_t(rig.read(kSequencer, 0x11) & ~0x20));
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
  // The key guards SR07, CR32-CR37 and CR3F on the ET4000 and later; the ET3000 has none.
  // The sequencer keeps 3 index bits.
  ExpectSurvey(
      TsengCards(), UnlockTseng,
      {
          {{"*"}, {"SR06 00:FF 00:FF", "index SR07 GR0F CR3F AR3F"}},
          {{"tseng-et4000", "tseng-et4000w32", "tseng-et4000w32i", "tseng-et4000w32p",
            "tseng-w32-unknown", "genoa-7900"},
           {"CR33 00:00 00:0F", "CR34 00:00 00:FF", "CR35 00:00 00:FF", "CR36 00:00 00:FF",
            "CR37 03:00 03:FC", "CR3F 00:00 00:FF", "SR07 00:00 00:EF"}},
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

TEST(RegisterSurvey, Video7) {
  // SR06 = EAh enables SR80-SRFF and the ID in CR1F (CR0C exclusive-or EAh); SR8E/SR8F
  // hold the revision.
  ExpectSurvey(
      Video7Cards(), [](CardRig& rig) { rig.write(kSequencer, 0x06, 0xEA); },
      {
          {{"*"}, {"CR1F 00:00 EA:00",         "SR06 00:00 01:[00 00 00 00]",
                   "SR80 00:00 00:FF",         "SR81 00:00 00:FF",
                   "SR82 00:00 00:FF",         "SR83 00:00 00:FF",
                   "SR84 00:00 00:FF",         "SR85 00:00 00:FF",
                   "SR86 00:00 00:FF",         "SR87 00:00 00:FF",
                   "SR88 00:00 00:FF",         "SR89 00:00 00:FF",
                   "SR8A 00:00 00:FF",         "SR8B 00:00 00:FF",
                   "SR8C 00:00 00:FF",         "SR8D 00:00 00:FF",
                   "SR90 00:00 00:FF",         "SR91 00:00 00:FF",
                   "SR92 00:00 00:FF",         "SR93 00:00 00:FF",
                   "SR94 00:00 00:FF",         "SR95 00:00 00:FF",
                   "SR96 00:00 00:FF",         "SR97 00:00 00:FF",
                   "SR98 00:00 00:FF",         "SR99 00:00 00:FF",
                   "SR9A 00:00 00:FF",         "SR9B 00:00 00:FF",
                   "SR9C 00:00 00:FF",         "SR9D 00:00 00:FF",
                   "SR9E 00:00 00:FF",         "SR9F 00:00 00:FF",
                   "SRA0 00:00 00:FF",         "SRA1 00:00 00:FF",
                   "SRA2 00:00 00:FF",         "SRA3 00:00 00:FF",
                   "SRA4 00:00 00:FF",         "SRA5 00:00 00:FF",
                   "SRA6 00:00 00:FF",         "SRA7 00:00 00:FF",
                   "SRA8 00:00 00:FF",         "SRA9 00:00 00:FF",
                   "SRAA 00:00 00:FF",         "SRAB 00:00 00:FF",
                   "SRAC 00:00 00:FF",         "SRAD 00:00 00:FF",
                   "SRAE 00:00 00:FF",         "SRAF 00:00 00:FF",
                   "SRB0 00:00 00:FF",         "SRB1 00:00 00:FF",
                   "SRB2 00:00 00:FF",         "SRB3 00:00 00:FF",
                   "SRB4 00:00 00:FF",         "SRB5 00:00 00:FF",
                   "SRB6 00:00 00:FF",         "SRB7 00:00 00:FF",
                   "SRB8 00:00 00:FF",         "SRB9 00:00 00:FF",
                   "SRBA 00:00 00:FF",         "SRBB 00:00 00:FF",
                   "SRBC 00:00 00:FF",         "SRBD 00:00 00:FF",
                   "SRBE 00:00 00:FF",         "SRBF 00:00 00:FF",
                   "SRC0 00:00 00:FF",         "SRC1 00:00 00:FF",
                   "SRC2 00:00 00:FF",         "SRC3 00:00 00:FF",
                   "SRC4 00:00 00:FF",         "SRC5 00:00 00:FF",
                   "SRC6 00:00 00:FF",         "SRC7 00:00 00:FF",
                   "SRC8 00:00 00:FF",         "SRC9 00:00 00:FF",
                   "SRCA 00:00 00:FF",         "SRCB 00:00 00:FF",
                   "SRCC 00:00 00:FF",         "SRCD 00:00 00:FF",
                   "SRCE 00:00 00:FF",         "SRCF 00:00 00:FF",
                   "SRD0 00:00 00:FF",         "SRD1 00:00 00:FF",
                   "SRD2 00:00 00:FF",         "SRD3 00:00 00:FF",
                   "SRD4 00:00 00:FF",         "SRD5 00:00 00:FF",
                   "SRD6 00:00 00:FF",         "SRD7 00:00 00:FF",
                   "SRD8 00:00 00:FF",         "SRD9 00:00 00:FF",
                   "SRDA 00:00 00:FF",         "SRDB 00:00 00:FF",
                   "SRDC 00:00 00:FF",         "SRDD 00:00 00:FF",
                   "SRDE 00:00 00:FF",         "SRDF 00:00 00:FF",
                   "SRE0 00:00 00:FF",         "SRE1 00:00 00:FF",
                   "SRE2 00:00 00:FF",         "SRE3 00:00 00:FF",
                   "SRE4 00:00 00:FF",         "SRE5 00:00 00:FF",
                   "SRE6 00:00 00:FF",         "SRE7 00:00 00:FF",
                   "SRE8 00:00 00:FF",         "SRE9 00:00 00:FF",
                   "SREA 00:00 00:FF",         "SREB 00:00 00:FF",
                   "SREC 00:00 00:FF",         "SRED 00:00 00:FF",
                   "SREE 00:00 00:FF",         "SREF 00:00 00:FF",
                   "SRF0 00:00 00:FF",         "SRF1 00:00 00:FF",
                   "SRF2 00:00 00:FF",         "SRF3 00:00 00:FF",
                   "SRF4 00:00 00:FF",         "SRF5 00:00 00:FF",
                   "SRF6 00:00 00:FF",         "SRF7 00:00 00:FF",
                   "SRF8 00:00 00:FF",         "SRF9 00:00 00:FF",
                   "SRFA 00:00 00:FF",         "SRFB 00:00 00:FF",
                   "SRFC 00:00 00:FF",         "SRFD 00:00 00:FF",
                   "SRFE 00:00 00:FF",         "SRFF 00:00 00:FF",
                   "index SRFF GR0F CR3F AR3F"}},
          {{"video7-216bc", "video7-216d", "video7-216e", "video7-216f"}, {"SR8F 77:00 77:00"}},
          {{"video7-208a", "video7-208b", "video7-vram2"}, {"SR8F 71:00 71:00"}},
          {{"video7-208-13"}, {"SR8F 70:00 70:00"}},
          {{"video7-208a"}, {"SR8E 40:00 40:00"}},
          {{"video7-208b"}, {"SR8E 51:00 51:00"}},
          {{"video7-216bc"}, {"SR8E 60:00 60:00"}},
          {{"video7-216d"}, {"SR8E 63:00 63:00"}},
          {{"video7-216e"}, {"SR8E 64:00 64:00"}},
          {{"video7-216f"}, {"SR8E 65:00 65:00"}},
          {{"video7-vram2"}, {"SR8E 52:00 52:00"}},
      },
      {
          {{"*"}, {"66h SRFC=04", "67h SRFC=04", "69h SRA4=14 SRFC=04"}},
          {{"video7-vram2", "video7-216bc", "video7-216d", "video7-216e", "video7-216f"},
           {"03h SRA4=1C", "13h SRA4=1C", "6Ah SRA4=1C SRFC=04"}},
          {{"video7-208-13", "video7-208a", "video7-208b"}, {"03h SRA4=14", "13h SRA4=14"}},
      });
}

TEST(RegisterSurvey, Everex) {
  // No key; the boards on other vendors' chips show the plain VGA here.
  ExpectSurvey(EverexCards(), nullptr,
               {
                   {{"everex-ev657"}, {"SR08 00:FF 00:FF", "index SR0F GR0F CR1F AR3F"}},
               },
               {
                   {{"*"}, {"03h", "13h"}},
                   {{"everex-ev657"}, {"70h SR08=04"}},
               });
}

TEST(RegisterSurvey, Umc) {
  // ACh at the write-only latch 3BFh opens the extensions; SR07 bits 6-7 are the strap.
  ExpectSurvey(UmcCards(), [](CardRig& rig) { rig.out(0x3BF, 0xAC); },
               {
                   {{"*"},
                    {"CR2F 02:00 02:FF", "CR33 00:00 00:FF", "SR06 00:00 00:FF", "SR07 80:00 80:3F",
                     "SR08 00:00 00:FF", "index SR0F GR0F CR3F AR3F"}},
               },
               {
                   {{"*"},
                    {"03h", "13h", "5Ch CR2F=00 SR08=81", "5Dh CR2F=00 SR08=81",
                     "5Eh CR2F=00 SR08=81", "62h CR2F=00 SR08=81"}},
               });
}

TEST(RegisterSurvey, Hmc) {
  // No key; the sequencer index keeps 8 bits.
  ExpectSurvey(HmcCards(), nullptr,
               {
                   {{"*"},
                    {"SRE7 10:FF 10:FF", "SRED 00:01 00:01", "SREE 00:FF 00:FF",
                     "index SRFF GR0F CR1F AR3F"}},
               },
               {
                   {{"*"}, {"03h", "13h", "5Ah SRE7=11", "5Bh SRE7=11", "5Dh SRE7=11"}},
               });
}

TEST(RegisterSurvey, Weitek) {
  // SR11 bit 5 locks SR10, SR12 (and 3CDh); locked, the survey's lone SR11 writes move
  // the bit only from the third write on. SR07 bits 5-7 are the revision.
  ExpectSurvey(WeitekCards(), UnlockWeitek,
               {
                   {{"*"},
                    {"SR10 00:00 00:FF", "SR11 20:[20 FF 55 AA] 00:FF", "SR12 00:00 00:FF",
                     "index SR1F GR0F CR1F AR3F"}},
                   {{"weitek-5186", "weitek-p9000"}, {"SR07 20:00 20:00"}},
                   {{"weitek-5286", "weitek-p9100"}, {"SR07 40:00 40:00"}},
               },
               {
                   {{"*"}, {"03h", "13h", "5Bh SR12=01", "5Ch SR12=01", "5Fh SR12=01"}},
               });
}

TEST(RegisterSurvey, Xga) {
  // The XGA registers sit at 2100h + 16 x instance; the VGA is plain.
  ExpectSurvey(XgaCards(), nullptr, {},
               {
                   {{"*"}, {"03h", "13h"}},
               });
}

TEST(RegisterSurvey, Xbe) {
  // As the XGA.
  ExpectSurvey(XbeCards(), nullptr, {},
               {
                   {{"*"}, {"03h", "13h"}},
               });
}

}  // namespace
}  // namespace vpc::testing
