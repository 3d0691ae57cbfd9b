// The checks of "Потвърди": their messages and their order.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "common/core/shared.h"
#include "platform/core/msgbox.h"
#include "regtest.h"

namespace {

// Drives ValidateRegistr of the registration form, whose answer is a string: "0" when the form
// passes, or "1" followed by the message for the user. Two tests mend an incomplete form step by
// step and so pin the order of the checks; a table then spoils a complete ЛКК form in one way per
// case. The last two also click cmdOK and look at the message box and the store, since a refused
// form must store nothing.
class ValidationTest : public AppTest {
 protected:
  frmRegistr& newUser() {
    frmRegistr& f = frmRegistr::instance();
    pickNewUser(f);
    return f;
  }
  void TearDown() override {
    // The probe is static and outlives the form: left set, it would go on throwing in later tests.
    // TearDown runs even after a failed assertion.
    frmRegistr::validationProbe = nullptr;
    AppTest::TearDown();
  }
};

// The message is written without the leading "1", which walk adds. One mend may fill several
// fields.
struct Step {
  QString message;                        // what the form still lacks
  std::function<void(frmRegistr&)> mend;  // what the user types next
};

// Starting from an empty form, each message names the first thing missing;
// mending it brings the next message, until the form passes.
void walk(frmRegistr& f, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    EXPECT_EQ(f.ValidateRegistr(), "1" + s.message);
    s.mend(f);
  }
  // A check that has no step in the list would still answer with its message here.
  EXPECT_EQ(f.ValidateRegistr(), QStringLiteral("0"));
}

TEST_F(ValidationTest, DoctorMessagesInTheirOrder) {
  frmRegistr& f = newUser();
  f.optLekar->setValue(true);
  // The address of the ЛЗ takes three steps under one message, as region, town and street are each
  // still missing in turn. Ticking chkEGN changes how the same row is checked, so "Невалиден ЛНЧ!"
  // gives way to "Невалиден ЕГН!".
  walk(f, {
              {"Невалиден БУЛСТАТ!", [](frmRegistr& f) { FillDigitRow(f.txtBul, "1234567861237"); }},
              {"Невалиден ЛНЧ!", [](frmRegistr& f) { f.chkEGN->setValue(1); }},
              {"Невалиден ЕГН!", [](frmRegistr& f) { FillDigitRow(f.txtEGN, "7501010010"); }},
              {"Невалиден рег. номер на ЛЗ!", [](frmRegistr& f) { FillDigitRow(f.txtBolnicaNom, "0101222222"); }},
              {"Непълен адрес на ЛЗ!", [](frmRegistr& f) { f.cboBolOblast->setListIndex(2); }},
              {"Непълен адрес на ЛЗ!", [](frmRegistr& f) { f.txtBolNasMiasto->setText("Варна"); }},
              {"Непълен адрес на ЛЗ!", [](frmRegistr& f) { f.txtBolAddress->setText("ул. 1"); }},
              {"Невалиден УИН!", [](frmRegistr& f) { FillDigitRow(f.txtUIN, "2300001234"); }},
              {"Не са въведени имена на Лекар!", [](frmRegistr& f) { f.txtImena->setText("Иван"); }},
          });
}

TEST_F(ValidationTest, LKKMessagesInTheirOrder) {
  frmRegistr& f = newUser();
  // The doctor's data satisfy the checks shared by both kinds, so after the switch the first
  // message is already about the commission.
  fillDoctor(f);
  f.optLKK->setValue(true);
  walk(f, {
              {"Не е избран от номенкл. Вид на ЛКК!", [](frmRegistr& f) { f.cboVidLKK->setText("обща"); }},
              {"Не въведено описание на ЛКК!", [](frmRegistr& f) { f.txtVidLKK->setText("обща лкк"); }},
              {"Непълна информация при регистрация на ЛКК!",
               [](frmRegistr& f) {
                 f.txtImena1->setText("Иван");
                 FillDigitRow(f.txtUIN1, "2300009999");
                 FillDigitRow(f.txtEGN1, "6803030457");
               }},
              {"Непълна информация при регистрация на ЛКК!", [](frmRegistr& f) { f.txtLKKName->setText("ЛКК"); }},
              // A general commission needs its second member too.
              {"Непълна информация при регистрация на ЛКК!",
               [](frmRegistr& f) {
                 f.txtImena2->setText("Мария");
                 FillDigitRow(f.txtUIN2, "2300008888");
                 FillDigitRow(f.txtEGN2, "9107112342");
               }},
          });
}

