#pragma once

#include <QString>
#include <QVariant>

namespace corvalis {

// How a value read from the database is printed: codes zero-padded, CPF
// masked, numbers and moments in the Brazilian way ("1.234,50",
// "31/12/2025 23:59"). A missing value prints empty.
struct ValueFormat
{
    enum class Kind {
        Text, // as it is, trimmed
        Upper, // trimmed and in capitals
        Code, // integer zero-padded to `digits`
        Cpf, // 999.999.999-99 when the value holds 11 digits
        Integer, // 1.234
        Decimal, // 1.234,56 with `digits` decimals
        Date, // dd/mm/yyyy
        DateTime, // dd/mm/yyyy hh:mm
        Time, // hh:mm
    };

    Kind kind = Kind::Text;
    int digits = 0;

    static ValueFormat text() { return {}; }
    static ValueFormat upper() { return {Kind::Upper}; }
    static ValueFormat code(int digits) { return {Kind::Code, digits}; }
    static ValueFormat cpf() { return {Kind::Cpf}; }
    static ValueFormat integer() { return {Kind::Integer}; }
    static ValueFormat decimal(int decimals = 2) { return {Kind::Decimal, decimals}; }
    static ValueFormat date() { return {Kind::Date}; }
    static ValueFormat dateTime() { return {Kind::DateTime}; }
    static ValueFormat time() { return {Kind::Time}; }

    bool isNumeric() const { return kind == Kind::Integer || kind == Kind::Decimal; }

    QString apply(const QVariant &value) const;

    // The same rules on their own, for texts built by hand.
    static QString zeroPadded(const QVariant &value, int digits);
    static QString maskedCpf(const QString &text);
    static QString number(double value, int decimals);
    static QString date(const QVariant &value);
    static QString dateTime(const QVariant &value);
};

} // namespace corvalis
