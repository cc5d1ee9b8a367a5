/*
 * Shapes texts for the import: control characters are replaced one for one, so a line keeps its
 * length.
 */
#include "exchange/import_entries.h"

QString oneLineText(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char(' ');
        }
    }
    return line;
}

QString quotedWithOrigin(const QString& text, const QString& origin) {
    return QStringLiteral("\u201c") + text + QStringLiteral("\u201d (") + origin + QLatin1Char(')');
}
