// The decision at the portal from the real forms: "Проверка в ЗКФ" and the
// submission dialog behind "Запис", with a browser whose pages the test sets.
#include <QMap>

#include "lkk/store/core/lkkanswer.h"
#include "lkk/store/core/lkkrequest.h"
#include "lkk/store/frmSaveZKFLKK.h"
#include "lkk/store/lkkformread.h"
#include "portal/core/answerpage.h"
#include "portal/core/request.h"
#include "storefixture.h"

namespace {

const QString kPassed = "При формалния контрол на решение на ЛКК не са открити грешки.";
const QString kPortal = "https://portal.zkf.bg/InsideAppForParamServiceLKK/";
const QString kNotConfirmed =
    "Решението не е потвърдено от портала на ЗКФ. То е записано в локалната БД и ще бъде включено в следващия "
    "експорт.";

class LKKPortalFormsTest : public LKKStoreFormsTest {
 protected:
  // Sets what the browser shows: first the whole page as one text, then each piece on its own, so
  // {"a", "b"} becomes {"a b", "a", "b"}. An empty list gives a single empty text. The same
  // strings serve as the HTML.
  static void page(const QStringList& texts) {
    FakeBrowser::texts = QStringList{texts.join(' ')} + texts;
    FakeBrowser::htmls = FakeBrowser::texts;
  }
  // "Запис" after a passed check; act runs in the modal dialog, which is then
  // closed with "Отказ" when still open.
  void save(frmReshLKK& f, const std::function<void(frmSaveZKFLKK&)>& act) {
    ModalSeam::onNextModal([&](Form& shown) {
      act(static_cast<frmSaveZKFLKK&>(shown));
      // act may already have closed the dialog. isLoaded is asked first, so that instance() is not
      // called for a dialog that is gone.
      if (frmSaveZKFLKK::isLoaded() && frmSaveZKFLKK::instance().visibleFlag())
        frmSaveZKFLKK::instance().Command1_Click();
    });
    f.mnuReshCheck_Click();
    // Saving is possible only after a passed check. Inside this helper a failed assertion ends
    // save alone; the test that called it goes on.
    ASSERT_TRUE(f.mnuReshSave->enabled());
    // Drops the message of the passed check, so that the tests see only those of the saving.
    MsgBoxSeam::clearShown();
    f.mnuReshSave_Click();
  }
  QString exportedMark(int record) {
    XmlDoc doc;
    // This element tells whether the decision still waits for the export: it is "0" after storing
    // for later or an unconfirmed submission and "2" after a confirmed one.
    return storedRecord(doc, record).child(37).text();
  }
};

TEST_F(LKKPortalFormsTest, CheckInZKFSendsTheDecisionAndTakesTheAnswer) {
  const QString refusal = "Грешки при формалния контрол, описание: ЕГН не съвпада " + kLKKRefusalMarker;
  // Whether the check passed and whether there is a report are separate matters: discrepancies are
  // reported although the decision passes. The marker that makes an answer a refusal is recognised
  // in capitals too and does not appear in the report. Without an answer, or with the certificate
  // turned away, the decision does not pass.
  const struct {
    const char* name;
    QStringList texts;
    bool arrives;
    bool passed;
    QString report;  // "" when no report file
  } cases[] = {
      {"nothing to say", {"Проверката премина."}, true, true, ""},
      {"discrepancies", {"ЕГН, описание: не съвпада"}, true, true,
       "\r\nОткрити са следните несъответствия: ЕГН не съвпада"},
      {"refused", {refusal}, true, false, "\r\nГрешки при формалния контрол: ЕГН не съвпада "},
      {"refused in capitals", {refusal.toUpper()}, true, false, "\r\nГрешки при формалния контрол: ЕГН НЕ СЪВПАДА "},
      // The portal turned the certificate away: nothing was checked.
      {"no certificate", {"403 - Forbidden."}, true, false,
       "\r\n1Липсва сертификат! " + PortalTexts::kNotChecked},
      {"no answer in time", {}, false, false,
       "\r\n1" + PortalTexts::kNoAnswer + " " + PortalTexts::kNotChecked},
  };
  // One typed decision serves all cases, so the visited pages and the messages are cleared in each
  // round.
  frmReshLKK& f = typeDecision();
  for (const auto& c : cases) {
    page(c.texts);
    FakeBrowser::arrives = c.arrives;
    FakeBrowser::navigated.clear();
    // While the code waits, the test clock moves on by 500 at a time, so the case without an
    // answer reaches its time limit without real waiting.
    WaitSeam::whileWaiting = [] { Clock::advance(500); };
    MsgBoxSeam::clearShown();
    MsgBoxSeam::answerNext(vbNo);
    // The expected query is built before the click, because the waiting moves the clock and a
    // query built afterwards could carry another time.
    const QString sent = ParamQueryLKK(ReadLKKForms(), LKKRequestKind::Check, Clock::now());
    f.mnuCheckZKFLKK_Click();
    EXPECT_EQ(LKKCheckOK, c.passed) << c.name;
    EXPECT_EQ(f.mnuReshSave->enabled(), c.passed) << c.name;
    // value(0) gives an empty string when there was no message, so the comparison also works for
    // an empty list.
    EXPECT_EQ(MsgBoxSeam::texts().value(0) == kPassed, c.passed) << c.name;
    if (c.report.isEmpty())
      EXPECT_EQ(lastReport(), "(no report)") << c.name;
    else
      EXPECT_EQ(lastReport().toStdString(), c.report.toStdString()) << c.name;
    // The check page got the decision in the forms.
    ASSERT_EQ(FakeBrowser::navigated.size(), 1) << c.name;
    const QString check = kPortal + "WebForm2.aspx";
    ASSERT_TRUE(FakeBrowser::navigated[0].startsWith(check + "?1=0&2=~1~2&3=~0~7&")) << c.name;
    // Cutting off the address leaves the query, which must equal the one built from the forms
    // character for character.
    EXPECT_EQ(FakeBrowser::navigated[0].mid(check.size()), sent) << c.name;
  }
}

TEST_F(LKKPortalFormsTest, StoredForLater) {
  frmReshLKK& f = typeDecision();
  save(f, [](frmSaveZKFLKK& d) {
    EXPECT_EQ(d.Caption(), "Онлайн въвеждане на решение на ЛКК - 2.0");
    EXPECT_FALSE(d.cmdGoOn->enabled());
    EXPECT_EQ(d.Frame1->height(), 1455);
    // Choosing this option is enough to store the decision; no further button is clicked, and the
    // button to go on is still disabled.
    d.optSaveBLLate->setValue(true);
  });
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Решението е записано успешно!"});
  // LKKSaved tells the outcomes apart: 1 for stored locally, 2 for confirmed by the portal, and 0
  // when it was not confirmed, not written or cancelled.
  EXPECT_EQ(LKKSaved, 1);
  EXPECT_FALSE(frmSaveZKFLKK::isLoaded());
  EXPECT_EQ(f.row_num_print, 1);
  EXPECT_EQ(exportedMark(0), "0");
  EXPECT_TRUE(f.mnuPrint->enabled());
  EXPECT_TRUE(f.mnuPrint->visible());
  // A stored decision can be printed but no longer checked or saved from this form.
  EXPECT_FALSE(f.mnuReshCheck->enabled());
  EXPECT_FALSE(f.mnuReshSave->enabled());
  EXPECT_TRUE(FakeBrowser::navigated.isEmpty());
}

TEST_F(LKKPortalFormsTest, SubmittedAndConfirmed) {
  frmReshLKK& f = typeDecision();
  const QString sentence = LKKConfirmationSentence(ReadLKKForms());
  // The last letter of "отпечатанo" is a Latin o. Typed with a Cyrillic one the sentence no longer
  // counts as a confirmation, which a case of the next test relies on.
  ASSERT_EQ(sentence, "Решение на ЛКК с номер 12 от дата 07-04-2014 г. е записано в системата на ЗКФ и може да "
                      "бъде отпечатанo!");
  // The sentence is put into tags and capitals, and must be recognised all the same.
  page({"<p>" + sentence.toUpper() + "</p>"});
  save(f, [](frmSaveZKFLKK& d) {
    // Choosing the option already submits the decision, so the checks that follow in this handler
    // see the dialog after the answer.
    d.optSaveBLZKF->setValue(true);
    EXPECT_TRUE(d.cmdGoOn->enabled());
    EXPECT_FALSE(d.Label1->visible());
    EXPECT_FALSE(d.optSaveBLLate->enabled());
    EXPECT_EQ(d.Frame1->height(), 2655);
  });
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << MsgBoxSeam::texts().join('|').toStdString();
  EXPECT_EQ(LKKSaved, 2);
  EXPECT_TRUE(OnlineSentLKK);
  EXPECT_EQ(exportedMark(0), "2");
  // The decision form stays locked.
  EXPECT_FALSE(f.mnuReshCheck->enabled());
  ASSERT_EQ(FakeBrowser::navigated.size(), 1);
  const QString submit = kPortal + "webform1.aspx";
  ASSERT_TRUE(FakeBrowser::navigated[0].startsWith(submit + "?1=0&2=~1~2&3=07&4=04&5=2014&"));
  // Both queries are compared after decoding, so the way characters are escaped makes no
  // difference. The expected one is built for 07.04.2014, 9:05:07.
  EXPECT_EQ(DecodeRequestQuery(FakeBrowser::navigated[0].mid(submit.size())),
            DecodeRequestQuery(ParamQueryLKK(ReadLKKForms(), LKKRequestKind::Submission,
                                             QDateTime(QDate(2014, 4, 7), QTime(9, 5, 7)))));
}

TEST_F(LKKPortalFormsTest, NotConfirmedWaitsForTheExportAndUnlocksTheForm) {
  const struct {
    const char* name;
    QStringList texts;
    bool arrives;
    QString message;
  } cases[] = {
      {"another page", {"Временна грешка."}, true, kNotConfirmed},
      {"a sentence with a Cyrillic о", {"Решение на ЛКК с номер 12 от дата 07-04-2014 г. е записано в системата "
                                        "на ЗКФ и може да бъде отпечатано!"},
       true, kNotConfirmed},
      {"forbidden", {"403 - Forbidden."}, true, kNotConfirmed},
      {"no answer", {}, false, PortalTexts::kNoAnswer + "\r\n" + kNotConfirmed},
  };
  // The store is kept through the loop and each case adds one record, so the counter points to the
  // record of the current case.
  int record = 0;
  for (const auto& c : cases) {
    frmReshLKK& f = typeDecision();
    page(c.texts);
    FakeBrowser::arrives = c.arrives;
    WaitSeam::whileWaiting = [] { Clock::advance(500); };
    save(f, [](frmSaveZKFLKK& d) {
      d.optSaveBLZKF->setValue(true);
      EXPECT_FALSE(d.cmdGoOn->enabled());
      EXPECT_TRUE(d.cmdGoOn->visible());
    });
    // When no answer came, that is said first, on its own line, followed by the same text as in
    // the other cases.
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList{c.message}) << c.name;
    EXPECT_EQ(LKKSaved, 0) << c.name;
    EXPECT_FALSE(OnlineSentLKK) << c.name;
    EXPECT_EQ(exportedMark(record++), "0") << c.name << ": it goes into the next export";
    // The form is unlocked again, unlike after a confirmed submission, so the user can check and
    // save once more.
    EXPECT_TRUE(f.mnuReshCheck->enabled()) << c.name;
    f.mnuReshBack_Click();
  }
}

