// The register survey of the Avance Logic, Ahead, Primus, RealTek and Trident chips, card
// by card: each block lists the rows the cards it names share ("*": every card of the
// family); register_survey.h says how a row reads. A change to a model shows up here as a
// changed row.
#include <gtest/gtest.h>

#include <cstdint>

#include "machine/cards/ahead.h"
#include "machine/cards/primus.h"
#include "machine/cards/realtek_avance.h"
#include "machine/cards/trident.h"
#include "register_survey.h"

namespace vpc::testing {
namespace {

// Checks five more chip families the same way: ExpectSurvey gets the cards, the unlocking write or
// nullptr, the register rows and the mode rows, and a card's expected rows are gathered from the
// blocks that name it. Where the key sits in a partly fixed register, the fixed bits survive the
// write. On al-2228, CR1A goes from 80 to 90 with mask 3F: (80h & C0h) | (10h & 3Fh) = 90h. On
// al-2301 the mask is 30, so 03 becomes 13.
TEST(RegisterSurvey, AvanceLogic) {
  // CR1A bit 4 opens CR19, CR1E, CR20, GR0C and GR0F.
  ExpectSurvey(
      AvanceLogicCards(), [](CardRig& rig) { rig.write(kCrtc, 0x1A, 0x10); },
      {
          {{"*"},
           {"CR19 00:00 00:FF", "GR0C 00:00 00:FF", "GR0F 00:00 00:FF",
            "index SR07 GR0F CR3F AR3F"}},
          {{"al-2101", "al-2228"}, {"CR1E 02:00 02:FC", "CR20 00:00 00:03"}},
          {{"al-2101"}, {"CR1A 00:3F 10:3F"}},
          {{"al-2228"}, {"CR1A 80:3F 90:3F"}},
          {{"al-2301"},
           {"CR0B 0E:4F 0E:7F", "CR1A 03:30 13:30", "CR1E 03:00 03:FC", "CR20 00:00 00:07"}},
      },
      {
          {{"*"},
           {"03h GR0C=10", "13h GR0C=10", "25h CR19=02 GR0C=10", "26h CR19=02 GR0C=10",
            "27h CR19=02 GR0C=10", "28h CR19=02 GR0C=10"}},
      });
}

// The key write replaces just the high nibble of GR0F, as the mask F0 says: ahead-b starts at 01
// and reads 21 after 20h is written, ahead-a goes from 00 to 20. The low nibble therefore still
// tells the two cards apart once the registers are open, as does GR1F (01 or 03).
TEST(RegisterSurvey, Ahead) {
  // GR0F bit 5 opens GR0C, GR0D and GR1C.
  ExpectSurvey(AheadCards(), [](CardRig& rig) { rig.write(kGraphics, 0x0F, 0x20); },
               {
                   {{"*"},
                    {"GR0C 00:00 00:FB", "GR0D 00:00 00:FF", "GR1C 00:00 00:FF",
                     "index SR07 GR1F CR1F AR3F"}},
                   {{"ahead-a"}, {"GR0F 00:F0 20:F0", "GR1F 01:00 01:00"}},
                   {{"ahead-b"}, {"GR0F 01:F0 21:F0", "GR1F 03:00 03:00"}},
               },
               {
                   {{"*"}, {"03h", "13h"}},
                   {{"ahead-b"}, {"60h GR0C=21", "61h GR0C=21", "62h GR0C=21", "63h GR0C=21"}},
               });
}

// With no unlocking write the two pairs of each row must match. The four modes 30h to 33h share
// GR20=01, so that register does not tell them apart.
TEST(RegisterSurvey, Primus) {
  // No lock.
  ExpectSurvey(
      PrimusCards(), nullptr,
      {
          {{"*"},
           {"GR20 00:FF 00:FF", "GR21 00:FF 00:FF", "GR3D 00:3F 00:3F",
            "index SR07 GR3F CR1F AR3F"}},
      },
      {
          {{"*"}, {"03h", "13h", "30h GR20=01", "31h GR20=01", "32h GR20=01", "33h GR20=01"}},
      });
}

// CR1A has mask 3F, which leaves its top two bits fixed; they read 00, 40 or 80 and identify the
// card. The modes 25h to 28h exist on two cards with the same CR19 but differ in GR0C, which is
// why rt-3105 and rt-3106 cannot share a block.
TEST(RegisterSurvey, RealTek) {
  // No lock.
  ExpectSurvey(RealTekCards(), nullptr,
               {
                   {{"*"},
                    {"CR19 00:FF 00:FF", "CR1E 02:FC 02:FC", "CR1F 00:3F 00:3F", "GR0C 00:FF 00:FF",
                     "GR0F 00:FF 00:FF", "index SR07 GR0F CR3F AR3F"}},
                   {{"rt-3103"}, {"CR1A 00:3F 00:3F"}},
                   {{"rt-3105"}, {"CR1A 40:3F 40:3F"}},
                   {{"rt-3106"}, {"CR1A 80:3F 80:3F"}},
               },
               {
                   {{"*"}, {"03h", "13h"}},
                   {{"rt-3105"}, {"25h CR19=22", "26h CR19=22", "27h CR19=22", "28h CR19=22"}},
                   {{"rt-3106"},
                    {"25h CR19=22 GR0C=10", "26h CR19=22 GR0C=10", "27h CR19=22 GR0C=10",
                     "28h CR19=22 GR0C=10"}},
               });
}

// SR0B is different on each card and has mask 00, so it serves as the identifying number. The
// other blocks group the cards in overlapping ways: tr-9100b has CR1F=01 like tr-9000, yet also
// the CR27 and GR0F rows that tr-9000 lacks. Adding a card means adding its name to each block
// that applies, in both tables. SR0D in modes 5Ch to 5Eh is 40h on tr-8900c and tr-8900cl and 50h
// on the later block, a difference of bit 4.
TEST(RegisterSurvey, Trident) {
  // No lock; SR0B reads select the new register mode, writes the old one.
  ExpectSurvey(
      TridentCards(), nullptr,
      {
          {{"*"},
           {"CR1E 00:FF 00:FF", "SR0D 00:FF 00:FF", "SR0E 00:FF 00:FF",
            "index SR0F GR0F CR3F AR3F"}},
          {{"tr-8800br"}, {"SR0B 01:00 01:00"}},
          {{"tr-8800cs", "tr-8900b", "tr-9000", "tr-9000i", "tr-9100b", "tr-8200"},
           {"CR1F 01:00 01:00"}},
          {{"tr-8800cs"}, {"SR0B 02:00 02:00"}},
          {{"tr-8900b"}, {"SR0B 03:00 03:00"}},
          {{"tr-8900c", "tr-8900cl", "tr-9200cxr", "tr-9420", "tr-9400cxi", "tr-9320", "tr-9440"},
           {"CR1F 03:00 03:00"}},
          {{"tr-8900c"}, {"SR0B 04:00 04:00"}},
          {{"tr-9000"}, {"SR0B 23:00 23:00"}},
          {{"tr-8900cl", "tr-9200cxr", "tr-9100b", "tr-9420", "tr-8200", "tr-9400cxi", "tr-9320",
            "tr-9440"},
           {"CR27 00:FF 00:FF", "GR0F 00:FF 00:FF"}},
          {{"tr-8900cl"}, {"SR0B 33:00 33:00"}},
          {{"tr-9000i"}, {"SR0B 43:00 43:00"}},
          {{"tr-9200cxr"}, {"SR0B 53:00 53:00"}},
          {{"tr-9100b"}, {"SR0B 63:00 63:00"}},
          {{"tr-9420"}, {"SR0B 73:00 73:00"}},
          {{"tr-8200"}, {"SR0B 83:00 83:00"}},
          {{"tr-9400cxi"}, {"SR0B 93:00 93:00"}},
          {{"tr-9320"}, {"SR0B A3:00 A3:00"}},
          {{"tr-9440"}, {"SR0B E3:00 E3:00"}},
      },
      {
          {{"*"}, {"03h", "13h"}},
          {{"tr-8900c", "tr-8900cl"}, {"5Ch SR0D=40", "5Dh SR0D=40", "5Eh SR0D=40"}},
          {{"tr-9000", "tr-9000i", "tr-9200cxr", "tr-9100b", "tr-9420", "tr-8200", "tr-9400cxi",
            "tr-9320", "tr-9440"},
           {"5Ch SR0D=50", "5Dh SR0D=50", "5Eh SR0D=50"}},
          {{"tr-9200cxr", "tr-9420", "tr-9400cxi", "tr-9320", "tr-9440"}, {"62h SR0D=50"}},
      });
}

}  // namespace
}  // namespace vpc::testing
