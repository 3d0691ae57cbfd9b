#pragma once
#include <QString>
// The exports as the menus run them: each says in a message box what it did.

// The sick leaves of the current institution not yet exported, into a new file in Yovra/Export.
void ExportBL();
// The ЛКК decisions of the current institution not yet exported, into a new file in Yovra/Export.
void ExportLKK();
// One stored sick leave again, into a file of its own in Yovra/Export2: the
// record with that Number, as issued (state 0) or annulled (state 1).
void ExportBL2(const QString& number, int recordNumber, int state);
