// A sick leave's road through the windows with real keys: typed in the entry
// form with its insured person, stored, found again from the correction form
// and annulled from the annulment form; the person store fills the dialog.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <map>

#include "common/core/shared.h"
#include "platform/core/cp1251.h"
#include "platform/core/msgbox.h"
#include "platform/ui/form.h"
#include "platform/ui/printing.h"
#include "portal/frmSaveZKF.h"
#include "registration/menuhooks.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blroutines.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBLNullEnd.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/menuinstall.h"
#include "sickleave/store/blstore.h"
#include "storefixture.h"

namespace {

// Values travel from the forms into XML files and back: SaveBLToDB and SaveOsigurenDB read the
// open forms and write a record, which the tests then check in the store or load into fresh forms.
// The forms are shared instances reached through instance(), so they are unloaded between stages;
// what a later stage shows then has to come from disk. A modal dialog holds up the call that opens
// it, so its handler is queued with ModalSeam::onNextModal beforehand. Shown messages pile up in
// MsgBoxSeam until cleared, and the store routines answer with a text whose first character is 0
// for success and 1 for failure.
const QString kEGN = QStringLiteral("8505104567");  // a valid ЕГН of 1985-05-10

class StoreFlowTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    InstallSickLeaveMenuHooks();
  }
  // The window of the form becomes the active one, as a click on it makes it.
  static void activate(Form& f) {
    // A form inside the main window's MDI area is no top-level window, so the area has to make it
    // active; a form with a window of its own is activated directly.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f.outerWindow())) {
      sub->mdiArea()->setActiveSubWindow(sub);
    } else {
      f.activateWindow();
      QApplication::setActiveWindow(f.window());
    }
    // Activation and the focus changes it brings arrive as events. They are handled here, before
    // the next key looks up the focused widget.
    QApplication::processEvents();
  }
  // Space works a focused button, check box or option button in Qt, so press() can serve all three
  // kinds of control without a mouse.
  static void space() { key(Qt::Key_Space, QStringLiteral(" ")); }
  static void press(QWidget* w) {
    focusOn(w);
    space();
  }
  // Focus is set once, on the first box. The later characters go wherever the form has moved the
  // focus by then, so a row of one-character boxes fills itself: 100326 typed into txtStartSick[0]
  // ends up as 1|0|0|3|2|6.
  static void typeInto(QWidget* w, const QString& text) {
    focusOn(w);
    type(text);
  }

  // The sick leave as a doctor types it, with the insured person's dialog.
  void typeSickLeave(frmTarvelist2014& f) {
    typeInto(f.txtEGN[0], kEGN);
    press(f.chkEGN);
    press(f.chkM);
    press(f.option1);
    // Dates are typed as day, month and two-digit year, one digit to a box: the leave runs from
    // 10.03.26 to 16.03.26.
    typeInto(f.txtStartSick[0], QStringLiteral("100326"));
    typeInto(f.txtStartWork1[0], QStringLiteral("160326"));
    typeInto(f.txtDiagMKB[0], QStringLiteral("J00"));
    typeInto(f.txtDiagMKBtxt, QStringLiteral("Хрема"));
    typeInto(f.txtSickReason[0], QStringLiteral("01"));
    press(f.chkSickMode[3]);
    typeInto(f.txtSickModeDaysD[0], QStringLiteral("7"));
    // The handler has to be queued before Command1 is pressed below, because that press opens the
    // dialog and does not come back until the dialog is done with. The lambda captures nothing; it
    // reaches the dialog through its argument and types with the static helpers.
    ModalSeam::onNextModal([](Form& dlg) {
      auto& d = static_cast<frmBList2014Osiguren&>(dlg);
      typeInto(d.txtEGNIme1, QStringLiteral("Петър"));
      typeInto(d.txtEGNIme2, QStringLiteral("Иванов"));
      typeInto(d.txtEGNIme3, QStringLiteral("Петров"));
      typeInto(d.txtEGNNasMiasto, QStringLiteral("Варна"));
      typeInto(d.txtFirmName, QStringLiteral("Завод"));
      typeInto(d.txtProf, QStringLiteral("шлосер"));
      press(d.cmdOK);
    });
    press(f.Command1);
  }
};

