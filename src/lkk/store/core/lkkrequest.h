#pragma once
// The query string of an ЛКК decision for the portal: 91 numbered parameters.
#include <QDateTime>
#include <QString>
#include <QStringList>

// What the decision form and its insured-person dialog hold, read as the
// request reads them. Texts are untrimmed; "joined" rows are the boxes each
// trimmed and put together; date rows are the eight boxes as typed; codes are
// the chosen item's code as text, empty when nothing is chosen.
struct LKKRequestValues {
  double lkkMode = 0;
  QString reshNom;
  QStringList per1;  // decision date, 8 boxes
  QString lzIme, bolnicaNom, bolOblast, bolNasMiasto, bolAddress;
  bool vidLKKChosen = false;
  QString vidLKKCode, vidLKKText, txtVidLKK;
  QStringList perB1;  // sitting date
  QString zasedNom;
  QString lekar1Fam, lekar1Spec, uin, lekar2Fam, lekar2Spec, uin1, lekar3Fam, lekar3Spec, uin2;
  QString jalbaNom;
  QStringList per2;  // complaint date
  QString vidJalbaCode, jalbaOt, combo2Code;
  QString kelv;
  QString lzOt, bolnicaNomOt, bolOblast1, bolNasMiasto1, bolAddress1;
  QString sickDays;  // three boxes joined untrimmed
  QStringList startSick, startWork1;
  QString egnIme1, egnIme2, egnIme3, egnOblast, egnNasMiasto, egnAddress, egn;
  bool egnTicked = false, lnchTicked = false;
  QString firmName, firmOblast, firmNasMiasto, firmAddress;
  QString diagMKB, diagMKBtxt, docs;
  QString reshenieCode, reshenieText;
  QString lblKelv;
  QString sickDays1;  // three boxes joined untrimmed
  QStringList startSick1, startWork11;
  QString motivi, kopie;
  QString clientBULSTAT, clientMedInsRegNumber, clientEGN, clientUIN;
};

enum class LKKRequestKind { Check, Submission };

// "?1=...&2=...&91=..." with every value percent-encoded after its own
// encoding; now gives parameters 85 (yyyy-mm-dd) and 86 (" h: m: s").
QString ParamQueryLKK(const LKKRequestValues& v, LKKRequestKind kind, const QDateTime& now);

// The portal's pages of the ЛКК service.
inline constexpr char kLKKServicePath[] = "/InsideAppForParamServiceLKK/";
inline constexpr char kLKKCheckPage[] = "WebForm2.aspx";
inline constexpr char kLKKSubmitPage[] = "webform1.aspx";
