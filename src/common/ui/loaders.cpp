#include "common/ui/loaders.h"

#include "common/core/lists.h"
#include "common/core/paths.h"
#include "common/core/shared.h"
#include "platform/core/msgbox.h"
#include "platform/ui/controls.h"

namespace {

// Positions are given explicitly so that positions and codes stay paired
// whatever the combo's sort setting.
void Fill(ComboBox* combo, const std::vector<ListEntry>& entries) {
  if (!combo) return;
  combo->Clear();
  int position = 0;
  for (const ListEntry& e : entries) {
    combo->AddItem(e.text, position++);
    combo->setItemData(combo->NewIndex(), e.code);
  }
}

}  // namespace

void LoadOblasti(ComboBox* combo) { Fill(combo, RegionList()); }
void FillKinship(ComboBox* combo) { Fill(combo, KinshipList()); }
void FillReasons(ComboBox* combo) { Fill(combo, ReasonList()); }
void FillVidLKK(ComboBox* combo) { Fill(combo, VidLKKList()); }
void FillAlinea(ComboBox* combo) { Fill(combo, AlineaList()); }
void FillReshenie(ComboBox* combo) { Fill(combo, ReshenieList()); }
void FillVidJalba(ComboBox* combo) { Fill(combo, VidJalbaList()); }

void LoadLekariLKK(ComboBox* combo) {
  // The commission as registered at the time of the call.
  const QString blank = QStringLiteral(" ");
  Fill(combo, {{ClientNames_Name + blank + ClientNames_Family, 0},
               {ClientNames1_Name + blank + ClientNames1_Family, 1},
               {ClientNames2_Name + blank + ClientNames2_Family, 2}});
}

void FillMKB(ComboBox* combo) {
  if (!combo) return;
  QStringList lines;
  QString error;
  const bool ok = ReadMKBLines(PathMKB(), lines, error);
  // The lines read before a failure stay in the list, each with its line position as code.
  std::vector<ListEntry> entries;
  entries.reserve(lines.size());
  for (const QString& line : lines) entries.push_back({line, int(entries.size())});
  Fill(combo, entries);
  if (!ok) MsgBox(QStringLiteral("Грешка: ") + error, vbOKOnly);
}
