// The ЛКК store, formal control and annulment run from the real forms: a
// decision typed with the keyboard, checked, stored and annulled.
#include <QDir>
#include <QFile>
#include <functional>

#include "common/ui/boxrows.h"
#include "lkk/forms/frmMainMenuLKK.h"
#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkk/forms/frmReshenieLKKNullEnd.h"
#include "lkk/store/lkkstore.h"
#include "storefixture.h"
#include "platform/core/clock.h"
#include "platform/core/cp1251.h"
#include "platform/core/xmldoc.h"
#include "platform/ui/textviewer.h"

namespace {

// Checks first that an unchanged typed decision has no errors and that the passed check enables
// saving. The stored record is then read back and compared element by element.
TEST_F(LKKStoreFormsTest, ATypedDecisionPassesItsCheckAndIsStoredAsTyped) {
  frmReshLKK& f = typeDecision();
  f.mnuReshCheck_Click();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"При формалния контрол на решение на ЛКК не са открити грешки."});
  EXPECT_TRUE(LKKCheckOK);
  EXPECT_TRUE(f.mnuReshSave->enabled());

  // The hidden command stores the decision as the forms hold it.
  f.empty_xml_Click();
  XmlDoc doc;
  const XmlNode rec = storedRecord(doc, 0);
  // The table below finds its values by position, so the number of elements is settled first; with
  // one more or one less the comparisons would say little.
  ASSERT_EQ(rec.childCount(), 40);
  // Each row gives the position of an element in the record and the position of a child in it; -1
  // means that the element itself holds the text. For example {4, 1} is the second child of the
  // fifth element. At position 32 the hour is expected without a leading zero, as 9:05:07.
  const struct {
    int position, child;
    const char* value;
  } leaves[] = {
      {0, -1, "1"},
      {1, -1, "0"},
      {2, -1, "12"},
      {3, 2, "2014"},
      {4, 0, "МБАЛ СВЕТА АННА - ВАРНА АД"},  // preset from the registration
      {4, 1, "0302211001"},
      {4, 3, "0"},
      {7, 2, "1000000001"},
      {7, 5, "1000000002"},
      {10, -1, "1"},
      {12, -1, "2"},
      {13, -1, "E20141234567"},
      {15, -1, "10"},
      {18, 2, "7501010010"},
      {18, 3, "0"},
      {20, 0, "J18.9"},
      {22, -1, "3"},
      {23, -1, "потвърждава частично"},
      {27, 0, "24"},
      {29, -1, "3"},
      {32, -1, "9:05:07"},
      {34, -1, "0302211001"},
      {37, -1, "0"},
  };
  for (const auto& l : leaves) {
    const XmlNode node = l.child < 0 ? rec.child(l.position) : rec.child(l.position).child(l.child);
    EXPECT_EQ(node.text(), QString::fromUtf8(l.value)) << l.position << "." << l.child;
  }
}

