#pragma once
// The insured-person store Yovra/DB/Yovra_Person_DB.xml: one Insured record of
// fifteen leaves per person, so that a person's data need not be typed twice.
// A person is the identifier and its kind together: an ЕГН and an ЛНЧ with the
// same ten digits are two people.
#include <QString>
#include <array>

namespace PersonStore {

enum Field {
  EGN,
  FlagEGN,
  FirstName,
  SurName,
  FamilyName,
  Sex,
  PatientsAddressObl,
  PatientsAddressCity,
  PatientsAddress,
  InsurerName,
  InsurerAddressObl,
  InsurerAddressCity,
  InsurerAddress,
  Profession,
  Position,
  FieldCount
};
using Person = std::array<QString, FieldCount>;

QString FieldName(Field f);

// Adds the person or updates the stored one with the same identifier and
// kind (a stored record of that identifier without a kind takes this kind).
// "0", or "1" and the reason; nothing is written on a failure.
QString Save(const QString& path, const Person& person);

// The first person stored under the identifier (ten characters) and kind (the
// last character of key). "0" with found set or not, "1" and the reason when
// the store cannot be read or the record is too short.
QString Find(const QString& path, const QString& key, Person& person, bool& found);

}  // namespace PersonStore
