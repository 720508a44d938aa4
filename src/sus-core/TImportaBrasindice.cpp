/*
 * Parses a fixed-width price list one line at a time. Lines shorter than LinhaMinima bytes, once
 * their line endings are stripped, are counted and skipped. Longer lines are decoded through
 * AnsiText and cut at fixed 1-based columns into an Entrada, with names stripped of accents and
 * upper-cased. The price and the divisor are read with number.
 */
#include "TImportaBrasindice.h"

#include "AnsiText.h"
#include "ImportRefused.h"
#include "TextCleanup.h"

#include <QFile>
#include <QFileInfo>

namespace corvalis {

namespace {

// Positions of the file, counted from 1.
QString cut(const QString &line, int first, int width)
{
    // The file's columns count from 1, hence first - 1. For example, cut(line, 44, 5) takes
    // indices 43 to 47. A line too short for the field yields an empty string.
    return line.mid(first - 1, width).trimmed();
}

QString name(const QString &line, int first, int width)
{
    return TextCleanup::withoutAccents(cut(line, first, width)).toUpper();
}

} // namespace

bool TImportaBrasindice::setFilePath(const QString &path)
{
    // A path that is not an existing regular file clears the stored path, and decodeFile then
    // refuses.
    m_filePath = QFileInfo(path).isFile() ? path : QString();
    return !m_filePath.isEmpty();
}

double TImportaBrasindice::number(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    // For example, "12.5" becomes "12,5", passes the one-comma check and reads as 12.5. "1.234,56"
    // becomes "1,234,56", is refused and reads as 0 with ok false.
    t.replace(u'.', u',');
    // One comma at most, as the decimal separator.
    bool read = t.count(u',') <= 1;
    double value = 0;
    if (read) {
        t.replace(u',', u'.');
        value = t.toDouble(&read);
    }
    if (ok)
        *ok = read;
    return read ? value : 0;
}

void TImportaBrasindice::decodeFile()
{
    m_entradas.clear();
    m_ignoradas = 0;
    QFile file(m_filePath);
    if (m_filePath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        throw ImportRefused::inFile(QFileInfo(m_filePath).fileName(),
                                    QStringLiteral("não foi possível ler o arquivo."));
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine();
        ++lineNumber;
        // Trailing CR and LF are removed before the length check, so CRLF and LF files are
        // measured alike.
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        if (bytes.size() < LinhaMinima) {
            ++m_ignoradas;
            continue;
        }
        const QString line = AnsiText::decode(bytes);
        Entrada e;
        e.linha = lineNumber;
        e.cdLaboratorio = cut(line, 1, 3);
        e.nmLaboratorio = name(line, 4, 40);
        e.cdItem = cut(line, 44, 5);
        e.nmItem = name(line, 49, 80);
        e.cdApresentacao = cut(line, 129, 4);
        e.nmApresentacao = name(line, 133, 150);
        // Only the price's outcome is kept in precoNumerico; an unreadable divisor simply reads as
        // 0.
        e.vlItem = number(cut(line, 283, 15), &e.precoNumerico);
        e.dvApresentacao = number(cut(line, 298, 4));
        e.cdTiss = cut(line, 344, 10);
        m_entradas << e;
    }
}

} // namespace corvalis
