// From the start of the program to the menus: real keys in the registration
// window, the confirmation, the main menu's buttons and the operation choice.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cerrno>

#include "common/core/shared.h"
#include "platform/core/cp1251.h"
#include "platform/core/diskio.h"
#include "platform/core/msgbox.h"
#include "platform/core/xmldoc.h"
#include "platform/ui/app.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/frmNomera.h"
#include "registration/frmOper.h"
#include "registration/menuhooks.h"
#include "regtest.h"

namespace {

// These tests follow the program from StartProgram through the registration form and its
// confirmation to the main menu and the operation choice. Lambdas put into MenuHooks stand in for
// the windows the menu opens and record what they are handed. Number ranges come from a small
// store written by the test before the button is pressed. Questions are answered from a queue, so
// an answer is given before the click that asks. Hooks, modes and Client variables are global, and
// the order of setting them matters in several tests.
class StartupTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Gives child windows their frame also in the tests that open the menu directly and do not
    // call StartProgram.
    Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  }
  void TearDown() override {
    // The lambdas hold references to local variables of the test that has just ended, so a hook
    // left in place would write to variables that no longer exist.
    MenuHooks::openIssue = MenuHooks::openCorrection = nullptr;
    MenuHooks::openAnnulment = MenuHooks::openExport = MenuHooks::openPrint = MenuHooks::openLKKMenu = nullptr;
    AppTest::TearDown();
  }
  frmRegistr& started() {
    StartProgram();
    frmRegistr& f = frmRegistr::instance();
    // Without an active window QApplication has no focus widget, and typeText would fail at its
    // first key.
    QApplication::setActiveWindow(&frmBigForm::instance());
    return f;
  }
  // Writes one range of 100 numbers and works out the last used one from the count still free.
  // With 10 free the last used is 100 - 10 = 90, padded to seven digits as E20160000090, so the
  // next is E20160000091. The count has to lie between 0 and 100.
  void writeRanges(int freeNumbers) {
    writeFile(
        kNumStore,
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><YovraNumbers><DiapNum>7</DiapNum>"
                       "<FromNum>20160000001</FromNum><ToNum>20160000100</ToNum><Letter>E</Letter>"
                       "<RegMedInsNumber>0101222222</RegMedInsNumber><DateSaved>2016-01-01</DateSaved>"
                       "<LastUsedNum>E2016%1</LastUsedNum></YovraNumbers></root>")
            .arg(100 - freeNumbers, 7, 10, QLatin1Char('0'))
            .toLatin1());
  }
  frmMainMenu& menuOf(const QString& inst = QStringLiteral("0101222222")) {
    // Set before the menu is used, and equal by default to the institution number in the range
    // that writeRanges stores.
    ClientMedInsRegNumber = inst;
    frmMainMenu& m = frmMainMenu::instance();
    m.Show();
    return m;
  }
};

