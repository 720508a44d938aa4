#pragma once

#include <QList>
#include <QString>

namespace corvalis {

// Reads the drug and material price list (the editor's fixed-width text
// file, Windows-1252) into one entry per priced line: laboratory, item,
// presentation, TISS code and price. Lines of 360 characters or fewer hold
// no record and are skipped (and counted).
class TImportaBrasindice
{
public:
    struct Entrada
    {
        int linha = 0;
        QString cdLaboratorio;
        QString nmLaboratorio;
        QString cdItem;
        QString nmItem;
        QString cdApresentacao;
        QString nmApresentacao;
        double dvApresentacao = 0;
        QString cdTiss;
        double vlItem = 0;
        bool precoNumerico = true; // false: the price did not read as a number and is 0
    };

    static constexpr int LinhaMinima = 361;

    // Keeps the path when the file exists; otherwise empties it.
    bool setFilePath(const QString &path);
    const QString &filePath() const { return m_filePath; }

    // Reads the file; throws ImportRefused when it cannot be read.
    void decodeFile();

    const QList<Entrada> &entradas() const { return m_entradas; }
    int linhasIgnoradas() const { return m_ignoradas; }

    // A price or divisor: "." and "," both read as the decimal comma; 0 when
    // the text is no number.
    static double number(const QString &text, bool *ok = nullptr);

private:
    QString m_filePath;
    QList<Entrada> m_entradas;
    int m_ignoradas = 0;
};

} // namespace corvalis
