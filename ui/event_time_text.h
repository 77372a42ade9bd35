// The event time as the status display writes it (lblCas): the locale's short date, a
// blank, and the time of day with its seconds; at exactly midnight the date alone. No
// time zone is ever written: the replay's times are local civil times without one.
#pragma once

// own
#include "model/date_time.h"

// Qt
#include <QLocale>
#include <QString>

namespace quillmoor {

// A time format with its time zone fields taken out ("t" ... "tttt" outside quotes),
// together with the brackets that held only the zone and the blanks left over at the
// ends or doubled: "HH:mm:ss t" -> "HH:mm:ss", "t HH:mm:ss" -> "HH:mm:ss",
// "H:mm:ss (t)" -> "H:mm:ss". Quoted literal text stays as it is.
QString TimeFormatWithoutZone(const QString& format);

// The text of lblCas for a date-time in a locale.
QString EventTimeText(const DateTime& time, const QLocale& locale);

}  // namespace quillmoor
