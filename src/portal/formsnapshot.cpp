/*
 * Copies the state of the sick-leave forms on construction and writes it back on destruction, so
 * the scope of one object brackets the look-up that would overwrite them. Controls are remembered
 * by form name, control name and index rather than by pointer, and are looked up again at the end.
 * Restoring runs in a fixed order: values, labels, public members, then unloading.
 */
#include "portal/formsnapshot.h"

#include "platform/ui/form.h"
#include "sickleave/forms/frmBList2014Osiguren.h"
#include "sickleave/forms/frmNotes.h"
#include "sickleave/forms/frmTarvelist2014.h"

// The loaded flags are taken first, before the body touches an instance; the destructor relies on
// them to decide which dialogs to unload.
SickLeaveFormsSnapshot::SickLeaveFormsSnapshot()
    : osigurenLoaded_(frmBList2014Osiguren::isLoaded()), notesLoaded_(frmNotes::isLoaded()) {
  frmTarvelist2014& e = frmTarvelist2014::instance();
  rowNumPrint_ = e.row_num_print;
  yovraNum_ = e.YovraNum;
  diapNum_ = e.DiapNum;
  maxNote_ = e.max_note;
  if (notesLoaded_) {
    strNotes_ = frmNotes::instance().strNotes;
    bigStrNotes_ = frmNotes::instance().big_strNotes;
  }
  for (const char* f : {"frmTarvelist2014", "frmBList2014Osiguren", "frmNotes", "frmBLNull"})
    take(QString::fromLatin1(f));
}

void SickLeaveFormsSnapshot::take(const QString& formName) {
  Form* f = Forms::find(formName);
  // A form that is not found adds no values, so nothing is put back into it later.
  if (!f) return;
  for (Control* c : f->Controls()) {
    Value v{formName, c->name(), c->index(), {}, {}};
    if (auto* cb = dynamic_cast<CheckBox*>(c)) v.value = cb->Value();
    else if (auto* ob = dynamic_cast<OptionButton*>(c)) v.value = ob->Value();
    else if (auto* co = dynamic_cast<ComboBox*>(c)) {
      // Both are kept, because the text of a combo box may match no entry of its list.
      v.value = co->ListIndex();
      v.text = co->Text();
    } else if (c->kind() == Kind::TextBox) v.text = c->valueText();
    else if (auto* l = dynamic_cast<Label*>(c)) v.text = l->Caption();
    else continue;
    values_.push_back(v);
  }
}

SickLeaveFormsSnapshot::~SickLeaveFormsSnapshot() {
  for (const Value& v : values_) {
    Form* f = Forms::find(v.form);
    if (!f) continue;
    Control* c = f->findControl(v.name, v.index);
    if (!c) continue;
    if (dynamic_cast<Label*>(c)) continue;  // after the values, whose changes may write labels
    if (auto* cb = dynamic_cast<CheckBox*>(c)) {
      // Written only when different, so a control the look-up left alone is not set again.
      if (cb->Value() != v.value.toInt()) cb->setValue(v.value.toInt());
    } else if (auto* ob = dynamic_cast<OptionButton*>(c)) {
      if (ob->Value() != v.value.toBool()) ob->setValue(v.value.toBool());
    } else if (auto* co = dynamic_cast<ComboBox*>(c)) {
      if (co->style() == 2) {
        if (co->ListIndex() != v.value.toInt()) co->setListIndex(v.value.toInt());
      } else {
        if (co->ListIndex() != v.value.toInt()) co->setListIndex(v.value.toInt());
        // Compared after the index is set, so a text altered by that step is put right too.
        if (co->Text() != v.text) co->setText(v.text);
      }
    } else if (c->valueText() != v.text) {
      c->setValueText(v.text);
    }
  }
  // The summary lines of the person and every other caption: the print shows them.
  for (const Value& v : values_) {
    Form* f = Forms::find(v.form);
    if (!f) continue;
    if (auto* l = dynamic_cast<Label*>(f->findControl(v.name, v.index)); l && l->Caption() != v.text)
      l->setCaption(v.text);
  }
  // Comes after the controls, so whatever their change handlers wrote into these members is
  // overwritten.
  frmTarvelist2014& e = frmTarvelist2014::instance();
  e.row_num_print = rowNumPrint_;
  e.YovraNum = yovraNum_;
  e.DiapNum = diapNum_;
  e.max_note = maxNote_;
  if (notesLoaded_ && frmNotes::isLoaded()) {
    frmNotes::instance().strNotes = strNotes_;
    frmNotes::instance().big_strNotes = bigStrNotes_;
  }
  if (!osigurenLoaded_) frmBList2014Osiguren::unload();
  if (!notesLoaded_) frmNotes::unload();
}
