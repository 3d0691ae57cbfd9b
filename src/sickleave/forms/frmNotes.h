#pragma once
// The standard notes of a sick leave, one row per note with a tick box, its
// code and, for five notes, a help button. "Приеми" takes the ticked notes into
// the entry form; the store writer, the formal control and the portal requests
// read the ticks and codes of the rows.
#include <QString>
#include <vector>

#include "platform/ui/form.h"

class frmNotes : public FormBase<frmNotes> {
 public:
  frmNotes();

  // The 1-based numbers of the rows taken with "Приеми", joined by ";".
  QString strNotes;
  // The texts of the same rows, joined by ";".
  QString big_strNotes;
  // The index of the last note row (20 once the rows are built).
  int numNotes = 0;

  // Sizes the dialog and builds its rows.
  void LoadFirst();

  // "Нов БЛ": no note of the previous sick leave is carried over (ticks,
  // strNotes, big_strNotes). Touches nothing when the dialog is not loaded.
  static void ResetNotes();

  // The rows taken with the last "Приеми" (indexes 0 to numNotes). The tick
  // boxes show exactly these whenever the dialog is hidden.
  const std::vector<int>& acceptedRows() const { return accepted_; }

  Label* Label1 = nullptr;
  ControlArray<CheckBox> chkNote;
  ControlArray<Label> lblNoteNom;
  ControlArray<CommandButton> cmdHelp;
  CommandButton* Command1 = nullptr;  // "Приеми"
  CommandButton* Command2 = nullptr;  // "Изход"

  void Form_Load() override;
  void cmdHelp_Click(int index);
  void Command1_Click();
  void Command2_Click();

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  void RestoreAcceptedTicks();
  std::vector<int> accepted_;
};

// The help window of the notes: one label.
class frmHelp : public FormBase<frmHelp> {
 public:
  frmHelp();
  Label* lblHelp = nullptr;
};

// Builds the 21 rows of the notes dialog from row 0 (rows 0 to 20, row 18
// built hidden), places its buttons below the last row and sets lastRow and
// numNotes to 20.
void LoadNotes(int& lastRow);
