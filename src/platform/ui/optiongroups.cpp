#include "platform/ui/optiongroups.h"

#include <QAbstractButton>
#include <algorithm>
#include <cstdlib>

#include "platform/ui/controls.h"

namespace {

bool isOption(const QObject* o) { return dynamic_cast<const OptionButton*>(o) != nullptr; }
bool isTickBox(const QObject* o) { return dynamic_cast<const CheckBox*>(o) != nullptr; }

// A button of a group that can be chosen now: shown and enabled by itself
// (what its container shows or enables is the same for the whole group).
bool choosable(const QAbstractButton* b) { return !b->isHidden() && b->isEnabledTo(b->parentWidget()); }

QAbstractButton* entryOf(const std::vector<QAbstractButton*>& group) {
  for (QAbstractButton* b : group)
    if (b->isChecked() && choosable(b)) return b;
  for (QAbstractButton* b : group)
    if (choosable(b)) return b;
  return nullptr;
}

// The tick box nearest to `from` in the direction of the key, among those of
// its container that Tab could reach and that lie in the same row (left,
// right) or column (up, down).
QWidget* tickBoxBeside(QWidget* from, int key) {
  const QRect r = from->geometry();
  const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
  const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
  QWidget* best = nullptr;
  int bestDistance = 0;
  for (QObject* o : from->parentWidget()->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w == from || !isTickBox(w) || !canTakeFocus(w)) continue;
    const QRect c = w->geometry();
    const bool inLine = horizontal ? (c.top() <= r.bottom() && r.top() <= c.bottom())
                                   : (c.left() <= r.right() && r.left() <= c.right());
    if (!inLine) continue;
    const int distance = horizontal ? c.center().x() - r.center().x() : c.center().y() - r.center().y();
    if (distance == 0 || (distance > 0) != forward) continue;
    if (!best || std::abs(distance) < bestDistance) {
      best = w;
      bestDistance = std::abs(distance);
    }
  }
  return best;
}

}  // namespace

namespace OptionGroups {

std::vector<QAbstractButton*> groupOf(const QWidget* option) {
  std::vector<QAbstractButton*> group;
  if (!isOption(option) || !option->parentWidget()) return group;
  for (QObject* o : option->parentWidget()->children())
    if (isOption(o)) group.push_back(qobject_cast<QAbstractButton*>(o));
  return group;
}

void refresh(QWidget* option) {
  const std::vector<QAbstractButton*> group = groupOf(option);
  QAbstractButton* entry = entryOf(group);
  for (QAbstractButton* b : group) b->setFocusPolicy(b == entry ? Qt::StrongFocus : Qt::ClickFocus);
}

bool arrow(QWidget* w, int qtKey) {
  if (qtKey != Qt::Key_Left && qtKey != Qt::Key_Right && qtKey != Qt::Key_Up && qtKey != Qt::Key_Down) return false;
  if (isTickBox(w)) {
    if (QWidget* next = tickBoxBeside(w, qtKey)) next->setFocus(Qt::OtherFocusReason);
    return true;
  }
  const std::vector<QAbstractButton*> group = groupOf(w);
  if (group.empty()) return false;
  const int n = int(group.size());
  const int step = (qtKey == Qt::Key_Right || qtKey == Qt::Key_Down) ? 1 : n - 1;
  int at = int(std::find(group.begin(), group.end(), w) - group.begin());
  for (int i = 1; i < n; ++i) {
    at = (at + step) % n;
    QAbstractButton* b = group[size_t(at)];
    if (!canBeFocused(b)) continue;
    // The focus first, then the choice, as the arrows do on Windows: the
    // button's Click finds the focus on it.
    b->setFocus(Qt::OtherFocusReason);
    b->setChecked(true);
    break;
  }
  return true;
}

}  // namespace OptionGroups
