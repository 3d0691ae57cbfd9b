/*
 * Lets the user tick standard notes and passes the texts of the ticked ones to the entry form.
 * Loading the dialog grows the rows from a single designed row through LoadNotes; the tick boxes,
 * help buttons and code labels are parallel arrays in which one index means one note. Accepting
 * records the ticked indexes in accepted_, and that list, not the boxes, is the lasting state:
 * leaving or hiding the dialog sets the ticks back to it. A small second form shows the help text
 * of a note.
 */
#include "sickleave/forms/frmNotes.h"

#include <QHideEvent>
#include <algorithm>

#include "common/core/lists.h"
#include "common/ui/formlooks.h"
#include "platform/core/msgbox.h"
#include "sickleave/forms/frmTarvelist2014.h"

namespace {

QString Utf(const char* s) { return QString::fromUtf8(s); }

// Only row 0 of the three arrays is laid out here; LoadNotes adds the others below it and then
// moves both buttons, so their top of 9000 is provisional.
const ControlSpec kLayout[] = {
    {Kind::Label, "Label1", -1, "Бележки по болничен лист", 240, 120, 15600, 360},
    {Kind::CheckBox, "chkNote", 0, "", 840, 600, 14700, 375},
    {Kind::CommandButton, "cmdHelp", 0, "...", 15600, 600, 450, 375},
    {Kind::Label, "lblNoteNom", 0, "", 240, 600, 540, 375},
    {Kind::CommandButton, "Command1", -1, "Приеми", 5600, 9000, 2000, 420},
    {Kind::CommandButton, "Command2", -1, "Изход", 8400, 9000, 2000, 420},
};

// The help of the five notes that carry more than their tick.
QString HelpText(int row) {
  // The cases are row indexes counted from 0, while strNotes counts from 1: case 17 is the note
  // written as "18". They have to agree with the help flags in NoteRows(), which decide whether a
  // row shows its button.
  switch (row) {
    case 0:
      return Utf("При попълване на тази бележка се вписва и броят на работодателите/ осигурителите, за които е "
                 "издаден.");
    case 6:
      return Utf("При попълване на тази бележка се вписват и № и ") +
             Utf("дата на амбулаторния лист, в който е регистриран прегледа или се ") +
             Utf("посочват причините за неизвършения предварително преглед.");
    case 10:
      return Utf("При попълване на тази бележка се вписва държавата, ") + Utf("в която лицето е осигурено.");
    case 13:
      return Utf("При попълване на тази бележка се вписва и номерът ") +
             Utf("на историята на заболяването на болния член от семейството.");
    case 17:
      return Utf("Попълват се всички други бележки, които са необходими. ") +
             Utf("Например `Късна последица или усложнение, вследствие на призната с ") +
             Utf("разпореждане на ТП на ЗКФ трудова злополука.`");
    default:
      return QString();
  }
}

}  // namespace

frmNotes::frmNotes() : FormBase(QStringLiteral("frmNotes")) {
  setCaption(Utf("Бележки по болничен лист"));
  setMdiChild(true);
  build(kLayout);
  setWidth(16300);
  bind(Label1, "Label1");
  bind(chkNote, "chkNote");
  bind(cmdHelp, "cmdHelp");
  bind(lblNoteNom, "lblNoteNom");
  bind(Command1, "Command1");
  bind(Command2, "Command2");
  // The codes are data for the store and the requests, not for the eye.
  lblNoteNom[0]->Control::setVisible(false);
  cmdHelp.Click = [this](int i) { cmdHelp_Click(i); };
  Command1->Click = [this] { Command1_Click(); };
  Command2->Click = [this] { Command2_Click(); };
}

void frmNotes::Form_Load() {
  strNotes.clear();
  LoadFirst();
}

void frmNotes::LoadFirst() {
  // Sized from the height of row 0, so the controls must be bound first. At the designed 375 this
  // gives 375 * 26 + 390 + 400 = 10540.
  setHeight(chkNote[0]->Control::height() * 26 + 390 + 400);
  int lastRow = 0;
  LoadNotes(lastRow);
}

// A row without help text would leave the previous caption in the shared window; LoadNotes hides
// the buttons of rows whose help flag is off.
void frmNotes::cmdHelp_Click(int index) {
  const QString text = HelpText(index);
  frmHelp& help = frmHelp::instance();
  if (!text.isEmpty()) help.lblHelp->setCaption(text);
  help.Show(vbModal);
}

// Rebuilds the accepted state from scratch. With rows 0 and 2 ticked, accepted_ becomes {0, 2},
// strNotes becomes "1;3", and big_strNotes holds the two captions joined by ";". With no row
// ticked, all three end up empty and the notes box of the entry form is emptied too.
void frmNotes::Command1_Click() {
  strNotes.clear();
  big_strNotes.clear();
  accepted_.clear();
  QStringList numbers, texts;
  // numNotes is the last index and not a count, hence "<=". The second test keeps the loop inside
  // the array.
  for (int i = 0; i <= numNotes && i < chkNote.count(); ++i) {
    if (!chkNote[i] || chkNote[i]->Value() != 1) continue;
    accepted_.push_back(i);
    numbers << QString::number(i + 1);
    texts << chkNote[i]->Caption();
  }
  strNotes = numbers.join(QLatin1Char(';'));
  big_strNotes = texts.join(QLatin1Char(';'));
  // The entry form's change handler of the notes box withdraws "Издаване" and "Печат".
  frmTarvelist2014::instance().txtNote->setText(big_strNotes);
  // Has to come after accepted_ is filled: hiding runs hideEvent, which resets the ticks from that
  // list and would otherwise undo the new choice.
  Hide();
}

