/*
 * Prepares the store tests: it resets state that outlives a single test, fills the forms with a
 * known sick leave, annulment or correction, and writes and reads the store file directly. Records
 * reach the store in two ways, through the filled forms and the program's own save, or through
 * writeStore, which lays down chosen rows without numbering them. leaf and recordCount load the
 * file again at each call, so they see what was really saved. The helpers do not assign BLMode; a
 * test that needs a mode sets it itself.
 */
#include "storefixture.h"

#include <QDir>

#include "common/core/paths.h"
#include "platform/core/storelock.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blstorehooks.h"
#include "sickleave/forms/frmBLNull.h"
#include "sickleave/forms/frmBLNullEnd.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/store/blstore.h"
#include "sickleave/store/core/blrecord.h"

const QString StoreTest::kStore = QStringLiteral("Yovra/DB/Yovra_DB.xml");
const QString StoreTest::kPersons = QStringLiteral("Yovra/DB/Yovra_Person_DB.xml");

void StoreTest::SetUp() {
  EntryFormTest::SetUp();
  // Reset here and again in TearDown, so a lock state changed by one test reaches neither the next
  // one nor the base class's clean-up.
  StoreLockSeam::reset();
  InstallBLStoreHooks();
  // The hand-off of an earlier test would give the dialog an age on its load.
  frmBList2014Osiguren::tmp_egn.clear();
  frmBList2014Osiguren::data_izd.clear();
  ClientBULSTAT = QStringLiteral("121212121");
  ClientEGN = QStringLiteral("70010112340");
}

void StoreTest::TearDown() {
  StoreLockSeam::reset();
  EntryFormTest::TearDown();
}

// Dates and days agree: 10.03.26 to 16.03.26 is seven days counted inclusively, split into 3 and
// 4, with regime boxes 0 and 3 ticked. The blanks, ampersands and angle brackets in the texts put
// trimming and XML escaping to the test.
frmTarvelist2014& StoreTest::fillSickLeave(const QString& number) {
  frmTarvelist2014& f = open(number);
  f.option1->setValue(1);
  f.txtNomAmbList->setText(QStringLiteral(" 000123 & 5 "));
  f.txtIstoiria->setText(QStringLiteral("ИЗ-77"));
  fillRow(f.txtEGN, QStringLiteral("8005201234"));
  f.chkEGN->setValue(1);
  f.chkF->setValue(1);
  fillRow(f.txtStartSick, QStringLiteral("100326"));
  fillRow(f.txtStartWork1, QStringLiteral("160326"));
  fillRow(f.txtSickDays, QStringLiteral("7"));
  f.txtSickDaysWords->setText(QStringLiteral("седем"));
  fillRow(f.txtDiagMKB, QStringLiteral("J00"));
  f.txtDiagMKBtxt->setText(QStringLiteral("Остър назофарингит (хрема)"));
  fillRow(f.txtSickReason, QStringLiteral("01"));
  f.txtSickReasonTXT->setText(QStringLiteral("Общо заболяване"));
  f.chkSickMode[0]->setValue(1);
  f.chkSickMode[3]->setValue(1);
  fillRow(f.txtSickModeDaysB, QStringLiteral("3"));
  fillRow(f.txtSickModeDaysD, QStringLiteral("4"));
  fillRow(f.txtDataPregled, QStringLiteral("1703"));
  f.txtNotice->setText(QStringLiteral("5/3"));

  // The notes with the codes 3 and 11, taken as the notes dialog takes them.
  f.Command4_Click();
  frmNotes& notes = frmNotes::instance();
  // The notes are found by the caption of their number label, not by index; entries without a
  // label are skipped.
  for (int k = 0; k < notes.chkNote.count(); ++k)
    if (notes.lblNoteNom[k] && (notes.lblNoteNom[k]->Caption() == QLatin1String("3") ||
                                notes.lblNoteNom[k]->Caption() == QLatin1String("11")))
      notes.chkNote[k]->setValue(1);
  notes.Command1_Click();

  frmBList2014Osiguren& d = frmBList2014Osiguren::instance();
  d.txtEGNIme1->setText(QStringLiteral(" Мария "));
  d.txtEGNIme2->setText(QStringLiteral("Петрова"));
  d.txtEGNIme3->setText(QStringLiteral("Иванова"));
  fillRow(d.txtAge, QStringLiteral("45"));
  d.cboEGNOblast->setText(QStringLiteral("Варна"));
  d.txtEGNNasMiasto->setText(QStringLiteral("Варна"));
  d.txtEGNAddress->setText(QStringLiteral("ул. „Шипка“ 5 <вх. А>"));
  d.txtFirmName->setText(QStringLiteral("„Завод“ ООД & Со"));
  d.cboFirmOblast->setText(QStringLiteral("Бургас"));
  d.txtFirmNasMiasto->setText(QStringLiteral("Бургас"));
  d.txtFirmAddress->setText(QStringLiteral("Промишлена зона"));
  d.txtProf->setText(QStringLiteral("шлосер"));
  d.txtActivity->setText(QStringLiteral("бригадир"));
  return f;
}

