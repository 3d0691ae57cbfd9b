#include "lkk/forms/reshlayout.h"

#include "common/ui/layouttable.h"

// The decision reads like its paper form from top to bottom: the commission
// and its institution, the sitting and its members, the complaint and the sick
// leave it is about, the insured person, then (in Frame2) the diagnosis, the
// conclusion, the reasons and the signatures. Pickers that paper does not show
// (the kind of commission, the members, the ICD list) sit where they hide
// nothing printed. Positions are twips relative to Frame1 or Frame2; the order
// of the table is the tab order of the entry form.
namespace {

constexpr int kW = 11640;  // inner width of Frame1
constexpr int kCapH = 210;  // the small captions under the boxes

class DecisionTable : public LayoutTable {
 public:
  explicit DecisionTable(bool printView) : pv(printView) {}
  const bool pv;
  // A several-line text box.
  void multi(const char* name, int l, int t, int w, int h, const char* parent, int maxLength = 0) {
    text(name, l, t, w, parent, h, kMultiLine, maxLength);
  }
  void caption(const char* name, const char* caption, int l, int t, int w, const char* parent) {
    label(name, -1, caption, l, t, w, parent, kCapH);
  }
  // A region: a pick-only list on the entry form, a text box on the print view.
  void region(const char* comboName, const char* boxName, int l, int t, int w) {
    if (pv)
      text(boxName, l, t, w, "Frame1", LayoutTable::kTextH, 0, 30);
    else
      combo(comboName, l, t, w, "Frame1");
  }
};

// Rows of the upper half (Frame1), from the commission's institution on.
void upperRows(DecisionTable& t) {
  // The commission's institution.
  t.multi("txtLZIme", 120, 900, 7600, 420, "Frame1", 130);
  t.caption("Label3", "лечебно заведение - наименование", 120, 1330, 7600, "Frame1");
  if (t.pv) {
    t.label("Label4", -1, "Рег. номер на л. з. :", 7900, 900, 3700, "Frame1");
    t.boxes("txtBolnicaNom", 10, 7900, 1140, "Frame1", {}, kOneChar);
  }
  t.label("Label5", -1, "Адрес:", 120, 1660, 700, "Frame1");
  t.region("cboBolOblast", "txtMedOblast", 850, 1620, 2300);
  t.multi("txtBolNasMiasto", 3250, 1620, 2700, 315, "Frame1", 50);
  t.multi("txtBolAddress", 6050, 1620, 5590, 315, "Frame1", 100);
  t.caption("Label6", "област", 850, 1950, 2300, "Frame1");
  t.caption("Label7", "нас. място", 3250, 1950, 2700, "Frame1");
  t.caption("Label8", "адрес", 6050, 1950, 5590, "Frame1");
  // The kind of commission.
  t.label("Label9", -1, "вид ЛКК", 120, 2280, 900, "Frame1");
  if (!t.pv) t.combo("cboVidLKK", 1050, 2240, 2300, "Frame1", kTypedCombo);
  t.multi("txtVidLKK", t.pv ? 1050 : 3450, 2240, t.pv ? 10590 : 8190, 330, "Frame1");
  // The sitting.
  t.label("Label10", -1, "Днес,", 120, 2740, 600, "Frame1");
  t.date8("txtPerB1", 750, 2700, "Frame1");
  t.label("Label11", -1, "г., на заседание №", 3150, 2740, 1900, "Frame1");
  t.text("txtZasedNom", 5080, 2700, 1000, "Frame1");
  t.label("Label12", -1, ", ЛКК в състав:", 6150, 2740, 2000, "Frame1");
  // The members: family name, УИН, speciality.
  const char* const fam[3] = {"txtLekar1Fam", "txtLekar2Fam", "txtLekar3Fam"};
  const char* const uin[3] = {"txtUIN", "txtUIN1", "txtUIN2"};
  const char* const speciality[3] = {"txtLekar1Spec", "txtLekar2Spec", "txtLekar3Spec"};
  const char* const famCap[3] = {"Label16", "Label21", "Label26"};
  const char* const uinCap[3] = {"Label17", "Label22", "Label27"};
  const char* const specialityCap[3] = {"Label18", "Label23", "Label28"};
  for (int m = 0; m < 3; ++m) {
    const int top = 3180 + m * 600;
    t.text(fam[m], 1450, top, 3000, "Frame1", LayoutTable::kTextH, 0, 42);
    t.label(uinCap[m], -1, "УИН:", 4550, top + 40, 500, "Frame1");
    t.boxes(uin[m], 10, 5080, top, "Frame1", {}, kOneChar);
    t.label(specialityCap[m], -1, "специалност:", 7900, top + 40, 1250, "Frame1");
    t.text(speciality[m], 9180, top, 2460, "Frame1", LayoutTable::kTextH, 0, 50);
    t.caption(famCap[m], "(фамилия на лекаря)", 1450, top + 320, 3000, "Frame1");
  }
  t.label("Label13", -1, "Председател:", 120, 3220, 1300, "Frame1");
  t.label("Label14", -1, "Членове:", 120, 3820, 900, "Frame1");
  t.label("Label15", -1, "1.", 1100, 3820, 300, "Frame1");
  t.label("Label20", -1, "2.", 1100, 4420, 300, "Frame1");
  // The complaint.
  t.label("Label30", -1, "по повод жалба Вх. №", 120, 5020, 2000, "Frame1");
  t.text("txtJalbaNom", 2150, 4980, 1000, "Frame1", LayoutTable::kTextH, 0, 7);
  t.label("Label31", -1, "/", 3200, 5020, 150, "Frame1");
  t.date8("txtPer2", 3380, 4980, "Frame1");
  t.label("Label32", -1, "от", 5800, 5020, 300, "Frame1");
  if (!t.pv) t.combo("cboVidJalba", 6130, 4980, 1800, "Frame1", kTypedCombo);
  t.text("txtJalbaOt", t.pv ? 6130 : 8000, 4980, t.pv ? 5510 : 3640, "Frame1");
  // The legal ground and the sick leave reviewed.
  t.label("Label33", -1, "на основание чл. 112, ", 120, 5440, 2100, "Frame1");
  if (t.pv)
    t.label("lblBukvata", -1, "bukwata", 2250, 5440, 1500, "Frame1");
  else
    t.combo("Combo2", 2250, 5400, 1500, "Frame1", kTypedCombo);
  t.label("Label34", -1, "от Закона за здравето, разгледа болничен лист №", 3780, 5440, 4600, "Frame1");
  t.boxes("txtKelv", 12, 8400, 5400, "Frame1", {}, kOneChar);
  t.label("Label35", -1, ", издаден от ", 120, 5860, 1200, "Frame1");
  t.multi("txtLZOt", 1350, 5820, 6400, 420, "Frame1");
  t.caption("Label36", "лечебно заведение - наименование", 1350, 6250, 6400, "Frame1");
  t.label("Label37", -1, "Рег. номер на л. з. :", 7900, 5820, 3700, "Frame1");
  t.boxes("txtBolnicaNomOt", 10, 7900, 6060, "Frame1", {}, kOneChar);
  t.label("Label38", -1, "Адрес на леч. заведение:", 120, 6580, 2300, "Frame1");
  t.region("cboBolOblast1", "txtLZObl", 2450, 6540, 2000);
  t.multi("txtBolNasMiasto1", 4550, 6540, 2500, 315, "Frame1", 50);
  t.multi("txtBolAddress1", 7150, 6540, 4490, 315, "Frame1", 100);
  t.caption("Label39", "област", 2450, 6870, 2000, "Frame1");
  t.caption("Label40", "нас. място", 4550, 6870, 2500, "Frame1");
  t.caption("Label41", "адрес", 7150, 6870, 4490, "Frame1");
  t.label("Label42", -1, "за ", 120, 7240, 300, "Frame1");
  t.boxes("txtSickDays", 3, 450, 7200, "Frame1", {}, kOneChar);
  t.label("Label43", -1, "дни временна неработоспособност от", 1350, 7240, 3300, "Frame1");
  t.date8("txtStartSick", 4700, 7200, "Frame1");
  t.label("Label44", -1, "до", 7120, 7240, 300, "Frame1");
  t.date8("txtStartWork1", 7450, 7200, "Frame1");
  // The insured person.
  t.label("Label45", -1, "Данни за осигуреното лице", 120, 8120, 3000, "Frame1");
  if (!t.pv) t.button("cmdOsiguren", "Данни за осиг. лице", 3200, 8060, 2200, "Frame1");
  t.label("lblOsiguren", -1, "", 120, 8500, kW - 120, "Frame1", t.pv ? kOsigurenHeightFilled : kOsigurenHeight);
}

// Rows of the lower half (Frame2): diagnosis to signatures.
void lowerRows(DecisionTable& t) {
  t.label("Label50", -1, "Диагноза:", 120, 160, 1000, "Frame2");
  // The ICD list comes first: a pick fills the code boxes and the diagnosis text.
  if (!t.pv) t.combo("cboMKBE", 1150, 470, 10440, "Frame2");
  t.multi(t.pv ? "txtDiagnoza" : "txtDiagMKBtxt", 1150, 120, 6300, 315, "Frame2", 100);
  t.multi("txtDocs", 120, 1040, kW - 240, 560, "Frame2", 500);
  if (t.pv)
    t.label("lblReshenieto", -1, "reshenieto", 5200, 1700, 2650, "Frame2");
  else
    t.combo("cboReshenie", 5200, 1660, 2650, "Frame2", kTypedCombo);
  t.multi("txtMotivi", 120, 2820, kW - 240, 560, "Frame2", 500);
  t.text("txtKopie", 2450, 3440, LayoutTable::kBoxW, "Frame2", LayoutTable::kBoxH, kOneChar);
  t.label("Label51", -1, "Код по МКБ:", 7550, 160, 1200, "Frame2");
  t.boxes("txtDiagMKB", 5, 8800, 120, "Frame2", {}, kOneChar);
  t.label("Label52", -1, "Изследвания (документи):", 120, 820, 3000, "Frame2", kCapH);
  t.label("Label53", -1, "Заключение на ЛКК:", 120, 1700, 1850, "Frame2");
  t.label("Label54", -1, "Лекарската консултативна комисия ", 1980, 1700, 3200, "Frame2");
  t.caption("Label55", "(решение)", 5200, 1985, 2650, "Frame2");
  t.label("Label69", -1, "болничен лист №", 7900, 1700, 1560, "Frame2");
  t.label("lblKelv", -1, "болничен лист №", 9480, 1700, 2100, "Frame2");
  t.label("Label56", -1, "брой на потвърдените частично дни", 120, 2260, 3300, "Frame2");
  t.boxes("txtSickDays1", 3, 3450, 2220, "Frame2", {}, kOneChar);
  t.label("Label57", -1, "от", 4350, 2260, 300, "Frame2");
  t.date8("txtStartSick1", 4680, 2220, "Frame2");
  t.label("Label58", -1, "до", 7100, 2260, 300, "Frame2");
  t.date8("txtStartWork11", 7430, 2220, "Frame2");
  t.label("Label59", -1, "Мотиви:", 120, 2600, 1000, "Frame2", kCapH);
  t.label("Label60", -1, "Решението е съставено в", 120, 3480, 2300, "Frame2");
  t.label("Label61", -1, "екземпляра.", 2800, 3480, 1300, "Frame2");
  // Signatures.
  t.label("Label62", -1, "Председател: .......................................", 120, 3840, 5200, "Frame2");
  t.caption("Label63", "подпис", 2400, 4040, 1000, "Frame2");
  t.label("Label64", -1, "Членове: 1. .......................................", 120, 4260, 5200, "Frame2");
  t.caption("Label65", "подпис", 2400, 4460, 1000, "Frame2");
  t.label("Label66", -1, "2. .......................................", 1000, 4680, 4320, "Frame2");
  t.caption("Label67", "подпис", 2400, 4880, 1000, "Frame2");
  t.label("Label68", -1, "печат на лечебното заведение", 7600, 4260, 3500, "Frame2");
}

constexpr int kFrame1Height = 15280;
constexpr int kFrame2Height = 5100;

std::vector<ControlSpec> makeEntry() {
  DecisionTable t(false);
  t.frame("Frame1", "", 60, 0, kW + 240, kFrame1Height);
  t.frame("Frame2", "", 60, kFrame2Top, kW + 120, kFrame2Height, "Frame1");
  t.label("lblTitle", -1, "РЕШЕНИЕ НА ЛЕКАРСКА КОНСУЛТАТИВНА КОМИСИЯ", 120, 120, kW, "Frame1", 300, kCentered);
  t.label("Label1", -1, "№", 2400, 520, 250, "Frame1");
  t.text("txtReshNom", 2700, 480, 1500, "Frame1");
  t.label("Label2", -1, "от дата", 4350, 520, 800, "Frame1");
  t.date8("txtPer1", 5200, 480, "Frame1");
  t.label("Label19", -1, "(от книгата за решения на ЛКК)", 7650, 520, 3900, "Frame1");
  upperRows(t);
  lowerRows(t);
  // The tab order ends with the code boxes, the part confirmed, the
  // commission's institution and the member pickers.
  t.label("Label4", -1, "Рег. номер на л. з. :", 7900, 900, 3700, "Frame1");
  t.boxes("txtBolnicaNom", 10, 7900, 1140, "Frame1", {}, kOneChar);
  const char* const pickers[3] = {"cboLekar1", "cboLekar2", "cboLekar3"};
  for (int m = 0; m < 3; ++m) t.combo(pickers[m], 5080, 3180 + m * 600 + 285, 2700, "Frame1", kTypedCombo);
  return t.rows;
}

std::vector<ControlSpec> makePrint() {
  DecisionTable t(true);
  t.frame("Frame1", "", 60, 0, kW + 240, kFrame1Height);
  t.frame("Frame2", "", 60, kFrame2TopFilled, kW + 120, kFrame2Height, "Frame1");
  // The search row stands on the window, where the decision form has its number and date.
  t.label("Label1", -1, "РЕШЕНИЕ НА ЛЕКАРСКА КОНСУЛТАТИВНА КОМИСИЯ", 180, 120, kW, "", 300, kCentered);
  t.label("Label2", -1, "№", 2460, 520, 250, "");
  t.text("txtReshNom", 2760, 480, 1500, "");
  t.label("Label19", -1, "от дата", 4410, 520, 800, "");
  t.date8("txtPer1", 5260, 480, "");
  t.label("Label29", -1, "(от книгата за решения на ЛКК)", 7710, 520, 3150, "");
  t.button("cmdFindLKK", "Търсене", 10920, 440, 1000, "");
  upperRows(t);
  lowerRows(t);
  return t.rows;
}

}  // namespace

const std::vector<ControlSpec>& DecisionFormLayout() {
  static const std::vector<ControlSpec> kLayout = makeEntry();
  return kLayout;
}

const std::vector<ControlSpec>& DecisionPrintLayout() {
  static const std::vector<ControlSpec> kLayout = makePrint();
  return kLayout;
}
