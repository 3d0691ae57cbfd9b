#include "app/startup.h"

#include <QCoreApplication>
#include <QStringList>
#include <mutex>

#include "platform/core/diskio.h"
#include "platform/core/msgbox.h"

#include "lkk/forms/lkkinstall.h"
#include "lkk/store/lkkstore.h"
#include "portal/exchange.h"
#include "registration/frmBigForm.h"
#include "registration/frmRegistr.h"
#include "reports/core/exportfile.h"
#include "reports/reportsinstall.h"
#include "sickleave/control/checkbl.h"
#include "sickleave/forms/menuinstall.h"
#include "sickleave/store/blstore.h"

namespace {

// A change saved on a disk that could not flush its folder afterwards is told
// once the command at work gives the windows back: one box for what that
// command met, each warning once.
void ShowDiskWarningsLater() {
  static std::mutex& mutex = *new std::mutex;
  static QStringList& pending = *new QStringList;
  diskio::setWarningSink([](const QString& warning) {
    const std::lock_guard<std::mutex> hold(mutex);
    if (pending.contains(warning)) return;
    pending.append(warning);
    if (pending.size() > 1 || QCoreApplication::instance() == nullptr) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
          QStringList shown;
          {
            const std::lock_guard<std::mutex> hold(mutex);
            shown.swap(pending);
          }
          MsgBox(shown.join(QStringLiteral("\r\n\r\n")), vbExclamation);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace

void StartProgram() {
  ShowDiskWarningsLater();
  // What an export killed midway left, and marks of submissions kept for later.
  SettleExportsAtStart();
  InstallSickLeaveMenuHooks();
  InstallBLStoreHooks();
  InstallFormalControl();
  InstallLKKMenuHooks();
  InstallLKKStoreHooks();
  InstallReportsHooks();
  // Last: the portal exchange wraps the control's and the store's hooks.
  InstallPortalHooks();
  Forms::setMdiHost([]() -> MdiFrame& { return frmBigForm::instance(); });
  // The registration window is a child of the frame: showing it opens the frame.
  frmRegistr::instance().Show();
}
