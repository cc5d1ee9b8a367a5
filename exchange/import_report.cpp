/*
 * Words the entries of an import plan for the user by plain joining of strings. The preview fills
 * its lists with the line functions, and planText puts the same lines under headings, so an entry
 * reads alike in both.
 */
#include "exchange/import_report.h"

namespace {

QString dayOf(const PlannedDate& date) {
    return QString::fromStdString(dayName(date.date));
}

} // namespace

QString addedLine(const PlannedDate& date) {
    return dayOf(date) + QStringLiteral(": ") + date.text + QStringLiteral(" (") + date.origin +
           QLatin1Char(')');
}

QString keptLine(const PlannedDate& date) {
    // Joined with + instead of arg, so a "%1" inside an imported text stays as it is.
    QString line = dayOf(date) + QStringLiteral(": ") + date.text + QStringLiteral(" (") +
                   date.origin + QStringLiteral("); the day has \u201c") + date.dayMessage +
                   QStringLiteral("\u201d");
    // planImport sets appended only when the text fits, so the two notes exclude each other. A
    // text that fits while appending is off gets neither, and the line ends after the day's
    // message.
    if (date.appended) {
        line += QStringLiteral(", appended to it");
    } else if (!date.fits) {
        line += QStringLiteral(", too long to append (over 255 characters)");
    }
    return line;
}

QString skippedLine(const SkippedEntry& entry) {
    return entry.what + QStringLiteral(": ") + entry.reason;
}

QString planText(const ImportPlan& plan) {
    QString text;
    // The heading is written for an empty list as well, as "Added (0):".
    text += QStringLiteral("Added (%1):\n").arg(plan.added.size());
    for (const PlannedDate& date : plan.added) {
        text += QStringLiteral("  ") + addedLine(date) + QLatin1Char('\n');
    }
    text += QStringLiteral("Kept, the day already has a message (%1):\n").arg(plan.kept.size());
    for (const PlannedDate& date : plan.kept) {
        text += QStringLiteral("  ") + keptLine(date) + QLatin1Char('\n');
    }
    text += QStringLiteral("Skipped (%1):\n").arg(plan.skipped.size());
    for (const SkippedEntry& entry : plan.skipped) {
        text += QStringLiteral("  ") + skippedLine(entry) + QLatin1Char('\n');
    }
    return text;
}
