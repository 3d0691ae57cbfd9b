#pragma once
// A window's layout written as its paper form: rows of controls in twips,
// relative to their container, in tab order (containers before their controls).
#include <initializer_list>
#include <vector>

#include "platform/ui/form.h"

class LayoutTable {
 public:
  static constexpr int kBoxW = 255;   // a one-character box
  static constexpr int kBoxH = 300;
  static constexpr int kStep = 270;   // box pitch within a row
  static constexpr int kTextH = 300;  // free-text boxes
  static constexpr int kLblH = 240;
  static constexpr int kComboH = 315;
  static constexpr int kDateGap = 90;  // day, month and year of a date stand apart

  std::vector<ControlSpec> rows;

  void frame(const char* name, const char* caption, int l, int t, int w, int h, const char* parent = "") {
    rows.push_back({Kind::Frame, name, -1, caption, l, t, w, h, parent});
  }
  void label(const char* name, int index, const char* caption, int l, int t, int w, const char* parent,
             int h = kLblH, int flags = 0) {
    rows.push_back({Kind::Label, name, index, caption, l, t, w, h, parent, -1, flags});
  }
  void text(const char* name, int l, int t, int w, const char* parent, int h = kTextH, int flags = 0,
            int maxLength = 0) {
    rows.push_back({Kind::TextBox, name, -1, "", l, t, w, h, parent, -1, flags, maxLength});
  }
  // A box whose long text wraps over several lines.
  void wrapped(const char* name, int l, int t, int w, const char* parent, int h = kTextH) {
    text(name, l, t, w, parent, h, kMultiLine);
  }
  // A row of one-character boxes; `gapsAfter` adds a small gap after the given
  // boxes. Design texts, when given, go into the boxes one by one.
  void boxes(const char* name, int count, int l, int t, const char* parent, std::initializer_list<int> gapsAfter = {},
             int flags = 0, const char* const* texts = nullptr) {
    int x = l;
    for (int i = 0; i < count; ++i) {
      rows.push_back({Kind::TextBox, name, i, texts ? texts[i] : "", x, t, kBoxW, kBoxH, parent, -1, flags});
      x += kStep;
      for (int g : gapsAfter)
        if (g == i) x += kDateGap;
    }
  }
  // Width of a row of boxes with the given gaps.
  static int rowWidth(int count, int gaps = 0) { return count * kStep + gaps * kDateGap; }
  void date(const char* name, int l, int t, const char* parent) { boxes(name, 6, l, t, parent, {1, 3}); }
  // A date of day, month and four-digit year that shows "д", "м" and "г" until typed over.
  void date8(const char* name, int l, int t, const char* parent) {
    static const char* const kLetters[8] = {"д", "д", "м", "м", "г", "г", "г", "г"};
    boxes(name, 8, l, t, parent, {1, 3}, kOneChar, kLetters);
  }
  void check(const char* name, int index, const char* caption, int l, int t, int w, const char* parent,
             int parentIndex = -1) {
    rows.push_back({Kind::CheckBox, name, index, caption, l, t, w, kLblH, parent, parentIndex});
  }
  void option(const char* name, int index, const char* caption, int l, int t, int w, const char* parent) {
    rows.push_back({Kind::OptionButton, name, index, caption, l, t, w, kLblH, parent});
  }
  void combo(const char* name, int l, int t, int w, const char* parent, int flags = 0) {
    rows.push_back({Kind::ComboBox, name, -1, "", l, t, w, kComboH, parent, -1, flags});
  }
  void button(const char* name, const char* caption, int l, int t, int w, const char* parent, int h = 330) {
    rows.push_back({Kind::CommandButton, name, -1, caption, l, t, w, h, parent});
  }
};
