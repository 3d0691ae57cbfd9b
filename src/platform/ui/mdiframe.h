#pragma once
#include <QMdiArea>

#include "platform/ui/form.h"

// The multiple-document frame window: child windows are shown inside it;
// unloading it unloads them.
class MdiFrame : public Form {
  Q_OBJECT
 public:
  explicit MdiFrame(const QString& name);
  void addChild(Form* child);
  QMdiArea* area() const { return area_; }
  std::vector<Form*> children() const;
  // Scrolls the children so that w (a control of one of them) is in view.
  void scrollIntoView(QWidget* w);
  // A child window opens with its title bar in the part of the workspace the
  // user sees, and as far as its width allows, wholly in it.
  void placeInView(QWidget* subWindow);


 protected:
  void unloadChildren() override;

 private:
  QMdiArea* area_;
};
