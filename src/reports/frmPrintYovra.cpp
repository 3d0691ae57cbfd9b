/*
 * Shows a stored sick leave in a disabled copy of the entry form and prints that window as a
 * picture. cmdFindKelv_Click checks the typed number and calls LoadBLForPrint, which fetches the
 * record and lets Show spread it over the controls by their names. row_num_print carries the
 * record's Number from there to mnuPrint_Click, which has it marked as printed. "Печат" is enabled
 * by a successful search and disabled again by a change in the number boxes, so the number on top
 * and the record below stay together. PrintFormPrintBL changes the look of the live window for the
 * printout and then puts it back.
 */
#include "reports/frmPrintYovra.h"

#include <QRegularExpression>

#include "common/core/dates.h"
#include "common/ui/formlooks.h"
#include "platform/core/msgbox.h"
#include "platform/ui/printing.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "reports/core/blprint.h"
#include "reports/numberrow.h"
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blnullrows.h"
#include "sickleave/forms/entrylayout.h"

namespace {

const ScreenLook kPrintViewLook{kLightOrange, kLightOrange, kWhite, kLightOrange};
constexpr int kSummaryGrowth = 1200;  // the insured person's six summary lines need this much more room

// The names are plain char pointers, and == on them would compare addresses. The wrapping makes it
// a comparison of the text.
bool Is(const ControlSpec& s, const char* name) { return QLatin1String(s.name) == QLatin1String(name); }

// The entry form's paper layout without its input helpers (the insured-person
// and notes buttons, the pickers, the note boxes), with the search row on top
// and the region as a plain box.
std::vector<ControlSpec> Layout() {
  std::vector<ControlSpec> s;
  s.push_back({Kind::Frame, "frameKelv", -1, "", 60, 620, 11760, 500});
  s.push_back({Kind::Label, "Label1", -1, "№ на болничен лист за временна неработоспособност:", 120, 170, 4900, 240,
               "frameKelv"});
  // Twelve boxes at steps of 270 end at 5000 + 270 * 11 + 255 = 8225, just before "Издаване" at
  // 8290.
  for (int i = 0; i < 12; ++i)
    s.push_back({Kind::TextBox, "txtKelv", i, "", 5000 + 270 * i, 140, 255, 300, "frameKelv", -1, kOneChar});
  s.push_back({Kind::CommandButton, "cmdFindKelv", -1, "Търсене", 10680, 120, 1020, 330, "frameKelv"});
  s.push_back({Kind::CheckBox, "chkIzdavane", -1, "Издаване", 8290, 140, 1090, 240, "frameKelv"});
  s.push_back({Kind::CheckBox, "chkAnulirane", -1, "Анулиране", 9400, 140, 1260, 240, "frameKelv"});
  // Each row is taken as a copy, because the lines below rename, move and resize some of them.
  for (ControlSpec row : EntryFormLayout()) {
    // frameKelv and txtKelv must be dropped because the search row above has already added
    // controls with these names, and the form finds its controls by name.
    if (Is(row, "frameKelv") || Is(row, "Label29") || Is(row, "txtKelv") || Is(row, "Command1") ||
        Is(row, "Command4") || Is(row, "txtNote") || Is(row, "txtNotice") || Is(row, "cboReasonE") ||
        Is(row, "cboMKBE") || Is(row, "optLkkVid") || Is(row, "lblIzdavane") || Is(row, "lblAnulirane"))
      continue;
    // The search row already uses the name Label1, so the entry form's label gets another one.
    if (Is(row, "Label1")) row.name = "Label53";  // "№ на амб. лист:"
    // As a text box the region is also emptied by ClearDisplay, which goes by Kind::TextBox and
    // would pass over a combo.
    if (Is(row, "cboBolOblast")) {
      row.kind = Kind::TextBox;
      row.name = "txtMedOblast";
    }
    if (Is(row, "cboMama")) row.flags |= kTypedCombo;
    // frameEGN grows by 1200 and frameMed moves down by the same amount, so the gap between them
    // stays. The constructor adds the same constant to the window's height, and the three must
    // change together.
    if (Is(row, "frameEGN")) row.height += kSummaryGrowth;
    if (Is(row, "frameMed")) row.top += kSummaryGrowth;
    s.push_back(row);
  }
  return s;
}

// Label names with the caption each one has while no record is shown. The order matters: the
// constructor stacks the first six under one another, so lblNote, which is placed elsewhere, must
// stay last.
const char* const kSummaryCaptions[][2] = {{"lblImena", ""},           {"lblAdres", ""},
                                           {"lblRabota", "Месторабота:"}, {"lblRabotaAdres", "Адрес: "},
                                           {"lblProfes", "Професия:"},    {"lblAct", "Длъжност:"},
                                           {"lblNote", ""}};

// Climbs from the control's parent to the top, so a control counts at whatever depth it lies
// inside a frame. The climb starts above the control itself, so a display frame is not reported as
// being inside itself.
bool InDisplay(Control* c, const std::initializer_list<QWidget*>& frames) {
  for (QWidget* w = c->widget()->parentWidget(); w; w = w->parentWidget())
    for (QWidget* f : frames)
      if (w == f) return true;
  return false;
}

}  // namespace

