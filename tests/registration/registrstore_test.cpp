// The registration store: record layout, numbering, the user list and the
// readers and writers behind the registration window.
#include "registration/registrstore.h"

#include <gtest/gtest.h>

#include <QFile>

#include "common/core/shared.h"
#include "platform/core/msgbox.h"
#include "platform/core/xmldoc.h"
#include "registration/frmMainMenu.h"
#include "regtest.h"

namespace {

// The tests write user records through the registration form or the store functions, then check
// the file, the global Client variables and the message boxes. A fixture is copied into place
// before the form is first created, because creating the form already reads the store and fills
// the user list. Later changes to the file need LoadRegNames or a fresh form. Selecting a list
// item loads that user into the boxes and the variables, and the OK button or SaveRegistr writes
// them back. List positions differ from record positions, since deactivated and unreadable records
// are not listed.
class RegistrStoreTest : public AppTest {
 protected:
  // The nodes belong to the caller's document: a change made through them is saved with it.
  // Loading uses EXPECT, so a failed load is recorded while the caller still gets a list back.
  QList<XmlNode> records(XmlDoc& doc) {
    EXPECT_EQ(doc.load(appPath() + "/" + kRegStore), XmlDoc::Load::Ok);
    return doc.selectNodes(QStringLiteral("root/Registration"));
  }
  // Joins the text and the item data of each entry, as in "ЛКК ВЪТРЕШНИ БОЛЕСТИ=3", so one
  // comparison covers the names, their order and the registration numbers behind them.
  QStringList listed(frmRegistr& f) {
    QStringList items;
    for (int i = 0; i < f.cboRegNames->ListCount(); ++i)
      items << f.cboRegNames->List(i) + "=" + QString::number(f.cboRegNames->ItemData(i));
    return items;
  }
};

TEST_F(RegistrStoreTest, FirstDoctorIsWrittenAsTheGoldenFile) {
  frmRegistr& f = frmRegistr::instance();
  pickNewUser(f);
  fillDoctor(f);
  ASSERT_TRUE(SaveRegistr(f));

  QFile golden(testDataPath("registration/new_doctor.xml"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  // The comparison is made byte for byte, so a change of encoding, leaf order or white space fails
  // here even if the XML still means the same.
  EXPECT_EQ(readFile(kRegStore), golden.readAll()) << "29 leaves in order, windows-1251, no indentation";

  // The variables hold the texts as typed (trimmed) and the ЕГН without its kind.
  EXPECT_EQ(HospNames, QStringLiteral("МБАЛ СВ. НИКОЛА"));
  // The box was filled with "Георги " and only the blank at the end is gone. The hospital's name
  // above is turned to capitals as well.
  EXPECT_EQ(ClientNames_Name, QStringLiteral("Георги"));
  // The file gets eleven digits, 75010100100, where the last one is the kind. The variable keeps
  // the ten that were typed.
  EXPECT_EQ(ClientEGN, QStringLiteral("7501010010"));
  EXPECT_EQ(ClientMedInsRegNumber, QStringLiteral("0101222222"));
  EXPECT_EQ(LKKTypeCode, QString());
}

TEST_F(RegistrStoreTest, NewCommissionGoesToTheSickLeaveMenu) {
  frmRegistr& f = frmRegistr::instance();
  pickNewUser(f);
  fillGeneralLKK(f);
  // The filled form already has the general kind picked, so this text has to replace that choice.
  // It also begins with a capital letter, while a stored user shows the kind in small letters.
  f.cboVidLKK->setText(QStringLiteral("Специализирана"));  // typed, not picked: still a kind of the list
  f.txtVidLKK->setText(QStringLiteral("по вътрешни болести"));
  f.cmdOK->click();
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << MsgBoxSeam::texts().join("|").toStdString();
  XmlDoc doc;
  const XmlNode rec = records(doc).value(0);
  QStringList leaves;
  // Leaves are addressed by position, so the order of the record is part of what is tested. Leaf
  // 11 is the first member's 6803030457 with kind digit 0 added, and leaf 16 is the second
  // member's 9107112342 treated the same way.
  for (int i : {9, 10, 11, 12, 13, 16, 26, 27, 28}) leaves << rec.child(i).text();
  EXPECT_EQ(leaves, (QStringList{"2", "ЛКК обща", "68030304570", "2300009999", "Иван", "91071123420",
                                 "по вътрешни болести", "Поликлиника", "1"}));
  // This differs from a stored commission, where the same variable holds eleven digits once the
  // user has been loaded from the file.
  EXPECT_EQ(ClientEGN1, QStringLiteral("6803030457")) << "ten digits after a new registration";
  EXPECT_EQ(LKKTypeCode, QStringLiteral("1"));
  EXPECT_TRUE(frmMainMenu::instance().isVisible()) << "a new ЛКК user gets the sick-leave main menu";
  EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmOper")));
}

TEST_F(RegistrStoreTest, KindDigitFollowsTheTickBoxes) {
  struct Case {
    int egn, lnch;
    QString stored;
  };
  // A ticked ЕГН box adds 0 to 7501010010 and a ticked ЛНЧ box adds 2. With neither ticked the
  // identifier still gets a kind digit, and it is 2.
  const Case cases[] = {{1, 0, "75010100100"}, {0, 1, "75010100102"}, {0, 0, "75010100102"}};
  for (const Case& c : cases) {
    frmRegistr& f = frmRegistr::instance();
    pickNewUser(f);
    fillDoctor(f);
    f.chkEGN->setValue(c.egn);
    f.chkLNCH->setValue(c.lnch);
    ASSERT_TRUE(SaveRegistr(f));
    XmlDoc doc;
    // Each pass adds a record to the same store, so the one just written is the last.
    EXPECT_EQ(records(doc).last().child(4).text(), c.stored);
    // The next pass gets a new form, so no ticks or texts are carried over from this one.
    frmRegistr::unload();
  }
}

TEST_F(RegistrStoreTest, ListShowsActiveUsersInOrderAndTakesTheFirstActiveInstitution) {
  copyFixture("registration/users.xml", kRegStore);
  frmRegistr& f = frmRegistr::instance();
  // The item data is the registration number and not the list position: the doctor is item 0 but
  // number 2, because record 1 is deactivated and left out.
  EXPECT_EQ(listed(f), (QStringList{"Георги Иванов Петров=2", "ЛКК ВЪТРЕШНИ БОЛЕСТИ=3",
                                    "Нов потребител ...=" + QString::number(kNewUserItemData)}));
  EXPECT_EQ(f.cboRegNames->ListIndex(), -1) << "nothing is chosen for the user";
  EXPECT_TRUE(RegUsersExist);
  // Record 1 is deactivated: the institution comes from record 2.
  EXPECT_EQ(ClientBULSTAT, QStringLiteral("1234567861237"));
  EXPECT_EQ(ClientMedInsRegNumber, QStringLiteral("0101222222"));
  EXPECT_EQ(HospNames, QStringLiteral("МБАЛ СВ. НИКОЛА"));
  EXPECT_EQ(HospOblast, QStringLiteral("Благоевград"));
  // Filling the list takes over the institution but no person, as no user has been chosen yet.
  EXPECT_EQ(ClientEGN, QString()) << "only the six institution values are taken";
}

TEST_F(RegistrStoreTest, NumbersCountOverDeactivatedUsersToo) {
  copyFixture("registration/users.xml", kRegStore);
  frmRegistr& f = frmRegistr::instance();
  // List item 0 is record 2 of the file, which is why its leaves are read from recs[1] below.
  f.cboRegNames->setListIndex(0);
  f.cmdDeactivate->click();
  EXPECT_EQ(listed(f).size(), 2) << "the deactivated doctor is gone from the list at once";

  pickNewUser(f);
  fillDoctor(f);
  ASSERT_TRUE(SaveRegistr(f));
  XmlDoc doc;
  const auto recs = records(doc);
  ASSERT_EQ(recs.size(), 4);
  // The store had three records, two of them deactivated by now, and the new one still gets number
  // 4. Counting only active users would give 2, a number already taken.
  EXPECT_EQ(recs[3].child(0).text(), QStringLiteral("4"));
  // Deactivation keeps the record in its place and sets leaf 25 to 0, with the day in leaf 24.
  EXPECT_EQ(recs[1].child(25).text(), QStringLiteral("0"));
  EXPECT_EQ(recs[1].child(24).text(), QStringLiteral("2026-03-16")) << "the deactivation day";
}

TEST_F(RegistrStoreTest, NoStoreOffersOnlyTheNewUser) {
  frmRegistr& f = frmRegistr::instance();
  // The list is never empty: even without a store it has the new-user entry, which pickNewUser
  // expects to find last.
  EXPECT_EQ(listed(f), QStringList{"Нов потребител ...=" + QString::number(kNewUserItemData)});
  EXPECT_FALSE(RegUsersExist);
  EXPECT_EQ(ClientMedInsRegNumber, QString());
}

TEST_F(RegistrStoreTest, RegistrationNumber100IsAUserLikeAnyOther) {
  copyFixture("registration/number100.xml", kRegStore);
  frmRegistr& f = frmRegistr::instance();
  f.cboRegNames->setListIndex(0);
  EXPECT_EQ(f.txtImena->Text(), QStringLiteral("ГЕОРГИ")) << "the stored user is shown, not a new-user form";
  EXPECT_EQ(FlagLekarLKK, 1);
  f.txtBolAddress->setText(QStringLiteral("УЛ. ДРУГА 2"));
  // The answer must be queued before the click, because the question about changed data is asked
  // and answered inside it.
  MsgBoxSeam::answerNext(vbYes);
  f.cmdOK->click();
  XmlDoc doc;
  const auto recs = records(doc);
  ASSERT_EQ(recs.size(), 1) << "changed in place, not added";
  EXPECT_EQ(recs[0].child(23).text(), QStringLiteral("УЛ. ДРУГА 2"));
  // The address was changed, not the identifier. Writing the ten digits from the boxes without
  // their kind would shorten this leaf from eleven digits to ten.
  EXPECT_EQ(recs[0].child(4).text(), QStringLiteral("75010100100")) << "the identifier keeps its kind digit";
}

TEST_F(RegistrStoreTest, StoredUserReplacesEveryBoxOfTheUserShownBefore) {
  copyFixture("registration/users.xml", kRegStore);
  frmRegistr& f = frmRegistr::instance();
  // The commission is loaded first because it fills boxes that a doctor has no values for. Those
  // must be emptied when the doctor is chosen, or they would stay behind unseen.
  f.cboRegNames->setListIndex(1);  // the ЛКК: 13-digit БУЛСТАТ, two members' boxes
  ASSERT_EQ(f.txtEGN1.joined(), QStringLiteral("6803030457"));
  f.cboRegNames->setListIndex(0);  // the doctor
  EXPECT_EQ(f.txtEGN1.joined(), QString());
  EXPECT_EQ(f.txtUIN1.joined(), QString());
  EXPECT_EQ(f.txtLKKName->Text(), QString());
  EXPECT_EQ(ClientBULSTAT, QStringLiteral("1234567861237"));
  EXPECT_EQ(LKKName, QString()) << "no commission values stay with a doctor";

  // Confirming the unchanged doctor asks nothing and writes nothing.
  const QByteArray before = readFile(kRegStore);
  f.cmdOK->click();
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << MsgBoxSeam::texts().join("|").toStdString();
  EXPECT_EQ(readFile(kRegStore), before);
}

TEST_F(RegistrStoreTest, NineDigitBulstatAfterAThirteenDigitOneLeavesNoDigitsBehind) {
  copyFixture("registration/users.xml", kRegStore);
  XmlDoc doc;
  // The commission is the third record but the second list item, since record 1 is not listed. The
  // edit goes through the loaded document, which is then saved before the form exists.
  records(doc)[2].child(2).setText(QStringLiteral("831020400"));  // the ЛКК's БУЛСТАТ has nine digits
  ASSERT_TRUE(doc.save(appPath() + "/" + kRegStore));

  frmRegistr& f = frmRegistr::instance();
  f.cboRegNames->setListIndex(0);
  ASSERT_EQ(f.txtBul.joined(), QStringLiteral("1234567861237"));
  // The row has held thirteen digits, so the last four boxes must be emptied along with writing
  // the nine new digits.
  f.cboRegNames->setListIndex(1);
  EXPECT_EQ(f.txtBul.joined(), QStringLiteral("831020400"));
  EXPECT_EQ(ClientBULSTAT, QStringLiteral("831020400"));
}

TEST_F(RegistrStoreTest, StoredLKKLoadsMembersKindsAndCommission) {
  copyFixture("registration/users.xml", kRegStore);
  frmRegistr& f = frmRegistr::instance();
  f.cboRegNames->setListIndex(1);
  EXPECT_EQ(FlagLekarLKK, 2);
  EXPECT_TRUE(f.optLKK->Value());
  EXPECT_EQ(f.chkLNCH->Value(), 1) << "the chairman's identifier ends in 2";
  EXPECT_EQ(f.chkEGN1->Value(), 1);
  // There is no kind digit to read here, and the ЛНЧ box is ticked, the same way as a new
  // identifier with no box ticked is stored with a 2.
  EXPECT_EQ(f.chkLNCH2->Value(), 1) << "an empty second member reads as ЛНЧ";
  EXPECT_EQ(f.cboVidLKK->Text(), QStringLiteral("специализирана"));
  EXPECT_EQ(f.txtVidLKK->Text(), QStringLiteral("СПЕЦИАЛИЗИРАНА ПО ВЪТРЕШНИ БОЛЕСТИ"));
  EXPECT_EQ(f.cboBolOblast->Text(), QStringLiteral("Благоевград")) << "the region item, whatever the case";
  // After loading a stored user the variable keeps the kind digit: 8205151233 followed by 2.
  EXPECT_EQ(ClientEGN, QStringLiteral("82051512332"));
  EXPECT_EQ(ClientEGN1, QStringLiteral("68030304570"));
  EXPECT_EQ(ClientEGN2, QString());
  EXPECT_EQ(LKKTypeCode, QStringLiteral("1"));
}

TEST_F(RegistrStoreTest, ShortRecordIsLeftOutAndTheOthersListed) {
  copyFixture("registration/short_record.xml", kRegStore);
  frmRegistr& f = frmRegistr::instance();
  // One short record costs only itself. Record 3 after it is still listed, and the form opens
  // after a single message.
  EXPECT_EQ(listed(f),
            (QStringList{"ЛКК ВЪТРЕШНИ БОЛЕСТИ=3", "Нов потребител ...=" + QString::number(kNewUserItemData)}));
  EXPECT_TRUE(RegUsersExist);
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(QStringLiteral("Възникна грешка: ")));
}

TEST_F(RegistrStoreTest, DamagedStoreIsReportedAndNeverOverwritten) {
  copyFixture("registration/damaged.xml", kRegStore);
  const QByteArray before = readFile(kRegStore);
  frmRegistr& f = frmRegistr::instance();
  // Only the new-user entry is left, and the form is still usable, so the test can go on to try a
  // save.
  EXPECT_EQ(f.cboRegNames->ListCount(), 1);
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(QStringLiteral("Възникна грешка: ")));

  pickNewUser(f);
  fillDoctor(f);
  // Taken after the boxes are filled, so any later change of the variable could only come from the
  // failed save.
  const QString bulstatBefore = ClientBULSTAT;
  EXPECT_FALSE(SaveRegistr(f));
  // The message from opening the form is still in the list, so the save's own message is the last
  // one.
  EXPECT_TRUE(MsgBoxSeam::texts().last().startsWith(QStringLiteral("Грешка при регистрация: ")));
  EXPECT_EQ(readFile(kRegStore), before);
  EXPECT_EQ(ClientBULSTAT, bulstatBefore) << "no variable describes a user that was not stored";
  // These two report failure by throwing, while SaveRegistr shows a message and returns false.
  // Their callers have to catch.
  EXPECT_THROW(UpdateRegistr(2), std::runtime_error);
  EXPECT_THROW(DeactivateRegistr(2), std::runtime_error);
  EXPECT_EQ(readFile(kRegStore), before);
}

TEST_F(RegistrStoreTest, FailedSaveKeepsTheRegistrationWindowOpen) {
  frmRegistr& f = frmRegistr::instance();
  f.Show();
  pickNewUser(f);
  fillDoctor(f);
  // The failure is set up after the form is filled and just before the click, so it hits the save
  // of the registration.
  XmlSaveSeam::failNextSaveAfter(10);
  f.cmdOK->click();
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(QStringLiteral("Грешка при регистрация: ")));
  EXPECT_TRUE(f.visibleFlag()) << "the user can try again";
  // The main menu must not even be created, because going on would mean working as a user that is
  // not in the store.
  EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMainMenu")));
}