// Every case starts from the decision that passes its check and makes one change, so the whole
// report can be put down to that change. The texts are compared in full, which also fixes their
// order and shows when a message appears that does not belong there.
TEST_F(LKKStoreFormsTest, EachChangeOfTheTypedDecisionGivesItsMessage) {
  using F = frmReshLKK;
  // The dialog is looked up when a case runs, after typeDecision, and not while the table is being
  // built.
  auto dialog = [] { return &frmReshLKK2014Osiguren::instance(); };
  // One change can give several messages: a blank in the decision date also makes it differ from
  // the date of the sitting, and one УИН used twice is reported for both members. The altered
  // number of the sick leave gives the same message twice. With "9" the leave is one day shorter
  // than its dates, which go with the 10 days of the typed decision.
  const struct {
    const char* change;
    std::function<void(F&)> apply;
    QString messages;
  } cases[] = {
      {"no decision number", [](F& f) { f.txtReshNom->setText(" "); },
       "Не е попълнен номер от книгата за решения на ЛКК."},
      {"a blank in the decision date", [](F& f) { f.txtPer1[2]->setText(" "); },
       "\r\nНе е попълнена или некоректна дата от книгата за решения на ЛКК."
       "\r\nДата на заседание на ЛКК се различава от дата на решението."},
      {"a kind typed wrong", [](F& f) { f.cboVidLKK->setListIndex(-1), f.cboVidLKK->setText("общо"); }, "\r\nНе е направен избор за вид ЛКК."},
      {"specialised without a third member", [](F& f) { f.cboVidLKK->setListIndex(1); },
       "\r\nНе е попълнена фамилия на трети член на специализирана ЛКК."
       "\r\nНе е попълнена специалност на трети член на специализирана ЛКК."
       "\r\nНе е попълнен или некоректен УИН на трети член на специализирана ЛКК."},
      {"one УИН for two members", [](F& f) { SpreadOverRow(f.txtUIN1, "1000000001"); },
       "\r\nНе е попълнен или некоректен УИН на председател на ЛКК."
       "\r\nНе е попълнен или некоректен УИН на член на ЛКК-1."},
      {"Други without a name", [](F& f) { f.cboVidJalba->setListIndex(6), f.txtJalbaOt->setText(""); },
       "\r\nНе е попълнен жалбоподател."},
      {"no legal ground", [](F& f) { f.Combo2->setListIndex(-1); },
       "\r\nНе е попълнено или некоректно основание на жалбата."},
      {"letters inside the appealed number", [](F& f) { SpreadOverRow(f.txtKelv, "EA0191234B67"); },
       "\r\nНекоректен по структура, тип, дължина и/или съдържание уникален номер на болничен лист."
       "\r\nНекоректен по структура, тип, дължина и/или съдържание уникален номер на болничен лист."},
      {"leave days one short", [](F& f) { SpreadOverRow(f.txtSickDays, "9"); },
       "\r\nПродължителността не съответства на времето от началото до края на отпуска."},
      {"no identifier kind", [&](F&) { dialog()->chkEGN->setValue(0); },
       "\r\nНе е избран видът на личния идентификатор на осигурения."},
      {"an ЕГН with a wrong check digit", [&](F&) { SpreadOverRow(dialog()->txtEGN, "7501010011"); },
       "\r\nНе е попълнен или некоректен личен идентификатор на осигурения."},
      {"a three-character ICD code not in the list", [](F& f) { SpreadOverRow(f.txtDiagMKB, "A01"); },
       "\r\nНекоректен код по МКБ(4)."},
      {"no conclusion", [](F& f) { f.cboReshenie->setListIndex(-1), f.cboReshenie->setText(""); },
       "\r\nНе е избрано заключение на ЛКК."},
      {"one copy", [](F& f) { f.txtKopie->setText("1"); },
       "\r\nНе е попълнен или некоректен брой екземпляри, в които е издадено решението на ЛКК."},
  };
  for (const auto& c : cases) {
    frmReshLKK& f = typeDecision();
    c.apply(f);
    // The answer is queued before the click, because a message box opened by the check needs it
    // while the click is still running.
    MsgBoxSeam::answerNext(vbNo);
    f.mnuReshCheck_Click();
    EXPECT_FALSE(LKKCheckOK) << c.change;
    EXPECT_FALSE(f.mnuReshSave->enabled()) << c.change;
    // Both sides are turned into std::string so that a mismatch is printed by the test framework
    // as text.
    EXPECT_EQ(lastReport().toStdString(), c.messages.toStdString()) << c.change;
    // The form is left after each case, so the next typeDecision does not go on from the changed
    // one.
    f.mnuReshBack_Click();
  }
}

class LKKAnnulStoreTest : public LKKStoreFormsTest {
 protected:
  // Annuls a decision through the dialog of the main menu. The handler refers to the parameters by
  // reference, which holds because the dialog opens and closes within the click at the end, before
  // annul returns. The messages are cleared just before the buttons are clicked, so the caller
  // sees only those of this annulment.
  void annul(const QString& number, const QString& date) {
    frmMainMenuLKK::instance().Show();
    ModalSeam::onNextModal([&](Form& shown) {
      auto& a = static_cast<frmReshenieLKKNullEnd&>(shown);
      activate(a);
      focusOn(a.txtReshNom);
      type(number);
      focusOn(a.txtPer1[0]);
      type(date);
      focusOn(a.txtBolnicaNom[0]);
      type("0302211001");
      focusOn(a.txtReasonDel);
      type("Техническа грешка");
      MsgBoxSeam::clearShown();
      a.Command1_Click();
      a.Command2_Click();
    });
    frmMainMenuLKK::instance().Command1_Click();
  }
};

