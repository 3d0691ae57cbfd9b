#pragma once
// The text of a request to the portal: numbered query parameters
// "?1=…&2=…", in ascending order, each present also when empty. Every value is
// percent-encoded (UTF-8) as a whole, so a typed "&", "=", "#", "%", "?" or
// blank travels inside its own value: the portal's standard decoding gives
// back exactly the value as built.
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

// values[0] is parameter 1, values[n-1] parameter n.
QString BuildRequestQuery(const QStringList& values);

// The query's parameters decoded as the portal decodes them (number -> value).
QMap<int, QString> DecodeRequestQuery(const QString& query);

// Moment of sending: "yyyy-mm-dd" and " h: m: s" (each part after a blank, no leading zero).
QString SendingDate(const QDateTime& at);
QString SendingTime(const QDateTime& at);

// A year typed as two boxes: "20" and the two boxes when they hold anything,
// else the two boxes as they are.
QString OptionalYear(const QString& box4, const QString& box5);