TEST_F(RegistrStoreTest, UpdateOfAnUnknownNumberRewritesNothing) {
  copyFixture("registration/users.xml", kRegStore);
  XmlDoc before;
  // The comma operator loads the document first and only then takes its text. In the other order
  // the text would be that of an empty document.
  const QString text = (records(before), before.xml());
  // A value that differs from the fixture makes a wrong write visible: if any record were updated,
  // this number would appear in the file.
  ClientBULSTAT = QStringLiteral("999999999");
  UpdateRegistr(42);
  XmlDoc after;
  records(after);
  EXPECT_EQ(after.xml(), text);
}

// A file that parses but is not the registration store is damaged: reported
// with its path, listed as no user, and never written by any writer (it was
// once taken for an empty store and replaced by the one new user).
TEST_F(RegistrStoreTest, FileOfAnotherShapeIsReportedAndNeverWritten) {
  copyFixture("registration/users.xml", kRegStore);
  const QByteArray users = readFile(kRegStore);
  // The shapes are a renamed root, renamed records, and records one level too deep. Each starts
  // from a copy, as replace changes the array it is called on. The pattern "root>" matches both
  // the opening and the closing tag, so the XML still parses.
  const QByteArray shapes[] = {
      QByteArray(users).replace("root>", "base>"),
      QByteArray(users).replace("Registration>", "User>"),
      QByteArray(users).replace("<root>", "<root><Group>").replace("</root>", "</Group></root>"),
  };
  for (const QByteArray& bytes : shapes) {
    writeFile(kRegStore, bytes);
    frmRegistr& f = frmRegistr::instance();
    // On the first pass, creating the form has already reported the file. Clearing the messages
    // here leaves just the one from LoadRegNames, which rereads the store for a form that already
    // exists.
    MsgBoxSeam::clearShown();
    LoadRegNames(f);
    EXPECT_EQ(f.cboRegNames->ListCount(), 1) << "only the new user";
    ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::texts()[0].contains(QStringLiteral("YovraIniFile.xml")));
    pickNewUser(f);
    fillDoctor(f);
    // The form holds a valid doctor, so the refusal can only be due to the file.
    EXPECT_FALSE(SaveRegistr(f));
    EXPECT_THROW(UpdateRegistr(2), std::runtime_error);
    EXPECT_THROW(DeactivateRegistr(2), std::runtime_error);
    EXPECT_EQ(readFile(kRegStore), bytes);
  }
}

