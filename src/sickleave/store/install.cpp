/*
 * Sets seven hooks of BLHooks to the store functions of the same names, so a call through a hook
 * reaches the store.
 */
#include "sickleave/forms/blhooks.h"
#include "sickleave/forms/blstorehooks.h"
#include "sickleave/store/blstore.h"

void InstallBLStoreHooks() {
  BLHooks::SaveBLToDB = &SaveBLToDB;
  BLHooks::LoadBLFromDB = &LoadBLFromDB;
  BLHooks::CheckBLNull = &CheckBLNull;
  BLHooks::SaveOsigurenDB = &SaveOsigurenDB;
  BLHooks::SetBLExported = &SetBLExported;
  BLHooks::SetBLPrinted = &SetBLPrinted;
  BLHooks::LoadOsigurenDB = &LoadOsigurenDB;
}
