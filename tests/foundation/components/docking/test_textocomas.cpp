/*
 * Checks the comma-separated text format used by the docking layouts: quoting and splitting of
 * plain lists, then named values nested in one another, then reading them as booleans and numbers.
 */
#include <gtest/gtest.h>

#include "foundation/components/docking/UTextoComas.h"

using namespace vorda::dock;

TEST(TextoComas, QuotesWhatNeedsItAndReadsItBack) {
  // Blanks, tabs, commas and quotes force quoting, and inner quotes are doubled. The empty item is
  // written as nothing between two commas.
  const QStringList items = {"Left=10", "Name=a b", "Q=say \"hi\"", "C=x,y", "", "T=\ttab"};
  const QString texto = EscribirTextoComas(items);
  EXPECT_EQ(texto, R"(Left=10,"Name=a b","Q=say ""hi""","C=x,y",,"T=	tab")");
  EXPECT_EQ(LeerTextoComas(texto), items);
}

TEST(TextoComas, UnquotedItemEndsAtABlank) {
  // A blank ends an item as a comma does, and blanks around commas are skipped. A trailing comma
  // adds an empty item, yet an empty text gives no items.
  EXPECT_EQ(LeerTextoComas("a b,c"), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(LeerTextoComas("  a ,  b"), (QStringList{"a", "b"}));
  EXPECT_EQ(LeerTextoComas("a,"), (QStringList{"a", ""}));
  EXPECT_TRUE(LeerTextoComas("").isEmpty());
}

TEST(TextoComas, NestedTextsSurviveTwoLevels) {
  // Each level quotes the one inside it again, so reading must undo exactly one level per Leer.
  TextoComas interior;
  interior.Agregar("Left", 5);
  interior.Agregar("Caption", QStringLiteral("Llista d'errors"));
  TextoComas medio;
  medio.Agregar("FErrores", interior.Texto());
  TextoComas exterior;
  exterior.Agregar("FloatingDockForms", medio.Texto());
  exterior.Agregar("Version", "1");

  const TextoComas e = TextoComas::Leer(exterior.Texto());
  EXPECT_EQ(e.Valor("version"), "1");  // names compare without letter case
  const TextoComas m = TextoComas::Leer(e.Valor("FloatingDockForms"));
  const TextoComas i = TextoComas::Leer(m.Valor("FErrores"));
  EXPECT_EQ(i.Entero("Left", 0), 5);
  EXPECT_EQ(i.Valor("Caption"), QStringLiteral("Llista d'errors"));
}

TEST(TextoComas, BooleansAndNumbersTakeTheirRules) {
  const TextoComas t = TextoComas::Leer("A=FALSE,B=false,C=TRUE,D=,W=abc,H=-7");
  EXPECT_FALSE(t.Logico("A"));
  EXPECT_TRUE(t.Logico("B"));  // only exactly FALSE is false
  EXPECT_TRUE(t.Logico("C"));
  EXPECT_TRUE(t.Logico("D"));
  EXPECT_TRUE(t.Logico("Missing"));
  // The default covers text that is no number as well as a missing name.
  EXPECT_EQ(t.Entero("W", 200), 200);
  EXPECT_EQ(t.Entero("Missing", 200), 200);
  EXPECT_EQ(t.Entero("H", 200), -7);
}
