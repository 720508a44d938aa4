#pragma once

#include <QString>

namespace corvalis {

class Connection;

// Medical-record numbers ("prontuário"): taken from GEN_EMPRESA_PRONTUARIO and
// kept as eight digits.
class MedicalRecordNumbers
{
public:
    static constexpr int Width = 8;

    explicit MedicalRecordNumbers(Connection &connection);

    // The next number of the sequence, formatted.
    QString GeraProxProntuario();
    // Code of another patient (not cdCliente) that holds the number, or 0.
    int ExisteProntuario(const QString &numero, int cdCliente);

    // The number in eight digits, left-padded with zeros; longer numbers keep
    // all their digits. An empty text gives "00000000".
    static QString FormataNR_PRONTUARIO(const QString &numero);
    // True when the text holds a number above zero.
    static bool hasNumber(const QString &numero);

private:
    Connection &m_connection;
};

} // namespace corvalis
