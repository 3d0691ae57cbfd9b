// The ЛКК store, formal control and annulment run from the real forms: a
// decision typed with the keyboard, checked, stored and annulled.
#include <QDir>
#include <QFile>
#include <functional>

#include "lkk/forms/frmMainMenuLKK.h"
#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkk/forms/frmReshenieLKKNullEnd.h"
#include "lkk/store/lkkstore.h"
#include "lkkfixture.h"
#include "platform/core/clock.h"
#include "platform/core/cp1251.h"
#include "platform/core/xmldoc.h"
#include "platform/ui/textviewer.h"

namespace {

const QString kStore = QStringLiteral("Yovra/DB/eLKK_DB.xml");

class LKKStoreFormsTest : public LKKTest {
 protected:
  void SetUp() override {
    LKKTest::SetUp();
    InstallLKKStoreHooks();
    Clock::setFake(QDateTime(QDate(2014, 4, 7), QTime(9, 5, 7)));
  }

  // Types a whole valid decision with the keyboard, box by box, and the
  // insured person into the dialog as the user opens it.
  frmReshLKK& typeDecision() {
    frmReshLKK& f = open();
    const auto into = [](QWidget* w, const QString& text) {
      focusOn(w);
      type(text);
    };
    into(f.txtReshNom, "12");
    into(f.txtPer1[0], "07042014");
    into(f.txtPerB1[0], "07042014");
    f.cboVidLKK->setListIndex(0);  // обща
    into(f.txtZasedNom, "7");
    into(f.txtLekar1Fam, "Петров");
    into(f.txtLekar1Spec, "кардиолог");
    into(f.txtUIN[0], "1000000001");
    into(f.txtLekar2Fam, "Иванова");
    into(f.txtLekar2Spec, "невролог");
    into(f.txtUIN1[0], "1000000002");
    into(f.txtJalbaNom, "112/2014");
    into(f.txtPer2[0], "01042014");
    f.cboVidJalba->setListIndex(0);  // осигурения
    into(f.txtJalbaOt, "Мария Колева");
    f.Combo2->setListIndex(1);  // ал. 2
    into(f.txtKelv[0], "E20141234567");
    into(f.txtLZOt, "ДКЦ 1");
    into(f.txtBolnicaNomOt[0], "0301333333");
    f.cboBolOblast1->setListIndex(2);
    into(f.txtBolNasMiasto1, "Варна");
    into(f.txtSickDays[0], "10");
    into(f.txtStartSick[0], "20032014");
    into(f.txtStartWork1[0], "29032014");
    into(f.txtDiagMKB[0], "J18.");
    key(Qt::Key_Right);  // a point does not move on by itself
    type("9");
    into(f.txtDiagMKBtxt, "Пневмония");
    into(f.txtDocs, "Рентгенография");
    f.cboReshenie->setListIndex(2);  // потвърждава частично
    into(f.txtSickDays1[0], "5");
    into(f.txtStartSick1[0], "20032014");
    into(f.txtStartWork11[0], "24032014");
    into(f.txtMotivi, "Подобрение след лечение");
    into(f.txtKopie, "3");

    ModalSeam::onNextModal([&](Form& shown) {
      auto& d = static_cast<frmReshLKK2014Osiguren&>(shown);
      activate(d);
      into(d.txtEGNIme1, "Мария");
      into(d.txtEGNIme2, "Иванова");
      into(d.txtEGNIme3, "Колева");
      d.chkEGN->setValue(1);
      into(d.txtEGN[0], "7501010010");
      d.cboEGNOblast->setListIndex(2);
      into(d.txtEGNNasMiasto, "Варна");
      into(d.txtFirmName, "Бриз ООД");
      into(d.txtFirmNasMiasto, "Варна");
      d.cmdOK_Click();
    });
    f.cmdOsiguren_Click();
    activate(f);
    return f;
  }

  // The messages of the last report file (after its heading, without its end mark).
  QString lastReport() {
    const QDir dir(appPath() + "/Yovra/ErrFiles");
    const QStringList files = dir.entryList({"*.err"}, QDir::Files, QDir::Time);
    if (files.isEmpty()) return "(no report)";
    QFile file(dir.filePath(files.first()));
    if (!file.open(QIODevice::ReadOnly)) return "(unreadable)";
    QString text = cp1251::decode(file.readAll());
    QDir(dir).removeRecursively();
    text.remove(0, QStringLiteral("Открити са следните грешки:\r\n").size());
    text.chop(3);
    return text;
  }
  int storedRecordCount() {
    XmlDoc doc;
    return doc.load(appPath() + "/" + kStore) == XmlDoc::Load::Ok ? doc.root().childCount() : -1;
  }
  XmlNode storedRecord(XmlDoc& doc, int index) {
    EXPECT_EQ(doc.load(appPath() + "/" + kStore), XmlDoc::Load::Ok);
    return doc.root().child(index);
  }
};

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
  ASSERT_EQ(rec.childCount(), 40);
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

TEST_F(LKKStoreFormsTest, EachChangeOfTheTypedDecisionGivesItsMessage) {
  using F = frmReshLKK;
  auto dialog = [] { return &frmReshLKK2014Osiguren::instance(); };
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
    MsgBoxSeam::answerNext(vbNo);
    f.mnuReshCheck_Click();
    EXPECT_FALSE(LKKCheckOK) << c.change;
    EXPECT_FALSE(f.mnuReshSave->enabled()) << c.change;
    EXPECT_EQ(lastReport().toStdString(), c.messages.toStdString()) << c.change;
    f.mnuReshBack_Click();
  }
}

TEST_F(LKKStoreFormsTest, WithoutThePortalPartTheCheckInZKFDoesNotPass) {
  frmReshLKK& f = typeDecision();
  MsgBoxSeam::answerNext(vbNo);
  f.mnuCheckZKFLKK_Click();
  EXPECT_FALSE(LKKCheckOK);
  EXPECT_FALSE(f.mnuReshSave->enabled());
  EXPECT_TRUE(lastReport().endsWith("Проверката в ЗКФ не е достъпна: тази част от програмата все още не е инсталирана."));
}

class LKKAnnulStoreTest : public LKKStoreFormsTest {
 protected:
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
  const XmlNode rec = storedRecord(doc, 1);
  EXPECT_EQ(rec.child(0).text(), "2");
  EXPECT_EQ(rec.child(1).text(), "1");
  EXPECT_EQ(rec.child(2).text(), "12");
  EXPECT_EQ(rec.child(3).text(), "07042014");
  EXPECT_EQ(rec.child(4).child(0).text(), "") << "nothing of the decision form";
  EXPECT_EQ(rec.child(30).text(), "1207042014" "0302211001" "Техническа грешка");

  annul("12", "07042014");
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Решение на ЛКК с номер 12 е вече анулирано."});
  EXPECT_EQ(storedRecordCount(), 2);
}

TEST_F(LKKAnnulStoreTest, ADamagedStoreIsReportedAndKept) {
  writeFile(kStore, "<?xml version=\"1.0\"?><root><RowNumber>");
  annul("12", "07042014");
  ASSERT_EQ(MsgBoxSeam::texts().size(), 1);
  EXPECT_TRUE(MsgBoxSeam::texts()[0].contains("повреден")) << MsgBoxSeam::texts()[0].toStdString();
  EXPECT_EQ(readFile(kStore), "<?xml version=\"1.0\"?><root><RowNumber>");
}

}  // namespace
