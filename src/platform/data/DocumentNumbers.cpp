/*
 * Brazilian document numbers. Every check first reduces the input to its digits with digits(), so
 * punctuation and spaces are ignored, then tests the length and the check digits. The formatters
 * reuse digits() and answer the original text unchanged when the digit count is wrong.
 */
#include "DocumentNumbers.h"

#include <QList>

namespace corvalis::DocumentNumbers {

namespace {

// Answers true for an empty string, since the loop has nothing to compare.
bool allSame(const QString &digits)
{
    for (QChar c : digits) {
        if (c != digits.front())
            return false;
    }
    return true;
}

// One check digit: the weighted sum modulo 11, 0 when the rest is below 2.
int checkDigit(const QString &digits, const QList<int> &weights)
{
    // Only the first weights.size() digits count: CPF's first digit uses 9 weights, the second 10,
    // so the second also covers the first check digit.
    int sum = 0;
    for (qsizetype i = 0; i < weights.size(); ++i)
        sum += digits.at(i).digitValue() * weights.at(i);
    const int rest = sum % 11;
    // Rest 0 or 1 gives 0, otherwise 11 minus the rest: sum 162 leaves rest 8, giving digit 3.
    return rest < 2 ? 0 : 11 - rest;
}

} // namespace

QString digits(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c.isDigit())
            out += c;
    }
    return out;
}

bool isCpfValid(const QString &text)
{
    const QString d = digits(text);
    // Repeated digits such as 111.111.111-11 pass the arithmetic, so they are refused before it.
    if (d.size() != 11 || allSame(d))
        return false;
    return checkDigit(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}) == d.at(9).digitValue()
        && checkDigit(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}) == d.at(10).digitValue();
}

bool isCnpjValid(const QString &text)
{
    const QString d = digits(text);
    if (d.size() != 14 || allSame(d))
        return false;
    return checkDigit(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d.at(12).digitValue()
        && checkDigit(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d.at(13).digitValue();
}

QString formatCpf(const QString &text)
{
    const QString d = digits(text);
    if (d.size() != 11)
        return text;
    // "12345678901" becomes "123.456.789-01".
    return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9);
}

QString formatCnpj(const QString &text)
{
    const QString d = digits(text);
    if (d.size() != 14)
        return text;
    return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12);
}

bool isCnsValid(const QString &text)
{
    const QString d = digits(text);
    if (d.size() != 15)
        return false;
    auto digit = [&d](int i) { return d.at(i).digitValue(); };
    const QChar first = d.at(0);
    // Definitive numbers: the first 11 digits weighted 15 down to 5 give a check, then the whole
    // 15-digit number is rebuilt and compared, so the middle must be 000 or, when the check came
    // out 10, 001 with a recomputed check.
    if (first == u'1' || first == u'2') {
        int sum = 0;
        for (int i = 0; i < 11; ++i)
            sum += digit(i) * (15 - i);
        int check = 11 - sum % 11;
        QString expected = d.left(11);
        if (check == 11)
            check = 0;
        if (check == 10) {
            // Adding 2 to the sum matches the 001 suffix rebuilt below.
            sum += 2;
            check = 11 - sum % 11;
            expected += QStringLiteral("001") + QString::number(check);
        } else {
            expected += QStringLiteral("000") + QString::number(check);
        }
        return expected == d;
    }
    if (first == u'7' || first == u'8' || first == u'9') {
        int sum = 0;
        for (int i = 0; i < 15; ++i)
            sum += digit(i) * (15 - i);
        // Provisional numbers carry no separate check: the weighted sum of all 15 digits must be a
        // multiple of 11.
        return sum % 11 == 0;
    }
    return false;
}

bool isTelefoneValido(const QString &text)
{
    const QString d = digits(text);
    if (d.size() != 10 && d.size() != 11)
        return false;
    // Neither area-code digit may be zero.
    if (d.at(0) == u'0' || d.at(1) == u'0')
        return false;
    // "11987654321" has 11 digits and a 9 third, so it passes; a 10-digit line must not start its
    // number with 0 or 1.
    if (d.size() == 11)
        return d.at(2) == u'9';
    return d.at(2) != u'0' && d.at(2) != u'1';
}

} // namespace corvalis::DocumentNumbers