void frmNotes::Command2_Click() {
  // Done before hiding, so dropping the unaccepted ticks does not depend on the conditions in
  // hideEvent.
  RestoreAcceptedTicks();
  Hide();
}

void frmNotes::hideEvent(QHideEvent* e) {
  // Whatever hides the dialog (its "Изход", the formal control) leaves the ticks
  // that "Приеми" took, so the store and the requests never read untaken ones.
  // Minimising the dialog or the frame window is no decision of the user's.
  const bool minimised = outerWindow()->isMinimized() || window()->isMinimized();
  if (!e->spontaneous() && !minimised) RestoreAcceptedTicks();
  FormBase::hideEvent(e);
}

// Makes the boxes match accepted_, whatever they showed before; an empty list unticks every row.
// Running it twice gives the same result, which matters because Command2_Click and hideEvent can
// both call it for one closing.
void frmNotes::RestoreAcceptedTicks() {
  for (int i = 0; i < chkNote.count(); ++i) {
    if (!chkNote[i]) continue;
    const bool taken = std::find(accepted_.begin(), accepted_.end(), i) != accepted_.end();
    chkNote[i]->setValue(taken ? 1 : 0);
  }
}

void frmNotes::ResetNotes() {
  // Asked before instance(), so that starting a new sick leave does not load this dialog.
  if (!isLoaded()) return;
  frmNotes& notes = instance();
  notes.accepted_.clear();
  notes.strNotes.clear();
  notes.big_strNotes.clear();
  // Must follow the clearing of accepted_, since it copies that list back into the boxes.
  notes.RestoreAcceptedTicks();
}

frmHelp::frmHelp() : FormBase(QStringLiteral("frmHelp")) {
  static const ControlSpec kHelpLayout[] = {
      {Kind::Label, "lblHelp", -1, "", 240, 240, 6000, 1800},
  };
  setCaption(Utf("Помощна информация"));
  setClosesOnEscape(true);
  build(kHelpLayout);
  bind(lblHelp, "lblHelp");
  lblHelp->setWordWrap(true);
  setWidth(6600);
  setHeight(2700);
}

// Builds the rows from top to bottom, because the position and, at the end, the colour of a row
// are derived from rows already placed.
void LoadNotes(int& lastRow) {
  frmNotes& f = frmNotes::instance();
  const std::vector<NoteRow>& rows = NoteRows();
  const int last = int(rows.size()) - 1;  // 20
  for (int i = 0; i <= last; ++i) {
    if (i >= 1) {
      // The rows are built once per loaded dialog.
      if (f.chkNote.exists(i)) {
        // A repeated call ends here at row 1, leaving lastRow unchanged.
        MsgBox(Utf("Грешка: ") + Utf("Елементът на масива от контроли вече е зареден."), vbOKOnly);
        return;
      }
      f.loadElement(f.chkNote, i);
      f.loadElement(f.cmdHelp, i)->setCaption(f.cmdHelp[0]->Caption());
      f.loadElement(f.lblNoteNom, i);
    }
    CheckBox* chk = f.chkNote[i];
    // Rows 19 and 20 close up over the hidden row 18.
    if (i >= 1 && i <= 18) chk->setTop(f.chkNote[i - 1]->top() + 400);
    // Row 18 still has a place in the sums. With row 0 at 600, row 17 lies at 7400 and row 18 at
    // 7800; row 19 is measured from row 17 and also gets 7800, and row 20 is measured from row 18
    // and gets 8200.
    if (i >= 19) chk->setTop(f.chkNote[i - 2]->top() + 400);
    chk->Control::setVisible(true);
    chk->setValue(0);
    bool yellow = i % 2 == 0;
    // Keeps the stripes alternating across the hidden row: row 17 is orange, so row 19 turns
    // yellow; row 18 is yellow, so row 20 turns orange. By parity alone, rows 17 and 19 would be
    // neighbours of one colour.
    if (i >= 19) yellow = f.chkNote[i - 2]->backColor() != kLightYellow;
    chk->setBackColor(yellow ? kLightYellow : kLightOrange);
    f.cmdHelp[i]->setTop(chk->top());
    f.lblNoteNom[i]->setTop(chk->top());
    f.lblNoteNom[i]->setCaption(QString::number(rows[i].code));
    chk->setCaption(rows[i].text);
    f.cmdHelp[i]->Control::setVisible(rows[i].help);
    // The row is hidden and not left out, so that every index still matches its entry in
    // NoteRows().
    if (i == 18) {
      chk->setHeight(10);
      chk->Control::setVisible(false);
    }
  }
  // Measured from the last row, which must therefore be in place: with row 20 at 8200 the buttons
  // go to 8780.
  f.Command1->setTop(f.chkNote[last]->top() + 580);
  f.Command2->setTop(f.chkNote[last]->top() + 580);
  // Rows loaded now would come after the buttons: Tab goes down the rows
  // (each tick box, then its help button), then to "Приеми" and "Изход".
  QWidget* previous = nullptr;
  auto chain = [&previous](QWidget* w) {
    // setTabOrder links two widgets at a time, so the previous one is remembered between calls;
    // the first call only stores its widget.
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  };
  for (int i = 0; i <= last; ++i) {
    chain(f.chkNote[i]);
    chain(f.cmdHelp[i]);
  }
  chain(f.Command1);
  chain(f.Command2);
  lastRow = last;
  f.numNotes = last;
}
