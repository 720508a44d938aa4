#pragma once

#include <QString>

namespace corvalis {

// Brazilian document numbers: CPF (people) and CNPJ (companies), with their
// check digits.
namespace DocumentNumbers {

QString digits(const QString &text);
bool isCpfValid(const QString &text);
bool isCnpjValid(const QString &text);
// "999.999.999-99" and "99.999.999/9999-99"; other texts are answered as given.
QString formatCpf(const QString &text);
QString formatCnpj(const QString &text);
// The national health card (CNS): 15 digits; definitive numbers (1 or 2)
// carry their check digit, provisional ones (7, 8, 9) add up to a multiple of 11.
bool isCnsValid(const QString &text);
// A Brazilian telephone: area code (two digits, no zero) and an 8-digit line
// or a 9-digit mobile number starting with 9.
bool isTelefoneValido(const QString &text);

} // namespace DocumentNumbers

} // namespace corvalis
