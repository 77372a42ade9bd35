// The event time as text (see event_time_text.h).
#include "ui/event_time_text.h"

// Qt
#include <QDate>
#include <QTime>

namespace quillmoor {

namespace {

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Drops blanks at both ends and runs of blanks outside quotes down to one.
QString TidyBlanks(const QString& format)
{
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && IsBlank(c) && (out.isEmpty() || IsBlank(out.back())))
            continue;
        out.append(c);
    }
    while (!out.isEmpty() && IsBlank(out.back()))
        out.chop(1);
    return out;
}

}  // namespace

QString TimeFormatWithoutZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out.append(c);
            continue;
        }
        if (!quoted && c == QLatin1Char('t'))
            continue;  // a zone field, of any length
        // Brackets that held only the zone: "(t)".
        if (!quoted && c == QLatin1Char(')') && out.endsWith(QLatin1Char('('))) {
            out.chop(1);
            continue;
        }
        out.append(c);
    }
    return TidyBlanks(out);
}

QString EventTimeText(const DateTime& time, const QLocale& locale)
{
    const QDate date(time.Year(), time.Month(), time.Day());
    QString text = locale.toString(date, QLocale::ShortFormat);
    if (time.Hour() == 0 && time.Minute() == 0 && time.Second() == 0)
        return text;
    const QTime clock(time.Hour(), time.Minute(), time.Second());
    text += QLatin1Char(' ');
    text += locale.toString(clock, TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
    return text;
}

}  // namespace quillmoor
