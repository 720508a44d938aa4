#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantList>

namespace corvalis {

// The values a report screen gathered (or corvalis-admin was given with
// --set NAME=VALUE), by name, as text typed: dates "dd/mm/yyyy", lists of
// codes "1,5,9", choices by their index or text as each report says.
class ReportValues
{
public:
    ReportValues() = default;
    ReportValues(std::initializer_list<std::pair<QString, QString>> values);

    QString text(const QString &name) const { return m_values.value(name).trimmed(); }
    void set(const QString &name, const QString &value) { m_values.insert(name, value); }
    bool contains(const QString &name) const { return m_values.contains(name); }
    // A typed date, or an invalid one.
    QDate date(const QString &name) const;
    int integer(const QString &name, int fallback = 0) const;
    // Codes separated by commas; texts that are not whole numbers are left out.
    QVariantList codes(const QString &name) const;
    // Text codes (procedures, diagnoses) separated by commas, trimmed.
    QVariantList textCodes(const QString &name) const;
    const QMap<QString, QString> &all() const { return m_values; }
    // The other values over these.
    void merge(const ReportValues &other);

private:
    QMap<QString, QString> m_values;
};

} // namespace corvalis