// One store file is carried through all the stages, so each stage relies on the records of the one
// before. The saves are asserted, not merely expected, because the look-ups further down mean
// nothing without them.
TEST_F(StoreFlowTest, ATypedSickLeaveIsStoredFoundForCorrectionAndAnnulled) {
  // Issue: typed, then stored as the submission dialog stores it.
  frmTarvelist2014& f = open(QStringLiteral("E20260000123"));
  typeSickLeave(f);
  // An empty list shows that typing opened no modal dialog besides the one that had a handler
  // waiting.
  EXPECT_TRUE(ModalSeam::unhandled().isEmpty());
  // typeSickLeave types nothing into txtSickDays, so the form has worked the number out itself: 10
  // to 16 March, both days counted, makes 7.
  EXPECT_EQ(f.txtSickDays.joined(), QStringLiteral("7")) << "the period was typed";
  int number = 0;
  ASSERT_EQ(SaveBLToDB(BLMode, number), QStringLiteral("0"));
  // The person goes into a store of its own. Without this save the insured-person button of the
  // correction stage would have no firm to bring back.
  ASSERT_EQ(SaveOsigurenDB(), QStringLiteral("0"));
  EXPECT_EQ(leaf(0, {1}), QStringLiteral("E20260000123"));
  // The list is a path of zero-based child positions inside the record, so {8, 0, 0} goes down
  // three levels to the first name.
  EXPECT_EQ(leaf(0, {8, 0, 0}), QStringLiteral("Петър"));
  // The ticked box has index 3 and is stored as 4: the store counts the modes from one, the
  // control array from zero.
  EXPECT_EQ(leaf(0, {16}), QStringLiteral("4"));
  EXPECT_EQ(leaf(0, {14, 0}), QStringLiteral("J00"));
  Forms::unloadAll();

  // Correction: the main menu's button opens the correction form above a new entry form.
  BLMode = 2;
  // BLMode is set before the form is opened, in the same order for the corrections and the
  // annulment below.
  MenuHooks::openCorrection(QStringLiteral("E20260000124"), 1);
  frmBLNull& corr = frmBLNull::instance();
  frmTarvelist2014& entry = frmTarvelist2014::instance();
  // Messages from opening the forms are dropped here, so the empty list expected after the search
  // speaks for the search alone.
  MsgBoxSeam::clearShown();
  typeInto(corr.txtKelv[0], QStringLiteral("E20260000123"));
  press(corr.Command1);  // the institution of the registration
  press(corr.chkEGN);
  typeInto(corr.txtEGN[0], kEGN);
  key(Qt::Key_Tab);  // leaving the last identifier box searches
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList());
  // The age is counted in whole years on the test clock's day, 16 March 2026: 2026 less 1985 is
  // 41, but the birthday on 10 May is still to come, so 40.
  EXPECT_EQ(entry.lblImena->Caption(), QStringLiteral("Имена: Петър Иванов Петров; Възраст: 40"));
  EXPECT_EQ(row(entry.txtStartSick), QStringLiteral("1|0|0|3|2|6"));
  EXPECT_EQ(entry.chkSickMode[3]->Value(), 1);
  EXPECT_EQ(entry.txtKelv.joined(), QStringLiteral("E20260000124")) << "the new number stays";
  // The look-up leaves the number of the found record in the form. The sick leave was the first
  // one saved, so that is 1.
  EXPECT_EQ(entry.row_num_print, 1);
  EXPECT_TRUE(entry.isEnabled());

  // The insured-person button brings the person back from the person store.
  QString firm;
  // firm is captured by reference and filled while the dialog is open. That is sound because the
  // handler runs inside the press of Command1 below, while firm is still in scope. The text is
  // copied there, before the dialog is hidden.
  ModalSeam::onNextModal([&firm](Form& dlg) {
    firm = static_cast<frmBList2014Osiguren&>(dlg).txtFirmName->Text();
    dlg.Hide();
  });
  activate(entry);  // the user clicks into the entry form below
  press(entry.Command1);
  EXPECT_EQ(firm, QStringLiteral("Завод")) << MsgBoxSeam::texts().join("|").toStdString();
  Forms::unloadAll();

  // Annulment: the modal annulment form, "Запис".
  BLMode = 3;
  // openAnnulment shows its form modally, so the whole annulment is typed from this handler, and
  // the Hide at its end lets the call return.
  ModalSeam::onNextModal([](Form& dlg) {
    auto& a = static_cast<frmBLNullEnd&>(dlg);
    typeInto(a.txtKelv[0], QStringLiteral("E20260000123"));
    typeInto(a.txtBolnicaNom[0], QStringLiteral("2201111001"));
    typeInto(a.txtEGN[0], kEGN);
    press(a.chkEGN);
    typeInto(a.txtReasonDel, QStringLiteral("грешка"));
    // Cleared just before the saving press, so that the one message expected afterwards is the
    // answer to the save and not to the typing.
    MsgBoxSeam::clearShown();
    press(a.Command1);
    dlg.Hide();
  });
  MenuHooks::openAnnulment();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Болничният лист е записан!")});
  // An annulment is appended as a second record that names the annulled number in its child 27;
  // the first record stays in the store.
  ASSERT_EQ(recordCount(), 2);
  EXPECT_EQ(leaf(1, {2}), QStringLiteral("1"));
  EXPECT_EQ(leaf(1, {27, 0}), QStringLiteral("E20260000123"));
  EXPECT_EQ(leaf(1, {27, 3}), QStringLiteral("2"));
  Forms::unloadAll();

  // The annulled sick leave can no longer be corrected.
  BLMode = 2;
  MenuHooks::openCorrection(QStringLiteral("E20260000124"), 1);
  MsgBoxSeam::clearShown();
  // The number alone brings up the refusal: no institution, identifier or button follows it, so
  // the check runs while the number is being typed.
  typeInto(frmBLNull::instance().txtKelv[0], QStringLiteral("E20260000123"));
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("БЛ с номер E20260000123 е вече анулиран.")});
}

