/*
 * Builds a sick leave that the formal control accepts by typing it into the singleton forms, then
 * runs the control and gathers its results. A test calls fillValid() first, changes one detail
 * through the small helpers or directly on a control, and then calls check(). The forms, BLMode,
 * MenuAction and BLCheckOK are shared state, so the helpers work on the same form instances that
 * fillValid() filled. The outcome is put together from the recorded message boxes, the BLCheckOK
 * flag and the report file on disk.
 */
#include "control_fixture.h"

#include <QDirIterator>

#include "platform/core/cp1251.h"
#include "platform/ui/textviewer.h"
#include "sickleave/control/checkbl.h"

const QString ControlTest::kPass = QStringLiteral("При формалния контрол на болничния лист не са открити грешки.");

void ControlTest::SetUp() {
  EntryFormTest::SetUp();
  BLHooks::CheckBL = CheckBL;
  BLHooks::CheckBL2 = CheckBL2;
}

QString ControlTest::egn(const QString& yymmdd, const QString& serial) {
  const QString nine = yymmdd + serial;
  static const int w[9] = {2, 4, 8, 5, 10, 9, 7, 3, 6};
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += nine[i].digitValue() * w[i];
  // A remainder of 10 does not fit in one digit and becomes 0. For 900520 and 042 the weighted sum
  // is 87, 87 % 11 is 10, and the result is 9005200420.
  const int check = sum % 11 == 10 ? 0 : sum % 11;
  return nine + QString::number(check);
}

void ControlTest::reason(const QString& code) {
  fillRow(f().txtSickReason, code);
  f().txtSickReasonTXT->setText(QStringLiteral("Причина ") + code);
}

void ControlTest::period(const QString& start, const QString& end, int days) {
  fillRow(f().txtStartSick, start);
  fillRow(f().txtStartWork1, end);
  // The boxes take three digits, so 5 is typed as 005. The total and the home regime days get the
  // same number, which keeps their sums equal.
  fillRow(f().txtSickDays, QStringLiteral("%1").arg(days, 3, 10, QLatin1Char('0')));
  fillRow(f().txtSickModeDaysD, QStringLiteral("%1").arg(days, 3, 10, QLatin1Char('0')));
  f().txtSickDaysWords->setText(QStringLiteral("дни"));
}

void ControlTest::hospitalOnly(int days) {
  // The total in txtSickDays is left alone, so days must equal it. The case history number is
  // filled because the hospital regime requires one.
  f().chkSickMode[2]->setValue(0);
  fillRow(f().txtSickModeDaysD, QString());
  f().chkSickMode[0]->setValue(1);
  fillRow(f().txtSickModeDaysB, QStringLiteral("%1").arg(days, 3, 10, QLatin1Char('0')));
  f().txtIstoiria->setText(QStringLiteral("4411"));
}

void ControlTest::patient(const QString& id, bool female, const QString& age) {
  fillRow(f().txtEGN, id);
  (female ? f().chkF : f().chkM)->setValue(1);
  fillRow(insured().txtAge, age);
}

// The ninth digit of an ЕГН is odd for women, hence serial 123, while the man typed by fillValid()
// has 042.
void ControlTest::woman() { patient(egn(QStringLiteral("900520"), QStringLiteral("123")), true, QStringLiteral("35")); }

void ControlTest::takeNotes(std::initializer_list<int> rows) {
  frmNotes& n = frmNotes::instance();
  // Rows ticked by an earlier call are not cleared here; one click then takes whatever is ticked.
  for (int r : rows) n.chkNote[r]->setValue(1);
  n.Command1_Click();
}

void ControlTest::familyMember(const QString& reasonCode, const QString& id) {
  reason(reasonCode);
  f().cboMama->setListIndex(0);
  f().txtBolenIme1->setText(QStringLiteral("МАРИЯ"));
  f().txtBolenIme3->setText(QStringLiteral("ИВАНОВА"));
  fillRow(f().txtEGNBolen, id);
  f().chkEGN0->setValue(1);
}

