// The search by number tests the digits first: that test never turns away a
// number that NumberKey would find.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "sickleave/store/core/blrecord.h"

TEST(NumberKeyDigits, NeverTurnsAwayAMatch) {
  const QStringList numbers = {"",           "E20260000001", "е20260000001", "Е20260000001", "e2026 0000001",
                               "A123",       "а123",         "Б123",         "b123",         "Р7",
                               "p7",         "P7",           "E 1",          "E1 ",          "1",
                               "E١",         "ß12",          "SS12",         "E20260000010", "E2026000001"};
  for (const QString& stored : numbers) {
    for (const QString& looked : numbers) {
      const QString key = BLStore::NumberKey(looked);
      const bool match = BLStore::NumberKey(stored) == key;
      const bool digits = BLStore::SameDigits(stored.toUtf8(), key);
      SCOPED_TRACE((stored + " / " + looked).toStdString());
      if (match) {
        EXPECT_TRUE(digits);
      }
      // Digits differ only where some digit differs.
      if (!digits) {
        EXPECT_NE(QString(stored).remove(QRegularExpression("[^0-9]")), QString(key).remove(QRegularExpression("[^0-9]")));
      }
    }
  }
}