namespace {
// A template because both forms have boxes of the same names. Boxes past the end of a short or
// empty text are emptied, since mid() returns an empty string there. Kind 0 ticks chkEGN, 2 ticks
// chkLNCH, another value clears both.
template <class F>
void fillNamed(F& f, const QString& number, const QString& institution, const QString& egn, int kind,
               const QString& reason) {
  for (int i = 0; i < 12; ++i) f.txtKelv[i]->setText(number.mid(i, 1));
  for (int i = 0; i < 10; ++i) f.txtBolnicaNom[i]->setText(institution.mid(i, 1));
  for (int i = 0; i < 10; ++i) f.txtEGN[i]->setText(egn.mid(i, 1));
  f.chkEGN->setValue(kind == 0 ? 1 : 0);
  f.chkLNCH->setValue(kind == 2 ? 1 : 0);
  f.txtReasonDel->setText(reason);
}
}  // namespace

void StoreTest::fillAnnulment(const QString& number, const QString& institution, const QString& egn, int kind,
                              const QString& reason) {
  fillNamed(frmBLNullEnd::instance(), number, institution, egn, kind, reason);
}

void StoreTest::fillCorrection(const QString& number, const QString& institution, const QString& egn, int kind,
                               const QString& reason) {
  fillNamed(frmBLNull::instance(), number, institution, egn, kind, reason);
}

// The markers keep a missing file and a missing node apart from an empty leaf, which returns an
// empty string.
QString StoreTest::leaf(int record, std::initializer_list<int> positions) const {
  XmlDoc doc;
  if (doc.load(appPath() + "/" + kStore) != XmlDoc::Load::Ok) return QStringLiteral("<no store>");
  XmlNode node = doc.root().child(record);
  for (int p : positions) node = node.child(p);
  return node.isNull() ? QStringLiteral("<none>") : node.text();
}

// Returns -1 for a store that cannot be loaded, so it is not mistaken for one without records.
int StoreTest::recordCount() const {
  XmlDoc doc;
  if (doc.load(appPath() + "/" + kStore) != XmlDoc::Load::Ok) return -1;
  return doc.root().childCount();
}

// Replaces the whole store. Records go through BuildRecord and so have the program's own layout,
// but their numbers are taken as given, which lets a test store "abc" or 40000.
void StoreTest::writeStore(const QList<Row>& rows) {
  QDir().mkpath(appPath() + "/Yovra/DB");
  XmlDoc doc;
  doc.create();
  for (const Row& r : rows) {
    XmlNode rec = doc.root().appendElement(QStringLiteral("RowNumber"));
    BLStore::BuildRecord(rec, [&r](const BLStore::Element& e) {
      const QString name = QString::fromLatin1(e.name);
      if (name == QLatin1String("Number")) return r.number;
      if (name == QLatin1String("KelvatchNumber")) return r.kelv;
      if (name == QLatin1String("CodeOperation")) return r.code;
      if (name == QLatin1String("EGN")) return r.egn;
      if (name == QLatin1String("FlagEGN")) return r.flag;
      if (name == QLatin1String("MedicalInstitutionRegistrationNumber")) return r.institution;
      if (name == QLatin1String("DeletedKelvNumber")) return r.deleted;
      // Filled just for rows that replace a number, with the row's own institution as the default:
      // record 5 of the search store gets 2201111001, record 7 its explicit 9999999999.
      if (name == QLatin1String("DeletedRegMedInsNumber") && !r.deleted.isEmpty())
        return r.deletedInstitution.isEmpty() ? r.institution : r.deletedInstitution;
      // The day is the last character of the record number: 5 gives 2026-01-05 and 32767 gives
      // 2026-01-07.
      if (name == QLatin1String("DateSaved")) return QStringLiteral("2026-01-0") + r.number.right(1);
      if (name == QLatin1String("Exported") || name == QLatin1String("Printed")) return QStringLiteral("0");
      return QString();
    });
  }
  ASSERT_TRUE(doc.save(appPath() + "/" + kStore)) << doc.errorString().toStdString();
}