// The local store is written before the portal is asked: when that fails, no page is opened and
// the form is unlocked.
TEST_F(LKKPortalFormsTest, AStoreThatCannotBeWrittenUnlocksTheForm) {
  writeFile(kStore, "<?xml version=\"1.0\"?><root><RowNumber>");
  frmReshLKK& f = typeDecision();
  save(f, [](frmSaveZKFLKK& d) { d.optSaveBLZKF->setValue(true); });
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Възникна грешка при попълване на локалната БД!"});
  EXPECT_FALSE(OnlineSentLKK);
  EXPECT_TRUE(FakeBrowser::navigated.isEmpty());
  EXPECT_TRUE(f.mnuReshCheck->enabled());

  // Stored for later: the writer's own message, and the dialog is only hidden.
  MsgBoxSeam::clearShown();
  // The second attempt starts from the same form, which works only because the first failure has
  // left the check enabled.
  save(f, [](frmSaveZKFLKK& d) { d.optSaveBLLate->setValue(true); });
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith("Грешка при запис на реш. на ЛКК: "));
  EXPECT_EQ(LKKSaved, 0);
  EXPECT_EQ(readFile(kStore), "<?xml version=\"1.0\"?><root><RowNumber>");
}

TEST_F(LKKPortalFormsTest, CancelStoresNothing) {
  frmReshLKK& f = typeDecision();
  // The handler does nothing, so the helper finds the dialog still open and cancels it.
  save(f, [](frmSaveZKFLKK&) {});
  EXPECT_EQ(LKKSaved, 0);
  // No store file exists before the test, so its absence shows that cancelling has not written
  // even an empty one.
  EXPECT_FALSE(QFile::exists(appPath() + "/" + kStore));
  EXPECT_TRUE(f.mnuReshCheck->enabled());
}

}  // namespace
