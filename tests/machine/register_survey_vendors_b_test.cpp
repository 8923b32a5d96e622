// The register survey of the MXIC, NCR, Oak, S3 and IIT chips, card by card (see
// register_survey.h); a change to a model shows up here as a changed row.
#include <gtest/gtest.h>

#include <cstdint>

#include "machine/cards/iit.h"
#include "machine/cards/mxic.h"
#include "machine/cards/ncr.h"
#include "machine/cards/oak.h"
#include "machine/cards/s3.h"
#include "register_survey.h"

namespace vpc::testing {
namespace {

// Checks five chip families against tables of expected rows. Each test hands ExpectSurvey the
// family's card list, a callback that writes the key (nullptr where there is none), a register
// table and a table of video modes. In a register row the second pair is the state after the key:
// SRA7 goes from 00 to 87, the value the callback wrote. A card must match the "*" block plus the
// blocks that name it, so mxic-86010 adds its own SRC2 and 5Dh rows to the common ones.
TEST(RegisterSurvey, Mxic) {
  // SR A7 = 87h opens the extension registers.
  ExpectSurvey(MxicCards(), [](CardRig& rig) { rig.write(kSequencer, 0xA7, 0x87); },
               {
                   {{"*"},
                    {"SR65 00:00 00:FF", "SRA7 00:FF 87:FF", "SRC3 00:00 00:FF", "SRC4 00:00 00:FF",
                     "SRC5 00:00 00:FF", "SRF0 00:00 00:FF", "SRF1 00:00 00:FF",
                     "index SRFF GR0F CR1F AR3F"}},
                   {{"mxic-86000"}, {"SR26 01:00 01:00", "SRC2 04:00 04:F3"}},
                   {{"mxic-86010"}, {"SRC2 08:00 08:F3"}},
               },
               {
                   {{"*"},
                    {"03h", "13h", "5Ah SR65=40 SRC4=01 SRF0=08", "5Bh SR65=40 SRC4=01 SRF0=08",
                     "5Ch SR65=40 SRC4=21 SRF0=08"}},
                   {{"mxic-86010"}, {"5Dh SR65=40 SRC4=31 SRF0=08"}},
               });
}

// SR08 holds a fixed number that differs between the cards listed with it; ncr-77c22 is in no
// register block but "*", so it must show the common rows alone. In the mode table the cards split
// by SR1E: 11h for ncr-77c21 and ncr-77c22, 15h for the other three, a difference of bit 2 (11h ^
// 15h = 04h).
TEST(RegisterSurvey, Ncr) {
  // SR05 bit 0 opens SR10 and up.
  ExpectSurvey(NcrCards(), [](CardRig& rig) { rig.write(kSequencer, 0x05, 0x01); },
               {
                   {{"*"},
                    {"SR05 00:FF 01:FF", "SR10 00:00 00:FF", "SR11 00:00 00:FF", "SR18 00:00 00:FF",
                     "SR19 00:00 00:FF", "SR1A 00:00 00:FF", "SR1B 00:00 00:FF", "SR1C 00:00 00:FF",
                     "SR1D 00:00 00:FF", "SR1E 01:00 01:FC", "SR1F 00:00 00:FF", "SR20 00:00 00:03",
                     "SR31 00:00 00:0F", "index SR3F GR0F CR1F AR3F"}},
                   {{"ncr-77c21"}, {"SR08 10:00 10:00"}},
                   {{"ncr-77c22e"}, {"SR08 20:00 20:00"}},
                   {{"ncr-77c22ep"}, {"SR08 21:00 21:00"}},
                   {{"ncr-77c32blt"}, {"SR08 30:00 30:00"}},
               },
               {
                   {{"*"}, {"03h", "13h"}},
                   {{"ncr-77c21", "ncr-77c22"},
                    {"5Ch SR1E=11 SR1F=21", "5Eh SR1E=11 SR1F=01", "5Fh SR1E=11 SR1F=01",
                     "62h SR1E=11 SR1F=31"}},
                   {{"ncr-77c22e", "ncr-77c22ep", "ncr-77c32blt"},
                    {"5Ch SR1E=15 SR1F=21", "5Eh SR1E=15 SR1F=01", "5Fh SR1E=15 SR1F=01",
                     "62h SR1E=15 SR1F=31"}},
               });
}

// The rows of this survey name SR, GR, CR and AR registers; a pair at 3DEh/3DFh is none of these,
// so the register table is empty and the modes alone tell the cards apart. Blocks add up: oak-077
// must show 53h, 54h and 56h from one block and 59h from the next, while oak-067 stops at 56h.
TEST(RegisterSurvey, Oak) {
  // The registers sit at 3DEh/3DFh, without a key.
  ExpectSurvey(OakCards(), nullptr,
               {

               },
               {
                   {{"*"}, {"03h", "13h"}},
                   {{"oak-067", "oak-077", "oak-083", "oak-087"}, {"53h", "54h", "56h"}},
                   {{"oak-077", "oak-083", "oak-087"}, {"59h"}},
               });
}

// Neither CR30 nor CR36 identifies every card alone. CR30 is A2h on both s3-86c801 and s3-86c805,
// which CR36 separates as CFh and CDh; CR36 is CDh on s3-trio64 too, which CR30 separates as E1h.
// A new card therefore needs an entry for both registers.
TEST(RegisterSurvey, S3) {
  // CR38 = 48h and CR39 = A5h open CR31 and up.
  ExpectSurvey(S3Cards(),
               [](CardRig& rig) {
                 // Both key registers show FF in the first pair of their rows, unlike CR31 with
                 // 00:00, so they take writes while the others are still closed.
                 rig.write(kCrtc, 0x38, 0x48);
                 // The second key stays readable as well: the CR39 row expects A5 after this
                 // write.
                 rig.write(kCrtc, 0x39, 0xA5);
               },
               {
                   {{"*"},
                    {"CR31 00:00 00:FF", "CR32 00:00 00:FF", "CR33 00:00 00:FF", "CR34 00:00 00:FF",
                     "CR35 00:00 00:3F", "CR37 0F:00 0F:00", "CR38 00:FF 48:FF", "CR39 00:FF A5:FF",
                     "CR3A 00:00 00:FF", "CR3B 00:00 00:FF", "CR3C 00:00 00:FF", "CR40 00:00 00:FF",
                     "CR42 00:00 00:FF", "CR43 00:00 00:FF", "index SR07 GR0F CRFF AR3F"}},
                   {{"s3-86c911", "s3-86c924"}, {"CR36 0F:00 0F:00"}},
                   {{"s3-86c911"}, {"CR30 81:00 81:00"}},
                   {{"s3-86c924"}, {"CR30 82:00 82:00"}},
                   {{"s3-86c801", "s3-86c805", "s3-86c928", "s3-86c928pci", "s3-86c864",
                     "s3-86c964", "s3-trio64"},
                    {"CR50 00:00 00:FF", "CR51 00:00 00:FF", "CR53 00:00 00:FF", "CR58 00:00 00:FF",
                     "CR59 E0:00 E0:FF", "CR5A 00:00 00:FF", "CR5E 00:00 00:FF"}},
                   {{"s3-86c801", "s3-86c805"}, {"CR30 A2:00 A2:00"}},
                   {{"s3-86c801"}, {"CR36 CF:00 CF:00"}},
                   {{"s3-86c805", "s3-trio64"}, {"CR36 CD:00 CD:00"}},
                   {{"s3-86c928", "s3-86c928pci", "s3-86c864", "s3-86c964"}, {"CR36 8D:00 8D:00"}},
                   {{"s3-86c928"}, {"CR30 94:00 94:00"}},
                   {{"s3-86c928pci"}, {"CR30 B0:00 B0:00"}},
                   {{"s3-86c864"}, {"CR30 C0:00 C0:00"}},
                   {{"s3-86c964"}, {"CR30 D0:00 D0:00"}},
                   {{"s3-trio64"}, {"CR30 E1:00 E1:00"}},
               },
               {
                   {{"*"},
                    {"03h", "13h", "68h CR31=01 CR3A=10", "69h CR31=01 CR3A=10",
                     "6Bh CR31=01 CR3A=10 CR42=02", "6Dh CR31=01 CR3A=10 CR42=0D"}},
                   {{"s3-86c928", "s3-86c928pci", "s3-86c864", "s3-86c964"},
                    {"6Fh CR31=01 CR3A=10 CR42=0F CR5E=51"}},
               });
}

// With nullptr nothing changes between the two states, so both pairs of each row must be equal.
TEST(RegisterSurvey, Iit) {
  // No key on the VGA units.
  ExpectSurvey(IitCards(), nullptr,
               {
                   {{"*"}, {"SR0B 02:00 02:00", "SR0E 00:FF 00:FF", "index SR0F GR0F CR1F AR3F"}},
               },
               {
                   {{"*"}, {"03h", "13h"}},
               });
}

}  // namespace
}  // namespace vpc::testing
