/*
 * Builds refusal messages in two shapes, "file, linha N: problem" and "file: problem", and keeps
 * each text both as a QString and as what(). Only cancelledByUser() sets the cancelled flag.
 */
#include "ImportRefused.h"

namespace corvalis {

ImportRefused::ImportRefused(const QString &message, bool cancelled)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_cancelled(cancelled)
{ }

ImportRefused ImportRefused::atLine(const QString &file, qint64 line, const QString &problem)
{
    return ImportRefused(QStringLiteral("%1, linha %2: %3").arg(file).arg(line).arg(problem));
}

ImportRefused ImportRefused::inFile(const QString &file, const QString &problem)
{
    return ImportRefused(QStringLiteral("%1: %2").arg(file, problem));
}

ImportRefused ImportRefused::cancelledByUser()
{
    return ImportRefused(QStringLiteral("Importação cancelada; nada foi alterado."), true);
}

} // namespace corvalis
