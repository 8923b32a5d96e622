// The register survey of the Western Digital (Paradise) chips, card by card: each block lists the
// rows the cards it names share ("*": every card of the family); register_survey.h says
// how a row reads. A change to a model shows up here as a changed row.
#include <gtest/gtest.h>

#include <cstdint>

#include "machine/cards/western_digital.h"
#include "register_survey.h"

namespace vpc::testing {
namespace {

// Checks one chip family whose register set grows from card to card, with one unlocking callback
// for the whole family. The register blocks overlap, so a card's expected rows are the sum of
// those naming it: wd-pvga1a has graphics registers alone, wd-90c00 adds CR29 to CR30, and
// wd-90c11 adds sequencer registers. Some neighbours differ by a few bits: CR31 has mask 07 on
// wd-90c20 and 97 on wd-90c20a, which adds bits 7 and 4. The mode rows follow the same split, with
// SR11=80 on cards that have an SR11 row.
TEST(RegisterSurvey, WesternDigital) {
  // PR5 = 05h, PR10 = 85h, PR20 = 48h open the three register groups.
  ExpectSurvey(
      WesternDigitalCards(),
      [](CardRig& rig) {
        // GR0F has mask FF in both states, so the key can be written while GR0C to GR0E still show
        // 00:00.
        rig.write(kGraphics, 0x0F, 0x05);
        // wd-pvga1a has no CR29 row, yet the same callback serves it; the expected rows there must
        // not depend on this write.
        rig.write(kCrtc, 0x29, 0x85);
        // The same goes for this key on wd-pvga1a and wd-90c00, which have no SR06 row.
        rig.write(kSequencer, 0x06, 0x48);
      },
      {
          {{"*"},
           {"GR0C 00:00 00:FF", "GR0D 00:00 00:FF", "GR0E 00:00 00:FF", "GR0F 00:FF 05:FF",
            "index SR1F GR0F CR3F AR3F"}},
          {{"wd-pvga1a", "wd-90c00", "wd-90c11", "wd-90c20", "wd-90c20a", "wd-90c22"},
           {"GR09 00:00 00:7F", "GR0A 00:00 00:7F", "GR0B 80:00 80:3F"}},
          {{"wd-90c00", "wd-90c11", "wd-90c20", "wd-90c20a", "wd-90c22", "wd-90c24", "wd-90c26",
            "wd-90c27", "wd-90c30", "wd-90c31", "wd-90c33", "wd-90c35"},
           {"CR29 00:FF 85:FF", "CR2A 00:00 00:FF", "CR2B 00:00 00:FF", "CR2C 00:00 00:FF",
            "CR2D 00:00 00:FF", "CR2E 00:00 00:FF", "CR2F 00:00 00:FF", "CR30 00:00 00:FF"}},
          {{"wd-90c11", "wd-90c20", "wd-90c20a", "wd-90c22", "wd-90c24", "wd-90c26", "wd-90c27",
            "wd-90c30", "wd-90c31", "wd-90c33", "wd-90c35"},
           {"SR06 00:FF 48:FF", "SR07 00:00 00:FF", "SR08 00:00 00:FF", "SR09 00:00 00:FF",
            "SR11 00:00 00:FF", "SR12 00:00 00:FF", "SR13 00:00 00:FF"}},
          {{"wd-90c11", "wd-90c24", "wd-90c26", "wd-90c27", "wd-90c30", "wd-90c31", "wd-90c33",
            "wd-90c35"},
           {"SR10 00:00 00:FF"}},
          {{"wd-90c20", "wd-90c20a", "wd-90c22", "wd-90c24", "wd-90c26", "wd-90c27"},
           {"CR32 00:00 00:FF", "CR33 00:00 00:FF", "CR34 00:00 00:FF"}},
          {{"wd-90c20"}, {"CR31 00:00 00:07"}},
          {{"wd-90c20a"}, {"CR31 00:00 00:97"}},
          {{"wd-90c22", "wd-90c24", "wd-90c26", "wd-90c27"}, {"CR31 00:00 00:FF"}},
          {{"wd-90c24", "wd-90c26", "wd-90c27", "wd-90c30", "wd-90c31", "wd-90c33", "wd-90c35"},
           {"GR09 00:00 00:FF", "GR0A 00:00 00:FF", "GR0B C0:00 C0:3F"}},
          {{"wd-90c24", "wd-90c26", "wd-90c27", "wd-90c30", "wd-90c31"}, {"SR14 00:00 00:0F"}},
          {{"wd-90c24", "wd-90c26"}, {"CR36 32:00 32:00"}},
          {{"wd-90c24"}, {"CR37 34:00 34:00"}},
          {{"wd-90c26"}, {"CR37 36:00 36:00"}},
          {{"wd-90c27", "wd-90c30", "wd-90c31", "wd-90c33", "wd-90c35"}, {"CR36 33:00 33:00"}},
          {{"wd-90c27"}, {"CR37 37:00 37:00"}},
          {{"wd-90c30"}, {"CR37 30:00 30:00"}},
          {{"wd-90c31"}, {"CR37 31:00 31:00"}},
          {{"wd-90c33", "wd-90c35"}, {"SR14 00:00 00:CF"}},
          {{"wd-90c33"}, {"CR37 33:00 33:00", "CR3E 00:00 00:7F"}},
          {{"wd-90c35"}, {"CR37 35:00 35:00", "CR3E 80:00 80:7F"}},
      },
      {
          {{"*"}, {"03h", "13h"}},
          {{"wd-pvga1a", "wd-90c00"}, {"5Eh GR0E=01", "5Fh GR0E=01"}},
          {{"wd-90c00"}, {"5Ch GR0C=02 GR0E=01"}},
          {{"wd-90c11", "wd-90c20", "wd-90c20a", "wd-90c22", "wd-90c24", "wd-90c26", "wd-90c27",
            "wd-90c30", "wd-90c31", "wd-90c33", "wd-90c35"},
           {"5Ch GR0C=02 GR0E=01 SR11=80", "5Eh GR0E=01 SR11=80", "5Fh GR0E=01 SR11=80"}},
          {{"wd-90c24", "wd-90c26", "wd-90c27", "wd-90c30", "wd-90c31", "wd-90c33", "wd-90c35"},
           {"60h GR0E=01 SR11=80"}},
      });
}

}  // namespace
}  // namespace vpc::testing
