/*
 * Shows the institution's stored number ranges, lets the user close some of them and enter a new
 * one. Form_Load reads the store through LoadDiapList, which adds one row of controls per range
 * and moves the frames below down. Hidden labels carry each row's range number and last number,
 * and Label5 holds the index of the last row filled; closeTickedRanges works from these captions,
 * not from the store. Saving checks the new range first, then closes the ticked ranges, then
 * stores the new one.
 */
#include "registration/frmNomera.h"

#include <QFileInfo>
#include <stdexcept>
#include <vector>

#include "common/core/paths.h"
#include "common/core/shared.h"
#include "platform/core/msgbox.h"
#include "platform/core/xmldoc.h"
#include "registration/digitrow.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/numbersstore.h"
#include "registration/textvalue.h"

namespace {

// Boxes are 285 wide and 300 apart, which leaves 15 between neighbours.
constexpr int kBoxW = 285, kBoxH = 345, kBoxStep = 300;
constexpr int kLineHeight = 300;

// Adds one control array of 11 single-character boxes, indexes 0 to 10. With left 1860 the last
// box stands at 1860 + 10 * 300 = 4860.
void addRow(std::vector<ControlSpec>& v, const char* name, int left, int top) {
  for (int i = 0; i < 11; ++i)
    v.push_back({Kind::TextBox, name, i, "", left + i * kBoxStep, top, kBoxW, kBoxH, "Frame3", -1, kOneChar});
}

const std::vector<ControlSpec>& layoutTable() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<ControlSpec> specs = [] {
    std::vector<ControlSpec> v = {
        {Kind::Label, "Label1", -1, "", 120, 120, 9000, 285},
        {Kind::Label, "Label5", -1, "", 15000, 120, 480, 285},
        {Kind::Frame, "Frame1", -1, "", 120, 480, 15480, kLineHeight + 200},
        {Kind::Label, "lblNomera", 0, "", 120, 120, 12780, kLineHeight, "Frame1"},
        {Kind::CheckBox, "chkEndNum", 0, "Приключен диапазон", 12960, 120, 2400, kLineHeight, "Frame1", -1, kHidden},
        {Kind::Label, "Label4", 0, "", 12960, 120, 600, kLineHeight, "Frame1", -1, kHidden},
        {Kind::Label, "Label6", 0, "", 13560, 120, 1500, kLineHeight, "Frame1", -1, kHidden},
        {Kind::Frame, "Frame3", -1, "Нов диапазон от номера на БЛ", 120, 480 + kLineHeight + 200 + 50, 15480, 1290},
        {Kind::Label, "Label2", -1, "От номер", 240, 390, 1200, 285, "Frame3"},
        {Kind::TextBox, "Text1", -1, "E", 1500, 360, kBoxW, kBoxH, "Frame3", -1, kOneChar},
    };
    addRow(v, "txtNum1", 1860, 360);
    v.push_back({Kind::Label, "Label3", -1, "до номер", 240, 840, 1200, 285, "Frame3"});
    v.push_back({Kind::TextBox, "Text2", -1, "E", 1500, 810, kBoxW, kBoxH, "Frame3", -1, kOneChar});
    addRow(v, "txtNum2", 1860, 810);
    const std::vector<ControlSpec> tail = {
        {Kind::Frame, "Frame2", -1, "", 120, 0, 15480, 735, "", -1, kNoBorder},
        {Kind::CommandButton, "cmdSave", -1, "Запис", 120, 60, 1800, 420, "Frame2"},
        {Kind::CommandButton, "cmdExit", -1, "Изход", 13560, 60, 1800, 420, "Frame2"},
    };
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
  }();
  return specs;
}

// A closed or used-up range shows its tick set and fixed.
void setTick(CheckBox* box, const XmlNode& rec) {
  // Only the last seven digits are compared, as numbers. If the last used number and the end of
  // the range are both 20150000500, both sides give 500 and the range counts as used up; with
  // 20150000499 used, the tick stays free.
  const bool usedUp = LeadingValue(rec.child(6).text().right(7)) == LeadingValue(rec.child(2).text().right(7));
  box->setValue(usedUp ? 1 : 0);
  box->setEnabled(!usedUp);
}

QString rowLine(const XmlNode& rec) {
  // Reads the record by position: 0 range number, 1 first number, 2 last number, 5 entry date, 6
  // last used number. LoadDiapList has refused records with fewer than seven children before this
  // runs.
  return rec.child(0).text() + QStringLiteral(". От номер ") + rec.child(1).text() + QStringLiteral(" до номер ") +
         rec.child(2).text() + QStringLiteral("; Дата на въвеждане: ") + rec.child(5).text() +
         QStringLiteral(" г.; последен използван номер: ") + rec.child(6).text();
}

