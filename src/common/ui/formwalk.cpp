/*
 * Goes through a form's controls and treats each by its kind, either emptying them or switching
 * them on and off. Kinds without a case, such as labels, stay untouched.
 */
#include "common/ui/formwalk.h"

#include "platform/ui/form.h"

void ClearInputs(Form& form, const ComboBox* keepList, bool clearOptions) {
  for (Control* c : form.Controls()) {
    switch (c->kind()) {
      case Kind::TextBox:
        c->setEnabled(true);
        c->setValueText(QString());
        break;
      case Kind::ComboBox: {
        auto* cb = static_cast<ComboBox*>(c);
        cb->setEnabled(true);
        // The kept list is still enabled; with a null keepList each list is cleared.
        if (cb != keepList) cb->Clear();
        break;
      }
      case Kind::CheckBox: {
        auto* ch = static_cast<CheckBox*>(c);
        ch->setEnabled(true);
        ch->setValue(0);
        break;
      }
      case Kind::CommandButton: c->setEnabled(true); break;
      case Kind::OptionButton:
        // Option buttons are not enabled here: after a lock that included them, SetInputsEnabled
        // must unlock them.
        if (clearOptions) static_cast<OptionButton*>(c)->setValue(false);
        break;
      default: break;
    }
  }
}

void SetInputsEnabled(Form& form, bool enabled, bool withOptions) {
  for (Control* c : form.Controls()) {
    switch (c->kind()) {
      case Kind::TextBox:
      case Kind::ComboBox:
      case Kind::CheckBox:
      case Kind::CommandButton: c->setEnabled(enabled); break;
      case Kind::OptionButton:
        if (withOptions) c->setEnabled(enabled);
        break;
      default: break;
    }
  }
}
