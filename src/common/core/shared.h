#pragma once
// Values shared by all windows for the whole run. They start empty and are not
// kept when the program ends.
#include <QString>

// The registration of the current user (set at start-up by the registration window).
inline QString ClientBULSTAT, ClientMedInsRegNumber, ClientEGN, ClientUIN;
inline QString HospNames, HospOblast, HospCity, HospAddress;
inline QString ClientEGN1, ClientEGN2, ClientUIN1, ClientUIN2;
inline QString ClientNames_Name, ClientNames1_Name, ClientNames2_Name;
inline QString ClientNames_Surname, ClientNames1_Surname, ClientNames2_Surname;
inline QString ClientNames_Family, ClientNames1_Family, ClientNames2_Family;
inline QString LKKType, LKKDivision, LKKTypeCode, LKKName;
inline int FlagLekarLKK = 0;  // 0 none chosen, 1 doctor, 2 ЛКК
inline bool RegUsersExist = false;

// Work modes. BLMode: 1 issue, 2 correction, 3 annulment, 4 export.
// MenuAction: 1 issue button, 2 correction button, 100 entry form loaded.
// LKKMode: 0 entry, 3 annulment, 4 export.
inline double BLMode = 0;
inline int MenuAction = 0;
inline double LKKMode = 0;

// Check flags, save states (0 not saved, 1 stored for later, 2 submitted) and online flags.
inline bool BLCheckOK = false, LKKCheckOK = false;
inline int BLSaved = 0, LKKSaved = 0;
inline bool OnlineSent = false, OnlineSentLKK = false;

// Back to the state of a fresh start (tests).
void ResetShared();
