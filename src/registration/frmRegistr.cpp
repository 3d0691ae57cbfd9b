/*
 * Handles choosing, registering, changing and deactivating a user, either a single doctor or an
 * ЛКК with its members. Picking a name loads the stored record into the controls and copies it
 * from there into the shared registration variables; picking the new-user entry shows an empty
 * form. Confirmation runs ValidateRegistr, then either saves a new record or compares formValues
 * with the variables and updates on a difference. FlagLekarLKK, 1 for a doctor and 2 for an ЛКК,
 * steers layout, comparison and the next window, so it has to match the user shown.
 */
#include "registration/frmRegistr.h"

#include <vector>

#include "common/core/dates.h"
#include "common/core/shared.h"
#include "common/ui/keyfilters.h"
#include "common/ui/loaders.h"
#include "platform/core/msgbox.h"
#include "platform/ui/app.h"
#include "registration/digitrow.h"
#include "registration/frmBigForm.h"
#include "registration/frmMainMenu.h"
#include "registration/frmOper.h"
#include "registration/menuhooks.h"
#include "registration/registrstore.h"

namespace {

constexpr int kBoxW = 285, kBoxH = 345, kBoxStep = 300;

// Window heights and tops of the layouts (twips).
constexpr int kStartHeight = 1875, kStartExitTop = 600;
// Here the exit button stands right under the choice of kind, whose frame ends at 2430 + 660 =
// 3090, because the remaining fields depend on that choice.
constexpr int kNewUserHeight = 4785, kNewUserFrameHeight = 4695, kNewUserExitTop = 3280;
// Without the commission frame the person block moves up under the choice of kind: it covers 3360
// to 4740 and the buttons follow at 4920.
constexpr int kDoctorHeight = 6465, kDoctorFrameHeight = 5535, kDoctorExitTop = 4920, kDoctorPersonTop = 3360;
// The commission frame ends at 3570 + 945 = 4515, so the first person block starts at 4560. The
// blocks are 1380 high: the first ends at 5940, the next ones start at 6000 and 7440, the last
// ends at 8820 and the buttons stand at 8880. Changing one height means moving everything below
// it.
constexpr int kLKKHeight = 10425, kLKKFrameHeight = 9495, kLKKExitTop = 8880, kLKKPersonTop = 4560;
constexpr int kStoredDoctorHeight = 6975, kStoredDoctorFrameHeight = 6015, kStoredDoctorExitTop = 5440;
constexpr int kStoredLKKHeight = 10410;

// Adds a control array of count boxes inside parent. The 13 boxes of txtBul start at 2760, so the
// last stands at 2760 + 12 * 300 = 6360.
void addRow(std::vector<ControlSpec>& v, const char* name, int count, int left, int top, const char* parent) {
  for (int i = 0; i < count; ++i) v.push_back({Kind::TextBox, name, i, "", left + i * kBoxStep, top, kBoxW, kBoxH, parent});
}

// One person block: the doctor or chairman, or a member of the commission.
void addPerson(std::vector<ControlSpec>& v, const char* frame, int top, const char* namesLabel, const char* first,
               const char* second, const char* family, const char* kindFrame, const char* egnBox,
               const char* lnchBox, const char* egnRow, const char* uinLabel, const char* uinRow) {
  // The frame is listed before the controls that name it as parent, and the inner frame before its
  // two ticks.
  v.push_back({Kind::Frame, frame, -1, "", 120, top, 9360, 1380, "Frame1"});
  v.push_back({Kind::Label, namesLabel, -1, "Имена:", 120, 330, 800, 285, frame});
  v.push_back({Kind::TextBox, first, -1, "", 960, 300, 2400, kBoxH, frame});
  v.push_back({Kind::TextBox, second, -1, "", 3420, 300, 2400, kBoxH, frame});
  v.push_back({Kind::TextBox, family, -1, "", 5880, 300, 3360, kBoxH, frame});
  v.push_back({Kind::Frame, kindFrame, -1, "", 120, 690, 1800, 585, frame});
  v.push_back({Kind::CheckBox, egnBox, -1, "ЕГН", 120, 210, 780, 300, kindFrame});
  v.push_back({Kind::CheckBox, lnchBox, -1, "ЛНЧ", 960, 210, 780, 300, kindFrame});
  // Ten boxes from 2040 end at 2040 + 9 * 300 + 285 = 5025, clear of the УИН label at 5400; the
  // second row ends at 8985, inside the frame's 9360.
  addRow(v, egnRow, 10, 2040, 840, frame);
  v.push_back({Kind::Label, uinLabel, -1, "УИН:", 5400, 870, 560, 285, frame});
  addRow(v, uinRow, 10, 6000, 840, frame);
}

// Table order is the tab order: the list, the institution, the kind, the
// commission, the three persons, the buttons.
const std::vector<ControlSpec>& layout() {
  // Built once with the positions of the full ЛКК layout; the click handlers later move and hide
  // parts of it for the other layouts.
  static const std::vector<ControlSpec> specs = [] {
    std::vector<ControlSpec> v = {
        {Kind::Label, "Label3", -1, "Потребител:", 120, 165, 1200, 285},
        {Kind::ComboBox, "cboRegNames", -1, "", 1380, 120, 4800, kBoxH},
        {Kind::Frame, "Frame1", -1, "", 120, 540, 9600, kLKKFrameHeight},
        {Kind::Label, "Label1", -1, "БУЛСТАТ:", 120, 330, 2520, 285, "Frame1"},
    };
    addRow(v, "txtBul", 13, 2760, 300, "Frame1");
    v.push_back({Kind::Label, "Label2", -1, "Регистр. № на леч. заведение:", 120, 750, 2520, 285, "Frame1"});
    addRow(v, "txtBolnicaNom", 10, 2760, 720, "Frame1");
    const std::vector<ControlSpec> institution = {
        {Kind::Label, "Label6", -1, "Наименование на леч. заведение:", 120, 1170, 2600, 285, "Frame1"},
        {Kind::TextBox, "txtLZIme", -1, "", 2760, 1140, 6720, kBoxH, "Frame1"},
        {Kind::Label, "Label11", -1, "Адрес на леч. заведение:", 120, 1590, 2520, 285, "Frame1"},
        {Kind::Label, "Label12", -1, "Област:", 2760, 1590, 700, 285, "Frame1"},
        {Kind::ComboBox, "cboBolOblast", -1, "", 3480, 1560, 2280, kBoxH, "Frame1"},
        {Kind::Label, "Label13", -1, "Нас. място:", 5880, 1590, 1000, 285, "Frame1"},
        {Kind::TextBox, "txtBolNasMiasto", -1, "", 6900, 1560, 2580, kBoxH, "Frame1"},
        {Kind::Label, "Label14", -1, "Адрес:", 2760, 2010, 700, 285, "Frame1"},
        {Kind::TextBox, "txtBolAddress", -1, "", 3480, 1980, 6000, kBoxH, "Frame1"},
        {Kind::Frame, "Frame2", -1, "", 120, 2430, 9360, 660, "Frame1"},
        {Kind::OptionButton, "optLekar", -1, "Лекар", 2640, 240, 1500, 300, "Frame2"},
        {Kind::OptionButton, "optLKK", -1, "ЛКК", 4680, 240, 1500, 300, "Frame2"},
        {Kind::Label, "Label17", -1, "Име:", 120, 3210, 2520, 285, "Frame1"},
        {Kind::TextBox, "txtLKKName", -1, "", 2760, 3180, 6720, kBoxH, "Frame1"},
        {Kind::Frame, "frameLKK", -1, "", 120, 3570, 9360, 945, "Frame1"},
        {Kind::Label, "Label15", -1, "Вид ЛКК:", 120, 240, 1000, 285, "frameLKK"},
        {Kind::ComboBox, "cboVidLKK", -1, "", 2640, 210, 2400, kBoxH, "frameLKK"},
        {Kind::TextBox, "txtVidLKK", -1, "", 5160, 210, 4080, kBoxH, "frameLKK"},
        {Kind::Label, "Label16", -1, "Клиника/ Отделение:", 120, 600, 2400, 285, "frameLKK"},
        {Kind::TextBox, "txtOtdelenie", -1, "", 2640, 570, 6600, kBoxH, "frameLKK"},
    };
    v.insert(v.end(), institution.begin(), institution.end());
    addPerson(v, "frameEGN1", kLKKPersonTop, "Label4", "txtImena", "txtImena_prezime", "txtImena_fam", "Frame3",
              "chkEGN", "chkLNCH", "txtEGN", "Label5", "txtUIN");
    addPerson(v, "frameEGN2", 6000, "Label7", "txtImena1", "txtImena1_prezime", "txtImena1_fam", "Frame5",
              "chkEGN1", "chkLNCH1", "txtEGN1", "Label8", "txtUIN1");
    addPerson(v, "frameEGN3", 7440, "Label9", "txtImena2", "txtImena2_prezime", "txtImena2_fam", "Frame7",
              "chkEGN2", "chkLNCH2", "txtEGN2", "Label10", "txtUIN2");
    const std::vector<ControlSpec> buttons = {
        {Kind::CommandButton, "cmdOK", -1, "Потвърди", 120, kLKKExitTop, 1800, 375, "Frame1"},
        {Kind::CommandButton, "cmdDeactivate", -1, "Деактивирай", 2040, kLKKExitTop, 1800, 375, "Frame1"},
        {Kind::CommandButton, "cmdExit", -1, "Изход от програмата", 7080, kLKKExitTop, 2400, 375, "Frame1"},
    };
    v.insert(v.end(), buttons.begin(), buttons.end());
    return v;
  }();
  return specs;
}

bool sameText(const QString& a, const char* b) {
  return a.trimmed().compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// The kind code read from the shown kind text (the registration variables' form).
QString kindCodeOfText(const QString& text, const QString& otherwise) {
  // Blanks around the text and letter case do not matter. The caller decides what an unknown text
  // becomes: "9" when a stored ЛКК is loaded, an empty text when the form is read for comparison.
  if (sameText(text, "обща")) return QStringLiteral("0");
  if (sameText(text, "специализирана")) return QStringLiteral("1");
  return otherwise;
}

// The institution of the first active registration, from the registration variables.
void fillInstitution(frmRegistr& f) {
  f.txtBolAddress->setText(HospAddress);
  f.txtBolNasMiasto->setText(HospCity);
  // The region is selected by its name. Without a match the selection is left as it was, and
  // ValidateRegistr refuses a form with no region selected.
  for (int i = 0; i < f.cboBolOblast->ListCount(); ++i)
    if (f.cboBolOblast->List(i).compare(HospOblast, Qt::CaseInsensitive) == 0) f.cboBolOblast->setListIndex(i);
  f.txtLZIme->setText(HospNames);
  FillDigitRow(f.txtBolnicaNom, ClientMedInsRegNumber, 10);
  FillDigitRow(f.txtBul, ClientBULSTAT, 13);
}

// Keeps a further user from being registered under another institution. Since the first БУЛСТАТ
// box can be disabled this way, code that moves the focus there has to ask first.
void lockInstitution(frmRegistr& f) {
  for (int i = 0; i < f.txtBul.count(); ++i) f.txtBul[i]->setEnabled(false);
  for (int i = 0; i < f.txtBolnicaNom.count(); ++i) f.txtBolnicaNom[i]->setEnabled(false);
  for (Control* c : std::initializer_list<Control*>{f.txtLZIme, f.cboBolOblast, f.txtBolNasMiasto, f.txtBolAddress})
    c->setEnabled(false);
}

QString what(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

frmRegistr::frmRegistr() : FormBase(QStringLiteral("frmRegistr")) {
  setMdiChild(true);
  setCaption(QStringLiteral("Регистрация на потребител - версия 2.0"));
  setWidth(10080);
  mnuInet = addMenu(QStringLiteral("mnuInet"),
                    QStringLiteral("Проверка за актуална версия в интернет-страницата на ЗКФ"));
  // The leading :: is needed because QWidget has a member function layout(), which would otherwise
  // hide the table function inside a form.
  const auto& specs = ::layout();
  build(specs.data(), specs.size());

  // The names must match the table exactly, and binding has to follow build, which creates the
  // controls.
  bind(Label3, "Label3");
  bind(cboRegNames, "cboRegNames");
  bind(Frame1, "Frame1");
  bind(Frame2, "Frame2");
  bind(frameLKK, "frameLKK");
  bind(frameEGN1, "frameEGN1");
  bind(frameEGN2, "frameEGN2");
  bind(frameEGN3, "frameEGN3");
  bind(txtBul, "txtBul");
  bind(txtBolnicaNom, "txtBolnicaNom");
  bind(txtEGN, "txtEGN");
  bind(txtUIN, "txtUIN");
  bind(txtEGN1, "txtEGN1");
  bind(txtUIN1, "txtUIN1");
  bind(txtEGN2, "txtEGN2");
  bind(txtUIN2, "txtUIN2");
  bind(txtLZIme, "txtLZIme");
  bind(txtBolNasMiasto, "txtBolNasMiasto");
  bind(txtBolAddress, "txtBolAddress");
  bind(cboBolOblast, "cboBolOblast");
  bind(optLekar, "optLekar");
  bind(optLKK, "optLKK");
  bind(Label17, "Label17");
  bind(txtLKKName, "txtLKKName");
  bind(cboVidLKK, "cboVidLKK");
  bind(txtVidLKK, "txtVidLKK");
  bind(txtOtdelenie, "txtOtdelenie");
  bind(txtImena, "txtImena");
  bind(txtImena_prezime, "txtImena_prezime");
  bind(txtImena_fam, "txtImena_fam");
  bind(txtImena1, "txtImena1");
  bind(txtImena1_prezime, "txtImena1_prezime");
  bind(txtImena1_fam, "txtImena1_fam");
  bind(txtImena2, "txtImena2");
  bind(txtImena2_prezime, "txtImena2_prezime");
  bind(txtImena2_fam, "txtImena2_fam");
  bind(chkEGN, "chkEGN");
  bind(chkLNCH, "chkLNCH");
  bind(chkEGN1, "chkEGN1");
  bind(chkLNCH1, "chkLNCH1");
  bind(chkEGN2, "chkEGN2");
  bind(chkLNCH2, "chkLNCH2");
  bind(cmdOK, "cmdOK");
  bind(cmdDeactivate, "cmdDeactivate");
  bind(cmdExit, "cmdExit");

  // Design-time properties the table cannot carry.
  cboRegNames->setStyle(2);
  cboVidLKK->setStyle(0);
  FillVidLKK(cboVidLKK);
  // The rows of this form come from the table without the one-character setting, so it is applied
  // here to each box.
  for (auto* row : {&txtBul, &txtBolnicaNom, &txtEGN, &txtUIN, &txtEGN1, &txtUIN1, &txtEGN2, &txtUIN2})
    for (int i = 0; i < row->count(); ++i) (*row)[i]->makeOneChar();
  for (TextBox* t : {txtLZIme, txtLKKName, txtVidLKK, txtOtdelenie}) t->setMaxLength(130);
  txtBolNasMiasto->setMaxLength(50);
  txtBolAddress->setMaxLength(100);
  for (TextBox* t : {txtImena, txtImena_prezime, txtImena1, txtImena1_prezime, txtImena2, txtImena2_prezime})
    t->setMaxLength(21);
  for (TextBox* t : {txtImena_fam, txtImena1_fam, txtImena2_fam}) t->setMaxLength(42);
  // Parts that belong to an ЛКК only; optLKK_Click and the loading of a stored ЛКК show them.
  for (Control* c : std::initializer_list<Control*>{frameLKK, frameEGN2, frameEGN3, txtLKKName, Label17})
    c->setVisible(false);

  // Each identifier row leads into the next one; the УИН rows end where they are.
  WireDigitRow(txtBul, txtBolnicaNom[0], true);
  WireDigitRow(txtBolnicaNom, txtEGN[0], true);
  WireDigitRow(txtEGN, txtUIN[0], true);
  WireDigitRow(txtUIN, nullptr, false);
  WireDigitRow(txtEGN1, txtUIN1[0], true);
  WireDigitRow(txtUIN1, nullptr, false);
  WireDigitRow(txtEGN2, txtUIN2[0], true);
  WireDigitRow(txtUIN2, nullptr, false);

  cboRegNames->Click = [this] { cboRegNames_Click(); };
  cboRegNames->KeyPress = [this](int& k) { cboRegNames_KeyPress(k); };
  for (Control* c : std::initializer_list<Control*>{cboBolOblast, txtLZIme, txtBolNasMiasto, txtBolAddress,
                                                    txtLKKName, txtVidLKK, txtOtdelenie})
    c->KeyPress = [](int& k) { k = KeyEnterTab(k); };
  optLekar->Click = [this] { optLekar_Click(); };
  optLKK->Click = [this] { optLKK_Click(); };
  cboVidLKK->Click = [this] { cboVidLKK_Click(); };
  // Both ticks of a pair share one handler; the clicked one is passed first, its partner second.
  chkEGN->Click = [this] { chkPair_Click(chkEGN, chkLNCH); };
  chkLNCH->Click = [this] { chkPair_Click(chkLNCH, chkEGN); };
  chkEGN1->Click = [this] { chkPair_Click(chkEGN1, chkLNCH1); };
  chkLNCH1->Click = [this] { chkPair_Click(chkLNCH1, chkEGN1); };
  chkEGN2->Click = [this] { chkPair_Click(chkEGN2, chkLNCH2); };
  chkLNCH2->Click = [this] { chkPair_Click(chkLNCH2, chkEGN2); };
  cmdOK->Click = [this] { cmdOK_Click(); };
  cmdDeactivate->Click = [this] { cmdDeactivate_Click(); };
  cmdExit->Click = [this] { cmdExit_Click(); };
  mnuInet->Click = [this] { mnuInet_Click(); };
}

void frmRegistr::Form_Load() {
  // 0 means that no kind has been chosen yet.
  FlagLekarLKK = 0;
  startLayout();
  LoadOblasti(cboBolOblast);
  LoadRegNames(*this);
}

// The state with only the user list in use, needed at the start and again after a deactivation. It
// does not touch frameLKK, which cmdDeactivate_Click hides itself.
void frmRegistr::startLayout() {
  for (Control* c : std::initializer_list<Control*>{Frame1, cmdOK, cmdDeactivate, txtLKKName, Label17})
    c->setVisible(false);
  setHeight(kStartHeight);
  cmdExit->setTop(kStartExitTop);
}

int frmRegistr::selectedItemData() const {
  // The item data of a list entry is its registration number, or kNewUserItemData for the new-user
  // entry. Nothing selected gives -1, which List and ItemData are never asked about.
  const int i = cboRegNames->ListIndex();
  return i >= 0 ? cboRegNames->ItemData(i) : -1;
}

bool frmRegistr::newUserSelected() const { return selectedItemData() == kNewUserItemData; }

int frmRegistr::VidLKKCode() const {
  // Goes by the text and not by the list index, since the user may type into this box. The result
  // is the item data of the matching entry, or -1 when the text is not in the list.
  const QString text = cboVidLKK->Text().trimmed();
  for (int i = 0; i < cboVidLKK->ListCount(); ++i)
    if (cboVidLKK->List(i).compare(text, Qt::CaseInsensitive) == 0) return cboVidLKK->ItemData(i);
  return -1;
}

void frmRegistr::cboRegNames_KeyPress(int& keyAscii) { keyAscii = KeyEnterOnly(keyAscii); }

void frmRegistr::cboRegNames_Click() {
  try {
    if (cboRegNames->ListIndex() < 0) return;
    if (newUserSelected()) {
      // Also empties the institution's fields, disabled ones included, so fillInstitution has to
      // come after it.
      ClearForm();
      Frame1->setVisible(true);
      Frame1->setHeight(kNewUserFrameHeight);
      cmdExit->setVisible(true);
      setHeight(kNewUserHeight);
      cmdExit->setTop(kNewUserExitTop);
      // The first box may still be locked from an earlier choice of the new-user entry.
      if (txtBul[0]->enabled()) txtBul[0]->setFocus();
      txtLKKName->setVisible(false);
      Label17->setVisible(false);
      if (RegUsersExist) {
        // Every user of an installation belongs to the same institution.
        fillInstitution(*this);
        lockInstitution(*this);
      }
      return;
    }

    // Emptied first, so that nothing of the user shown before is taken over.
    ClearForm();
    LoadRegistr(*this, selectedItemData(), cboRegNames->List(cboRegNames->ListIndex()));
    // The variables are taken from the controls just filled, not from the store. They become the
    // reference that cmdOK_Click compares with the form to find out whether the user changed
    // something.
    ClientBULSTAT = txtBul.joined();
    ClientMedInsRegNumber = txtBolnicaNom.joined();
    ClientEGN = JoinedWithKind(txtEGN, chkEGN, false);
    ClientUIN = txtUIN.joined();
    HospNames = txtLZIme->Text().trimmed();
    ClientNames_Name = txtImena->Text().trimmed();
    ClientNames_Surname = txtImena_prezime->Text().trimmed();
    ClientNames_Family = txtImena_fam->Text().trimmed();
    // Emptied for both kinds and filled again below only for an ЛКК, so a doctor never keeps the
    // members of a commission shown before.
    ClientEGN1.clear();
    ClientEGN2.clear();
    ClientUIN1.clear();
    ClientUIN2.clear();
    HospOblast = cboBolOblast->Text().trimmed();
    HospCity = txtBolNasMiasto->Text().trimmed();
    HospAddress = txtBolAddress->Text().trimmed();
    // Relies on FlagLekarLKK describing the user just loaded, so this test must stay behind
    // LoadRegistr.
    if (FlagLekarLKK == 2) {
      ClientEGN1 = JoinedWithKind(txtEGN1, chkEGN1, false);
      ClientEGN2 = JoinedWithKind(txtEGN2, chkEGN2, true);
      ClientUIN1 = txtUIN1.joined();
      ClientUIN2 = txtUIN2.joined();
      LKKName = txtLKKName->Text().trimmed();
      LKKType = txtVidLKK->Text().trimmed();
      LKKTypeCode = kindCodeOfText(cboVidLKK->Text(), QStringLiteral("9"));
      LKKDivision = txtOtdelenie->Text().trimmed();
      ClientNames1_Name = txtImena1->Text().trimmed();
      ClientNames1_Surname = txtImena1_prezime->Text().trimmed();
      ClientNames1_Family = txtImena1_fam->Text().trimmed();
      ClientNames2_Name = txtImena2->Text().trimmed();
      ClientNames2_Surname = txtImena2_prezime->Text().trimmed();
      ClientNames2_Family = txtImena2_fam->Text().trimmed();
      setHeight(kStoredLKKHeight);
      cmdExit->setTop(kLKKExitTop);
      for (Control* c : std::initializer_list<Control*>{frameEGN2, frameEGN3, txtLKKName, Label17, frameLKK})
        c->setVisible(true);
      Frame1->setHeight(kLKKFrameHeight);
    } else {
      // A doctor has no commission: what an ЛКК shown before left here must
      // neither be compared on confirmation nor written into the doctor's record.
      for (QString* v : {&LKKName, &LKKType, &LKKTypeCode, &LKKDivision, &ClientNames1_Name,
                         &ClientNames1_Surname, &ClientNames1_Family, &ClientNames2_Name, &ClientNames2_Surname,
                         &ClientNames2_Family})
        v->clear();
      setHeight(kStoredDoctorHeight);
      cmdExit->setTop(kStoredDoctorExitTop);
      Frame1->setHeight(kStoredDoctorFrameHeight);
    }
    // Both buttons take their height from the exit button, which either branch has just placed.
    cmdOK->setTop(cmdExit->top());
    cmdDeactivate->setTop(cmdExit->top());
    Frame1->setVisible(true);
    cmdOK->setVisible(true);
    cmdDeactivate->setVisible(true);
    if (txtBul[0]->enabled()) txtBul[0]->setFocus();
  } catch (const std::exception& e) {
    MsgBox(QStringLiteral("Възникна грешка. ") + what(e), vbOKOnly);
  }
}

// Besides arranging the window for a single doctor, sets the flag that decides how the record is
// read and where confirmation leads. Confirmation becomes possible here, because a new user has no
// OK position until a kind is chosen.
void frmRegistr::optLekar_Click() {
  setHeight(kDoctorHeight);
  for (Control* c : std::initializer_list<Control*>{frameEGN2, frameEGN3, frameLKK}) c->setVisible(false);
  cmdExit->setTop(kDoctorExitTop);
  cmdOK->setVisible(true);
  cmdOK->setTop(kDoctorExitTop);
  txtLKKName->setVisible(false);
  Label17->setVisible(false);
  Frame1->setHeight(kDoctorFrameHeight);
  // The same person block serves both kinds, so each handler has to set its top; a switch from ЛКК
  // to doctor moves it from 4560 up to 3360.
  frameEGN1->setTop(kDoctorPersonTop);
  FlagLekarLKK = 1;
}

// Counterpart of optLekar_Click: shows what that one hides and moves the first person block down
// to make room for the commission frame.
void frmRegistr::optLKK_Click() {
  setHeight(kLKKHeight);
  cmdExit->setTop(kLKKExitTop);
  cmdOK->setTop(kLKKExitTop);
  cmdOK->setVisible(true);
  for (Control* c : std::initializer_list<Control*>{frameEGN2, frameEGN3, frameLKK, txtLKKName, Label17})
    c->setVisible(true);
  Frame1->setHeight(kLKKFrameHeight);
  frameEGN1->setTop(kLKKPersonTop);
  FlagLekarLKK = 2;
}

void frmRegistr::cboVidLKK_Click() {
  const int i = cboVidLKK->ListIndex();
  // The general kind, item data 0, gets its own name in capitals as description. For another kind
  // the text is left for the user, and ValidateRegistr insists that it is not empty.
  if (i >= 0 && cboVidLKK->ItemData(i) == 0) txtVidLKK->setText(cboVidLKK->List(i).toUpper());
}

void frmRegistr::chkPair_Click(CheckBox* clicked, CheckBox* partner) {
  // Only setting a tick clears the partner; removing one leaves both empty, and validation then
  // treats the number as ЛНЧ. Should setValue raise the partner's click, that call finds the value
  // 0 and ends there.
  if (clicked->Value() == 1) partner->setValue(0);
}

void frmRegistr::ClearForm() {
  // Works by control kind, so a new text box or tick is emptied without a change here. Among the
  // lists only the regions are reloaded: cboRegNames must keep its selection, because its own
  // click handler calls this method and then reads the selected entry. FlagLekarLKK is not reset,
  // so clearing the option buttons and clearing the flag are separate steps.
  for (Control* c : Controls()) {
    switch (c->kind()) {
      case Kind::TextBox:
        static_cast<TextBox*>(c)->setText(QString());
        break;
      case Kind::ComboBox:
        if (c->name() == QLatin1String("cboBolOblast")) LoadOblasti(static_cast<ComboBox*>(c));
        break;
      case Kind::CheckBox:
        static_cast<CheckBox*>(c)->setValue(0);
        break;
      case Kind::OptionButton:
        static_cast<OptionButton*>(c)->setValue(false);
        break;
      default:
        break;
    }
  }
}

// Returns "0" when the form can be stored, otherwise "1" followed by the message for the user. The
// checks run in a fixed order and the first failure ends them, so one message is shown at a time.
QString frmRegistr::ValidateRegistr() {
  const QString fail = QStringLiteral("1");
  // Announces the number of the check about to run to validationProbe, if one is set. An exception
  // thrown there is caught below and becomes a refusal like any other.
  auto step = [](int n) {
    if (validationProbe) validationProbe(n);
  };
  // A member of the commission counts only with УИН, first name and a valid identifier.
  auto memberComplete = [](const ControlArray<TextBox>& uin, const TextBox* name, const CheckBox* egnBox,
                           const ControlArray<TextBox>& egn) {
    const QString id = egn.joined();
    // With the ЕГН tick the number must pass CheckEGN; without it, ten characters are enough. A
    // member with neither tick set is therefore judged by length alone.
    const bool idValid = egnBox->Value() == 1 ? CheckEGN(id) == 0 : id.size() == 10;
    return uin.joined().size() == 10 && !name->Text().trimmed().isEmpty() && idValid;
  };
  try {
    step(1);
    const QString bul = txtBul.joined();
    // Ten characters are checked as an ЕГН, other lengths go to CheckBulstat, which also receives
    // an empty row.
    if ((bul.size() == 10 ? CheckEGN(bul) : CheckBulstat(bul)) != 0) return fail + "Невалиден БУЛСТАТ!";
    step(2);
    const QString egn = txtEGN.joined();
    if (chkEGN->Value() == 1) {
      if (CheckEGN(egn) != 0) return fail + "Невалиден ЕГН!";
    } else if (egn.size() != 10) {
      return fail + "Невалиден ЛНЧ!";
    }
    step(3);
    if (txtBolnicaNom.joined().size() != 10) return fail + "Невалиден рег. номер на ЛЗ!";
    step(4);
    // The index is tested as well as the text, so a region has to be an entry of the list.
    if (cboBolOblast->ListIndex() < 0 || cboBolOblast->Text().trimmed().isEmpty() ||
        txtBolNasMiasto->Text().trimmed().isEmpty() || txtBolAddress->Text().trimmed().isEmpty())
      return fail + "Непълен адрес на ЛЗ!";
    step(5);
    if (txtUIN.joined().size() != 10) return fail + "Невалиден УИН!";
    step(6);
    if (txtImena->Text().trimmed().isEmpty()) return fail + "Не са въведени имена на Лекар!";
    // Looks at the option button itself and not at FlagLekarLKK, which may still describe the user
    // shown before.
    if (optLKK->Value()) {
      step(7);
      // Only a kind of the list can be stored: a typed text that is neither is refused here.
      const int kind = VidLKKCode();
      if (kind < 0) return fail + "Не е избран от номенкл. Вид на ЛКК!";
      if (txtVidLKK->Text().trimmed().isEmpty())
        return fail + (kind == 1 ? "Не въведено описание на специализирана ЛКК!" : "Не въведено описание на ЛКК!");
      const bool m1 = memberComplete(txtUIN1, txtImena1, chkEGN1, txtEGN1);
      const bool m2 = memberComplete(txtUIN2, txtImena2, chkEGN2, txtEGN2);
      // The description was already found filled above, so at this point only a missing name of
      // the ЛКК can make this false.
      const bool named = !txtLKKName->Text().trimmed().isEmpty() && !txtVidLKK->Text().trimmed().isEmpty();
      // The general kind, 0, needs both further members, the specialised kind, 1, only the first.
      // With member 1 complete and member 2 empty, kind 1 passes and kind 0 is refused.
      if (!m1 || (kind == 0 && !m2) || !named) return fail + "Непълна информация при регистрация на ЛКК!";
    } else if (!optLekar->Value()) {
      // Possible after a stored user was shown and "Нов потребител ..." picked:
      // the kind of the last user shown must not be taken for the new one.
      return fail + "Не е избран вид на потребителя - Лекар или ЛКК!";
    }
    return QStringLiteral("0");
  } catch (const std::exception& e) {
    // A failure during the checks is turned into a refusal, so the caller has one form of answer
    // to handle.
    return fail + "Възникна грешка2. " + what(e);
  } catch (...) {
    return fail + "Възникна грешка2.";
  }
}

// The form's content in the order of RegistrationVariables(). The two lists are matched purely by
// index, so a field added, removed or moved in one needs the same change in the other; otherwise
// values would be compared with and written into the wrong variables. Texts are put in capitals,
// since the comparison is case-sensitive.
QStringList frmRegistr::formValues() const {
  auto up = [](const TextBox* t) { return t->Text().toUpper(); };
  return {txtBul.joined(),
          txtBolnicaNom.joined(),
          JoinedWithKind(txtEGN, chkEGN, false),
          txtUIN.joined(),
          txtLZIme->Text().trimmed().toUpper(),
          JoinedWithKind(txtEGN1, chkEGN1, true),
          JoinedWithKind(txtEGN2, chkEGN2, true),
          txtUIN1.joined(),
          txtUIN2.joined(),
          up(txtImena),
          up(txtImena_prezime),
          up(txtImena_fam),
          up(txtImena1),
          up(txtImena1_prezime),
          up(txtImena1_fam),
          up(txtImena2),
          up(txtImena2_prezime),
          up(txtImena2_fam),
          up(txtLKKName),
          up(txtVidLKK),
          FlagLekarLKK == 2 ? kindCodeOfText(cboVidLKK->Text(), QString()) : QString(),
          up(txtOtdelenie),
          cboBolOblast->Text().toUpper(),
          up(txtBolNasMiasto),
          up(txtBolAddress)};
}

void frmRegistr::cmdOK_Click() {
  try {
    const QString result = ValidateRegistr();
    if (result != QLatin1String("0")) {
      MsgBox(result.mid(1), vbOKOnly);
      return;
    }
    const int regNumber = selectedItemData();
    if (regNumber == kNewUserItemData) {
      // A refused save leaves the window open with the entered data, which is why hiding comes
      // afterwards.
      if (!SaveRegistr(*this)) return;  // the reason was shown; the user may correct and confirm again
      Hide();
      frmBigForm::instance().Hide();
      frmMainMenu::instance().Show();
      return;
    }

    // The region was copied in the spelling of the list, while formValues gives capitals; without
    // this an untouched region would count as a change.
    HospOblast = HospOblast.toUpper();
    const QStringList values = formValues();
    const auto vars = RegistrationVariables();
    bool changed = false;
    // One differing value is enough. Validation has already passed, so the data offered for
    // storing is complete.
    for (size_t i = 0; i < vars.size(); ++i) changed = changed || *vars[i] != values[int(i)];
    if (changed) {
      const int answer = MsgBox(QStringLiteral("Данните от съществуващата регистрация са променени. \n"
                                               "Ще продължите ли?"),
                                vbYesNo | vbQuestion);
      // Without a Yes the window stays open and the variables keep the loaded values, so the next
      // confirmation finds the same differences again.
      if (answer != vbYes) return;
      // UpdateRegistr receives just the registration number, so the new values have to be in the
      // variables before the call.
      for (size_t i = 0; i < vars.size(); ++i) *vars[i] = values[int(i)];
      UpdateRegistr(regNumber);
    }
    Hide();
    frmBigForm::instance().Hide();
    // A stored ЛКК user first chooses between sick leaves and decisions; a doctor goes straight to
    // the main menu, as does a newly saved user above.
    if (FlagLekarLKK != 1)
      frmOper::instance().Show();
    else
      frmMainMenu::instance().Show();
  } catch (const std::exception& e) {
    MsgBox(QStringLiteral("Възникна грешка3. ") + what(e), vbOKOnly);
  }
}

void frmRegistr::cmdDeactivate_Click() {
  try {
    // The new-user entry and an empty selection have no registration to deactivate; the window is
    // reset all the same.
    if (cboRegNames->ListIndex() >= 0 && !newUserSelected()) DeactivateRegistr(selectedItemData());
    // Reloaded after the store has changed, so the list reflects the deactivation. If
    // DeactivateRegistr throws, this and the reset below are skipped and the user stays on the
    // screen.
    LoadRegNames(*this);
    ClearForm();
    // ClearForm empties the option buttons but not this flag, so it is returned to its starting
    // value here.
    FlagLekarLKK = 0;
    startLayout();
    frameLKK->setVisible(false);
  } catch (const std::exception& e) {
    MsgBox(QStringLiteral("Възникна грешка1. ") + what(e), vbOKOnly);
  }
}

void frmRegistr::cmdExit_Click() { EndProgram(); }

void frmRegistr::mnuInet_Click() {
  // The menu entry has no effect while no version check is hooked in.
  if (MenuHooks::openVersionCheck) MenuHooks::openVersionCheck();
}
