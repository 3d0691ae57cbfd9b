// The last guard around the event loop: a run-time error that escapes an
// event's receiver is reported with its description, and the program goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <stdexcept>

#include "platform/core/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/guard.h"
#include "support/fixture.h"

namespace {

// Exceptions are thrown along two routes, from a receiver's own event() and from a button's Click
// handler, and the tests then compare the texts gathered by MsgBoxSeam. Each throw must add one
// text, the exception's what() after "Грешка: ".
class Failing : public QObject {
 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("отказ при обработка");
    return QObject::event(e);
  }
};

class GuardTest : public AppTest {};

TEST_F(GuardTest, AnErrorThatEscapesAnEventIsReportedAndTheLoopGoesOn) {
  // Stops the test before anything throws if the running application is not the guarded one.
  ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
  Failing receiver;
  QEvent first(QEvent::User), second(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &first));
  // Posted events must be on the heap, as Qt's queue deletes them after delivery.
  QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList(2, QStringLiteral("Грешка: отказ при обработка")));
}

TEST_F(GuardTest, AButtonWhoseHandlerFailsReportsItAndStaysUsable) {
  CommandButton button;
  int clicks = 0;
  button.Click = [&clicks] {
    // Counted before the throw, so the second click sees 2 and passes.
    if (++clicks == 1) throw std::runtime_error("първото натискане");
  };
  button.click();
  button.click();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{QStringLiteral("Грешка: първото натискане")});
}

}  // namespace
