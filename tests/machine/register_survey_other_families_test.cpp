// The register survey of the plain VGA, the VESA-only chip, Chips & Technologies and Compaq, card
// by card: each block lists the rows the cards it names share ("*": every card of the family);
// register_survey.h says how a row reads. A change to a model shows up here as a changed row.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string_view>

#include "machine/cards/ahead.h"
#include "machine/cards/ati.h"
#include "machine/cards/chips_technologies.h"
#include "machine/cards/cirrus_54xx.h"
#include "machine/cards/cirrus_64xx.h"
#include "machine/cards/cirrus_early.h"
#include "machine/cards/compaq.h"
#include "machine/cards/everex.h"
#include "machine/cards/generic_vesa_card.h"
#include "machine/cards/genoa.h"
#include "machine/cards/hmc.h"
#include "machine/cards/iit.h"
#include "machine/cards/mxic.h"
#include "machine/cards/ncr.h"
#include "machine/cards/oak.h"
#include "machine/cards/primus.h"
#include "machine/cards/realtek_avance.h"
#include "machine/cards/s3.h"
#include "machine/cards/trident.h"
#include "machine/cards/tseng.h"
#include "machine/cards/umc.h"
#include "machine/cards/vga_card.h"
#include "machine/cards/video7.h"
#include "machine/cards/weitek.h"
#include "machine/cards/western_digital.h"
#include "machine/cards/xbe.h"
#include "machine/cards/xga.h"
#include "register_survey.h"

namespace vpc::testing {
namespace {

TEST(RegisterSurvey, Vga) {
  // The plain VGA differs from itself nowhere.
  ExpectSurvey(VgaCards(), nullptr,
               {

               },
               {
                   {{"*"}, {"03h", "13h"}},
               });
}

TEST(RegisterSurvey, GenericVesa) {
  // The chip's registers lie behind its own index pair at 2D0h.
  ExpectSurvey(GenericVesaCards(), nullptr,
               {

               },
               {
                   {{"*"}, {"03h", "13h", "60h", "61h", "62h", "63h"}},
                   {{"vesa"}, {"64h"}},
               });
}

TEST(RegisterSurvey, ChipsTechnologies) {
  // The XR registers lie behind their own index pair; the VGA units have no key.
  ExpectSurvey(ChipsTechnologiesCards(), nullptr,
               {
                   {{"ct-65510", "ct-65520", "ct-65530", "ct-65540", "ct-65545", "ct-65548"},
                    {"3C3 08:FF 08:FF"}},
               },
               {
                   {{"*"}, {"03h", "13h"}},
                   {{"ct-82c452", "ct-82c453", "ct-65510", "ct-65520", "ct-65530", "ct-65540",
                     "ct-65545", "ct-65548"},
                    {"78h", "79h", "7Bh"}},
                   {{"ct-82c453", "ct-65530", "ct-65540", "ct-65545", "ct-65548"}, {"7Ch"}},
               });
}

TEST(RegisterSurvey, Compaq) {
  // GR0F = 0Fh opens GR40 and up and the QVision configuration registers.
  ExpectSurvey(
      CompaqCards(), [](CardRig& rig) { rig.write(kGraphics, 0x0F, 0x0F); },
      {
          {{"*"},
           {"GR0F 00:FF 0F:FF", "GR40 00:00 00:FF", "GR41 00:00 00:FF", "GR45 00:00 00:FF",
            "GR46 00:00 00:FF", "index SR07 GR7F CR1F AR3F"}},
          {{"compaq-ivgs", "compaq-avga", "compaq-avport", "compaq-qv1024"}, {"GR42 00:00 00:7F"}},
          {{"compaq-ivgs"}, {"GR0C 18:00 18:00"}},
          {{"compaq-avga"}, {"GR0C 28:00 28:00"}},
          {{"compaq-avport"}, {"GR0C 80:00 80:00"}},
          {{"compaq-qv1024", "compaq-qv1280"}, {"GR50 00:00 00:FF", "GR51 00:00 00:FF"}},
          {{"compaq-qv1024"}, {"GR0C 30:00 30:00", "GR56 00:00 00:FB"}},
          {{"compaq-qv1280"},
           {"GR0C 70:00 70:00", "GR42 00:00 00:FF", "GR54 08:00 08:00", "GR56 04:00 04:FB"}},
      },
      {
          {{"*"}, {"03h", "13h"}},
          {{"compaq-qv1024"}, {"31h GR41=01", "32h GR41=01", "34h GR41=05", "38h GR41=07 GR42=01"}},
          {{"compaq-qv1280"},
           {"31h GR41=01 GR42=80", "32h GR41=01 GR42=80", "34h GR41=05 GR42=80",
            "38h GR41=07 GR42=81", "3Ah GR41=09 GR42=91"}},
      });
}

// Every card of the catalogue belongs to a family surveyed here or in the other survey
// files; a new family adds its table and its line below.
TEST(RegisterSurvey, CoversTheWholeCatalogue) {
  std::set<std::string_view> surveyed;
  for (const std::span<const CardEntry> family :
       {VgaCards(), GenericVesaCards(), Cirrus54Cards(), Cirrus64Cards(), CirrusEarlyCards(),
        WesternDigitalCards(), ChipsTechnologiesCards(), CompaqCards(), AvanceLogicCards(),
        AheadCards(), PrimusCards(), RealTekCards(), TridentCards(), MxicCards(), NcrCards(),
        OakCards(), S3Cards(), IitCards()}) {
    for (const CardEntry& card : family) surveyed.insert(card.name);
  }
  // register_survey_third_vendors_test.cpp.
  for (const std::span<const CardEntry> family :
       {AtiCards(), GenoaCards(), TsengCards(), Video7Cards(), EverexCards(), UmcCards(),
        HmcCards(), WeitekCards(), XgaCards(), XbeCards()}) {
    for (const CardEntry& card : family) surveyed.insert(card.name);
  }
  for (const CardEntry& card : CardCatalogue()) EXPECT_TRUE(surveyed.count(card.name)) << card.name;
  EXPECT_EQ(surveyed.size(), CardCatalogue().size());
}

}  // namespace
}  // namespace vpc::testing
