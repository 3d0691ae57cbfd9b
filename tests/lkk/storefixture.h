#pragma once
// The ЛКК forms with the ЛКК store, control and portal installed, and a whole
// valid decision typed with the keyboard.
#include <QDir>
#include <QFile>

#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkk/store/lkkstore.h"
#include "lkkfixture.h"
#include "platform/core/clock.h"
#include "platform/core/cp1251.h"
#include "platform/core/xmldoc.h"
#include "platform/ui/app.h"
#include "request/fakebrowser.h"

inline const QString kStore = QStringLiteral("Yovra/DB/eLKK_DB.xml");

class LKKStoreFormsTest : public LKKTest {
 protected:
  void SetUp() override {
    // The portal answers through a browser whose pages the test sets.
    FakeBrowser::install();
    LKKTest::SetUp();
    InstallLKKStoreHooks();
    Clock::setFake(QDateTime(QDate(2014, 4, 7), QTime(9, 5, 7)));
  }
  void TearDown() override {
    WaitSeam::whileWaiting = nullptr;
    LKKTest::TearDown();
    FakeBrowser::uninstall();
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
