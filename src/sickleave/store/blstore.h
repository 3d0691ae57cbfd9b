#pragma once
// The sick-leave store and the insured-person store as the windows use them:
// the writer and the reader take their values from the entry form, its two
// dialogs and the correction and annulment forms, and lay stored values back
// into them. The record code itself is in core/ and takes plain values.
#include <QString>

#include "sickleave/store/core/blmarks.h"
#include "sickleave/store/core/blsearch.h"

// Appends the sick leave in the forms to Yovra/DB/Yovra_DB.xml: mode 2 a
// correction record (the correction form names the replaced sick leave), 3 an
// annulment record (from the annulment form), any other an issue record.
// newNumber receives the record's number as soon as it is known. "0", or "1",
// the reason, " Line number=" and the step; nothing is written on a failure.
QString SaveBLToDB(double mode, int& newNumber);

// Finds the stored sick leave(s) and lays each into the entry form (the last
// one found is what the form shows, and nothing of what it showed before).
// annulled becomes -1 when a loaded record is an annulment record. With an
// identifier (ten characters and the kind digit) and an institution number
// the search takes all three keys, otherwise field = value. "0" found, "2"
// none, "1" and the reason (a store that cannot be read is reported, never
// taken for "none").
QString LoadBLFromDB(const QString& field, const QString& value, int& annulled, const QString& egnWithKind,
                     const QString& institution);

// Adds or updates the insured person of the entry form and its dialog in
// Yovra/DB/Yovra_Person_DB.xml. "0", or "1" and the reason.
QString SaveOsigurenDB();

// Fills the insured-person dialog and the entry form's sex boxes from the
// person stored under key (ten characters and the kind digit). "0" whether
// found or not, "1" and the reason.
QString LoadOsigurenDB(const QString& key);

// Installs the routines above into the hooks of the forms (at start-up).
void InstallBLStoreHooks();
