/*
 * Turns the values read from the ЛКК forms into the portal's numbered query string. ParamQueryLKK
 * fills a Query slot by slot, where the slot number is the parameter's name, and text() then hands
 * the slots over in order. A slot is filled either raw or through TranslitLKK, and for some slots
 * that choice depends on whether the request is a check or a submission.
 */
#include "lkk/store/core/lkkrequest.h"

#include <array>

#include "lkk/store/core/lkkrecord.h"
#include "lkk/store/core/translit.h"
#include "portal/core/request.h"

namespace {

constexpr int kParameters = 91;


class Query {
 public:
  explicit Query(LKKRequestKind kind) : submission_(kind == LKKRequestKind::Submission) {}

  // number counts from 1 to kParameters and is not range-checked; slot 1 lies at index 0.
  void raw(int number, const QString& value) { values_[number - 1] = value; }
  void encoded(int number, const QString& value) { values_[number - 1] = TranslitLKK(value); }
  // A date row as three parameters. The submission drops the placeholder
  // letters that are still in the boxes; its decision dates go raw.
  void date(int first, const QStringList& row, bool rawInSubmission) {
    QString parts[3] = {JoinedAsTyped(row, 0, 2), JoinedAsTyped(row, 2, 2), JoinedAsTyped(row, 4, 4)};
    if (submission_) {
      parts[0] = WithoutPlaceholder(parts[0], QChar(u'д'));
      parts[1] = WithoutPlaceholder(parts[1], QChar(u'м'));
      parts[2] = WithoutPlaceholder(parts[2], QChar(u'г'));
    }
    // first = 13 fills parameters 13, 14 and 15 with day, month and year. In a check
    // rawInSubmission has no effect: all three parts are encoded, with their placeholder letters
    // still in them.
    for (int i = 0; i < 3; ++i) {
      if (submission_ && rawInSubmission)
        raw(first + i, parts[i]);
      else
        encoded(first + i, parts[i]);
    }
  }
  bool submission() const { return submission_; }

  QString text() const { return BuildRequestQuery(QStringList(values_.begin(), values_.end())); }

 private:
  bool submission_;
  std::array<QString, kParameters> values_;
};

// Any mode other than 0 and 3 sends parameter 1 empty.
QString operationCode(double mode) {
  if (mode == 0) return QStringLiteral("0");
  if (mode == 3) return QStringLiteral("3");
  return QString();
}

}  // namespace

QString ParamQueryLKK(const LKKFormValues& f, LKKRequestKind kind, const QDateTime& now) {
  Query q(kind);
  q.raw(1, operationCode(f.lkkMode));
  q.encoded(2, f.txtReshNom);
  q.date(3, f.txtPer1, true);
  q.encoded(6, f.txtLZIme);
  q.encoded(7, JoinedTrimmed(f.txtBolnicaNom));
  q.encoded(8, f.cboBolOblast);
  q.encoded(9, f.txtBolNasMiasto);
  q.encoded(10, f.txtBolAddress);
  // The check names the kind also when it was typed rather than picked.
  const bool chosen = f.cboVidLKK.index >= 0;
  // With nothing picked, a typed "специализирана" gives "1" in the check but an empty value in the
  // submission. The index decides, because the code is 0 both for no choice and for an item whose
  // code is 0.
  q.encoded(11, chosen ? QString::number(f.cboVidLKK.code)
                       : (q.submission() ? QString() : LKKKindCodeAsTyped(f.cboVidLKK.text)));
  q.encoded(12, f.txtVidLKK);
  q.date(13, f.txtPerB1, true);
  q.encoded(16, f.txtZasedNom);
  q.encoded(17, f.txtLekar1Fam);
  q.encoded(18, f.txtLekar1Spec);
  q.encoded(19, JoinedTrimmed(f.txtUIN));
  q.encoded(20, f.txtLekar2Fam);
  q.encoded(21, f.txtLekar2Spec);
  q.encoded(22, JoinedTrimmed(f.txtUIN1));
  q.encoded(23, f.txtLekar3Fam);
  q.encoded(24, f.txtLekar3Spec);
  q.encoded(25, JoinedTrimmed(f.txtUIN2));
  // Parameters 26 to 31, and 79 to 84 further down, are not set; they still go out, empty, so the
  // later numbers keep their places.
  q.encoded(32, f.txtJalbaNom);
  q.date(33, f.txtPer2, true);
  q.raw(36, ListCode(f.cboVidJalba));
  q.encoded(37, f.txtJalbaOt);
  q.raw(38, ListCode(f.Combo2));
  q.encoded(39, JoinedTrimmed(f.txtKelv));
  q.encoded(40, f.txtLZOt);
  q.encoded(41, JoinedTrimmed(f.txtBolnicaNomOt));
  q.encoded(42, f.cboBolOblast1);
  q.encoded(43, f.txtBolNasMiasto1);
  q.encoded(44, f.txtBolAddress1);
  q.encoded(45, JoinedAsTyped(f.txtSickDays));
  q.date(46, f.txtStartSick, false);
  q.date(49, f.txtStartWork1, false);
  q.encoded(52, f.txtEGNIme1);
  q.encoded(53, f.txtEGNIme2);
  q.encoded(54, f.txtEGNIme3);
  q.encoded(55, f.cboEGNOblast);
  q.encoded(56, f.txtEGNNasMiasto);
  q.encoded(57, f.txtEGNAddress);
  q.encoded(58, JoinedTrimmed(f.txtEGN));
  q.encoded(59, IdentifierKind(f.chkEGN, f.chkLNCH));
  q.encoded(60, f.txtFirmName);
  q.encoded(61, f.cboFirmOblast);
  q.encoded(62, f.txtFirmNasMiasto);
  q.encoded(63, f.txtFirmAddress);
  // The diagnosis code is encoded for the check only; its text in 65 is encoded for both kinds.
  if (q.submission())
    q.raw(64, JoinedTrimmed(f.txtDiagMKB));
  else
    q.encoded(64, JoinedTrimmed(f.txtDiagMKB));
  q.encoded(65, f.txtDiagMKBtxt);
  q.encoded(66, f.txtDocs);
  q.encoded(67, ListCode(f.cboReshenie));
  q.encoded(68, f.cboReshenie.text);
  q.encoded(69, f.lblKelv);
  q.encoded(70, JoinedAsTyped(f.txtSickDays1));
  q.date(71, f.txtStartSick1, false);
  q.date(74, f.txtStartWork11, false);
  q.encoded(77, f.txtMotivi);
  q.encoded(78, f.txtKopie);
  // Date and time come from the one now of the caller, so they cannot fall on different sides of
  // midnight.
  q.raw(85, SendingDate(now));
  q.raw(86, SendingTime(now));
  q.raw(87, f.clientBULSTAT);
  q.raw(88, f.clientMedInsRegNumber);
  q.raw(89, f.clientEGN);
  q.raw(90, f.clientUIN);
  q.raw(91, QStringLiteral("Yovra_WIN_ZKFS"));
  return q.text();
}
