// The interrupt controller: latched requests, in-service blocking until EOI, the mask,
// the register read select and re-initialisation.
#include <gtest/gtest.h>

#include "machine/timer/pic.h"

namespace vpc {
namespace {

TEST(PicTest, RequestIsDeliveredOnceAndBlocksItselfUntilEoi) {
  Pic pic;
  pic.raise(0);
  pic.raise(0);  // a second edge before service is the same request
  ASSERT_TRUE(pic.hasDeliverable());
  EXPECT_EQ(pic.acknowledge(), 0x08);
  EXPECT_FALSE(pic.hasDeliverable());
  pic.raise(0);
  EXPECT_FALSE(pic.hasDeliverable());  // IRQ0 is in service
  EXPECT_EQ(pic.acknowledge(), -1);
  pic.writePort(0x20, 0x20);  // non-specific EOI
  EXPECT_EQ(pic.inService(), 0);
  EXPECT_EQ(pic.acknowledge(), 0x08);
}

TEST(PicTest, LineInServiceBlocksLowerPrioritiesOnly) {
  Pic pic;
  pic.writePort(0x21, 0x00);  // unmask all
  pic.raise(1);
  EXPECT_EQ(pic.acknowledge(), 0x09);
  pic.raise(2);
  EXPECT_FALSE(pic.hasDeliverable());
  pic.raise(0);
  EXPECT_EQ(pic.acknowledge(), 0x08);  // higher priority than the line in service
  pic.writePort(0x20, 0x20);           // ends IRQ0, the highest in service
  EXPECT_EQ(pic.inService(), 0x02);
  pic.writePort(0x20, 0x61);  // specific EOI for IRQ1
  EXPECT_EQ(pic.acknowledge(), 0x0A);
}

TEST(PicTest, MaskedRequestsWaitInIrr) {
  Pic pic;
  pic.writePort(0x21, 0x01);
  EXPECT_EQ(pic.readPort(0x21), 0x01);
  pic.raise(0);
  EXPECT_FALSE(pic.hasDeliverable());
  EXPECT_EQ(pic.readPort(0x20), 0x01);  // IRR by default
  pic.writePort(0x21, 0x00);
  EXPECT_EQ(pic.acknowledge(), 0x08);
}

TEST(PicTest, Ocw3SelectsTheRegisterRead) {
  Pic pic;
  pic.raise(0);
  pic.acknowledge();
  pic.raise(0);
  pic.writePort(0x20, 0x0B);  // read ISR
  EXPECT_EQ(pic.readPort(0x20), 0x01);
  pic.writePort(0x20, 0x0A);  // read IRR
  EXPECT_EQ(pic.readPort(0x20), 0x01);
  pic.writePort(0x20, 0x20);
  pic.writePort(0x20, 0x0B);
  EXPECT_EQ(pic.readPort(0x20), 0x00);
}

TEST(PicTest, InitialisationSetsTheVectorBaseAndAutoEoi) {
  Pic pic;
  pic.writePort(0x20, 0x11);  // ICW1: cascade, ICW4 follows
  pic.writePort(0x21, 0x50);  // ICW2: vectors 50h-57h
  pic.writePort(0x21, 0x04);  // ICW3
  pic.writePort(0x21, 0x03);  // ICW4: 8086 mode, automatic EOI
  EXPECT_EQ(pic.mask(), 0x00);
  pic.raise(3);
  EXPECT_EQ(pic.acknowledge(), 0x53);
  EXPECT_EQ(pic.inService(), 0x00);
  pic.writePort(0x21, 0xFF);  // after initialisation the data port is the mask again
  EXPECT_EQ(pic.mask(), 0xFF);
}

}  // namespace
}  // namespace vpc