// Builds the controls first, then binds the members by name, then adjusts single controls and
// connects the handlers. The colours come last, since ApplyScreenLook works on the finished form.
frmPrintYovra::frmPrintYovra() : FormBase(QStringLiteral("frmPrintYovra")) {
  setCaption(QStringLiteral("Електронен болничен лист - 2.0 - Отпечатване"));
  setMdiChild(true);
  const std::vector<ControlSpec> specs = Layout();
  build(specs.data(), specs.size());
  QFont small = font();
  small.setPixelSize(11);
  for (Control* c : Controls()) c->widget()->setFont(small);
  setWidth(kEntryFormWidth);
  setHeight(kEntryFormHeight + kSummaryGrowth);

  bind(frameKelv, "frameKelv");
  bind(frameBolnica, "frameBolnica");
  bind(frameEGN, "frameEGN");
  bind(frameMed, "frameMed");
  bind(Label1, "Label1");
  bind(Label51, "Label51");
  bind(Label4, "Label4");
  bind(lblImena, "lblImena");
  bind(lblMama, "lblMama");
  bind(lblNote, "lblNote");
  bind(txtKelv, "txtKelv");
  bind(cmdFindKelv, "cmdFindKelv");
  bind(chkIzdavane, "chkIzdavane");
  bind(chkAnulirane, "chkAnulirane");
  bind(cboMama, "cboMama");

  // An index of 0 or more marks a member of a control array, and such text boxes hold one
  // character each. Single boxes have index -1 and keep their normal length.
  for (Control* c : Controls())
    if (auto* box = dynamic_cast<TextBox*>(c); box && c->index() >= 0) box->makeOneChar();
  // The summary lines lie one under the other, the notes below the issuers.
  const int summaryTops[] = {230, 530, 830, 1130, 1430, 1730};
  for (int i = 0; i < 6; ++i) control<Label>(QLatin1String(kSummaryCaptions[i][0]))->setTop(summaryTops[i]);
  lblNote->setWordWrap(true);
  lblNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Label51 and Label4 belong to the paper only: PrintFormPrintBL shows them for the printout and
  // hides them again.
  Label51->setVisible(false);
  Label4->setVisible(false);
  lblMama->setCaption(QStringLiteral("Родствена връзка:"));
  lblMama->lower();  // it lies under the kinship combo and stands in for it on paper

  mnuPrint = addMenu(QStringLiteral("mnuPrint"), QStringLiteral("Печат"));
  mnuExit = addMenu(QStringLiteral("mnuExit"), QStringLiteral("Изход"));
  mnuPrint->Click = [this] { mnuPrint_Click(); };
  mnuExit->Click = [this] { mnuExit_Click(); };

  txtKelv.KeyPress = [this](int i, int& k) { txtKelv_KeyPress(i, k); };
  txtKelv.KeyUp = [this](int i, int& k, int s) { txtKelv_KeyUp(i, k, s); };
  txtKelv.GotFocus = [this](int i) { txtKelv_GotFocus(i); };
  txtKelv.Change = [this](int i) { txtKelv_Change(i); };
  cmdFindKelv->Click = [this] { cmdFindKelv_Click(); };
  chkIzdavane->Click = [this] { chkIzdavane_Click(); };
  chkAnulirane->Click = [this] { chkAnulirane_Click(); };
  cboMama->Click = [this] { cboMama_Click(); };

  ApplyScreenLook(*this, kPrintViewLook);
  // The combo gets its own white after the general look. PrintFormPrintBL has to repeat both steps
  // in this order when it returns to the screen.
  cboMama->setBackColor(kWhite);
}

// Copies the colours of the active state over those of the disabled state for every control of the
// display. It takes whatever colours are set at the time, so it has to run again after the screen
// look is applied anew, as PrintFormPrintBL does.
void frmPrintYovra::KeepDisplayLook() {
  // Disabled only so that nothing there takes the focus: the text stays black.
  for (Control* c : Controls()) {
    // The frames are named separately because InDisplay does not count a frame as lying in itself.
    if (!InDisplay(c, {frameBolnica, frameEGN, frameMed}) && c != frameBolnica && c != frameEGN && c != frameMed)
      continue;
    QWidget* w = c->widget();
    QPalette p = w->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Base, QPalette::Window})
      p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    w->setPalette(p);
    // A several-line box paints its text on its viewport.
    if (auto* multi = dynamic_cast<MultiTextBox*>(c)) multi->viewport()->setPalette(p);
  }
}