TEST_F(StartupTest, NewDoctorTypedWithRealKeysOpensTheMainMenu) {
  frmRegistr& f = started();
  EXPECT_TRUE(frmBigForm::instance().isVisible()) << "the frame opens with the registration window";
  // QMdiArea keeps its subwindows in a viewport, so the area is the grandparent of the subwindow
  // and not its parent.
  EXPECT_EQ(f.subWindow()->parentWidget()->parentWidget(), frmBigForm::instance().area());
  EXPECT_FALSE(f.Frame1->visible()) << "at first only the user list";

  pickNewUser(f);
  EXPECT_EQ(QApplication::focusWidget(), f.txtBul[0]);
  typeText("1234567861237");
  EXPECT_EQ(QApplication::focusWidget(), f.txtBolnicaNom[0]) << "the 13th digit leads on";
  // The doctor's rows show once the kind is chosen; before, the tenth digit
  // of the institution's number cannot lead into them (see reach_test.cpp).
  f.optLekar->click();
  EXPECT_EQ(f.Height(), 6465);
  f.txtBolnicaNom[0]->setFocus();
  // The identifier row is visible now, so the tenth digit can lead straight into it.
  typeText("0101222222");
  EXPECT_EQ(QApplication::focusWidget(), f.txtEGN[0]);
  // Eleven keys but ten digits. If the letter took a box or moved the focus, the last digit would
  // end up elsewhere.
  typeText("75a01010010");
  EXPECT_EQ(QApplication::focusWidget(), f.txtUIN[0]) << "the letter was swallowed";
  typeText("2300001234");
  EXPECT_EQ(QApplication::focusWidget(), f.txtUIN[9]) << "the last УИН box keeps the focus";
  typeKey(Qt::Key_Backspace);
  EXPECT_EQ(QApplication::focusWidget(), f.txtUIN[8]) << "the digit is gone and the focus goes back";
  // Types the deleted digit again, so that the number is 2300001234 once more when it is saved.
  f.txtUIN[9]->setFocus();
  typeText("4");

  f.txtLZIme->setFocus();
  typeText("мбал св. никола");
  typeKey(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.cboBolOblast) << "Enter moves on";
  f.cboBolOblast->setListIndex(itemIndex(f.cboBolOblast, "Благоевград"));
  f.txtBolNasMiasto->setFocus();
  typeText("Благоевград");
  f.txtBolAddress->setFocus();
  typeText("ул. Яне Сандански 1");
  // This tick is where the kind digit 0 at the end of the stored identifier comes from.
  f.chkEGN->click();
  f.txtImena->setFocus();
  typeText("Георги");
  // The middle name is left empty on purpose of the flow: the confirmation below still shows no
  // message.
  f.txtImena_fam->setFocus();
  typeText("Петров");

  f.cmdOK->click();
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << MsgBoxSeam::texts().join("|").toStdString();
  EXPECT_FALSE(f.visibleFlag());
  // The frame holds the registration window and has to survive, because later windows open inside
  // it again.
  EXPECT_FALSE(frmBigForm::instance().isVisible()) << "hidden, not unloaded";
  EXPECT_TRUE(frmBigForm::isLoaded());
  EXPECT_TRUE(frmMainMenu::instance().isVisible());
  EXPECT_EQ(frmMainMenu::instance().Caption(), QStringLiteral("Вирк - версия 2.0"));
  EXPECT_EQ(HospNames, QStringLiteral("МБАЛ СВ. НИКОЛА"));
  EXPECT_EQ(ClientEGN, QStringLiteral("7501010010"));
  EXPECT_EQ(ClientUIN, QStringLiteral("2300001234"));
  // The file has the identifier with its kind digit, eleven digits, while the variable above has
  // ten.
  EXPECT_TRUE(readFile(kRegStore).contains("<ClientEGN>75010100100</ClientEGN>"));
}

TEST_F(StartupTest, NewUserLocksTheInstitutionOfTheFirstActiveUser) {
  copyFixture("registration/users.xml", kRegStore);
  frmRegistr& f = started();
  EXPECT_EQ(f.Height(), 1875);
  pickNewUser(f);
  EXPECT_EQ(f.txtBul.joined(), QStringLiteral("1234567861237"));
  EXPECT_EQ(f.cboBolOblast->Text(), QStringLiteral("Благоевград"));
  // With active users in the store the institution is filled in from the first of them and locked,
  // so a new user cannot be registered under different institution data.
  EXPECT_FALSE(f.txtBul[0]->enabled());
  EXPECT_FALSE(f.txtLZIme->enabled());
  // The kind of user is not chosen yet, so the window is lower than the 6465 twips it has for a
  // new doctor.
  EXPECT_EQ(f.Height(), 4785);
}

TEST_F(StartupTest, ChangedStoredUserIsAskedAboutAndNoKeepsEverything) {
  copyFixture("registration/users.xml", kRegStore);
  frmRegistr& f = started();
  f.cboRegNames->setListIndex(0);
  EXPECT_EQ(f.Height(), 6975);
  EXPECT_TRUE(f.cmdDeactivate->visible());
  f.txtImena_prezime->setText(QStringLiteral("Стоянов"));
  const QByteArray before = readFile(kRegStore);
  // Answering No must leave three things alone: the file, the open window and the variables, which
  // still describe the stored user.
  MsgBoxSeam::answerNext(vbNo);
  f.cmdOK->click();
  ASSERT_EQ(MsgBoxSeam::shown().size(), 1);
  EXPECT_EQ(MsgBoxSeam::shown()[0].prompt,
            QStringLiteral("Данните от съществуващата регистрация са променени. \nЩе продължите ли?"));
  EXPECT_EQ(MsgBoxSeam::shown()[0].style, vbYesNo | vbQuestion);
  EXPECT_EQ(readFile(kRegStore), before);
  EXPECT_TRUE(f.visibleFlag());
  // The text of txtImena_prezime is kept in ClientNames_Surname, so this is the middle name.
  EXPECT_EQ(ClientNames_Surname, QStringLiteral("ИВАНОВ"));

  // The form still differs from the stored record, so the second click asks again and needs an
  // answer of its own.
  MsgBoxSeam::answerNext(vbYes);
  f.cmdOK->click();
  EXPECT_EQ(ClientNames_Surname, QStringLiteral("СТОЯНОВ"));
  // The file is in windows-1251, so its bytes are decoded before they are compared with a Unicode
  // text.
  EXPECT_TRUE(cp1251::decode(readFile(kRegStore)).contains(QStringLiteral("<ClientNames_Surname>СТОЯНОВ<")));
  EXPECT_TRUE(frmMainMenu::instance().isVisible()) << "a doctor goes to the sick-leave main menu";
}

