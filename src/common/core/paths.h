#pragma once
// The data folder "Yovra" beside the program and the files in it.
#include <QString>

#include "platform/core/apppath.h"

// Creates AppPath/folder and, when subFolder is not empty, AppPath/folder/subFolder
// where they do not exist. A failure is shown as "Грешка: " and its description;
// the caller goes on.
void MakeFolders(const QString& folder, const QString& subFolder);

// Full paths of the data files (asked anew each time).
QString PathBLStore();        // Yovra/DB/Yovra_DB.xml
QString PathPersonStore();    // Yovra/DB/Yovra_Person_DB.xml
QString PathLKKStore();       // Yovra/DB/eLKK_DB.xml
QString PathRegistrStore();   // Yovra/ServiceFolder/YovraIniFile.xml
QString PathNumbersStore();   // Yovra/ServiceFolder/YovraNumbers.xml
QString PathMKB();            // Yovra/Nomen/Nomen_MKB.txt
QString PathExport();         // Yovra/Export
QString PathExport2();        // Yovra/Export2
QString PathErrFiles();       // Yovra/ErrFiles