void frmPrintYovra::Form_Load() {
  // Disabling a frame disables everything inside it, so the shown record cannot be edited while
  // the search row stays usable.
  for (Frame* f : {frameBolnica, frameEGN, frameMed}) f->setEnabled(false);
  KeepDisplayLook();
  mnuPrint->setEnabled(false);
  txtKelv[0]->setFocus();
}

// Works by kind of control and not by a list of names, so boxes added to the display frames are
// covered without a change here. The search row lies in frameKelv and keeps the typed number.
void frmPrintYovra::ClearDisplay() {
  for (Control* c : Controls()) {
    if (!InDisplay(c, {frameBolnica, frameEGN, frameMed})) continue;
    if (c->kind() == Kind::TextBox) c->setValueText(QString());  // one-line and wrapping boxes alike
    if (auto* k = dynamic_cast<CheckBox*>(c)) k->setValue(0);
  }
  // The combo is neither a text box nor a check box, so the loop above leaves it as it was.
  cboMama->setText(QString());
  for (const auto& [name, caption] : kSummaryCaptions)
    control<Label>(QLatin1String(name))->setCaption(QString::fromUtf8(caption));
}

// Everything is emptied first, because the record may carry no value for some controls and these
// would otherwise keep the text of the sick leave shown before. Names that match no control are
// skipped.
void frmPrintYovra::Show(const BLPrintData& data) {
  ClearDisplay();
  for (auto it = data.texts.constBegin(); it != data.texts.constEnd(); ++it) {
    Control* c = findControl(it.key());
    if (auto* l = dynamic_cast<Label*>(c))
      l->setCaption(QString(it.value()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (c)
      c->setValueText(it.value());  // text boxes and the kinship combo
  }
  // The key names a control array and the list position is the box index, so the third entry goes
  // into box 2. Entries without a matching box are passed over.
  for (auto it = data.rows.constBegin(); it != data.rows.constEnd(); ++it)
    for (int i = 0; i < it.value().size(); ++i)
      if (auto* box = control<TextBox>(it.key(), i)) box->setText(it.value()[i]);
  // A tick is written either as a plain control name or as an array element: "name(3)" gives the
  // array "name" and the index 3.
  static const QRegularExpression kElement(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
  for (const QString& tick : data.ticks) {
    const QRegularExpressionMatch m = kElement.match(tick);
    CheckBox* box = m.hasMatch() ? control<CheckBox>(m.captured(1), m.captured(2).toInt()) : control<CheckBox>(tick);
    if (box) box->setValue(1);
  }
  // From here on, the record on screen is the one that mnuPrint_Click marks as printed.
  row_num_print = data.number;
}

// The view is touched only on "0". For other results the caller decides what becomes of the record
// still shown, as cmdFindKelv_Click does for "2".
QString LoadBLForPrint(const QString& fieldName, const QString& value, int& kind) {
  BLPrintData data;
  const QString status = LoadBLPrintData(fieldName, value, kind, data);
  if (status == QLatin1String("0")) frmPrintYovra::instance().Show(data);
  return status;
}

void frmPrintYovra::cmdFindKelv_Click() {
  if (chkIzdavane->Value() == 0 && chkAnulirane->Value() == 0) {
    MsgBox(QStringLiteral("Не е избрана операция на болничния лист - издаване или анулиране."), vbOKOnly);
    return;
  }
  // At least one box is ticked at this point, so an unticked "Издаване" means annulment, kind 1.
  int kind = chkIzdavane->Value() == 1 ? 0 : 1;
  const QString first = txtKelv[0]->Text().trimmed().toUpper().left(1);
  static const QString kSeries = QStringLiteral("EЕPР");  // Latin and Cyrillic E and P
  // The empty case needs its own test, since QString::contains is true for an empty string.
  if (first.isEmpty() || !kSeries.contains(first)) {
    MsgBox(QStringLiteral("Грешна серия на БЛ!"), vbOKOnly);
    return;
  }
  for (int i = 1; i <= 11; ++i) {
    const QString d = txtKelv[i]->Text().trimmed();
    // isDigit also accepts the digits of other scripts. These all lie above '9' in Unicode, so the
    // upper bound leaves just 0 to 9.
    if (d.size() != 1 || !d.at(0).isDigit() || d.at(0).unicode() > '9') {
      MsgBox(QStringLiteral("Грешен номер на болничен лист!"), vbOKOnly);
      return;
    }
  }
  const QString joined = NumberRow::Joined(txtKelv, true);
  if (joined.size() != 12) {
    MsgBox(QStringLiteral("Грешна дължина на болничен лист!"), vbOKOnly);
    return;
  }
  // The pieces cover the twelve characters without gap or overlap, 1 + 4 + 7. "E12345678901"
  // splits into "E", "1234" and "5678901", and only the series letter goes through ConvSeria.
  const QString number = ConvSeria(joined.left(1), 0) + joined.mid(1, 4) + joined.right(7);
  const QString result = LoadBLForPrint(QStringLiteral("KelvatchNumber"), number, kind);
  if (result == QLatin1String("0")) {
    mnuPrint->setEnabled(true);
    return;
  }
  if (result == QLatin1String("2")) {
    // A failed search never leaves another sick leave on screen to be printed for this number.
    ClearDisplay();
    row_num_print = 0;
    mnuPrint->setEnabled(false);
    MsgBox((chkIzdavane->Value() == 1 ? QStringLiteral("Липсва издаден БЛ с номер ")
                                      : QStringLiteral("Липсва анулиран БЛ с номер ")) +
               number + QLatin1Char('.'),
           vbOKOnly);
    return;
  }
  // What remains is a status with a description, shown without its leading code character.
  MsgBox(result.mid(1), vbOKOnly);
}

void frmPrintYovra::chkIzdavane_Click() { BLNullRows::PairClick(chkIzdavane, chkAnulirane); }
void frmPrintYovra::chkAnulirane_Click() { BLNullRows::PairClick(chkAnulirane, chkIzdavane); }

void frmPrintYovra::txtKelv_KeyPress(int, int& keyAscii) { keyAscii = BLNullRows::NumberKeyPress(keyAscii); }

void frmPrintYovra::txtKelv_KeyUp(int index, int& keyCode, int) {
  NumberRow::KeyUp(txtKelv, index, keyCode, [](int k) {
    return NumberRow::DigitKey(k) || NumberRow::LetterKey(k) || k == NumberRow::kMultiply;
  });
}

void frmPrintYovra::txtKelv_GotFocus(int) { BLNullRows::SelectOnEntry(); }

// Once the number is edited, the record below may belong to another one, so it cannot be printed
// until a new search succeeds.
void frmPrintYovra::txtKelv_Change(int) { mnuPrint->setEnabled(false); }

// Keeps the label under the combo at the same text, as it is the label that appears on paper.
void frmPrintYovra::cboMama_Click() { lblMama->setCaption(cboMama->Text()); }

void frmPrintYovra::mnuPrint_Click() {
  // A sick leave is marked printed only when it was printed.
  if (!PrintFormPrintBL()) return;
  // The hook may be unset; the printout is then made and nothing is marked.
  if (BLHooks::SetBLPrinted) BLHooks::SetBLPrinted(row_num_print);
}

// Both windows are hidden before either is unloaded. After this form's own Unload the code uses no
// member of it, only the other forms.
void frmPrintYovra::mnuExit_Click() {
  Hide();
  if (frmBigForm::isLoaded()) frmBigForm::instance().Hide();
  Unload();
  if (frmBigForm::isLoaded()) frmBigForm::instance().Unload();
  frmMainMenu::instance().Form::Show();
}

bool PrintFormPrintBL() {
  frmPrintYovra& f = frmPrintYovra::instance();
  ApplyPrintLook(f);
  f.lblImena->setLeft(120);
  f.Label51->setVisible(true);
  f.Label4->setVisible(true);
  // The combo is hidden for the printout, so its text is first handed to the label lying beneath
  // it.
  f.lblMama->setCaption(f.cboMama->Text());
  f.cboMama->setVisible(false);

  QString error;
  const bool ok = PrintWindowPicture(&f, &error);

  // The restoring runs whether or not printing succeeded, and before the message box, so the user
  // reads the error over the normal screen. KeepDisplayLook must follow the colours, because it
  // copies them to the disabled state.
  ApplyScreenLook(f, kPrintViewLook);
  f.cboMama->setBackColor(kWhite);
  f.KeepDisplayLook();
  f.lblImena->setLeft(2280);
  f.Label51->setVisible(false);
  f.Label4->setVisible(false);
  // The label can be blank here because the combo, visible again in the next line, covers it.
  f.lblMama->setCaption(QString());
  f.cboMama->setVisible(true);
  if (!ok) MsgBox(QStringLiteral("Грешка: ") + error);
  return ok;
}
