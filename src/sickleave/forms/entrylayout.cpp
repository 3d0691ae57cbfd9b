/*
 * Describes the controls of the entry form as one table of rows, built in code and handed out
 * read-only. makeLayout fills a LayoutTable row by row, with frames ahead of the controls that
 * name them as parent, and EntryFormLayout keeps the result for the life of the program. Position
 * and sequence are independent: a row's numbers decide where a control sits, its place in the
 * table decides when Tab reaches it. Moving a line therefore changes the keyboard path and not the
 * picture.
 */
#include "sickleave/forms/entrylayout.h"

#include "common/ui/layouttable.h"

// The entry form follows the official paper form from top to bottom: the
// number, the institution block, the insured person's summary and the medical
// block. The medical block keeps a strip free at its bottom: when the insured
// person's summary grows, the window's new height leaves out that much of it. Positions are twips relative to the container; the order of the table
// is the tab order (frames first, since they hold the controls).
namespace {

// An index of -1 marks a control that stands alone, while optLkkVid and chkSickMode count from 0
// under one shared name. An empty parent puts the row on the form itself. A parent is given by
// name only, so renaming a frame means changing each row that names it.
std::vector<ControlSpec> makeLayout() {
  LayoutTable t;
  // ---- Frames (containers first) ----
  t.frame("frameKelv", "", 60, 620, 11760, 500);
  // The big frames are stacked by hand: 1180 + 3480 + 100 gives 4760 for frameEGN, and 4760 + 900
  // + 100 gives 5760 for frameMed. Changing one height means recalculating the tops of the frames
  // below it.
  t.frame("frameBolnica", "", 60, 1180, 11760, 3480);
  // The height 900 here and the top 5760 in the next row are repeated in the header as
  // kFrameEGNHeight and kFrameMedTop. Change both places together, or a cleared form would get
  // other sizes than it opened with.
  t.frame("frameEGN", "", 60, 4760, 11760, 900);
  t.frame("frameMed", "", 60, 5760, 11760, 8700);
  // The small frames follow the big ones because they name them as parent; a parent's row has to
  // stay above the rows of its children.
  t.frame("Frame2", "", 6120, 70, 3100, 400, "frameBolnica");
  t.frame("Frame10", "", 9380, 70, 1900, 400, "frameBolnica");
  t.frame("Frame3", "", 120, 500, 1560, 400, "frameBolnica");
  t.frame("Frame11", "", 120, 4760, 1560, 400, "frameMed");
  t.frame("Frame7", "", 120, 6600, 3300, 400, "frameMed");
  // This lowest frame ends at 7010 + 1060 = 8070 inside a block 8700 high, which makes the free
  // strip 630 twips. A control placed below 8070 would use that strip up.
  t.frame("Frame12", "", 120, 7010, 11520, 1060, "frameMed");

  // ---- Header ----
  t.label("lblTitle", -1, "БОЛНИЧЕН ЛИСТ ЗА ВРЕМЕННА НЕРАБОТОСПОСОБНОСТ", 120, 330, 6600, "", 260);
  t.label("lblIzdavane", -1, "издаване", 120, 60, 1000, "");
  t.label("lblAnulirane", -1, "анулиране", 1200, 60, 1100, "");
  t.label("Label51", -1, "Приложение №3 към чл.13, ал.1", 7500, 60, 4300, "");
  t.label("Label4", -1, "(изм., ДВ, бр.84 от 2019 г., в сила от 1.1.2020г.)", 7500, 310, 4300, "");

  // ---- Tab order as a doctor fills the paper form ----
  // Institution block, first line: visit numbers, primary/continuation, sex.
  t.label("Label1", -1, "№ на амб. лист:", 120, 150, 1450, "frameBolnica");
  t.text("txtNomAmbList", 1580, 120, 1300, "frameBolnica");
  t.label("Label2", -1, "Ист.забол.№:", 3000, 150, 1250, "frameBolnica");
  t.text("txtIstoiria", 4260, 120, 1740, "frameBolnica");
  // option1 and option2 are check boxes in spite of their names, so standing together in Frame2
  // does not make them exclude each other.
  t.check("option1", -1, "Първичен", 90, 110, 1250, "Frame2");
  t.check("chkM", -1, "Мъж", 90, 110, 800, "Frame10");
  t.check("chkEGN", -1, "ЕГН", 90, 110, 680, "Frame3");
  // The number of boxes is part of the contract with the code that reads the row: ten boxes are
  // indexed 0 to 9, and a joined identifier has at most one part from each.
  t.boxes("txtEGN", 10, 1800, 560, "frameBolnica");
  // The institution that issues the sick leave.
  t.label("Label3", -1, "Издаден от леч. заведение:", 120, 1020, 2500, "frameBolnica");
  t.label("Label5", -1, "име", 2640, 1020, 380, "frameBolnica");
  t.wrapped("txtBolnicaIme", 3030, 990, 5000, "frameBolnica");
  t.label("Label6", -1, "вид", 8130, 1020, 360, "frameBolnica");
  t.wrapped("txtBolnicaVid", 8500, 990, 3150, "frameBolnica");
  t.label("Label7", -1, "Рег. номер на л. з. :", 120, 1400, 2500, "frameBolnica");
  t.boxes("txtBolnicaNom", 10, 2640, 1370, "frameBolnica");
  t.label("Label8", -1, "Лекар,издал болн. лист:", 120, 1780, 2500, "frameBolnica");
  t.label("Label9", -1, "име", 2640, 1780, 380, "frameBolnica");
  t.wrapped("txtLekarIme1", 3030, 1750, 2900, "frameBolnica");
  t.label("Label10", -1, "фамилия", 6030, 1780, 800, "frameBolnica");
  t.wrapped("txtLekarIme3", 6840, 1750, 4810, "frameBolnica");
  t.label("Label41", -1, "Вид ЛКК:", 120, 2160, 1000, "frameBolnica");
  t.wrapped("txtLKKVid", 1130, 2130, 4300, "frameBolnica");
  t.label("Label11", -1, "Клиника/ отделение", 5560, 2160, 1800, "frameBolnica");
  t.wrapped("txtKlinika", 7370, 2130, 4280, "frameBolnica");
  t.label("Label12", -1, "Адрес на леч. заведение:", 120, 2540, 2500, "frameBolnica");
  t.label("Label13", -1, "област", 2640, 2540, 650, "frameBolnica");
  t.combo("cboBolOblast", 3300, 2500, 2300, "frameBolnica");
  t.label("Label14", -1, "нас. място", 5700, 2540, 1000, "frameBolnica");
  t.wrapped("txtBolNasMiasto", 6710, 2510, 1900, "frameBolnica");
  t.label("Label15", -1, "адрес", 8700, 2540, 560, "frameBolnica");
  t.wrapped("txtBolAddress", 9270, 2510, 2380, "frameBolnica");
  // The period.
  t.label("Label16", -1, "В отпуск от:", 120, 2940, 1200, "frameBolnica");
  t.date("txtStartSick", 1330, 2910, "frameBolnica");
  t.label("Label17", -1, "В отпуск до:", 3260, 2940, 1200, "frameBolnica");
  t.date("txtStartWork1", 4470, 2910, "frameBolnica");
  t.label("Label18", -1, "Всичко отпуск в календарни дни:", 6620, 2940, 3100, "frameBolnica");
  t.boxes("txtSickDays", 3, 9750, 2910, "frameBolnica");

  // The insured person: the dialog writes the summary below the button.
  t.button("Command1", "Данни за осигурения", 120, 170, 2050, "frameEGN");
  t.label("lblImena", -1, "", 2280, 230, 9380, "frameEGN");
  t.label("lblAdres", -1, "", 120, 580, 11540, "frameEGN");
  // From here on the summary lines reach past the frame's design height of 900: this one starts at
  // 880, the last at 1780. They get their room when the frame is made taller, as the correction
  // search does with 2280.
  t.label("lblRabota", -1, "Месторабота:", 120, 880, 11540, "frameEGN");
  t.label("lblRabotaAdres", -1, "Адрес: ", 120, 1180, 11540, "frameEGN");
  t.label("lblProfes", -1, "Професия:", 120, 1480, 11540, "frameEGN");
  t.label("lblAct", -1, "Длъжност:", 120, 1780, 11540, "frameEGN");

  // Medical block: diagnosis and reason with their pickers.
  t.label("Label19", -1, "Диагноза:", 120, 150, 1000, "frameMed");
  t.wrapped("txtDiagMKBtxt", 1130, 120, 6300, "frameMed");
  t.label("Label20", -1, "Диагноза по МКБ:", 7560, 150, 1700, "frameMed");
  t.boxes("txtDiagMKB", 5, 9300, 120, "frameMed");
  t.label("Label21", -1, "Причина за неработоспосбността:", 120, 870, 3050, "frameMed");
  t.wrapped("txtSickReasonTXT", 3180, 840, 4250, "frameMed");
  t.label("Label22", -1, "Причина:", 7560, 870, 900, "frameMed");
  t.boxes("txtSickReason", 2, 9300, 840, "frameMed");
  // Regimes and their days.
  t.label("Label23", -1, "Режим на лечение:", 120, 1540, 2500, "frameMed");
  t.label("Label24", -1, "Брой на дните при режим:", 7560, 1540, 3000, "frameMed");
  // The days column has four rows 360 apart, with labels at 1830, 2190, 2550 and 2910 and each box
  // row 30 higher than its label. Only this first row stands here in the tab order; the other
  // three are near the end of the table.
  t.label("Label25", -1, "а) болничен", 7560, 1830, 1700, "frameMed");
  t.boxes("txtSickModeDaysB", 3, 9300, 1800, "frameMed");
  t.label("Label30", -1, "Дни /словом/:", 120, 3640, 1400, "frameMed");
  t.text("txtSickDaysWords", 1530, 3610, 10110, "frameMed");
  // Pregnancy and the ill family member.
  t.label("Label31", -1, "Бременност:", 120, 4000, 1200, "frameMed");
  t.label("Label32", -1, "Термин:", 1330, 4000, 800, "frameMed");
  t.date("txtDataTermin", 2140, 3970, "frameMed");
  t.label("Label33", -1, "Раждане:", 4100, 4000, 900, "frameMed");
  t.date("txtDataDelivery", 5010, 3970, "frameMed");
  t.label("Label34", -1, "Родствена връзка:", 120, 4380, 1750, "frameMed");
  t.combo("cboMama", 1880, 4340, 3000, "frameMed");
  // Shares left edge and width with cboMama and nearly its top, so the two occupy one spot and are
  // not meant to be read side by side.
  t.label("lblMama", -1, "", 1880, 4380, 3000, "frameMed");
  t.text("txtBolenIme1", 5000, 4350, 2000, "frameMed");
  t.text("txtBolenIme2", 7100, 4350, 2000, "frameMed");
  // The three name fields run 5000 to 7000, 7100 to 9100 and 9200 to 11650, which is the span of
  // the caption below them (5000 + 6650).
  t.text("txtBolenIme3", 9200, 4350, 2450, "frameMed");
  t.label("Label35", -1, "име, презиме и фамилия на болния", 5000, 4660, 6650, "frameMed", 220);
  t.boxes("txtEGNBolen", 10, 1800, 4830, "frameMed");
  t.label("Label36", -1, "Да се яви на преглед на:", 4700, 4890, 2450, "frameMed");
  t.date("txtDataPregled", 7160, 4860, "frameMed");
  // Decisions cited.
  t.label("Label37", -1, "Решение ЛКК №", 120, 5230, 1450, "frameMed");
  t.text("txtLKKNom", 1580, 5200, 1000, "frameMed");
  t.label("Label38", -1, "дата", 2680, 5230, 450, "frameMed");
  t.date("txtDataLKK", 3140, 5200, "frameMed");
  t.label("Label39", -1, "Решение ТЕЛК/ НЕЛК №", 5200, 5230, 2150, "frameMed");
  t.text("txtTELKNom", 7360, 5200, 1000, "frameMed");
  t.label("Label40", -1, "дата", 8460, 5230, 450, "frameMed");
  t.date("txtDataTELK", 8920, 5200, "frameMed");
  // Notes.
  t.button("Command4", "Бележки: ...", 120, 5590, 1700, "frameMed");
  // Signers: the doctor or the commission's three members.
  t.check("chkLekar", -1, "Лекар", 90, 110, 900, "Frame7");
  t.label("Label42", -1, "1.", 90, 150, 300, "Frame12");
  t.label("Label43", -1, "фамилия", 420, 150, 800, "Frame12");
  t.text("txtLekarFam1", 1230, 120, 4500, "Frame12");
  t.label("Label44", -1, "УИН", 5900, 150, 450, "Frame12");
  t.boxes("txtLekar1", 10, 6400, 120, "Frame12");

  // ---- The remaining controls ----
  t.check("chkLNCH", -1, "ЛНЧ", 820, 110, 680, "Frame3");
  t.check("chkF", -1, "Жена", 960, 110, 880, "Frame10");
  t.check("option2", -1, "Продължение", 1360, 110, 1700, "Frame2");
  // Signer rows are 310 apart: fields at 120, 430 and 740, captions 30 lower. A fourth row would
  // start at 1050, and Frame12 is only 1060 high.
  t.label("Label45", -1, "2.", 90, 460, 300, "Frame12");
  t.label("Label46", -1, "фамилия", 420, 460, 800, "Frame12");
  t.text("txtLekarFam2", 1230, 430, 4500, "Frame12");
  t.label("Label47", -1, "УИН", 5900, 460, 450, "Frame12");
  t.boxes("txtLekar2", 10, 6400, 430, "Frame12");
  t.label("Label48", -1, "3.", 90, 770, 300, "Frame12");
  t.label("Label49", -1, "фамилия", 420, 770, 800, "Frame12");
  t.text("txtLekarFam3", 1230, 740, 4500, "Frame12");
  t.label("Label50", -1, "УИН", 5900, 770, 450, "Frame12");
  t.boxes("txtLekar3", 10, 6400, 740, "Frame12");
  t.label("Label52", -1, "Издаден на:", 7860, 6670, 1200, "frameMed");
  t.date("txtDataIzdaden", 9070, 6640, "frameMed");
  t.check("chkLKK", -1, "Членове на ЛКК", 1100, 110, 2100, "Frame7");
  t.option("optLkkVid", 0, "Обща", 3600, 6680, 900, "frameMed");
  t.option("optLkkVid", 1, "Специал.", 4550, 6680, 1200, "frameMed");
  t.check("chkLNC", -1, "ЛНЧ", 820, 110, 680, "Frame11");
  t.check("chkEGN0", -1, "ЕГН", 90, 110, 680, "Frame11");
  // Both pickers lie directly under the text they belong to and start at its left edge: this one
  // under txtSickReasonTXT at 3180, cboMKBE under txtDiagMKBtxt at 1130.
  t.combo("cboReasonE", 3180, 1170, 8470, "frameMed");
  t.combo("cboMKBE", 1130, 450, 10520, "frameMed");
  t.wrapped("txtNote", 1930, 5590, 9720, "frameMed", 600);
  t.text("txtNotice", 1930, 6250, 9720, "frameMed");
  // Covers the place of the notes button and the note field: it starts at the button's corner
  // (120, 5590) and ends at 120 + 11530 = 11650, the right edge of txtNote.
  t.label("lblNote", -1, "", 120, 5590, 11530, "frameMed", 960);
  t.label("Label26", -1, "б) домашен", 7560, 2190, 1700, "frameMed");
  t.boxes("txtSickModeDaysD", 3, 9300, 2160, "frameMed");
  t.label("Label27", -1, "в) сан.-курортен", 7560, 2550, 1700, "frameMed");
  t.boxes("txtSickModeDaysSK", 3, 9300, 2520, "frameMed");
  t.label("Label28", -1, "г) свободен", 7560, 2910, 1700, "frameMed");
  t.boxes("txtSickModeDaysS", 3, 9300, 2880, "frameMed");
  // The position in this array becomes the control index of chkSickMode, so reordering the
  // captions changes which regime an index stands for.
  static const char* const kRegimes[7] = {
      "1. Болничен",
      "2.1. Домашен - на легло, постоянно или за определени часове от деня",
      "2.2. Домашен - стаен",
      "2.3. Домашен - амбулаторен",
      "3. Санаторно-курортен",
      "4.1. Свободен - без право да напуска нас. място",
      "4.2. Свободен - с право да напуска нас. място в границите на РБ",
  };
  // Rows are 255 apart: index 0 lands at 1800 and index 6 at 1800 + 6 * 255 = 3330, above the next
  // line at 3610. The width ends at 240 + 7250 = 7490, just short of the days column at 7560.
  for (int i = 0; i < 7; ++i) t.check("chkSickMode", i, kRegimes[i], 240, 1800 + i * 255, 7250, "frameMed");
  t.label("Label29", -1, "№ на болничен лист за временна неработоспособност:", 120, 170, 5200, "frameKelv");
  t.boxes("txtKelv", 12, 5400, 140, "frameKelv");
  return t.rows;
}

}  // namespace

// The table is built on the first call and every later call returns the same object, so the
// reference stays valid until the program ends and callers must not expect a copy of their own.
const std::vector<ControlSpec>& EntryFormLayout() {
  static const std::vector<ControlSpec> kLayout = makeLayout();
  return kLayout;
}