// Everything of the sick-leave forms that the store writer and the print read:
// each control's value or caption, by form, name and index.
QStringList FormsState() {
  // The snapshot is an ordered list of texts, so two of them can be compared whole and a failure
  // names the control that changed. A form that is not loaded adds no lines, which means a form
  // loaded between two snapshots shows up as a difference too.
  QStringList state;
  for (const char* name : {"frmTarvelist2014", "frmBList2014Osiguren", "frmNotes", "frmBLNull"}) {
    const Form* form = Forms::find(QString::fromLatin1(name));
    if (!form) continue;
    for (Control* c : form->Controls()) {
      // valueText is the starting point; for labels the caption replaces it, and for check boxes
      // and option buttons the numeric value does.
      QString value = c->valueText();
      if (auto* l = dynamic_cast<Label*>(c)) value = l->Caption();
      if (auto* b = dynamic_cast<CheckBox*>(c)) value = QString::number(b->Value());
      if (auto* o = dynamic_cast<OptionButton*>(c)) value = QString::number(o->Value());
      // The value is filled in last because a control's text may itself contain a percent sign and
      // a digit, which a later arg() would take for a place to fill.
      state << QStringLiteral("%1.%2(%3)=%4").arg(QLatin1String(name), c->name()).arg(c->index()).arg(value);
    }
  }
  // These four numbers are members of the entry form and not controls, so the loop above does not
  // see them.
  const frmTarvelist2014& e = frmTarvelist2014::instance();
  state << QStringLiteral("row_num_print=%1 YovraNum=%2 DiapNum=%3 max_note=%4")
               .arg(e.row_num_print)
               .arg(e.YovraNum)
               .arg(e.DiapNum)
               .arg(e.max_note);
  return state;
}

