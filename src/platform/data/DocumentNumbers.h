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

} // namespace DocumentNumbers

} // namespace corvalis
