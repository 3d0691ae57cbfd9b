#pragma once
// The query string of an ЛКК decision for the portal: 91 numbered parameters.
#include <QDateTime>
#include <QString>

#include "lkk/store/core/lkkform.h"

enum class LKKRequestKind { Check, Submission };

// "?1=...&2=...&91=..." with every value percent-encoded (UTF-8) after its own
// encoding, as every portal request; now gives parameters 85 and 86.
QString ParamQueryLKK(const LKKFormValues& form, LKKRequestKind kind, const QDateTime& now);

// The portal's pages of the ЛКК service.
inline constexpr char kLKKServicePath[] = "/InsideAppForParamServiceLKK/";
inline constexpr char kLKKCheckPage[] = "WebForm2.aspx";
inline constexpr char kLKKSubmitPage[] = "webform1.aspx";
