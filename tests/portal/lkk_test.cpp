// The ЛКК decision at the stand-in portal in the real browser: the pre-check's
// answer pages and a submission confirmed end to end, each request as received.
#include <gtest/gtest.h>

#include "common/ui/boxrows.h"
#include "lkk/forms/frmReshLKK.h"
#include "lkk/forms/frmReshLKK2014Osiguren.h"
#include "lkk/store/core/lkkanswer.h"
#include "lkk/store/core/lkkrequest.h"
#include "lkk/store/frmSaveZKFLKK.h"
#include "lkk/store/lkkformread.h"
#include "lkk/store/lkkportal.h"
#include "lkk/store/lkkstore.h"
#include "platform/core/msgbox.h"
#include "platform/core/xmldoc.h"
#include "portal/core/request.h"
#include "portaltest.h"

namespace {

class LKKPortalTest : public PortalTest {
 protected:
  void SetUp() override {
    PortalTest::SetUp();
    InstallLKKStoreHooks();
    fillDecision();
  }

  // A decision laid into the forms, with characters that mean something in an address.
  static void fillDecision() {
    frmReshLKK& f = frmReshLKK::instance();
    f.txtReshNom->setText("12");
    SpreadOverRow(f.txtPer1, "07042014");
    SpreadOverRow(f.txtPerB1, "07042014");
    // The name travels as parameter 6. Sent raw, its ampersand would end that parameter early;
    // expectReceived checks the whole name.
    f.txtLZIme->setText("МБАЛ „Св. Анна“ & син");
    SpreadOverRow(f.txtBolnicaNom, "0302211001");
    f.txtBolNasMiasto->setText("Варна");
    f.cboVidLKK->setListIndex(0);
    f.txtVidLKK->setText("по вътрешни болести");
    f.txtZasedNom->setText("7");
    f.txtLekar1Fam->setText("Петров");
    f.txtLekar1Spec->setText("кардиолог");
    SpreadOverRow(f.txtUIN, "1000000001");
    f.txtLekar2Fam->setText("Иванова");
    f.txtLekar2Spec->setText("невролог");
    SpreadOverRow(f.txtUIN1, "1000000002");
    // A raw # in an address starts the fragment, and everything after it would never reach the
    // portal.
    f.txtJalbaNom->setText("112/2014 #1");
    SpreadOverRow(f.txtPer2, "01042014");
    f.cboVidJalba->setListIndex(0);
    f.txtJalbaOt->setText("Мария Колева");
    f.Combo2->setListIndex(1);
    SpreadOverRow(f.txtKelv, "E20141234567");
    f.txtLZOt->setText("ДКЦ 1");
    SpreadOverRow(f.txtBolnicaNomOt, "0301333333");
    f.txtBolNasMiasto1->setText("Варна");
    // Agrees with the two dates below, both ends counted: 20 to 29 March 2014 is 10 days.
    SpreadOverRow(f.txtSickDays, "10");
    SpreadOverRow(f.txtStartSick, "20032014");
    SpreadOverRow(f.txtStartWork1, "29032014");
    SpreadOverRow(f.txtDiagMKB, "J18.9");
    f.txtDiagMKBtxt->setText("Пневмония");
    // Holds =, ; % and ?, which a query could take for a separator or the start of an escape if
    // they were not encoded.
    f.txtDocs->setText("Кръв=норма; 100%?");
    f.cboReshenie->setListIndex(0);
    f.txtMotivi->setText("Мотиви");
    f.txtKopie->setText("3");
    frmReshLKK2014Osiguren& d = frmReshLKK2014Osiguren::instance();
    d.txtEGNIme1->setText("Мария");
    d.txtEGNNasMiasto->setText("Варна");
    d.chkEGN->setValue(1);
    SpreadOverRow(d.txtEGN, "7501010010");
    d.txtFirmName->setText("Бриз ООД");
    d.txtFirmNasMiasto->setText("Варна");
  }

  // The query as the portal received it, decoded, against the request built from the forms.
  static void expectReceived(const QString& line, const QString& path, LKKRequestKind kind) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(line.startsWith(path + "?1=")) << line.toStdString();
    // The rest of the line starts at the question mark, which the decoder is given too.
    const QMap<int, QString> got = DecodeRequestQuery(line.mid(path.size()));
    // Both sides pass through the same decoder, so a fault there could cancel out; the literal for
    // parameter 6 below does not depend on it.
    QMap<int, QString> want = DecodeRequestQuery(ParamQueryLKK(ReadLKKForms(), kind, Clock::now()));
    ASSERT_EQ(got.size(), 91);
    // The clock is read again here, later than at sending, so the received value is taken over and
    // not checked. Were 86 missing from the request, the maps would still differ, as want would
    // hold a key that got lacks.
    want[86] = got[86];  // the time of sending
    EXPECT_EQ(got, want);
    // A tilde stands before each character and the Cyrillic letters arrive transliterated: Б as B,
    // Л as L, „Св.“ as S, v and a full stop.
    EXPECT_EQ(got[6], "~M~B~A~L~ ~„~S~v~.~ ~A~n~n~a~“~ ~&~ ~s~i~n");
  }
};

