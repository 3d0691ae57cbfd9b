// The insured-person store's side that reads and fills the entry form and the
// insured-person dialog.
#include "common/core/paths.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmTarvelist2014.h"
#include "sickleave/store/blstore.h"
#include "sickleave/store/core/personstore.h"
#include "sickleave/store/formvalues.h"

using namespace PersonStore;
using namespace StoreForms;

namespace {

// A region list takes only a region it holds; a stored text that is not one
// is a damaged value, reported rather than silently dropped.
void SetRegion(ComboBox* list, const QString& region) {
  // A blank region is no error: the list keeps whatever it shows.
  if (region.trimmed().isEmpty()) return;
  list->setText(region);
  // A negative index after setText is the sign that no item matches the text. The exception ends
  // in the catch of LoadOsigurenDB, which returns it as "1" and the reason.
  if (list->ListIndex() < 0)
    throw std::runtime_error(
        QStringLiteral("Областта „%1“ от регистъра на осигурените не е в списъка.").arg(region).toStdString());
}

}  // namespace

// Gathers one person from two forms: identifier, kind and sex come from the sick-leave form, the
// rest from the insured-person dialog. All fifteen fields must be set here, because Save
// overwrites every field after the identifier in a record it updates, and an omitted one would
// erase the stored text.
QString SaveOsigurenDB() {
  try {
    const frmTarvelist2014& f = frmTarvelist2014::instance();
    const frmBList2014Osiguren& d = frmBList2014Osiguren::instance();
    Person p;
    // Joined without trimming, unlike the names below. Save looks the person up by this exact
    // text.
    p[EGN] = Boxes(f.txtEGN);
    // The first box wins if both are ticked. With neither ticked the kind is empty, and Save then
    // looks for a record whose kind is empty as well.
    p[FlagEGN] = Pair(f.chkEGN, "0", f.chkLNCH, "2");
    p[FirstName] = Trimmed(d.txtEGNIme1);
    p[SurName] = Trimmed(d.txtEGNIme2);
    p[FamilyName] = Trimmed(d.txtEGNIme3);
    p[Sex] = Pair(f.chkM, "0", f.chkF, "1");
    p[PatientsAddressObl] = Trimmed(d.cboEGNOblast);
    p[PatientsAddressCity] = Trimmed(d.txtEGNNasMiasto);
    p[PatientsAddress] = Trimmed(d.txtEGNAddress);
    p[InsurerName] = Trimmed(d.txtFirmName);
    p[InsurerAddressObl] = Trimmed(d.cboFirmOblast);
    p[InsurerAddressCity] = Trimmed(d.txtFirmNasMiasto);
    p[InsurerAddress] = Trimmed(d.txtFirmAddress);
    p[Profession] = Trimmed(d.txtProf);
    p[Position] = Trimmed(d.txtActivity);
    return Save(PathPersonStore(), p);
  } catch (const std::exception& e) {
    return QStringLiteral("1") + QString::fromUtf8(e.what());
  }
}

QString LoadOsigurenDB(const QString& key) {
  try {
    Person p;
    bool found = false;
    const QString result = Find(PathPersonStore(), key, p, found);
    // A person who is not stored also gives "0", with both forms left untouched, so the caller
    // cannot tell the two cases apart by the result.
    if (result != QLatin1String("0") || !found) return result;
    frmBList2014Osiguren& d = frmBList2014Osiguren::instance();
    frmTarvelist2014& f = frmTarvelist2014::instance();
    d.txtEGNIme1->setText(p[FirstName]);
    d.txtEGNIme2->setText(p[SurName]);
    d.txtEGNIme3->setText(p[FamilyName]);
    // A sex the store does not know ticks neither box.
    const QString sex = p[Sex].trimmed();
    // Boxes are only ticked here, never cleared, so a tick set earlier on the other box is not
    // removed by this code.
    if (sex == QLatin1String("0")) f.chkM->setValue(1);
    if (sex == QLatin1String("1")) f.chkF->setValue(1);
    // An unknown region throws at this point: the names and the sex are already on the forms,
    // while the address and the fields after it are not filled.
    SetRegion(d.cboEGNOblast, p[PatientsAddressObl]);
    d.txtEGNNasMiasto->setText(p[PatientsAddressCity]);
    d.txtEGNAddress->setText(p[PatientsAddress]);
    d.txtFirmName->setText(p[InsurerName]);
    SetRegion(d.cboFirmOblast, p[InsurerAddressObl]);
    d.txtFirmNasMiasto->setText(p[InsurerAddressCity]);
    d.txtFirmAddress->setText(p[InsurerAddress]);
    d.txtProf->setText(p[Profession]);
    d.txtActivity->setText(p[Position]);
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    return QStringLiteral("1") + QString::fromUtf8(e.what());
  }
}
