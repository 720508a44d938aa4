#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace corvalis {

// A check of a report screen that refused the values given: the message,
// its box and title, the value (field) the focus returns to, and a value
// the field is reset to, when the check resets it.
struct ReportRefusal
{
    enum class Kind { Warning, Information, Error };

    QString message;
    Kind kind = Kind::Warning;
    QString title;
    QString parameter;
    std::optional<QString> resetTo;

    static ReportRefusal warning(const QString &message, const QString &parameter, const QString &title = {})
    {
        return {message, Kind::Warning, title, parameter, std::nullopt};
    }
    static ReportRefusal information(const QString &message, const QString &parameter, const QString &title = {})
    {
        return {message, Kind::Information, title, parameter, std::nullopt};
    }
};

// Thrown when a report is asked for with values its checks refuse.
class ReportRefused : public std::runtime_error
{
public:
    explicit ReportRefused(const ReportRefusal &refusal)
        : std::runtime_error(refusal.message.toStdString())
        , m_refusal(refusal)
    { }
    const ReportRefusal &refusal() const { return m_refusal; }

private:
    ReportRefusal m_refusal;
};

} // namespace corvalis