TEST_F(LKKPortalTest, PreCheckReadsThePortalsPages) {
  StandInPortal portal;
  ASSERT_TRUE(portal.running());
  usePortal(portal);
  const QString marker = kLKKRefusalMarker;
  // The third row has a description but no refusal: ", описание:" drops out, "ЕГН не съвпада" is
  // reported, and the control does not fail.
  const struct {
    const char* name;
    QString html;
    QString answer;
    bool failed;
  } rows[] = {
      {"refused with a description",
       "<p>Грешки при формалния контрол, описание: Липсва ЕГН " + marker + "</p>",
       "Грешки при формалния контрол: Липсва ЕГН ", true},
      {"refused without asterisks", "<p>Отказ: Решението на ЛКК не може да бъде записано!</p>",
       "Грешки при формалния контрол: Отказ: Решението на ЛКК не може да бъде записано!", true},
      {"discrepancies", "<p>ЕГН, описание: не съвпада</p>", "Открити са следните несъответствия: ЕГН не съвпада",
       false},
      {"nothing", "<p>Данните са приети.</p>", "", false},
  };
  int asked = 0;
  for (const auto& r : rows) {
    portal.answerText("WebForm2.aspx", "<html><body>" + r.html + "</body></html>");
    // A refused row leaves saving off, so it is switched on again; otherwise the later rows would
    // inherit that state.
    frmReshLKK::instance().mnuReshSave->setEnabled(true);
    const LKKPortalAnswer a = LKKPreCheck();
    EXPECT_EQ(a.text.toStdString(), r.answer.toStdString()) << r.name;
    EXPECT_EQ(a.failed, r.failed) << r.name;
    EXPECT_EQ(frmReshLKK::instance().mnuReshSave->enabled(), !r.failed) << r.name;
    // Exactly one request per pre-check, so the count runs 1, 2, 3, 4.
    ASSERT_EQ(portal.queries().size(), ++asked) << r.name;
  }
  expectReceived(portal.queries().last(), "/InsideAppForParamServiceLKK/WebForm2.aspx", LKKRequestKind::Check);
}

TEST_F(LKKPortalTest, PreCheckWithoutClientCertificate) {
  StandInPortal portal(StandInPortal::NoClientCertificate);
  ASSERT_TRUE(portal.running());
  usePortal(portal);
  // Switched on first, so that finding it off below is the work of the check.
  frmReshLKK::instance().mnuReshSave->setEnabled(true);
  const LKKPortalAnswer a = LKKPreCheck();
  EXPECT_EQ(a.text, "1Липсва сертификат! Грешки при формалния контрол в ЗКФ не са проверени.");
  EXPECT_TRUE(a.failed);
  EXPECT_FALSE(frmReshLKK::instance().mnuReshSave->enabled());
}

// "Проверка в ЗКФ" on the decision form, at a portal that turns the
// certificate away: the control has not passed and "Запис" stays off.
TEST_F(LKKPortalTest, CheckAtTheFundWithoutAClientCertificateFailsTheControl) {
  frmReshLKK& f = frmReshLKK::instance();
  {
    // With the certificate the portal has nothing to say: the control passes.
    StandInPortal portal;
    ASSERT_TRUE(portal.running());
    usePortal(portal);
    portal.answerText("WebForm2.aspx", "<html><body><p>Данните са приети.</p></body></html>");
    MsgBoxSeam::clearShown();
    f.mnuCheckZKFLKK_Click();
    // The pass has to be real: it leaves the flag and the menu item on, so the second check must
    // turn both off.
    ASSERT_TRUE(LKKCheckOK) << MsgBoxSeam::texts().join('|').toStdString();
    EXPECT_TRUE(f.mnuReshSave->enabled());
  }
  StandInPortal portal(StandInPortal::NoClientCertificate);
  ASSERT_TRUE(portal.running());
  usePortal(portal);
  MsgBoxSeam::clearShown();
  // Queued before the click, because the question comes up while the click is still being handled.
  MsgBoxSeam::answerNext(vbNo);
  f.mnuCheckZKFLKK_Click();
  // Counts this portal's requests only; the one from the passing check went to the earlier portal.
  EXPECT_EQ(portal.queries().size(), 1);
  EXPECT_FALSE(LKKCheckOK);
  EXPECT_FALSE(f.mnuReshSave->enabled());
  EXPECT_FALSE(MsgBoxSeam::texts().contains("При формалния контрол на решение на ЛКК не са открити грешки."));
}

TEST_F(LKKPortalTest, SubmissionConfirmedByThePortal) {
  StandInPortal portal;
  ASSERT_TRUE(portal.running());
  usePortal(portal);
  const QString sentence = LKKConfirmationSentence(ReadLKKForms());
  // The page must be ready before the option is set below, since setting it already sends the
  // decision.
  portal.answerText("webform1.aspx", "<html><body><p>" + sentence + "</p></body></html>");
  frmSaveZKFLKK& d = frmSaveZKFLKK::instance();
  d.optSaveBLZKF->setValue(true);
  EXPECT_TRUE(d.cmdGoOn->enabled());
  EXPECT_EQ(LKKSaved, 2);
  EXPECT_TRUE(OnlineSentLKK);
  XmlDoc store;
  // Read back from disk, so the state is shown to have reached the file and not just the global.
  ASSERT_EQ(store.load(appPath() + "/Yovra/DB/eLKK_DB.xml"), XmlDoc::Load::Ok);
  // Children count from zero: the 38th field of the first record, holding the same 2 as LKKSaved.
  EXPECT_EQ(store.root().child(0).child(37).text(), "2");
  ASSERT_EQ(portal.queries().size(), 1);
  expectReceived(portal.queries().last(), "/InsideAppForParamServiceLKK/webform1.aspx", LKKRequestKind::Submission);
  d.Command1_Click();
}

}  // namespace
