#pragma once
#include <QString>

// A number in Bulgarian words; with a fraction, in leva and stotinki.
QString NumToWords(double value);
// The words of one group of three digits (0..999).
void Hundreds(int group, QString& words, bool feminine);