TEST_F(StartupTest, StoredLKKGoesThroughTheOperationChoice) {
  copyFixture("registration/users.xml", kRegStore);
  frmRegistr& f = started();
  // Start-up installs the ЛКК menu's opener; the test stands in for it.
  int lkkMenus = 0;
  MenuHooks::openLKKMenu = [&] { ++lkkMenus; };
  f.cboRegNames->setListIndex(1);
  EXPECT_EQ(f.Height(), 10410);
  f.cmdOK->click();
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << MsgBoxSeam::texts().join("|").toStdString();
  frmOper& o = frmOper::instance();
  EXPECT_TRUE(o.isVisible());
  // A stored commission has two kinds of work to choose from, so the main menu is not created
  // until one is picked.
  EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMainMenu")));
  o.optBL_LKK[1]->click();
  EXPECT_EQ(lkkMenus, 1);
  EXPECT_FALSE(o.isVisible());
  // The choice window is hidden by now, but click() works on it all the same, so both ways can be
  // tested on one window.
  o.optBL_LKK[0]->click();
  EXPECT_TRUE(frmMainMenu::instance().isVisible());
}

TEST_F(StartupTest, IssueTakesTheNextNumberAndWarnsUnderTen) {
  QString handedNum;
  int handedDiap = 0;
  MenuHooks::openIssue = [&](const QString& n, int d) {
    handedNum = n;
    handedDiap = d;
  };
  frmMainMenu& m = menuOf();
  // There is no ranges file yet. MenuAction is set before the search for a number, while BLMode
  // stays 0 because no number was found.
  m.cmdBLOK->click();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Не е въведен диапазон със свободни номера на БЛ!"});
  EXPECT_EQ(MenuAction, 1);
  EXPECT_EQ(BLMode, 0);
  EXPECT_TRUE(m.isVisible());

  writeRanges(10);
  MsgBoxSeam::clearShown();
  m.cmdBLOK->click();
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << "ten free numbers need no question";
  // Numbers 91 to 100 are free, which makes ten, and ten is the lowest count that raises no
  // question.
  EXPECT_EQ(handedNum, QStringLiteral("E20160000091"));
  EXPECT_EQ(handedDiap, 7);
  EXPECT_EQ(BLMode, 1);
  EXPECT_FALSE(m.isVisible());

  writeRanges(9);
  BLMode = 0;
  // Forgets the number from the first round, so an empty text afterwards shows that the hook was
  // not called again.
  handedNum.clear();
  // The successful issue hid the menu, so it has to be shown again for the check at the end.
  m.Show();
  MsgBoxSeam::clearShown();
  MsgBoxSeam::answerNext(vbNo);
  m.cmdBLOK->click();
  ASSERT_EQ(MsgBoxSeam::shown().size(), 1);
  // The text is compared exactly, including two blanks after the 9. The correction's question has
  // only one there.
  EXPECT_EQ(MsgBoxSeam::shown()[0].prompt, QStringLiteral("Остават 9  уникални номера. Ще продължите ли?"));
  EXPECT_EQ(MsgBoxSeam::shown()[0].style, vbYesNo | vbCritical);
  EXPECT_TRUE(handedNum.isEmpty());
  EXPECT_EQ(BLMode, 0);
  EXPECT_TRUE(m.isVisible());
}

TEST_F(StartupTest, CorrectionSetsItsModesBeforeAsking) {
  QString handed;
  MenuHooks::openCorrection = [&](const QString& n, int) { handed = n; };
  writeRanges(9);
  frmMainMenu& m = menuOf();
  MsgBoxSeam::answerNext(vbNo);
  m.cmdBLDel->click();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Остават 9 уникални номера. Ще продължите ли?"});
  // Unlike the issue, the correction has set its mode by the time the question is asked, so it
  // stays at 2 even after No.
  EXPECT_EQ(BLMode, 2);
  EXPECT_EQ(MenuAction, 2);
  EXPECT_TRUE(handed.isEmpty());

  MsgBoxSeam::answerNext(vbYes);
  m.cmdBLDel->click();
  // With nine free the last used number is 91, so 92 is handed on. The refused attempt before did
  // not use it up.
  EXPECT_EQ(handed, QStringLiteral("E20160000092"));
  EXPECT_EQ(frmBigForm::instance().Caption(), QStringLiteral("Корекция на БЛ"));
  // The correction leaves the menu open, while a successful issue hides it.
  EXPECT_TRUE(m.isVisible());

  // An exception from the opened window has to end in a message box and must not escape from the
  // click.
  MenuHooks::openCorrection = [](const QString&, int) { throw std::runtime_error("няма форма"); };
  MsgBoxSeam::clearShown();
  MsgBoxSeam::answerNext(vbYes);
  m.cmdBLDel->click();
  // The question about the nine numbers comes first, so the error is the last message.
  EXPECT_EQ(MsgBoxSeam::texts().last(), QStringLiteral("Възникна грешка: няма форма"));
}

