#pragma once
// What the portal exchange shares between the pre-check, the submission
// dialog and the hooks it installs.
#include <QString>
#include <functional>

class Browser;
class frmTarvelist2014;

// One exchange at a time: while a pre-check or a submission waits for the
// portal, commands that would navigate the same browser or write the stores
// are refused.
namespace PortalExchange {
bool running();
// Tells the user that an exchange is waiting; used by the refused commands.
void refuseWhileRunning();

class Guard {
 public:
  Guard();
  ~Guard();
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
};

// Opens the address and waits until this navigation's page has arrived or it
// failed, at most seconds. holderLoaded tells whether the window that holds
// the browser is still loaded (it may be closed while we wait).
enum class Outcome { PageArrived, NoAnswer, UntrustedServer, BrowserGone };
Outcome OpenAndWait(Browser& b, const QString& address, double seconds, const std::function<bool()>& holderLoaded);
// The waiting part alone, for a navigation already started.
Outcome WaitForPage(Browser& b, double seconds, const std::function<bool()>& holderLoaded);
}  // namespace PortalExchange

// The pre-check of the sick leave in the forms at the portal's check page, in
// the entry form's browser wbSaveZKF. Installed as the entry form's CheckBL_ZKF.
QString RunCheckBL_ZKF();

// The walk over the answer page the entry form's browser holds (see ParseAnswerTexts).
bool ParseAnswerPage(frmTarvelist2014& f, const QString& marker, QString& answer, QString& certMsg,
                     QString& discrepancies);

// True when the last pre-check did not pass at the portal (refused, or no
// answer, or an untrusted server): the control must not pass then.
bool LastPreCheckFailed();

// Installs the portal exchange into the hooks of the forms and the menus, and
// the certificate file of the portal's settings into the browser.
void InstallPortalHooks();
// The certificate part alone (the browser tests install no hooks).
void InstallPortalCertificate();