void fillRow(frmNomera& f, int k, const XmlNode& rec) {
  f.lblNomera[k]->setCaption(rowLine(rec));
  f.chkEndNum[k]->setVisible(true);
  setTick(f.chkEndNum[k], rec);
  // Label4 and Label6 are data carriers for closeTickedRanges: the range number and the last
  // number with its E.
  f.Label4[k]->setCaption(rec.child(0).text());
  f.Label6[k]->setCaption(QStringLiteral("E") + rec.child(2).text());
  // Overwritten by each filled row, so it ends as the highest index, the upper bound of the loops
  // in anyTicked and closeTickedRanges.
  f.Label5->setCaption(QString::number(k));
}

// A new range: 11 digits, a year from 2014 on.
bool validNumber(const QString& num) { return AllDigits(num) && LeadingValue(num.left(4)) >= 2014; }

}  // namespace

void LoadDiapList(frmNomera& f) {
  f.lblNomera[0]->setCaption(QString());
  f.Label4[0]->setCaption(QString());
  f.Label6[0]->setCaption(QString());
  f.Label5->setCaption(QString());

  XmlDoc doc;
  if (doc.loadStore(PathNumbersStore(), QStringLiteral("root"), QStringLiteral("YovraNumbers")) != XmlDoc::Load::Ok)
    throw std::runtime_error(doc.errorString().toStdString());
  const QList<XmlNode> recs = doc.root().children();
  // The whole store is checked before a row is drawn, records of other institutions included, so a
  // broken record cannot leave half a list on the screen.
  for (const XmlNode& rec : recs) {
    if (rec.childCount() < 7)
      throw std::runtime_error(QStringLiteral("Непълен запис на диапазон в %1").arg(PathNumbersStore()).toStdString());
    // Each row closes its range by this number: one that an int cannot hold would close another.
    LeadingInt(rec.child(0).text());
  }
  if (recs.isEmpty()) return;

  // The first record is row 0 when it is the institution's; otherwise row 0 stays empty.
  qint64 firstDiap = 0;
  if (recs.first().child(4).text() == ClientMedInsRegNumber) {
    fillRow(f, 0, recs.first());
    // Remembered so that the loop below does not list the first record a second time.
    firstDiap = LeadingValue(recs.first().child(0).text());
  }
  if (recs.size() == 1) return;

  // Row 0 is reserved even when it stays empty: if the first of three records belongs to another
  // institution and the other two to this one, they become rows 1 and 2.
  int k = 1;
  for (const XmlNode& rec : recs) {
    if (rec.child(4).text() != ClientMedInsRegNumber || LeadingValue(rec.child(0).text()) == firstDiap) continue;
    // The elements of row k have to be created before they are indexed. Only the text and the tick
    // are then made visible.
    for (auto* arr : {&f.lblNomera, &f.Label4, &f.Label6}) f.loadElement(*arr, k);
    f.loadElement(f.chkEndNum, k);
    f.chkEndNum[k]->setCaption(f.chkEndNum[0]->Caption());
    f.lblNomera[k]->setVisible(true);
    f.chkEndNum[k]->setVisible(true);
    // Each row is placed under the one before it, so rows must be added in ascending order without
    // gaps.
    f.lblNomera[k]->setTop(f.lblNomera[k - 1]->top() + f.lblNomera[k - 1]->height());
    f.chkEndNum[k]->setTop(f.lblNomera[k]->top());
    fillRow(f, k, rec);
    ++k;
  }
  // k is now the number of rows, row 0 included. With the table's sizes and k = 3, Frame1 is 3 *
  // 300 + 200 = 1100 high, Frame3 moves to 480 + 1100 + 50 = 1630, Frame2 to 1630 + 1290 + 80 =
  // 3000, and the window becomes 3000 + 735 + 300 = 4035 high. Each step uses the position set
  // just before it.
  f.Frame1->setHeight(k * f.lblNomera[0]->height() + 200);
  f.Frame3->setTop(f.Frame1->top() + f.Frame1->height() + 50);
  f.Frame2->setTop(f.Frame3->top() + f.Frame3->height() + 80);
  f.setHeight(f.Frame2->top() + f.Frame2->height() + 300);
}

frmNomera::frmNomera() : FormBase(QStringLiteral("frmNomera")) {
  setMdiChild(true);
  setCaption(QStringLiteral("Диапазони от номера на болнични листове"));
  const auto& specs = layoutTable();
  build(specs.data(), specs.size());
  bind(Label1, "Label1");
  bind(Label5, "Label5");
  bind(Frame1, "Frame1");
  bind(Frame2, "Frame2");
  bind(Frame3, "Frame3");
  bind(lblNomera, "lblNomera");
  bind(chkEndNum, "chkEndNum");
  bind(Label4, "Label4");
  bind(Label6, "Label6");
  bind(Label2, "Label2");
  bind(Label3, "Label3");
  bind(Text1, "Text1");
  bind(Text2, "Text2");
  bind(txtNum1, "txtNum1");
  bind(txtNum2, "txtNum2");
  bind(cmdSave, "cmdSave");
  bind(cmdExit, "cmdExit");

  // The table gives Frame2 a top of 0; its real place depends on Frame3 and is worked out here,
  // and again in LoadDiapList when rows are added.
  Frame2->setTop(Frame3->top() + Frame3->height() + 80);
  setWidth(15960);
  // The series letter is fixed: shown, never typed into.
  for (TextBox* e : {Text1, Text2}) {
    e->setReadOnly(true);
    e->QWidget::setFocusPolicy(Qt::NoFocus);
  }
  setHeight(Frame2->top() + Frame2->height() + 300);

  // Each row stays within itself: the first number does not run on into the last.
  WireDigitRow(txtNum1, nullptr, true);
  WireDigitRow(txtNum2, nullptr, true);
  cmdSave->Click = [this] { cmdSave_Click(); };
  cmdExit->Click = [this] { cmdExit_Click(); };
}