// A record numbered outside the registration numbers (too large, or the item
// number of "Нов потребител ...") is not listed, and is named as damaged.
TEST_F(RegistrStoreTest, RecordWithAnUnreadableNumberIsNotListed) {
  copyFixture("registration/users.xml", kRegStore);
  for (const QByteArray& number : {QByteArray("100000"), QByteArray("99999999999999999999999")}) {
    // The pattern takes in the opening tag and the next bracket, so only the number of record 3 is
    // changed. The longer value has 23 digits and does not fit an integer of 64 bits.
    writeFile(kRegStore, readFile(kRegStore).replace("<RegistrationNumber>3<", "<RegistrationNumber>" + number + "<"));
    frmRegistr& f = frmRegistr::instance();
    MsgBoxSeam::clearShown();
    LoadRegNames(f);
    // What remains is the doctor and the new-user entry.
    EXPECT_EQ(listed(f).size(), 2) << listed(f).join("|").toStdString();
    ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
    // The file no longer has the number 3 in it, so the message has to name the record by its
    // place.
    EXPECT_TRUE(MsgBoxSeam::texts()[0].contains(QStringLiteral("запис 3"))) << MsgBoxSeam::texts()[0].toStdString();
    // Puts the number 3 back, or the replacement of the next pass would find nothing to change.
    copyFixture("registration/users.xml", kRegStore);
  }
}

}  // namespace

