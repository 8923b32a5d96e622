// The register survey of the ATI, Genoa, Tseng, Video Seven, Everex, UMC, HMC, Weitek, XGA
// and XBE cards, card by card (see register_survey.h); a change to a model shows up here as
// a changed row. Registers behind the vendors' own ports (the ATI file at 1CEh, the Tseng
// segment select at 3CDh, the XGA registers at 2100h) are outside the survey.
#include <gtest/gtest.h>

#include <cstdint>

#include "machine/cards/ati.h"
#include "machine/cards/genoa.h"
#include "register_survey.h"

namespace vpc::testing {
namespace {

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

}  // namespace
}  // namespace vpc::testing
