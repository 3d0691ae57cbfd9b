/*
 * Puts the values shared by the windows back to their start state, the texts through one list of
 * pointers and the rest one by one.
 */
#include "common/core/shared.h"

void ResetShared() {
  // A text added to the shared values must join this list too, or it survives the reset.
  for (QString* s : {&ClientBULSTAT, &ClientMedInsRegNumber, &ClientEGN, &ClientUIN, &HospNames, &HospOblast,
                     &HospCity, &HospAddress, &ClientEGN1, &ClientEGN2, &ClientUIN1, &ClientUIN2,
                     &ClientNames_Name, &ClientNames1_Name, &ClientNames2_Name, &ClientNames_Surname,
                     &ClientNames1_Surname, &ClientNames2_Surname, &ClientNames_Family, &ClientNames1_Family,
                     &ClientNames2_Family, &LKKType, &LKKDivision, &LKKTypeCode, &LKKName})
    s->clear();
  FlagLekarLKK = 0;
  RegUsersExist = false;
  BLMode = 0;
  MenuAction = 0;
  LKKMode = 0;
  BLCheckOK = LKKCheckOK = false;
  BLSaved = LKKSaved = 0;
  OnlineSent = OnlineSentLKK = false;
}
