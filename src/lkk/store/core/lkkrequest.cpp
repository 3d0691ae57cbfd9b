#include "lkk/store/core/lkkrequest.h"

#include <array>

#include "lkk/store/core/lkkrecord.h"
#include "lkk/store/core/translit.h"

namespace {

constexpr int kParameters = 91;

QString boxes(const QStringList& row, int from, int count) {
  QString joined;
  for (int i = from; i < from + count; ++i) joined += row.value(i);
  return joined;
}

class Query {
 public:
  explicit Query(LKKRequestKind kind) : submission_(kind == LKKRequestKind::Submission) {}

  void raw(int number, const QString& value) { values_[number - 1] = value; }
  void encoded(int number, const QString& value) { values_[number - 1] = TranslitLKK(value); }
  // A date row as three parameters. The submission drops the placeholder
  // letters that are still in the boxes; its decision dates go raw.
  void date(int first, const QStringList& row, bool rawInSubmission) {
    QString parts[3] = {boxes(row, 0, 2), boxes(row, 2, 2), boxes(row, 4, 4)};
    if (submission_) {
      parts[0] = WithoutPlaceholder(parts[0], QChar(u'д'));
      parts[1] = WithoutPlaceholder(parts[1], QChar(u'м'));
      parts[2] = WithoutPlaceholder(parts[2], QChar(u'г'));
    }
    for (int i = 0; i < 3; ++i) {
      if (submission_ && rawInSubmission)
        raw(first + i, parts[i]);
      else
        encoded(first + i, parts[i]);
    }
  }
  bool submission() const { return submission_; }

  QString text() const {
    QString query;
    for (int i = 0; i < kParameters; ++i)
      query += (i == 0 ? QStringLiteral("?") : QStringLiteral("&")) + QString::number(i + 1) + QLatin1Char('=') +
               PercentEncoded(values_[i]);
    return query;
  }

 private:
  bool submission_;
  std::array<QString, kParameters> values_;
};

QString operationCode(double mode) {
  if (mode == 0) return QStringLiteral("0");
  if (mode == 3) return QStringLiteral("3");
  return QString();
}

}  // namespace

QString ParamQueryLKK(const LKKRequestValues& v, LKKRequestKind kind, const QDateTime& now) {
  Query q(kind);
  q.raw(1, operationCode(v.lkkMode));
  q.encoded(2, v.reshNom);
  q.date(3, v.per1, true);
  q.encoded(6, v.lzIme);
  q.encoded(7, v.bolnicaNom);
  q.encoded(8, v.bolOblast);
  q.encoded(9, v.bolNasMiasto);
  q.encoded(10, v.bolAddress);
  // The check names the kind also when it was typed rather than picked.
  q.encoded(11, v.vidLKKChosen ? v.vidLKKCode : (q.submission() ? QString() : LKKKindCode(v.vidLKKText)));
  q.encoded(12, v.txtVidLKK);
  q.date(13, v.perB1, true);
  q.encoded(16, v.zasedNom);
  q.encoded(17, v.lekar1Fam);
  q.encoded(18, v.lekar1Spec);
  q.encoded(19, v.uin);
  q.encoded(20, v.lekar2Fam);
  q.encoded(21, v.lekar2Spec);
  q.encoded(22, v.uin1);
  q.encoded(23, v.lekar3Fam);
  q.encoded(24, v.lekar3Spec);
  q.encoded(25, v.uin2);
  q.encoded(32, v.jalbaNom);
  q.date(33, v.per2, true);
  q.raw(36, v.vidJalbaCode);
  q.encoded(37, v.jalbaOt);
  q.raw(38, v.combo2Code);
  q.encoded(39, v.kelv);
  q.encoded(40, v.lzOt);
  q.encoded(41, v.bolnicaNomOt);
  q.encoded(42, v.bolOblast1);
  q.encoded(43, v.bolNasMiasto1);
  q.encoded(44, v.bolAddress1);
  q.encoded(45, v.sickDays);
  q.date(46, v.startSick, false);
  q.date(49, v.startWork1, false);
  q.encoded(52, v.egnIme1);
  q.encoded(53, v.egnIme2);
  q.encoded(54, v.egnIme3);
  q.encoded(55, v.egnOblast);
  q.encoded(56, v.egnNasMiasto);
  q.encoded(57, v.egnAddress);
  q.encoded(58, v.egn);
  q.encoded(59, IdentifierKind(v.egnTicked, v.lnchTicked));
  q.encoded(60, v.firmName);
  q.encoded(61, v.firmOblast);
  q.encoded(62, v.firmNasMiasto);
  q.encoded(63, v.firmAddress);
  if (q.submission())
    q.raw(64, v.diagMKB);
  else
    q.encoded(64, v.diagMKB);
  q.encoded(65, v.diagMKBtxt);
  q.encoded(66, v.docs);
  q.encoded(67, v.reshenieCode);
  q.encoded(68, v.reshenieText);
  q.encoded(69, v.lblKelv);
  q.encoded(70, v.sickDays1);
  q.date(71, v.startSick1, false);
  q.date(74, v.startWork11, false);
  q.encoded(77, v.motivi);
  q.encoded(78, v.kopie);
  q.raw(85, now.date().toString(QStringLiteral("yyyy-MM-dd")));
  const QTime t = now.time();
  q.raw(86, QStringLiteral(" %1: %2: %3").arg(t.hour()).arg(t.minute()).arg(t.second()));
  q.raw(87, v.clientBULSTAT);
  q.raw(88, v.clientMedInsRegNumber);
  q.raw(89, v.clientEGN);
  q.raw(90, v.clientUIN);
  q.raw(91, QStringLiteral("Yovra_WIN_ZKFS"));
  return q.text();
}