TEST_F(StoreFlowTest, ASubmissionRefusedForAStoredNumberLeavesTheFormAndItsPrintout) {
  // The number is stored already, for another person.
  fillSickLeave(QStringLiteral("E20260000123"));
  int stored = 0;
  ASSERT_EQ(SaveBLToDB(1, stored), QStringLiteral("0"));
  // Unloading clears away the first person's forms, so that the form opened next holds just what
  // is typed into it.
  Forms::unloadAll();
  // The menu command reaches the submission dialog through this hook. Shown modally, the dialog is
  // driven by the handler queued in the loop below.
  BLHooks::ShowSaveZKF = [] { frmSaveZKF::instance().Show(vbModal); };

  // The doctor types a sick leave of the same number for Петър Петров.
  frmTarvelist2014& f = open(QStringLiteral("E20260000123"));
  typeSickLeave(f);
  // The store holds a single record, numbered 1, so 4 cannot come from it. If the refused
  // submission loaded the stored sick leave, this number would give it away.
  f.row_num_print = 4;  // a record in hand, as after an earlier look-up
  ASSERT_EQ(f.lblImena->Caption(), QStringLiteral("Имена: Петър Иванов Петров; Възраст: 40"));
  ASSERT_TRUE(PrintFormBL());
  const QImage printedBefore = PrintSeam::lastPicture();
  // Taken after the first printing, so whatever printing itself may change in the forms is already
  // part of the state compared against.
  const QStringList before = FormsState();

  // "Издаване", both choices: the dialog refuses the number.
  for (bool online : {false, true}) {
    MsgBoxSeam::clearShown();
    // The form's own check is not run here, so the command is enabled by hand; Qt ignores the
    // trigger of a disabled action.
    f.mnuGo->setEnabled(true);
    ModalSeam::onNextModal([online](Form& shown) {
      auto& d = static_cast<frmSaveZKF&>(shown);
      (online ? d.optSaveBLZKF : d.optSaveBLLate)->setValue(true);
      d.Command1_Click();
    });
    f.mnuGo->trigger();
    EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Болничен лист с номер E20260000123 вече е издаден.")});
    // Not a trace of the stored person: the form is as it was typed.
    EXPECT_EQ(f.lblImena->Caption(), QStringLiteral("Имена: Петър Иванов Петров; Възраст: 40")) << online;
    EXPECT_EQ(FormsState(), before) << online;
    ASSERT_TRUE(PrintFormBL());
    EXPECT_EQ(PrintSeam::lastPicture(), printedBefore) << online;
  }
  // Still the one record from the start: neither choice wrote a second one under the same number.
  EXPECT_EQ(recordCount(), 1);
}

TEST_F(StoreFlowTest, TheEntryFormsPrintCountsAPrintingOfTheRecordInHand) {
  frmTarvelist2014& f = fillSickLeave();
  int number = 0;
  ASSERT_EQ(SaveBLToDB(1, number), QStringLiteral("0"));
  // The print command marks the record whose number the form holds. It is set here from the number
  // the save gave out, since the test goes through no look-up.
  f.row_num_print = number;
  f.mnuPrint->setVisible(true);
  f.mnuPrint->setEnabled(true);
  f.mnuPrint->trigger();
  EXPECT_EQ(leaf(0, {37}), QStringLiteral("1"));
  EXPECT_EQ(leaf(0, {38}), QStringLiteral("2026-03-16"));
}

// ---------------------------------------------------------------- the person store

class PersonStoreTest : public StoreTest {
 protected:
  static frmBList2014Osiguren& dlg() { return frmBList2014Osiguren::instance(); }
  // A store that is missing or cannot be read gives -1, so it is not mistaken for a store with no
  // people in it.
  int persons() const {
    XmlDoc doc;
    return doc.load(appPath() + "/" + kPersons) == XmlDoc::Load::Ok ? doc.root().childCount() : -1;
  }
  // Fields are zero-based positions in the Insured element: 0 is EGN, 1 FlagEGN, 2 FirstName, 5
  // Sex, 13 Profession and 14 Position.
  QString person(int i, int field) const {
    XmlDoc doc;
    doc.load(appPath() + "/" + kPersons);
    return doc.root().child(i).child(field).text();
  }
};

TEST_F(PersonStoreTest, ANewPersonThenAnUpdateOfTheSamePerson) {
  frmTarvelist2014& f = fillSickLeave();
  ASSERT_EQ(SaveOsigurenDB(), QStringLiteral("0"));
  ASSERT_EQ(persons(), 1);
  XmlDoc doc;
  doc.load(appPath() + "/" + kPersons);
  // The whole record is compared as text, which also fixes the order of the elements and the
  // escaping: the ampersand and the angle brackets typed into the form must come out as entities.
  EXPECT_EQ(doc.root().child(0).xml(),
            QStringLiteral("<Insured><EGN>8005201234</EGN><FlagEGN>0</FlagEGN><FirstName>Мария</FirstName><SurName>"
                           "Петрова</SurName><FamilyName>Иванова</FamilyName><Sex>1</Sex><PatientsAddressObl>Варна"
                           "</PatientsAddressObl><PatientsAddressCity>Варна</PatientsAddressCity><PatientsAddress>ул. "
                           "„Шипка“ 5 &lt;вх. А&gt;</PatientsAddress><InsurerName>„Завод“ ООД &amp; Со</InsurerName>"
                           "<InsurerAddressObl>Бургас</InsurerAddressObl><InsurerAddressCity>Бургас"
                           "</InsurerAddressCity><InsurerAddress>Промишлена зона</InsurerAddress><Profession>шлосер"
                           "</Profession><Position>бригадир</Position></Insured>"));
  // Identifier and kind stay as they are while profession, position and sex change, so the save
  // must rewrite the record in place: the count stays 1 and the sex goes from 1 to 0.
  dlg().txtProf->setText(QStringLiteral("монтьор"));
  dlg().txtActivity->setText(QStringLiteral("майстор"));
  f.chkM->setValue(1);
  ASSERT_EQ(SaveOsigurenDB(), QStringLiteral("0"));
  EXPECT_EQ(persons(), 1);
  EXPECT_EQ(person(0, 13) + "|" + person(0, 14) + "|" + person(0, 5), QStringLiteral("монтьор|майстор|0"));
}