frmTarvelist2014& ControlTest::fillValid(Issuer who) {
  if (who == Issuer::Commission) registerCommission(QStringLiteral("0"));
  frmTarvelist2014* form = nullptr;
  if (who == Issuer::Correction) {
    // The correction screen: the sick leave to replace above, the new one below.
    BLMode = 2;
    MenuAction = 2;
    frmTarvelist2014::Open(QStringLiteral("E20260000123"), 1);
    frmBLNull& c = frmBLNull::instance();
    c.Show();
    fillRow(c.txtKelv, QStringLiteral("E20260000099"));
    fillRow(c.txtBolnicaNom, QStringLiteral("2201111001"));
    c.txtReasonDel->setText(QStringLiteral("Грешна диагноза"));
    form = &frmTarvelist2014::instance();
  } else {
    form = &open();
  }
  frmTarvelist2014& e = *form;
  fillRow(e.txtKelv, QStringLiteral("E20260000123"));
  fillRow(e.txtBolnicaNom, QStringLiteral("2201111001"));
  e.txtBolnicaIme->setText(QStringLiteral("АИПСМП Д-Р ИВАНОВ"));
  e.txtBolnicaVid->setText(QStringLiteral("АИПСМП"));
  e.txtBolNasMiasto->setText(QStringLiteral("ВАРНА"));
  e.txtKlinika->setText(QStringLiteral("ВЪТРЕШНО"));
  e.option1->setValue(1);
  e.chkEGN->setValue(1);
  // Born on 20.05.1990, the patient is still 35 on the issue date 16.03.26.
  patient(egn(QStringLiteral("900520"), QStringLiteral("042")), false, QStringLiteral("35"));
  e.txtNomAmbList->setText(QStringLiteral("000154"));
  fillRow(e.txtDiagMKB, QStringLiteral("J00"));
  e.txtDiagMKBtxt->setText(QStringLiteral("Остър назофарингит (хрема)"));
  reason(QStringLiteral("01"));
  e.chkSickMode[2]->setValue(1);
  // Both end days count: 16.03 to 20.03 is 5 days.
  period(QStringLiteral("160326"), QStringLiteral("200326"), 5);
  fillRow(e.txtDataIzdaden, QStringLiteral("160326"));
  if (who == Issuer::Commission) {
    e.chkLKK->setValue(1);
    e.optLkkVid[0]->setValue(true);
    e.txtLKKVid->setText(QStringLiteral("обща"));
    e.txtLKKNom->setText(QStringLiteral("17"));
    fillRow(e.txtDataLKK, QStringLiteral("160326"));
    fillRow(e.txtLekar1, QStringLiteral("1234567890"));
    fillRow(e.txtLekar2, QStringLiteral("2222222222"));
    fillRow(e.txtLekar3, QStringLiteral("3333333333"));
    e.txtLekarFam1->setText(QStringLiteral("ИВАНОВ"));
    e.txtLekarFam2->setText(QStringLiteral("ПЕТРОВ"));
    e.txtLekarFam3->setText(QStringLiteral("ГЕОРГИЕВА"));
  } else {
    e.chkLekar->setValue(1);
    e.txtLekarIme1->setText(QStringLiteral("ИВАН"));
    e.txtLekarIme3->setText(QStringLiteral("ИВАНОВ"));
    fillRow(e.txtLekar1, QStringLiteral("1234567890"));
    e.txtLekarFam1->setText(QStringLiteral("ИВАНОВ"));
  }
  frmBList2014Osiguren& o = insured();
  o.txtEGNIme1->setText(QStringLiteral("ПЕТЪР"));
  o.txtEGNIme3->setText(QStringLiteral("ПЕТРОВ"));
  o.txtEGNNasMiasto->setText(QStringLiteral("ВАРНА"));
  o.txtFirmName->setText(QStringLiteral("ЯВОР ООД"));
  o.txtFirmNasMiasto->setText(QStringLiteral("ВАРНА"));
  o.txtProf->setText(QStringLiteral("шофьор"));
  o.txtActivity->setText(QStringLiteral("шофьор"));
  // Boxes raised while the forms were being filled must not count as results of the control.
  MsgBoxSeam::clearShown();
  return e;
}

ControlTest::Outcome ControlTest::check(double mode) {
  MsgBoxSeam::clearShown();
  TextViewerSeam::setTestMode(true);
  const QDir errDir(appPath() + QStringLiteral("/Yovra/ErrFiles"));
  // Reports left by earlier runs stay in the folder, so a new one is recognised by a name missing
  // from this list.
  const QStringList before = errDir.entryList(QDir::Files);
  CheckBL(mode);
  Outcome out;
  out.boxes = MsgBoxSeam::texts();
  out.passed = BLCheckOK;
  for (const QString& name : errDir.entryList(QDir::Files)) {
    if (before.contains(name)) continue;
    out.reportPath = errDir.filePath(name);
    QFile file(out.reportPath);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QStringList lines = cp1251::decode(file.readAll()).split(QStringLiteral("\r\n"));
    for (int i = 1; i < lines.size(); ++i) {  // line 0 is the heading
      QString line = lines[i];
      // The end mark, character 26, sits on the last line and would otherwise make an empty line
      // look like a message.
      if (line.endsWith(QChar(26))) line.chop(1);
      if (!line.isEmpty()) out.messages << line;
    }
  }
  return out;
}