void frmNomera::Form_Load() {
  MakeFolders(QStringLiteral("Yovra"), QStringLiteral("ServiceFolder"));
  // A missing store is the normal state before the first range is entered: no error is shown and
  // the entry boxes stay usable.
  if (!QFileInfo::exists(PathNumbersStore())) {
    Label1->setCaption(QStringLiteral("Не са въвеждани диапазони от номера на БЛ."));
    Frame1->setVisible(false);
    return;
  }
  Label1->setCaption(QStringLiteral("Списък на въведени диапазони от номера на БЛ."));
  try {
    LoadDiapList(*this);
  } catch (const std::exception& e) {
    // Nothing is listed and nothing can be closed; a new range is refused by
    // the overlap check, which cannot read the store either.
    Frame1->setVisible(false);
    Label1->setCaption(QStringLiteral("Списъкът на диапазоните не може да бъде прочетен."));
    MsgBox(QStringLiteral("Възникна грешка: ") + QString::fromUtf8(e.what()), vbOKOnly);
  }
}

bool frmNomera::anyTicked() const {
  const int last = int(LeadingValue(Label5->Caption()));
  // Used-up ranges are ticked but disabled, so only an enabled tick is a request by the user to
  // close a range.
  for (int i = 0; i <= last; ++i)
    if (chkEndNum[i] && chkEndNum[i]->enabled() && chkEndNum[i]->Value() == 1) return true;
  return false;
}

bool frmNomera::closeTickedRanges() {
  const int last = int(LeadingValue(Label5->Caption()));
  for (int i = 0; i <= last; ++i) {
    if (!chkEndNum[i] || !chkEndNum[i]->enabled() || chkEndNum[i]->Value() != 1) continue;
    // Closing a range means storing its last number as the last used one; setTick then recognises
    // the range as used up when it is next listed.
    const QString result = SaveLastUsedNum(Label6[i]->Caption(), LeadingInt(Label4[i]->Caption()));
    // The store functions answer "0" for success, otherwise one leading character followed by the
    // message, which mid(1) cuts out. The loop stops at the first failure.
    if (result != QLatin1String("0")) {
      MsgBox(QStringLiteral("Диапазон № ") + Label4[i]->Caption() + QStringLiteral(" не е приключен: ") + result.mid(1),
             vbOKOnly);
      return false;
    }
  }
  return true;
}

// The child window goes before its frame. The callers touch no member of this form afterwards, and
// new code after this call should not either.
void frmNomera::closeWindow() {
  Hide();
  Unload();
  frmBigForm::unload();
}

void frmNomera::cmdSave_Click() {
  const QString first = txtNum1.joined();
  const QString last = txtNum2.joined();
  // Both rows empty and something ticked means closing only. Without a tick, empty rows fall
  // through to the length check and are refused there.
  if (first.isEmpty() && last.isEmpty() && anyTicked()) {
    if (closeTickedRanges()) closeWindow();
    return;
  }
  // The order of the chain matters: length and digits are settled before the numbers are compared,
  // and the store is read for overlaps only for a well-formed range. Equal first and last numbers
  // pass as a range of one number.
  QString refusal;
  if (first.size() != 11)
    refusal = QStringLiteral("Некоректна дължина на начален номер!");
  else if (last.size() != 11)
    refusal = QStringLiteral("Некоректна дължина на краен номер!");
  else if (!validNumber(first))  // a point passes the box filter but is no digit
    refusal = QStringLiteral("Некоректен начален номер!");
  else if (!validNumber(last))
    refusal = QStringLiteral("Некоректен краен номер!");
  else if (LeadingValue(last) < LeadingValue(first))
    refusal = QStringLiteral("Некоректен диапазон!");
  else if (const QString overlap = CheckDiapOverlap(first, last); overlap != QLatin1String("0"))
    refusal = overlap.mid(1);
  if (!refusal.isEmpty()) {
    MsgBox(refusal, vbOKOnly);
    return;
  }
  // Comes after the checks, so a refused new range closes nothing, and a range that cannot be
  // closed prevents the new one from being stored.
  if (!closeTickedRanges()) return;
  const QString saved = SaveDiapNum(first, last);
  if (saved != QLatin1String("0")) {
    MsgBox(saved.mid(1), vbOKOnly);
    return;
  }
  closeWindow();
}

void frmNomera::cmdExit_Click() {
  closeWindow();
  frmMainMenu::instance().Show();
}
