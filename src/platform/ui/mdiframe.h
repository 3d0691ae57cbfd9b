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


 protected:
  void unloadChildren() override;

 private:
  QMdiArea* area_;
};
