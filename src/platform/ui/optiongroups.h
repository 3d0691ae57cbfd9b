#pragma once
// Option buttons and tick boxes from the keyboard, as on Windows.
//
// The option buttons that share a container (a frame, or the window itself)
// make one group. Only one button of a group is a Tab stop: the chosen one, or
// the first of the group when none is chosen; the others are reached by the
// mouse or by the arrow keys, which move round the group and choose the
// button they land on (its Click runs as on a mouse click).
//
// On a tick box the arrow keys move to the nearest tick box of the same
// container in their direction (without ticking it) and never leave for
// another kind of field; Space ticks and unticks.
#include <vector>

class QAbstractButton;
class QWidget;

namespace OptionGroups {

// The option buttons sharing the container of `option`, in the order of the
// window's layout (an empty list when `option` is no option button).
std::vector<QAbstractButton*> groupOf(const QWidget* option);

// Keeps the single Tab stop of the group of `option` where it belongs; called
// when a button of the group is chosen, cleared, shown, hidden, enabled,
// disabled or added.
void refresh(QWidget* option);

// An arrow key (a Qt key code) pressed on w. True when w is an option button
// or a tick box: the key then moves within the group (or stays) and is taken.
bool arrow(QWidget* w, int qtKey);

}  // namespace OptionGroups