TEST_F(StartupTest, UnreadableRangesStopTheIssueWithAMessage) {
  MenuHooks::openIssue = [](const QString&, int) { FAIL() << "no number may be handed out"; };
  writeFile(kNumStore, "<?xml version=\"1.0\"?><root><Yovra");
  menuOf().cmdBLOK->click();
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].startsWith(QStringLiteral("Възникна грешка: ")));
}

TEST_F(StartupTest, OtherButtonsSetTheirModeAndCallTheirWindows) {
  QStringList calls;
  // The mode is read at the moment of the call, so the text "annul 3" proves that BLMode was set
  // before the window was opened.
  MenuHooks::openAnnulment = [&] { calls << QStringLiteral("annul %1").arg(BLMode); };
  MenuHooks::openExport = [&] { calls << QStringLiteral("export %1").arg(BLMode); };
  MenuHooks::openPrint = [&] { calls << QStringLiteral("print"); };
  frmMainMenu& m = menuOf();
  m.Command3->click();
  m.cmdBLExport->click();
  m.cmdExport2->click();  // no window installed: nothing happens
  // Up to here the menu has stayed open. Printing, the next button, is the one that hides it.
  EXPECT_TRUE(m.isVisible());
  m.Command2->click();
  EXPECT_EQ(calls, (QStringList{"annul 3", "export 4", "print"}));
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(frmBigForm::instance().Caption(), QStringLiteral("Отпечатване на БЛ"));

  m.Show();
  m.Command4->click();
  EXPECT_TRUE(frmNomera::instance().isVisible());
  EXPECT_TRUE(frmBigForm::instance().isVisible()) << "the ranges window opens inside the frame";
  EXPECT_TRUE(m.isVisible());

  m.cmdExit->click();
  EXPECT_TRUE(ProgramEnding());
}

TEST_F(StartupTest, FrameClosedAfterTheEntryFormBringsBackTheMainMenu) {
  StartProgram();
  // The first unload shows the ordinary case: closing the frame does not create the main menu.
  frmBigForm::unload();
  EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmMainMenu")));
  // With this value in MenuAction, closing the frame leads back to the main menu. It is set before
  // the frame is shown and closed again.
  MenuAction = 100;
  frmBigForm::instance().Show();
  frmBigForm::unload();
  EXPECT_TRUE(frmMainMenu::instance().isVisible());
}

TEST_F(StartupTest, ExitEndsTheProgramAtOnce) {
  frmRegistr& f = started();
  pickNewUser(f);
  f.cmdExit->click();
  EXPECT_TRUE(ProgramEnding());
}

// Saves whose folder could not be flushed afterwards are told once the
// command gives the windows back: one box, each file once.
TEST_F(StartupTest, SavesWhoseFolderFailedToFlushAreToldInOneBoxAfterTheCommand) {
  started();
  MsgBoxSeam::clearShown();
  // Only the flush of the folder fails, not the writing of the file, so save() still returns true
  // below.
  DiskSeam::failFolderFlushesWith(EIO);
  const QStringList files{appPath() + QStringLiteral("/a.xml"), appPath() + QStringLiteral("/b.xml")};
  // Three saves of two files, the first one twice, to show that a repeated file is named once.
  for (const QString& file : {files[0], files[1], files[0]}) {
    XmlDoc doc;
    doc.create();
    ASSERT_TRUE(doc.save(file)) << doc.errorString().toStdString();
  }
  // The seam is reset before the message is due, so the report must rest on what was noted during
  // the saves.
  DiskSeam::reset();
  EXPECT_TRUE(MsgBoxSeam::texts().isEmpty()) << "not in the middle of the command";
  // The box waits for the event loop, which here stands for the end of the command.
  QCoreApplication::processEvents();
  const QList<MsgBoxSeam::Shown> shown = MsgBoxSeam::shown();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].style, vbExclamation);
  // The message shows paths with the separators of the platform, so the expected path is converted
  // in the same way.
  for (const QString& file : files) EXPECT_EQ(shown[0].prompt.count(QDir::toNativeSeparators(file)), 1);
  EXPECT_TRUE(shown[0].prompt.contains(QStringLiteral("входно-изходна грешка на диска")));
  // A second round of events shows that the list was emptied when it was told and is not reported
  // again.
  QCoreApplication::processEvents();
  EXPECT_EQ(MsgBoxSeam::shown().size(), 1);
}

}  // namespace