TEST_F(PersonStoreTest, AnEGNAndAnLNCHWithTheSameDigitsAreTwoPeople) {
  frmTarvelist2014& f = fillSickLeave();
  ASSERT_EQ(SaveOsigurenDB(), QStringLiteral("0"));
  f.chkLNCH->setValue(1);
  dlg().txtEGNIme1->setText(QStringLiteral("John"));
  ASSERT_EQ(SaveOsigurenDB(), QStringLiteral("0"));
  ASSERT_EQ(persons(), 2);
  // The kind is part of a person's identity: 0 is stored for the ЕГН and 2 for the ЛНЧ, so equal
  // digits give two records.
  EXPECT_EQ(person(0, 1) + person(0, 2) + person(1, 1) + person(1, 2), QStringLiteral("0Мария2John"));

  // The name is emptied first, so that it can only be filled again by the load. The key is the ten
  // digits with the kind as an eleventh, so 80052012340 finds Мария and 80052012342 finds John.
  dlg().txtEGNIme1->setText(QString());
  EXPECT_EQ(LoadOsigurenDB(QStringLiteral("80052012340")), QStringLiteral("0"));
  EXPECT_EQ(dlg().txtEGNIme1->Text(), QStringLiteral("Мария"));
  EXPECT_EQ(LoadOsigurenDB(QStringLiteral("80052012342")), QStringLiteral("0"));
  EXPECT_EQ(dlg().txtEGNIme1->Text(), QStringLiteral("John"));
}

TEST_F(PersonStoreTest, APersonStoredWithoutAKindTakesTheKind) {
  writeFile(kPersons,
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><Insured><EGN>8005201234</EGN><FlagEGN/>"
            "<FirstName/><SurName/><FamilyName/><Sex/><PatientsAddressObl/><PatientsAddressCity/><PatientsAddress/>"
            "<InsurerName/><InsurerAddressObl/><InsurerAddressCity/><InsurerAddress/><Profession/><Position/>"
            "</Insured></root>\n");
  // The form's person has the same digits and kind 0. The record with the empty kind is taken as
  // that person's, so it is filled in and no second one is added.
  fillSickLeave();
  ASSERT_EQ(SaveOsigurenDB(), QStringLiteral("0"));
  ASSERT_EQ(persons(), 1);
  EXPECT_EQ(person(0, 1) + person(0, 2), QStringLiteral("0Мария"));
}