// Goes through the outcomes in order: an unknown number, the right number with a date one day off,
// the real decision, and the same decision again. The first two must not annul anything, otherwise
// the third would be refused.
TEST_F(LKKAnnulStoreTest, AStoredDecisionIsAnnulledOnce) {
  typeDecision().empty_xml_Click();
  frmReshLKK::instance().mnuReshBack_Click();

  annul("99", "07042014");
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Липсва издадено решение на ЛКК с номер 99."});
  annul("12", "08042014");
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Липсва издадено решение на ЛКК с номер 12."});

  annul("12", "07042014");
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Заличаване на Решението е записано!"});
  XmlDoc doc;
  // The annulment is a record of its own behind the decision, which is why index 1 is read. It
  // repeats the number and date, and its other leaves hold nothing of the decision.
  const XmlNode rec = storedRecord(doc, 1);
  EXPECT_EQ(rec.child(0).text(), "2");
  EXPECT_EQ(rec.child(1).text(), "1");
  EXPECT_EQ(rec.child(2).text(), "12");
  EXPECT_EQ(rec.child(3).text(), "07042014");
  EXPECT_EQ(rec.child(4).child(0).text(), "") << "nothing of the decision form";
  // Number, date, number of the institution and reason follow each other without separators: 12,
  // 07042014, 0302211001 and then the typed text. The adjacent literals are joined by the
  // compiler.
  EXPECT_EQ(rec.child(30).text(), "1207042014" "0302211001" "Техническа грешка");

  annul("12", "07042014");
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Решение на ЛКК с номер 12 е вече анулирано."});
  // The refused attempt adds nothing: the store still holds the decision and its one annulment.
  EXPECT_EQ(storedRecordCount(), 2);
}

TEST_F(LKKAnnulStoreTest, DecisionsOfOneNumberAndTwoDatesAreAnnulledEachOnItsOwn) {
  // The commission numbers its decisions anew each year: decision 15 twice.
  frmReshLKK& f = typeDecision();
  f.txtReshNom->setText("15");
  // The same open form is stored twice with only the date changed, so the two records differ in
  // their date and not in their number.
  for (const char* date : {"01022019", "01022020"}) {
    SpreadOverRow(f.txtPer1, date);
    f.empty_xml_Click();
  }
  f.mnuReshBack_Click();
  ASSERT_EQ(storedRecordCount(), 2);

  annul("15", "01022019");
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Заличаване на Решението е записано!"});
  // The annulment of the earlier decision is not the later one's.
  annul("15", "01022020");
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Заличаване на Решението е записано!"});
  // Two decisions and two annulments make four records. Index 3 is the last one and must carry the
  // date of the later decision.
  EXPECT_EQ(storedRecordCount(), 4);
  XmlDoc doc;
  EXPECT_EQ(storedRecord(doc, 3).child(30).text(), "1501022020" "0302211001" "Техническа грешка");

  // Once both are annulled, each date is refused on its own, and the count below shows that no
  // further record was written.
  for (const char* date : {"01022019", "01022020"}) {
    annul("15", date);
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Решение на ЛКК с номер 15 е вече анулирано."}) << date;
  }
  EXPECT_EQ(storedRecordCount(), 4);
}

TEST_F(LKKAnnulStoreTest, ADamagedStoreIsReportedAndKept) {
  // The elements are left open, so the file cannot be read as XML.
  writeFile(kStore, "<?xml version=\"1.0\"?><root><RowNumber>");
  annul("12", "07042014");
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].contains("повреден")) << MsgBoxSeam::texts()[0].toStdString();
  // The content must be the same to the last character: a store that cannot be read is not
  // replaced by a new one holding only the annulment.
  EXPECT_EQ(readFile(kStore), "<?xml version=\"1.0\"?><root><RowNumber>");
}

}  // namespace