TEST_F(ValidationTest, SingleFaults) {
  struct Case {
    const char* name;
    std::function<void(frmRegistr&)> spoil;
    QString result;
  };
  // 7501010010 is a valid ЕГН: the weights 2, 4, 8, 5, 10, 9, 7, 3, 6 give 14 + 20 + 5 + 9 + 6 =
  // 54, and 54 mod 11 = 10 counts as check digit 0. Ending in 1 it fails, and the БУЛСТАТ with it.
  const std::vector<Case> cases = {
      {"valid general ЛКК", [](frmRegistr&) {}, "0"},
      {"ten-digit БУЛСТАТ that is a valid ЕГН", [](frmRegistr& f) { FillDigitRow(f.txtBul, "7501010010   "); }, "0"},
      {"ten-digit БУЛСТАТ that is no ЕГН", [](frmRegistr& f) { FillDigitRow(f.txtBul, "7501010011   "); },
       "1Невалиден БУЛСТАТ!"},
      {"specialised kind without description",
       [](frmRegistr& f) {
         f.cboVidLKK->setListIndex(1);
         f.txtVidLKK->setText(" ");
       },
       "1Не въведено описание на специализирана ЛКК!"},
      {"specialised kind typed, second member empty",
       [](frmRegistr& f) {
         // Typed, not picked, the kind passes even with a space at its end. Unlike a general
         // commission, a specialised one is complete without its second member.
         f.cboVidLKK->setText("Специализирана ");
         FillDigitRow(f.txtEGN2, "");
         FillDigitRow(f.txtUIN2, "");
         f.txtImena2->setText("");
       },
       "0"},
      {"kind typed that is not in the list", [](frmRegistr& f) { f.cboVidLKK->setText("друга"); },
       "1Не е избран от номенкл. Вид на ЛКК!"},
      {"member's ЕГН ticked but invalid", [](frmRegistr& f) { FillDigitRow(f.txtEGN1, "6803030458"); },
       "1Непълна информация при регистрация на ЛКК!"},
      {"member's ЛНЧ of ten characters needs no check",
       [](frmRegistr& f) {
         // As an ЕГН this number would fail, since 34 is no month there.
         f.chkLNCH1->setValue(1);
         FillDigitRow(f.txtEGN1, "1234567890");
       },
       "0"},
      {"no kind of user chosen",
       [](frmRegistr& f) {
         f.optLKK->setValue(false);
         f.optLekar->setValue(false);
       },
       "1Не е избран вид на потребителя - Лекар или ЛКК!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmRegistr& f = newUser();
    fillGeneralLKK(f);
    c.spoil(f);
    EXPECT_EQ(f.ValidateRegistr(), c.result);
    // Otherwise the next case could start from this one's spoiled fields.
    frmRegistr::unload();
  }
}

TEST_F(ValidationTest, ErrorDuringTheChecksIsAFailure) {
  frmRegistr& f = newUser();
  fillDoctor(f);
  frmRegistr::validationProbe = [](int step) {
    if (step == 3) throw std::runtime_error("проба");
  };
  EXPECT_EQ(f.ValidateRegistr(), QStringLiteral("1Възникна грешка2. проба"));

  // The probe is still set, so the click fails in the same way; the box shows the message without
  // its leading "1".
  f.cmdOK->click();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Възникна грешка2. проба"});
  EXPECT_TRUE(readFile(kRegStore).isEmpty()) << "nothing was stored";
}

TEST_F(ValidationTest, RefusedConfirmationChangesNothing) {
  frmRegistr& f = newUser();
  fillDoctor(f);
  FillDigitRow(f.txtUIN, "23");
  f.cmdOK->click();
  EXPECT_EQ(MsgBoxSeam::texts(), QStringList{"Невалиден УИН!"});
  EXPECT_TRUE(readFile(kRegStore).isEmpty());
  EXPECT_EQ(ClientEGN, QString());
}

}  // namespace