// A store large enough to be read in chunks, where the other people's
// records are passed over from their bytes: the person's own record is
// updated wherever it stands, and one without a kind takes the kind.
TEST_F(PersonStoreTest, InALargeStoreThePersonsOwnRecordIsUpdated) {
  const auto record = [](const QByteArray& egn, const QByteArray& kind, const QByteArray& name) {
    return "<Insured><EGN>" + egn + "</EGN><FlagEGN>" + kind + "</FlagEGN><FirstName>" + name +
           "</FirstName><SurName/><FamilyName/><Sex/><PatientsAddressObl/><PatientsAddressCity/><PatientsAddress/>"
           "<InsurerName/><InsurerAddressObl/><InsurerAddressCity/><InsurerAddress/><Profession/><Position/>"
           "</Insured>";
  };
  // Places named in the map get the given record; the rest get people numbered from 7000000000 up
  // to 7000005999, none of whom shares the tested digits. The LL suffix matters because these
  // numbers do not fit in 32 bits.
  const auto large = [&](const std::map<int, QByteArray>& at) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>";
    for (int n = 0; n < 6000; ++n)
      xml += at.count(n) ? at.at(n) : record(QByteArray::number(7000000000LL + n), "0", cp1251::encode("Иван"));
    writeFile(kPersons, xml + "</root>\n");
  };
  fillSickLeave();
  // Same digits at both places, but just the first has kind 0. It takes the new name, while the
  // kind 2 record and the neighbour at 2999 keep theirs.
  large({{3000, record("8005201234", "0", "X")}, {3500, record("8005201234", "2", "Y")}});
  ASSERT_EQ(SaveOsigurenDB(), QStringLiteral("0"));
  EXPECT_EQ(persons(), 6000);
  EXPECT_EQ(person(3000, 2) + person(3500, 2) + person(2999, 2), QStringLiteral("МарияYИван"));

  // Two records lack a kind. The first in file order becomes the person's and takes kind 0; the
  // second keeps its Z, and the one with kind 2 is passed over.
  large({{3000, record("8005201234", "", "X")}, {3500, record("8005201234", "", "Z")},
         {4000, record("8005201234", "2", "Y")}});
  ASSERT_EQ(SaveOsigurenDB(), QStringLiteral("0"));
  EXPECT_EQ(persons(), 6000);
  EXPECT_EQ(person(3000, 1) + person(3000, 2) + person(3500, 2) + person(4000, 2), QStringLiteral("0МарияZY"));

  // The digits occur with kind 2 alone, which is another person, so the save appends: 6001
  // records, the new one at position 6000.
  large({{3500, record("8005201234", "2", "Y")}});
  ASSERT_EQ(SaveOsigurenDB(), QStringLiteral("0"));
  EXPECT_EQ(persons(), 6001);
  EXPECT_EQ(person(6000, 0) + person(6000, 2), QStringLiteral("8005201234Мария"));
}

TEST_F(PersonStoreTest, LoadingFillsTheDialogAndTheSexAsStored) {
  struct Case {
    const char* sex;
    const char* region;
    const char* ticks;  // chkM chkF after loading
    bool fails;
  };
  // Sex 1 ticks chkF and 0 ticks chkM; an empty or unknown code ticks neither. The last row has a
  // region that makes the load fail, yet its sex and first name are still expected in the forms.
  const Case cases[] = {{"1", "Бургас", "01", false},
                        {"0", "", "10", false},
                        {"", "Бургас", "00", false},  // an empty sex is no "man"
                        {"7", "Бургас", "00", false},
                        {"1", "Марс", "01", true}};
  for (const Case& c : cases) {
    const QString xml = QStringLiteral(
                            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><Insured><EGN>8005201234</EGN>"
                            "<FlagEGN>0</FlagEGN><FirstName>Мария</FirstName><SurName/><FamilyName/><Sex>%1</Sex>"
                            "<PatientsAddressObl>%2</PatientsAddressObl><PatientsAddressCity/><PatientsAddress/>"
                            "<InsurerName/><InsurerAddressObl/><InsurerAddressCity/><InsurerAddress/><Profession/>"
                            "<Position>бригадир</Position></Insured></root>\n")
                            .arg(QString::fromUtf8(c.sex), QString::fromUtf8(c.region));
    writeFile(kPersons, cp1251::encode(xml));
    frmTarvelist2014& f = open();
    // A region is chosen beforehand so that an empty one in the store can be seen to leave it
    // alone.
    dlg().cboEGNOblast->setText(QStringLiteral("Варна"));
    const QString result = LoadOsigurenDB(QStringLiteral("80052012340"));
    EXPECT_EQ(result.startsWith(QLatin1Char('1')), c.fails) << result.toStdString();
    EXPECT_EQ(QString::number(f.chkM->Value()) + QString::number(f.chkF->Value()), QString::fromLatin1(c.ticks))
        << c.sex;
    EXPECT_EQ(dlg().txtEGNIme1->Text(), QStringLiteral("Мария"));
    if (!c.fails) {
      EXPECT_EQ(dlg().cboEGNOblast->Text(), QString::fromUtf8(*c.region ? c.region : "Варна"))
          << "an empty region leaves the list as it was";
      EXPECT_EQ(dlg().txtActivity->Text(), QStringLiteral("бригадир"));
    }
    // Both forms are dropped after a row, so ticks and texts of one case cannot pass for the
    // result of the next.
    frmTarvelist2014::unload();
    frmBList2014Osiguren::unload();
  }
}

}  // namespace
