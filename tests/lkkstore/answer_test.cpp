// The portal's answer pages of an ЛКК decision, as lists of element texts.
#include <gtest/gtest.h>

#include "lkk/store/core/lkkanswer.h"
#include "samples.h"

namespace {

const QString kSentence = "Решението на ЛКК не може да бъде записано!";

TEST(LKKAnswerPage, PreCheckTable) {
  struct Case {
    const char* name;
    QStringList elements;  // element 0 is the whole document and is never read
    QString text;
    bool failed;
  };
  const QString m = kLKKRefusalMarker;
  // A refusal carries the words that fail the formal control; the portal's
  // description follows them as written, from the blank after "описание:".
  const QString refused = "Грешки при формалния контрол:";
  const QString notChecked = " Грешки при формалния контрол в ЗКФ не са проверени.";
  const Case cases[] = {
      {"empty page", {}, "", false},
      {"nothing to say", {"<html>", "Данните са коректни."}, "", false},
      {"marker only: the page without it", {"", "Отказ " + m + " край"}, refused + " Отказ  край", true},
      {"marker with a description",
       {"", "Грешки при формалния контрол, описание: Липсва ЕГН " + m},
       refused + " Липсва ЕГН ",
       true},
      {"description written in capitals", {"", "ОПИСАНИЕ: Липсва ЕГН" + m}, refused + " Липсва ЕГН", true},
      {"marker without its asterisks", {"", "Отказ: " + kSentence}, refused + " Отказ: " + kSentence, true},
      {"marker in other letter case", {"", m.toUpper()}, refused + " " + m.toUpper(), true},
      {"outermost element first", {"document", "Таблица описание: X " + m, "описание: X " + m}, refused + " X ", true},
      {"discrepancies",
       {"", "ЕГН, описание: не съвпада", "Пол, описание: не съвпада"},
       "Открити са следните несъответствия: Пол не съвпада",
       false},
      {"описание: without a comma before it",
       {"", "ЕГН описание: не съвпада"},
       "Открити са следните несъответствия: ЕГН описание: не съвпада",
       false},
      // The portal turned the certificate away: nothing was checked, which fails the control.
      {"forbidden", {"", "403 - Forbidden."}, "1Липсва сертификат!" + notChecked, true},
      {"forbidden after discrepancies",
       {"", "ЕГН, описание: не съвпада", "forbidden.", "Пол, описание: друго"},
       "1Липсва сертификат!Открити са следните несъответствия: ЕГН не съвпада" + notChecked,
       true},
      {"only the first element holds it", {m}, "", false},
  };
  for (const Case& c : cases) {
    const LKKPortalAnswer a = LKKCheckAnswer(c.elements);
    EXPECT_EQ(a.text.toStdString(), c.text.toStdString()) << c.name;
    EXPECT_EQ(a.failed, c.failed) << c.name;
    EXPECT_EQ(PortalFoundErrors(a.text), c.failed) << c.name;
  }
}

TEST(LKKAnswerPage, NoPageIsNoAnswerAndFailsTheControl) {
  const LKKPortalAnswer a = LKKNotChecked("Няма отговор от портала на ЗКФ!");
  EXPECT_TRUE(a.failed);
  EXPECT_EQ(a.text, "1Няма отговор от портала на ЗКФ! Грешки при формалния контрол в ЗКФ не са проверени.");
  EXPECT_TRUE(PortalFoundErrors(a.text));
}

TEST(LKKAnswerPage, ConfirmationSentence) {
  LKKFormValues f = sampleForm();
  f.txtReshNom = "15 ";
  f.txtPer1 = boxRow("03042014");
  const QString sentence = LKKConfirmationSentence(f);
  EXPECT_EQ(sentence, QString("Решение на ЛКК с номер 15  от дата 03-04-2014 г. е записано в системата на ЗКФ "
                              "и може да бъде отпечатан") +
                          QChar(u'o') + "!");
  EXPECT_TRUE(CheckSaveZKFLKK({"", "<p>" + sentence.toUpper() + "</p>"}, sentence));
  // The Cyrillic о at the end is another sentence.
  QString cyrillic = sentence;
  cyrillic[cyrillic.size() - 2] = QChar(u'о');
  EXPECT_FALSE(CheckSaveZKFLKK({"", cyrillic}, sentence));
  EXPECT_FALSE(CheckSaveZKFLKK({sentence}, sentence));  // the first element is not read
}

}  // namespace
